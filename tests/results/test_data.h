#pragma once

// The golden files and grids of the results tests, in this folder's data/.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kvr::test {

// The file's bytes; a missing file fails the test and reads as empty.
inline std::string TestData(const std::string& name) {
    std::ifstream in(std::string(KVR_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A grid file holds one value row per line, 25 TAB-separated cells.
inline std::vector<std::array<std::string, 25>> ReadGrid(const std::string& name) {
    std::vector<std::array<std::string, 25>> rows;
    std::istringstream lines(TestData(name));
    for (std::string line; std::getline(lines, line);) {
        std::array<std::string, 25> row;
        std::istringstream cells(line);
        for (std::string& cell : row) std::getline(cells, cell, '\t');
        rows.push_back(row);
    }
    return rows;
}

}  // namespace kvr::test
