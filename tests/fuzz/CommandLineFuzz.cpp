// Any arguments, split at NUL bytes, after the program's name "worm-arcade": the
// command line either starts the game quietly, with maps it can start on, or
// stops it with 0 and its answer on standard output, or with 2 and one line
// on standard error that starts with the program's name; never a crash.
// A --levels file is read, so every argument lives in a scratch folder of
// the target's own: its slashes become underscores, and the folder holds a
// good file, a bad one and a folder.
#include <sys/mman.h>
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
#include "cmdline/CommandLine.h"

namespace {

namespace fs = std::filesystem;
using worm::fuzz::Broken;

fs::path scratch;

void RemoveScratch() {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

// Standard output and error of one call, caught in memory. The command line
// writes its answer to file descriptor 1 itself (to see a failed write), so
// that descriptor goes to a memory file; standard error only through the FILE
// object, which is swapped, so the fuzzer's and the sanitizers' own reports
// still reach the real standard error.
class Captured {
public:
    Captured() {
        std::fflush(stdout);
        savedOut_ = dup(1);
        memory_ = memfd_create("worm-fuzz-out", 0);
        if (savedOut_ < 0 || memory_ < 0 || dup2(memory_, 1) < 0)
            Broken("standard output caught", "");
        savedErr_ = stderr;
        stderr = open_memstream(&errText_, &errSize_);
        if (!stderr) Broken("a memory stream opens", "");
    }
    ~Captured() {
        Restore();
        std::free(errText_);
    }
    void Restore() {
        if (!savedErr_) return;
        std::fclose(stderr);
        stderr = savedErr_;
        savedErr_ = nullptr;
        err.assign(errText_, errSize_);
        std::fflush(stdout);
        dup2(savedOut_, 1);
        close(savedOut_);
        out.clear();
        char chunk[4096];
        ssize_t n = 0;
        for (off_t at = 0; (n = pread(memory_, chunk, sizeof chunk, at)) > 0; at += n)
            out.append(chunk, static_cast<size_t>(n));
        close(memory_);
    }
    std::string out, err;

private:
    int savedOut_ = -1;
    int memory_ = -1;
    FILE* savedErr_ = nullptr;
    char* errText_ = nullptr;
    size_t errSize_ = 0;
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
    std::vector<std::string> arguments{"worm-arcade"};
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
        if (!out.starts_with("Usage: worm-arcade [options]\n") && !out.starts_with("worm-arcade "))
            Broken("0 is for --help and --version", out);
        if (!out.ends_with('\n')) Broken("the answer ends its line", out);
        return 0;
    }
    if (*code != 2) Broken("the command line stops with 0 or 2", std::to_string(*code));
    if (!out.empty()) Broken("a mistake prints nothing on standard output", out);
    if (!err.starts_with("worm-arcade: ") || !err.ends_with('\n'))
        Broken("a mistake's line names the program", err);
    if (!worm::fuzz::Utf8(err, true)) Broken("a mistake's line is valid UTF-8", err);
    // Every argument quoted in it shows escaped, line breaks too.
    if (err.find('\n') != err.size() - 1) Broken("a mistake is one line", err);
    return 0;
}
