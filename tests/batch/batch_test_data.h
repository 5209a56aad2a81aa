#pragma once

// The golden batch files of the batch tests, in this folder's data/.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kvr::test {

// The file's bytes; a missing file fails the test and reads as empty.
inline std::string BatchTestData(const std::string& name) {
    std::ifstream in(std::string(KVR_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three stored sequences: a labelled softwood plantation, an unlabelled hardwood stand and
// an unlabelled natural softwood stand (the lines of saved.kvb).
inline const char* const kPlot7 = "Plot7\tS\tY\tY\tBF\t0\t18.5\t1\t0.0\t0.0\t60\t0\t15\t0\t0\t0.0\t0\t0\t2.4\t90\t";
inline const char* const kRedOak = " \tH\tN\tY\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t0\t8\t0.0\t30\t0\t0\t100\t";
inline const char* const kWhiteSpruce =
    " \tS\tY\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t100\t";

}  // namespace kvr::test
