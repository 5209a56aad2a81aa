// The hardwood model beside published yields of unmanaged even-aged stands: each figure, the
// model's value for it, their ratio, the site assumed and what keeps the definitions apart.
// The table is written to tests/model/data/hardwood_validation.md (rewritten when
// KVR_UPDATE_GOLDENS is set) and must stand unchanged in the validation section of
// docs/hardwood-model.md.

#include "hardwood_equations.h"
#include "hardwood_simulation.h"
#include "hardwood_species.h"
#include "hardwood_stand.h"
#include "hardwood_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kvr {
namespace {

constexpr double kM3HaPerFt3Acre = 0.0699724;
// A stacked cord holds about 80 ft3 of solid wood and bark (the rule of thumb of the cord
// tables; 70 to 90 by wood size).
constexpr double kSolidFt3PerCord = 80;

HardwoodTable Simulate(const char* code, bool metric, int siteClass, double siteIndex = 0, double rotationAge = 120) {
    return SimulateHardwoodStand(test::UntreatedStand(code, metric, siteIndex, siteClass, rotationAge));
}

double At(const HardwoodTable& t, double age, std::size_t column) {
    for (const HardwoodRow& row : t.rows)
        if (row[kSage] == age) return row[column];
    ADD_FAILURE() << "no row at age " << age;
    return 0;
}

// The stump age of the largest value of `column` (total MAI, volume, basal area).
double PeakAge(const HardwoodTable& t, std::size_t column) { return test::PeakRow(t, column)[kSage]; }

double PeakValue(const HardwoodTable& t, std::size_t column) {
    double best = 0;
    for (const HardwoodRow& row : t.rows) best = std::max(best, row[column]);
    return best;
}

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct Line {
    std::string group, figure, site, model, ratio, caveat;
};

std::string Table(const std::vector<Line>& lines) {
    std::string out = "| group | published figure | site assumed | model | ratio | definitions |\n"
                      "|---|---|---|---|---|---|\n";
    for (const Line& l : lines)
        out += "| " + l.group + " | " + l.figure + " | " + l.site + " | " + l.model + " | " + l.ratio + " | " + l.caveat + " |\n";
    return out;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stems per acre on Gingrich's (1967) full-stocking A-line for upland oaks, from his tree-area
// equation (percent of an acre per tree: -0.00507 + 0.01698 D + 0.00317 D^2, summed over the
// trees), for a stand of the model's Weibull distribution with quadratic mean DBH `qmd`.
double GingrichALineStems(double qmd) {
    const double c = kWeibullShape;
    const double meanDbh = qmd / std::sqrt(std::tgamma(1 + 2 / c)) * std::tgamma(1 + 1 / c);
    return 100 / (-0.00507 + 0.01698 * meanDbh + 0.00317 * qmd * qmd);
}

TEST(HardwoodValidation, TheModelBesidePublishedYields) {
    std::vector<Line> lines;
    // Aspen: culmination, breakup, young stands and the increments of north-east Minnesota.
    {
        std::string ages;
        std::vector<double> culmination;
        std::vector<double> peaks;
        for (int c = 1; c <= 5; ++c) {
            const HardwoodTable t = Simulate("TA", true, c);
            culmination.push_back(PeakAge(t, kTmai));
            peaks.push_back(PeakValue(t, kTmai));
            ages += (c > 1 ? ", " : "") + Fixed(culmination.back(), 0);
        }
        const HardwoodTable la = Simulate("LA", true, 3);
        lines.push_back({"TA, LA", "total stem MAI culminates at about 40 years on medium sites (MacLeod 1952); rotations "
                                    "35 to 45 years (Ek & Brodie 1975)",
                          "classes 1 to 5", "TA " + ages + " years; LA " + Fixed(PeakAge(la, kTmai), 0) + " on class 3",
                          Fixed(culmination[2] / 40, 2) + " (class 3)",
                          "total stem volume inside bark; stump age (the 20 to 30 years of Jones & Shepperd 1985 are "
                          "bole-and-branch pulpwood)"});
        std::string peakList;
        std::string within;
        for (std::size_t c = 0; c < peaks.size(); ++c) {
            peakList += (c ? ", " : "") + Fixed(peaks[c], 1);
            if (peaks[c] >= 3.3 && peaks[c] <= 12.6) within += (within.empty() ? "" : ", ") + std::to_string(c + 1);
        }
        lines.push_back({"TA", "stemwood MAI of 55 north-east Minnesota stands 3.3 to 12.6 m3/ha/yr (Edgar & Burk 2001)",
                          "classes 1 to 5 (sites of the stands not given)", "peak MAI " + peakList,
                          Fixed(peaks.front() / 3.3, 2) + " / " + Fixed(peaks.back() / 12.6, 2) +
                              " (ends of the ranges); within the range: class " + (within.empty() ? "none" : within),
                          "stemwood, bark not stated; at the stands' own ages"});
        // The stands' sites are not given; the two best classes' peaks stay within the range.
        EXPECT_GE(peaks[3], 3.3);
        EXPECT_GE(peaks[4], 3.3);
        const double young = At(Simulate("TA", true, 5, 0, 18), 18, kTvol);
        lines.push_back({"TA", "about 124 m3/ha above ground at 18 years (Benson & Einspahr 1972)", "class 5 (SI 20.5 m)",
                          Fixed(young, 0) + " m3/ha", Fixed(young / 124, 2),
                          "branches and bark included there: stem wood inside bark is about 0.6 to 0.75 of it"});
        const HardwoodTable t3 = Simulate("TA", true, 3);
        lines.push_back({"TA", "stands mature at 60 to 80 years and break up (Mueggler 1989); cull grows by 0.5 % of the "
                                "gross volume a year after 50 (Hinds & Wengert 1977)",
                          "class 3 (SI 14.6 m)",
                          "standing volume peaks at " + Fixed(PeakAge(t3, kTvol), 0) + ", basal area at " +
                              Fixed(PeakAge(t3, kTba), 0) + " years; " + Fixed(At(t3, 120, kTba), 1) + " m2/ha at 120",
                          "-", "volumes net of cull"});
        EXPECT_GE(PeakAge(t3, kTvol), 60);
        EXPECT_LE(PeakAge(t3, kTvol), 85);
        EXPECT_LT(At(t3, 120, kTvol), 0.9 * PeakValue(t3, kTvol));
        // The quaking aspen curve at total age: 35 to 50 years on classes 3 to 5 (conventional
        // rotations of 35 to 45 years, recommended ones of 50 to 60).
        for (int c = 2; c < 5; ++c) {
            EXPECT_GE(culmination[c], 35);
            EXPECT_LE(culmination[c], 50);
        }
    }

    // Beech-birch-maple in Pennsylvania: 23, 45 and 79 stacked cords per acre at 25, 45, 80.
    {
        const double ages[] = {25, 45, 80};
        const double cords[] = {23, 45, 79};
        for (const char* code : {"SM", "YB", "AB"}) {
            for (int c : {3, 4}) {
                const HardwoodTable t = Simulate(code, true, c);
                std::string model;
                std::string ratio;
                for (int i = 0; i < 3; ++i) {
                    const double published = cords[i] * kSolidFt3PerCord * kM3HaPerFt3Acre;
                    const double v = At(t, ages[i], kTvol);
                    model += (i ? ", " : "") + Fixed(v, 0);
                    ratio += (i ? ", " : "") + Fixed(v / published, 2);
                    if (c == 4 && i > 0) {
                        // Definitions apart (about 0.7, see below), within 35 % from age 45 on.
                        EXPECT_GE(v / published / 0.7, 0.65) << code << " " << ages[i];
                    }
                }
                lines.push_back({code, "23, 45, 79 stacked cords/acre at 25, 45, 80 years (Pennsylvania Department of "
                                        "Forests and Waters, beech-birch-maple)",
                                  "class " + std::to_string(c) + (c == 3 ? " (SI 17.2 m)" : " (SI 21.8 m)"),
                                  model + " m3/ha", ratio,
                                  "cords of wood, bark and branches at 80 ft3 each (129, 252, 442 m3/ha): stem wood "
                                  "inside bark is about 0.7 of it"});
            }
        }
    }

    // Second-growth hardwoods of New England at 70 years: 13,000 to 20,000 board feet per acre.
    {
        for (const char* code : {"SM", "YB", "AB", "RM", "WB", "WA", "RO"}) {
            const HardwoodTable t = Simulate(code, false, 0, 70);
            const double boardFeet = At(t, 70, kSvol);
            lines.push_back({code, "13,000 to 20,000 board feet/acre at 70 years, fully stocked second growth (Spaeth 1920)",
                              "SI 70 ft", Fixed(boardFeet, 0) + " bf/acre, qmd " + Fixed(At(t, 70, kTdbh), 1) + " in",
                              Fixed(boardFeet / 16500, 2) + " (to 16,500)",
                              "log rule not known; trees from 10 in, top 8 in; mixed stands"});
        }
    }

    // Red oak's density line beside Gingrich's A-line.
    {
        const HardwoodSpecies& ro = *FindHardwoodSpecies("RO");
        std::string model;
        std::string ratio;
        for (double qmd : {5.0, 10.0, 15.0}) {
            const double r = SelfThinningStems(ro, qmd) / GingrichALineStems(qmd);
            model += (qmd > 5 ? ", " : "") + Fixed(SelfThinningStems(ro, qmd), 0);
            ratio += (qmd > 5 ? ", " : "") + Fixed(r, 2);
            EXPECT_NEAR(r, 1, 0.2) << qmd;
        }
        lines.push_back({"RO", "full stocking (A-line) of upland oaks (Gingrich 1967)", "any",
                          model + " stems/acre at qmd 5, 10, 15 in", ratio, "A-line: average maximum of undisturbed stands"});
    }

    const std::string table = Table(lines);
    const std::string golden = std::string(KVR_TEST_DATA_DIR) + "/hardwood_validation.md";
    if (std::getenv("KVR_UPDATE_GOLDENS")) {
        std::ofstream(golden, std::ios::binary) << table;
    } else {
        EXPECT_EQ(table, ReadText(golden));
    }
    EXPECT_NE(ReadText(std::string(KVR_TEST_DATA_DIR) + "/../../../docs/hardwood-model.md").find(table), std::string::npos)
        << "the validation table of docs/hardwood-model.md differs from the model's:\n" << table;
}

}  // namespace
}  // namespace kvr
