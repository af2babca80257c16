// The side file beside the save, on its own: what the settings and statistics tests do not
// reach, a second copy of the game on the folder, a damaged file that cannot be moved aside
// and the cut-off list of ignored members.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "game/extras/SideFile.h"
#include "support/TempDataDir.h"

using game::SideFile;
using test_support::readFile;
using test_support::TempDataDir;

namespace {

constexpr SideFile::Words kWords = {"side.json", "Side file", "the side", "going on without it", "those are dropped."};

std::string sideFile(const TempDataDir& dir) {
    return dir.saveFolder() + "/side.json";
}

}  // namespace

// Another copy holding the folder may not move the damaged file: it stays where it is for
// the holder to deal with, the warning says why no copy was kept, and nothing is written.
// Nor is anything written when the move itself fails (a folder stands at side.json.bad):
// the damaged bytes are then only in side.json, and the warning says saving waits.
TEST(SideFile, ADamagedFileIsReplacedOnlyOnceItIsSetAside) {
    struct Case {
        const char* name;
        bool otherCopy;
        bool folderAtBad;
        const char* warningEnd;
    };
    const Case cases[] = {
        {"alone", false, false, "; going on without it. The file is kept as side.json.bad."},
        {"second copy", true, false,
         "; going on without it (and it could not be kept: the data folder is in use by another copy of the game)."},
        {"folder at side.json.bad", false, true,
         "). Until the game is started again, changes are not saved to side.json, so that the damaged file is not "
         "overwritten."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        std::filesystem::create_directories(dir.saveFolder());
        test_support::writeFile(sideFile(dir), "{\"half");
        if (c.folderAtBad) std::filesystem::create_directories(sideFile(dir) + ".bad/x");
        const bool kept = !c.otherCopy && !c.folderAtBad;
        int other = -1;
        if (c.otherCopy) {
            other = ::open(dir.saveFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(other, 0);
            ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        }
        SideFile file(kWords, 1024);
        file.open(dir.path);
        eng::ScopedLogCapture log;
        nlohmann::ordered_json j;
        EXPECT_EQ(file.read(j), SideFile::Read::SetAside);
        const std::string want = "Side file " + sideFile(dir) + " is unreadable (";
        bool found = false;
        for (const std::string& line : log.sink.texts())
            if (line.starts_with(want)) {
                found = true;
                EXPECT_TRUE(line.ends_with(c.warningEnd)) << line;
                EXPECT_EQ(line.find("could not be kept: ") == std::string::npos, kept) << line;
            }
        EXPECT_TRUE(found) << testing::PrintToString(log.sink.texts());
        if (kept)
            EXPECT_EQ(readFile(sideFile(dir) + ".bad"), "{\"half");
        else
            EXPECT_FALSE(std::filesystem::is_regular_file(sideFile(dir) + ".bad"));

        EXPECT_EQ(file.save("{}\n"), kept);
        EXPECT_EQ(file.saveCount(), kept ? 1 : 0);
        EXPECT_EQ(readFile(sideFile(dir)), kept ? "{}\n" : "{\"half");
        if (other >= 0) ::close(other);
    }
}

// The warning names eight members at most and counts the rest.
TEST(SideFile, TheIgnoredListStopsAtEightAndCountsTheRest) {
    struct Case {
        size_t members;
        const char* tail;
    };
    const Case cases[] = {
        {1, "ignored a; those are dropped."},
        {8, "ignored a, b, c, d, e, f, g, h; those are dropped."},
        {9, "ignored a, b, c, d, e, f, g, h, and 1 more; those are dropped."},
        {12, "ignored a, b, c, d, e, f, g, h, and 4 more; those are dropped."},
    };
    TempDataDir dir;
    SideFile file(kWords, 1024);
    file.open(dir.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        std::vector<std::string> ignored;
        for (size_t i = 0; i < c.members; ++i) ignored.push_back(std::string(1, static_cast<char>('a' + i)));
        eng::ScopedLogCapture log;
        file.warnIgnored(ignored);
        ASSERT_EQ(log.sink.count(eng::LogLevel::Warning), 1u);
        EXPECT_EQ(log.sink.texts().back(), "Side file " + sideFile(dir) + ": " + c.tail);
    }
    eng::ScopedLogCapture log;
    file.warnIgnored({});
    EXPECT_TRUE(log.sink.entries.empty());
}
