#pragma once

// A growth model's output file. It is opened without being emptied, so that a run that
// writes nothing leaves an existing file as it was; the first table written cuts it to empty,
// and closing cuts it after the last table, so after any run that wrote a table it holds
// exactly that run's tables. Text is collected in a buffer and written in large blocks.

#include <cstddef>
#include <string>
#include <string_view>

namespace kvr {

class ModelOutputFile {
public:
    ModelOutputFile() = default;
    ModelOutputFile(const ModelOutputFile&) = delete;
    ModelOutputFile& operator=(const ModelOutputFile&) = delete;
    ~ModelOutputFile();

    // Opens (creating when missing) without emptying, and only a plain file, never waiting
    // (see plain_file.h). False with `error` set on failure.
    bool Open(const std::string& path, std::string& error);

    // The buffer to append one table's text to; call `TableAppended` after each table.
    std::string& Buffer() { return buffer_; }
    bool TableAppended(std::string& error);

    // Writes what is buffered and cuts the file after it (when a table was written).
    bool Close(std::string& error);

private:
    bool Flush(std::string& error);

    int fd_ = -1;
    std::string path_;
    std::string buffer_;
    bool anyTable_ = false;
    long long written_ = 0;
};

}  // namespace kvr
