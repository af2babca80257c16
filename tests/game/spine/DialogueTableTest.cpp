// The dialogue table: the shipped file and what a damaged one is refused for.
#include <gtest/gtest.h>

#include <fstream>

#include "SpineFixture.h"
#include "content/Assets.h"
#include "content/DialogueTable.h"

using namespace spine_test;

TEST(SD_scripts, ShippedTableHoldsEveryLineTheGameReads) {
    const game::SD_scripts& t = content::dialogueTable();
    // The checks below read up to position 18, so a table of fewer than 19 lines has to stop the
    // test here.
    ASSERT_GE(t.Texts.size(), 19u);
    for (size_t i = 0; i < t.Texts.size(); ++i) {
        EXPECT_FALSE(t.Texts[i].scripts.empty()) << i;
        // In the shipped file the index equals the position. The reader does not demand this: the
        // next test loads lines numbered 7 and 3.
        EXPECT_EQ(t.Texts[i].index, static_cast<int>(i));
    }
    // The lock hints name their thresholds.
    EXPECT_NE(t.Texts[11].scripts.find("500"), std::string::npos);
    for (size_t i = 12; i <= 18; ++i) EXPECT_NE(t.Texts[i].scripts.find("1000"), std::string::npos) << i;
}

TEST(SD_scripts, ReadsByPositionAndRefusesMalformedTables) {
    TempDataDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        // Expected size of Texts after the load; a refused table leaves the new object at 0.
        size_t lines;
    } cases[] = {
        {"plain", "index\tscripts\n7\tfirst\n3\tsecond\n", true, 2},
        {"CRLF, BOM, trailing blank lines", "\xEF\xBB\xBFindex\tscripts\r\n0\ta\tb\r\n\r\n", true, 1},
        {"empty", "", false, 0},
        {"no header", "0\thello\n", false, 0},
        {"line without tab", "index\tscripts\n0 hello\n", false, 0},
        {"index not a number", "index\tscripts\nx\thello\n", false, 0},
        {"index with junk", "index\tscripts\n12a\thello\n", false, 0},
        {"index too large", "index\tscripts\n99999999999\thello\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.path + "/table.tsv";
        // Binary mode keeps the CRLF and BOM bytes as written, and trunc drops the bytes of the
        // case before, since the cases share one path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        game::SD_scripts t;
        std::string error;
        EXPECT_EQ(t.loadTable(path, &error), c.ok);
        EXPECT_EQ(t.Texts.size(), c.lines);
        if (!c.ok) {
            // The message has to name the file that was refused.
            EXPECT_NE(error.find(path), std::string::npos) << error;
        }
    }
    game::SD_scripts t;
    std::string path = dir.path + "/t.tsv";
    std::ofstream(path) << "index\tscripts\n7\tfirst\n3\tsecond\tpart\n";
    ASSERT_TRUE(t.loadTable(path, nullptr));
    EXPECT_EQ(t.Texts[1].index, 3);
    // Only the first tab separates index from text; a later one stays part of the text.
    EXPECT_EQ(t.Texts[1].scripts, "second\tpart");
    std::string error;
    EXPECT_FALSE(t.loadTable(dir.path + "/missing.tsv", &error));
    EXPECT_EQ(t.Texts.size(), 2u);  // a failed load leaves the table as it was
}
