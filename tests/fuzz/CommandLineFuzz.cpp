// Any arguments, split at NUL bytes, after the program's name "worm": the
// command line either starts the game quietly, with maps it can start on, or
// stops it with 0 and its answer on standard output, or with 2 and one line
// on standard error that starts with the program's name; never a crash.
// A --levels file is read, so every argument lives in a scratch folder of
// the target's own: its slashes become underscores, and the folder holds a
// good file, a bad one and a folder.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Promises.h"
#include "qt/CommandLine.h"

namespace {

namespace fs = std::filesystem;
using worm::fuzz::Broken;

fs::path scratch;

void RemoveScratch() {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

// Standard output and error of one call, caught in memory: the FILE objects
// are swapped, not the file descriptors, so the fuzzer's and the sanitizers'
// own reports still reach the real standard error.
class Captured {
public:
    Captured() {
        saved_[0] = stdout;
        saved_[1] = stderr;
        stdout = open_memstream(&text_[0], &size_[0]);
        stderr = open_memstream(&text_[1], &size_[1]);
        if (!stdout || !stderr) Broken("memory streams open", "");
    }
    ~Captured() {
        Restore();
        std::free(text_[0]);
        std::free(text_[1]);
    }
    void Restore() {
        if (!saved_[0]) return;
        std::fclose(stdout);
        std::fclose(stderr);
        stdout = saved_[0];
        stderr = saved_[1];
        saved_[0] = nullptr;
        out.assign(text_[0], size_[0]);
        err.assign(text_[1], size_[1]);
    }
    std::string out, err;

private:
    FILE* saved_[2] = {};
    char* text_[2] = {};
    size_t size_[2] = {};
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/worm-fuzz-cmdline.XXXXXX";
    if (!mkdtemp(folder)) Broken("a scratch folder", folder);
    scratch = folder;
    std::atexit(RemoveScratch);
    const std::string noWalls(540, '0');
    std::ofstream(scratch / "good") << "# two maps\r\n"
                                    << noWalls << "\r\n\r\n"
                                    << noWalls << "\r\n";
    std::ofstream(scratch / "bad") << noWalls.substr(1) << "\n";
    fs::create_directory(scratch / "folder");
    fs::current_path(scratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"worm"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += c == '/' ? '_' : c;
        }
    }
    if (size > 0) arguments.push_back(current);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    worm::GameOptions game;
    Captured captured;
    const std::optional<int> code =
        worm::HandleCommandLine(static_cast<int>(arguments.size()), argv.data(), game);
    captured.Restore();
    const std::string& out = captured.out;
    const std::string& err = captured.err;

    if (!code) {
        if (!out.empty() || !err.empty()) Broken("a game that starts prints nothing", out + err);
        if (game.exports && game.exports != &std::cout) Broken("exports go to standard output", "");
        for (const std::string& map : game.levels) {
            worm::fuzz::CheckPlayable(map);
        }
        return 0;
    }
    if (!worm::fuzz::Utf8(out, true)) Broken("the answer is valid UTF-8", out);
    if (*code == 0) {
        if (!err.empty()) Broken("--help and --version write no error", err);
        if (!out.starts_with("Usage: worm [options]\n") && !out.starts_with("worm "))
            Broken("0 is for --help and --version", out);
        if (!out.ends_with('\n')) Broken("the answer ends its line", out);
        return 0;
    }
    if (*code != 2) Broken("the command line stops with 0 or 2", std::to_string(*code));
    if (!out.empty()) Broken("a mistake prints nothing on standard output", out);
    if (!err.starts_with("worm: ") || !err.ends_with('\n'))
        Broken("a mistake's line names the program", err);
    if (!worm::fuzz::Utf8(err, true)) Broken("a mistake's line is valid UTF-8", err);
    // Every argument quoted in it shows escaped, line breaks too.
    if (err.find('\n') != err.size() - 1) Broken("a mistake is one line", err);
    return 0;
}
