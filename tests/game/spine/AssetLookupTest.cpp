// Where the game looks for its data: an installed copy must never reach into the tree it
// was built in, and the override always wins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "content/Assets.h"

namespace {

namespace fs = std::filesystem;

// The constructor makes just bin/, so a fresh prefix looks like a build folder; install() adds
// share/polyrun/dialog.tsv, and the same bin() then belongs to an installed copy. The process id
// in the name keeps test processes that run side by side apart, but two prefixes alive in one
// process would share a folder.
struct FakePrefix {
    FakePrefix() {
        root = fs::temp_directory_path() / ("polyrun-prefix-" + std::to_string(::getpid()));
        fs::create_directories(root / "bin");
    }
    ~FakePrefix() {
        // The overload with an error code reports a failed removal through ec; a throw out of a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void install() {
        fs::create_directories(root / "share" / "polyrun");
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // lookup.
        std::ofstream(root / "share" / "polyrun" / "dialog.tsv") << "index\tscripts\n";
    }
    std::string bin() const { return (root / "bin").string(); }
    fs::path root;
};

TEST(AssetLookup, InstalledGameUsesOnlyItsOwnDataFolder) {
    FakePrefix prefix;
    prefix.install();
    std::vector<std::string> roots = content::assetRoots(prefix.bin(), "");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], (prefix.root / "share" / "polyrun").string());
}

TEST(AssetLookup, BuildTreeFoldersServeAGameThatIsNotInstalled) {
    FakePrefix prefix;  // bin/ without share/polyrun/dialog.tsv: a build folder, not a prefix
    std::vector<std::string> roots = content::assetRoots(prefix.bin(), "");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], POLYRUN_BUILD_ASSET_DIR);
    EXPECT_EQ(roots[1], POLYRUN_SOURCE_ASSET_DIR);
    EXPECT_EQ(content::assetRoots("", ""), roots) << "an unknown executable folder falls back the same way";
}

TEST(AssetLookup, OverrideComesFirstInEveryLayout) {
    FakePrefix prefix;
    EXPECT_EQ(content::assetRoots(prefix.bin(), "/opt/polyrun-data").front(), "/opt/polyrun-data");
    prefix.install();
    std::vector<std::string> installed = content::assetRoots(prefix.bin(), "/opt/polyrun-data");
    ASSERT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed[0], "/opt/polyrun-data");
}

TEST(AssetLookup, TheRunningTestFindsTheGamesData) {
    EXPECT_FALSE(content::findAsset("dialog.tsv").empty());
    EXPECT_FALSE(content::findAsset("audio/music_stage1.ogg").empty());
    // A miss is reported as an empty path, which is what gives the checks above their meaning.
    EXPECT_TRUE(content::findAsset("no/such/file.bin").empty());
    EXPECT_FALSE(content::fontPath(false).empty());
    EXPECT_FALSE(content::fontPath(true).empty());
}

}  // namespace
