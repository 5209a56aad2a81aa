// Both model programs as KVR starts them, with a named pipe, a folder or a device where the
// paths file, the input file or the output file should be: the model says which file is wrong
// and ends with the status of a file that cannot be opened, at once. A pipe used to keep it
// waiting for ever for a writer or a reader.
#include "exchange_files.h"
#include "model_program.h"
#include "program_folder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace kvr {
namespace {

using test::ProgramFolderTest;
using test::ReadFile;
using test::WriteFile;
namespace fs = std::filesystem;

class ModelFileKindsTest : public ProgramFolderTest {};

enum class Kind { Pipe, Folder, Device };

void Make(const fs::path& path, Kind kind) {
    fs::remove_all(path);
    switch (kind) {
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Kind::Folder:
            fs::create_directory(path);
            break;
        case Kind::Device:
            fs::create_symlink("/dev/zero", path);  // endless input, or a sink for output
            break;
    }
}

TEST_F(ModelFileKindsTest, AFileThatIsNotAPlainFileIsNamedAtOnce) {
    const fs::path paths = folder_ / kPathsFileName;
    const fs::path input = folder_ / kSingleInputName;
    const fs::path output = folder_ / kSingleOutputName;
    struct Case {
        const char* what;
        fs::path wrong;
        Kind kind;
    };
    const Case cases[] = {
        {"paths file a pipe", paths, Kind::Pipe},
        {"paths file a folder", paths, Kind::Folder},
        {"input file a pipe", input, Kind::Pipe},
        {"input file a folder", input, Kind::Folder},
        {"input file a device", input, Kind::Device},
        {"output file a pipe", output, Kind::Pipe},
        {"output file a folder", output, Kind::Folder},
        {"output file a device", output, Kind::Device},
    };
    auto reset = [&] {
        fs::remove_all(paths);
        fs::remove_all(input);
        fs::remove_all(output);
        WriteFile(paths, PathsFileText(input.string(), output.string()));
        WriteFile(input, "0\tN\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t100\t\r\n");
    };
    for (const char* model : {"SWKVR", "HWKVR"}) {
        // Within a second of what starting the program takes here (an instrumented build on a
        // busy machine takes more than a second to start at all).
        reset();
        auto start = std::chrono::steady_clock::now();
        RunProgram(model);
        const auto bound = std::chrono::steady_clock::now() - start + std::chrono::seconds(1);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(model) + ": " + c.what);
            reset();
            Make(c.wrong, c.kind);
            start = std::chrono::steady_clock::now();
            const int status = RunProgram(model);
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(status, kExitCannotOpen);
            EXPECT_LT(took, bound);
            const std::string errors = ReadFile(folder_ / "errors.txt");
            const std::string name = c.wrong == paths ? std::string(kPathsFileName) : c.wrong.string();
            EXPECT_NE(errors.find("cannot open " + name + ": "), std::string::npos) << errors;
            EXPECT_NE(errors.find("not a file"), std::string::npos) << errors;
        }
    }
}

}  // namespace
}  // namespace kvr
