// Running the polyrun executable from a test: a scratch folder per case and the process's
// exit code, with its output kept in the folder.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace e2e {

namespace fs = std::filesystem;

inline fs::path scratchFolder(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("polyrun_e2e_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs polyrun with `args`; stdout and stderr go to `dir`/stdout.txt and stderr.txt.
inline int polyrun(const std::string& args, const fs::path& dir) {
    std::string cmd = std::string("\"") + POLYRUN_EXE + "\" " + args + " >\"" + (dir / "stdout.txt").string() +
                      "\" 2>\"" + (dir / "stderr.txt").string() + "\"";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void spill(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

inline std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

}  // namespace e2e
