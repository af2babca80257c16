// Atomic whole-file writes: what another writer or a crash can and cannot do to the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Storage.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;

namespace {

// Temporary files a write leaves in `dir` (anything but the target itself).
int strayFiles(const std::string& dir, const std::string& keep) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != keep) ++n;
    return n;
}

}  // namespace

// Another copy of the game (an older build, or one on a folder without locks) is halfway
// through writing its temporary file when we save. Whatever it does next must not reach
// our file: its later bytes once landed inside our freshly renamed save.
TEST(Storage, AWriterHalfwayThroughItsTemporaryFileCannotTearOurs) {
    test_support::TempDataDir dir("polyrun-storage");
    const std::string path = dir.path + "/save.json";
    const std::string ours = R"({"bestScore":[700.0],"gameProgress":1})";
    const std::string theirs = R"({"bestScore":[5.0,0.0,0.0,0.0,0.0,0.0,0.0],"gameProgress":0,"unlockeds":[]})";

    int other = ::open((path + ".tmp").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::write(other, theirs.data(), 20), 20);

    std::string error;
    ASSERT_TRUE(eng::Storage::writeFileAtomic(path, ours, &error)) << error;

    ASSERT_EQ(::write(other, theirs.data() + 20, theirs.size() - 20), static_cast<ssize_t>(theirs.size() - 20));
    ::close(other);
    EXPECT_EQ(test_support::readFile(path), ours);
}

TEST(Storage, SuccessiveWritesLeaveOnlyTheFile) {
    test_support::TempDataDir dir("polyrun-storage");
    const std::string path = dir.path + "/save.json";
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(eng::Storage::writeFileAtomic(path, "{\"n\":" + std::to_string(i) + "}"));
    EXPECT_EQ(test_support::readFile(path), "{\"n\":4}");
    EXPECT_EQ(strayFiles(dir.path, "save.json"), 0);
    // Readable by the player's other tools, like any file the game writes.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}
