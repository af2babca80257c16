// The characters the web build keeps in its fonts: what the collector finds in source text,
// and that every text the real scenes show is among what it finds in the game's code and
// dialogue, so the subset fonts draw no boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/platform/ScriptedAdNetwork.h"
#include "engine/ui/Ui.h"
#include "content/DialogueTable.h"
#include "support/TempDataDir.h"
#include "tools/glyphs/GameTexts.h"

namespace {

// Checks the glyph collector from two sides. Small source snippets pin down which characters
// addSourceLiterals and addPlainText gather or refuse; then the scenes are built and run, and the
// text of their labels is compared with a set collected from the real source folders and the
// dialogue file. collectTheGame builds that set and missingFrom turns a gap into readable code
// points, so an empty string means the text is covered.
std::u32string chars(const glyphs::CharSet& s) { return std::u32string(s.begin(), s.end()); }

TEST(GameTexts, CollectsTheCharactersOfStringLiterals) {
    struct Case {
        const char* name;
        const char* source;
        std::u32string want;
    };
    // The wanted characters are written once each in any order; the doubled u8 and \x forms exist
    // so that both the bytes and the escapes for them are exercised.
    const Case cases[] = {
        {"a plain literal", R"(label("Jump");)", U"Jmpu"},
        {"a universal escape", R"(x = "a\u2192b";)", U"ab\u2192"},
        {"UTF-8 bytes by hex escapes", R"(s = "\xE2\x80\xA6";)", U"\u2026"},
        {"UTF-8 written out", "s = u8\"\xC3\xBC\";", U"\u00FC"},
        {"escaped quotes and backslashes", R"(s = "\"\\";)", U"\"\\"},
        {"control characters are not drawn", R"(s = "a\n\tb";)", U"ab"},
        {"comments hold no texts", "// \"x\"\n/* \"y\" */ s = \"z\";", U"z"},
        {"character literals are no texts", R"(c = 'q'; d = '\'';)", U""},
        {"a digit separator is not a quote", R"(n = 1'000; s = "k";)", U"k"},
        {"a raw string as written", R"src(s = R"(\u00e9)";)src", U"\\0u9e"},
        {"a raw string with a delimiter", R"src(s = R"x(a)"b)x";)src", U"\")ab"},
        {"the developer log is never drawn", R"(eng::Log::warn("Q" + std::string("W")); s = "t";)", U"t"},
        {"a log helper of the game's own", R"(logOnFrameThread(eng::LogLevel::Info, "Z"); s = "t";)", U"t"},
        {"a text beside a log call", R"(Log::info("Q"); label.setText("R");)", U"R"},
    };
    for (const Case& c : cases) {
        glyphs::CharSet got;
        EXPECT_TRUE(glyphs::addSourceLiterals(c.source, got)) << c.name;
        std::u32string want = c.want;
        // A CharSet iterates in ascending code point order, so the expected text is sorted before
        // the two are compared.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(chars(got), want) << c.name;
    }
}

TEST(GameTexts, RefusesBytesThatAreNotUtf8) {
    glyphs::CharSet got;
    // 0xC3 announces one continuation byte and '(' is not one, so the call fails, yet the
    // characters around it are still collected.
    EXPECT_FALSE(glyphs::addPlainText("ok \xC3(", got));
    EXPECT_TRUE(got.count(U'o'));
    // The source text itself is plain ASCII here; the bad byte appears when the escape is decoded
    // to 0xFF, which cannot start a UTF-8 sequence.
    EXPECT_FALSE(glyphs::addSourceLiterals("s = \"\\xFF\";", got));
}

TEST(GameTexts, ListsOneCodePointALine) {
    EXPECT_EQ(glyphs::unicodeList({U'A', U'\u2192'}), "U+0041\nU+2192\n");
}

// What the web build collects: the code of the folders it reads, the dialogue and ASCII.
glyphs::CharSet collectTheGame() {
    glyphs::CharSet set;
    // The same range, 0x20 to 0x7E, that the glyph tool's main puts in first.
    for (char32_t c = 0x20; c < 0x7F; ++c) set.insert(c);
    const std::filesystem::path root = POLYRUN_SOURCE_DIR;
    // The folder list is one string separated by white space, which the extraction loop below
    // splits.
    std::istringstream dirs(POLYRUN_TEXT_DIRS);
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    for (std::string dir; dirs >> dir;) {
        for (const auto& f : std::filesystem::recursive_directory_iterator(root / dir)) {
            const std::string ext = f.path().extension().string();
            if (ext == ".cpp" || ext == ".h") {
                EXPECT_TRUE(glyphs::addSourceLiterals(read(f.path()), set)) << f.path();
            }
        }
    }
    EXPECT_TRUE(glyphs::addPlainText(read(root / "assets/dialog.tsv"), set));
    return set;
}

std::string missingFrom(const glyphs::CharSet& set, const std::string& text) {
    glyphs::CharSet used;
    // Goes through the same decoder as the collector, so both sides agree on what counts as a
    // drawn character.
    glyphs::addUtf8(text, used);
    std::string missing;
    for (char32_t c : used)
        if (!set.count(c)) missing += glyphs::unicodeList({c});
    return missing;
}

TEST(GameTexts, EveryTextOfEveryScene) {
    const glyphs::CharSet set = collectTheGame();
    test_support::TempDataDir dir;
    eng::ScriptedAdNetwork ads;
    // The network is set before the scenes are registered and run, and cleared at the end because
    // ads is a local of this test.
    eng::AdNetwork::setCurrent(&ads);
    eng::Engine e;
    content::registerScenes(e);
    size_t labels = 0;
    for (int scene = 0; scene <= 7; ++scene) {
        e.loadScene(scene);
        e.applyPendingLoad();
        // 120 steps of 1/60 s give a scene two seconds of game time in which to fill its labels.
        for (int i = 0; i < 120; ++i) e.frame(1.0f / 60.0f);
        // Every label, shown or waiting to be shown (panels, notices, the pause menu).
        for (const eng::UiLabel* l : e.findComponents<eng::UiLabel>()) {
            ++labels;
            EXPECT_EQ(missingFrom(set, l->text()), "") << "scene " << scene << ", " << l->gameObject().name << ": \"" << l->text() << '"';
        }
    }
    for (const game::Dialog& d : content::dialogueTable().Texts) EXPECT_EQ(missingFrom(set, d.scripts), "") << d.scripts;
    // Without this a run that found no labels would pass, since the comparisons above would not
    // execute.
    EXPECT_GT(labels, 50u) << "the scenes were built";
    eng::AdNetwork::setCurrent(nullptr);
}

}  // namespace
