#include "exchange_files.h"

namespace kvr {

bool HasControlCharacter(std::string_view path) {
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

std::string ExchangePath(std::string_view programFolder, std::string_view fileName) {
    std::string path(programFolder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path != "/") path += '/';
    path += fileName;
    return path;
}

std::string PathsFileText(std::string_view inputPath, std::string_view outputPath) {
    std::string text(inputPath);
    text += "\r\n";
    text += outputPath;
    text += "\r\n";
    return text;
}

std::string ShellQuote(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

std::string RunScriptText(std::string_view programFolder, std::string_view modelName) {
    std::string folder = ShellQuote(programFolder);
    // LF line ends: a shell reads a CR as part of the word before it.
    std::string text = "#!/bin/sh\n";
    text += "cd -- " + folder + " || exit 1\n";
    text += "PATH=" + folder + ":\"$PATH\"; export PATH\n";
    // exec: the model takes the shell's place, so ending the run script ends the model.
    text += "exec " + ShellQuote(ExchangePath(programFolder, modelName)) + "\n";
    text += "exit $?\n";
    return text;
}

}  // namespace kvr
