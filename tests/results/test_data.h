#pragma once

// The golden files and grids of the results tests, in this folder's data/.

#include "file_bytes.h"

#include <QString>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kvr::test {

// The file's bytes; a missing file fails the test and reads as empty.
inline std::string TestData(const std::string& name) {
    const std::optional<std::string> bytes =
        ReadFileBytes(QString::fromStdString(std::string(KVR_TEST_DATA_DIR) + "/" + name));
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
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
