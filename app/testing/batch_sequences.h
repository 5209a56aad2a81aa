#pragma once

// Sequence lines of the batch tests, as the batch file stores them: plot label, wood type,
// then the 18 plot record fields, each followed by a TAB (written here with "|").

#include <string>

namespace kvr::test {

inline std::string Sequence(std::string plot, std::string wood, std::string record) {
    for (char& c : record) if (c == '|') c = '\t';
    return plot + "\t" + wood + "\t" + record;
}

// A metric natural Red Spruce stand thinned commercially by 30 % at 45 (at 25 the steps offer
// only a spacing).
inline std::string ThinnedRedSpruce(std::string plot) {
    return Sequence(plot, "S", "Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45.0|0.0|0.0|0.0|30.0|0.0|0.0|80|");
}
// A metric Red Spruce plantation, 1.25 x 2.063 m.
inline std::string SprucePlantation(std::string plot) {
    return Sequence(plot, "S", "Y|N|RS|6|0.0|3878|1.25|2.063|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|");
}
// An imperial natural Red Oak stand on site index 60.
inline std::string RedOak(std::string plot) {
    return Sequence(plot, "H", "N|Y|RO|0|60|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|75|");
}
// A metric natural Sugar Maple stand on class 3, thinned commercially at 65 and 80 (on class 2
// its merchantable trees reach the 14 cm of a commercial thinning only at 75).
inline std::string ThinnedSugarMaple(std::string plot) {
    return Sequence(plot, "H", "Y|Y|SM|3|0.0|1|0.0|0.0|90|0.0|65.0|80.0|0.0|0.0|30.0|25.0|0.0|80|");
}

}  // namespace kvr::test
