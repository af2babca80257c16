// End-to-end: a headless run stopped by SIGTERM or SIGINT ends as a quit does, with its
// outputs written and exit code 0.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "ProcessRun.h"

extern char** environ;

using namespace e2e;

namespace {

// Starts polyrun with `args`, its output in `dir`; the process id, or -1.
pid_t start(const std::vector<std::string>& args, const fs::path& dir) {
    std::vector<std::string> all = {POLYRUN_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, POLYRUN_EXE, &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Waits up to `seconds` for the process; its wait status, or -1 when it did not end (it
// is killed then).
int waitFor(pid_t pid, int seconds) {
    int status = 0;
    for (int i = 0; i < seconds * 20; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

}  // namespace

TEST(StopSignal, AHeadlessRunStoppedBySigtermOrSigintEndsAsAQuitDoes) {
    for (int signo : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signo == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::path dir = scratchFolder(std::string("signal_") + std::to_string(signo));
        const fs::path trace = dir / "t.jsonl";
        // Far more frames than the test waits for: only the signal ends it.
        pid_t pid = start({"--headless", "--scene", "1", "--seed", "3", "--frames", "100000000", "--autopilot",
                           "--data-dir", (dir / "data").string(), "--trace", trace.string(), "--trace-every", "30",
                           "--dump-state", (dir / "dump.json").string(), "--log", (dir / "log.txt").string()},
                          dir);
        ASSERT_GT(pid, 0);
        // Until it is well into the stage.
        std::error_code ec;
        for (int i = 0; i < 400 && (!fs::exists(trace, ec) || fs::file_size(trace, ec) < 100000); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(::kill(pid, signo), 0);
        const int status = waitFor(pid, 30);
        ASSERT_NE(status, -1) << "the run did not end";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0) << slurp(dir / "stderr.txt");

        // The dump, the trace up to its last whole line, the log's end, the save and the
        // visit's replay are all there.
        auto dump = nlohmann::json::parse(slurp(dir / "dump.json"));
        EXPECT_EQ(dump["scene"], 1);
        const std::string lines = slurp(trace);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), '\n');
        std::istringstream in(lines);
        std::string line, last;
        while (std::getline(in, line)) last = line;
        EXPECT_NO_THROW((void)nlohmann::json::parse(last));
        const std::string log = slurp(dir / "log.txt");
        EXPECT_NE(log.find("Run ended after"), std::string::npos) << log;
        EXPECT_NE(log.find(signo == SIGTERM ? "SIGTERM" : "SIGINT"), std::string::npos) << log;
        const std::string save = slurp(dir / "data" / "SaveData" / "save.json");
        EXPECT_NO_THROW((void)nlohmann::json::parse(save)) << save;
        EXPECT_EQ(dump["DataManager"]["saveData"].dump(), nlohmann::json::parse(save).dump())
            << "the record in memory reached the file";
        EXPECT_TRUE(fs::exists(dir / "data" / "Replays" / "stage1-last.replay"));
    }
}
