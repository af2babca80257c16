// Background durable writes: newest contents win, one write at a time, nothing lost at
// the end, failures reported back to the asking thread.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/AsyncFileWriter.h"
#include "engine/platform/Storage.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;

namespace {

// Holds every write at its start until released, and counts how many are held at once.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int entered = 0;
    int inside = 0;
    int mostInside = 0;
    void pass() {
        std::unique_lock<std::mutex> lock(m);
        ++entered;
        mostInside = std::max(mostInside, ++inside);
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
        --inside;
    }
    void waitEntered(int n) {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return entered >= n; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    }
};

}  // namespace

TEST(AsyncFileWriter, TheNewestContentsWinAndOneWriteRunsAtATime) {
    if (!eng::AsyncFileWriter::threadsAvailable()) GTEST_SKIP() << "writes are synchronous here";
    test_support::TempDataDir dir("polyrun-writer");
    const std::string path = dir.path + "/save.json";
    Gate gate;
    eng::Storage::setWriteHookForTests([&gate] { gate.pass(); });
    {
        eng::AsyncFileWriter writer(path);
        writer.write("first");
        gate.waitEntered(1);  // "first" is in flight and held
        writer.write("second");
        writer.write("third");
        writer.write("fourth");  // replaces the two still waiting
        EXPECT_TRUE(writer.busy());
        EXPECT_FALSE(fs::exists(path));  // nothing written yet: the caller never waited
        gate.release();
        writer.flush();
        EXPECT_FALSE(writer.busy());
        EXPECT_EQ(test_support::readFile(path), "fourth");
        eng::AsyncFileWriter::Outcome o = writer.takeOutcome();
        EXPECT_EQ(o.written, 4);  // "fourth" stands for the two it replaced
        EXPECT_TRUE(o.errors.empty());
        EXPECT_FALSE(writer.hasOutcome());
    }
    eng::Storage::setWriteHookForTests(nullptr);
    EXPECT_EQ(gate.mostInside, 1);
    EXPECT_EQ(gate.entered, 2);
}

TEST(AsyncFileWriter, TheEndWritesWhatStillWaits) {
    test_support::TempDataDir dir("polyrun-writer");
    const std::string path = dir.path + "/save.json";
    {
        eng::AsyncFileWriter writer(path);
        for (int i = 0; i < 50; ++i) writer.write("record " + std::to_string(i));
    }
    EXPECT_EQ(test_support::readFile(path), "record 49");
}

TEST(AsyncFileWriter, AFailedWriteIsReportedAndTheFileKept) {
    test_support::TempDataDir dir("polyrun-writer");
    const std::string path = dir.path + "/save.json";
    eng::AsyncFileWriter writer(path);
    writer.write("good");
    writer.flush();
    EXPECT_EQ(writer.takeOutcome().written, 1);

    eng::Storage::setFaultForTests(eng::Storage::FaultPoint::FailWrite);
    writer.write("lost to a full disk");
    writer.flush();
    eng::Storage::setFaultForTests(eng::Storage::FaultPoint::None);
    ASSERT_TRUE(writer.hasOutcome());
    eng::AsyncFileWriter::Outcome o = writer.takeOutcome();
    EXPECT_EQ(o.written, 0);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_NE(o.errors[0].find("cannot write"), std::string::npos) << o.errors[0];
    EXPECT_EQ(test_support::readFile(path), "good");
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "save.json");  // no temporary file left over
}
