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
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace e2e {

namespace fs = std::filesystem;

// Scratch folders made during the running test, removed when it passes: a failed case keeps
// its folder (saves, logs, the process's output) for whoever looks into it. Without this,
// every suite run left some hundred folders of saves and dumps behind in the temp folder.
class ScratchCleanup : public ::testing::EmptyTestEventListener {
public:
    static ScratchCleanup& instance() {
        static ScratchCleanup* cleanup = [] {
            auto* c = new ScratchCleanup;  // the listener list owns and deletes it
            ::testing::UnitTest::GetInstance()->listeners().Append(c);
            return c;
        }();
        return *cleanup;
    }
    void made(const fs::path& dir) { dirs_.push_back(dir); }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result()->Passed()) {
            std::error_code ignored;
            for (const fs::path& dir : dirs_) fs::remove_all(dir, ignored);
        }
        dirs_.clear();
    }

private:
    std::vector<fs::path> dirs_;
};

// A scratch folder per case, emptied first so that no save file leaks between runs. The
// process id keeps two test runs on one machine (two build folders) out of each other's way.
inline fs::path scratchFolder(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("polyrun_e2e_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ScratchCleanup::instance().made(dir);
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
