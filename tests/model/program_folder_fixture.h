#pragma once

// A folder of the test's own for running a model program as KVR runs it, and whole-file
// reading and writing of the exchange files in it.

#include "exchange_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace kvr::test {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh, empty folder for each test, named by the process and the test (tests run in
// parallel), removed afterwards.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("kvr_" + std::string(test->test_suite_name()) + "_" +
                                               std::to_string(::getpid()) + "_" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs `program` of the program folder with the folder as working directory, its output
    // into console.txt and its errors into errors.txt there; returns its exit status.
    int RunProgram(const std::string& program) const {
        const std::string command = "cd " + ShellQuote(folder_.string()) + " && timeout 20 " +
                                    ShellQuote(std::string(KVR_PROGRAM_DIR) + "/" + program) +
                                    " >console.txt 2>errors.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder_;
};

}  // namespace kvr::test
