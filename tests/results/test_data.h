#pragma once

// The golden files of the results tests, in this folder's data/.

#include "file_bytes.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kvr::test {

// The file's bytes; a missing file fails the test and reads as empty.
inline std::string TestData(const std::string& name) {
    const std::optional<std::string> bytes =
        ReadFileBytes(QString::fromStdString(std::string(KVR_TEST_DATA_DIR) + "/" + name));
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
}

}  // namespace kvr::test
