// Asset lookup: environment override first, then the installed data folder, or else the
// build output and the source tree.
#include "content/Assets.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Storage.h"

namespace content {

namespace {

namespace fs = std::filesystem;

// The one file every complete data folder holds: its presence marks an installed game.
constexpr const char* kMarker = "dialog.tsv";
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

const std::vector<std::string>& rootsForThisProgram() {
    // Worked out once: the executable does not move while it runs, and the lookups happen
    // while scenes load.
    static const std::vector<std::string> roots = [] {
        const char* env = std::getenv("POLYRUN_ASSETS");
        return assetRoots(eng::Storage::executableDirectory(), env ? env : "");
    }();
    return roots;
}

}  // namespace

std::vector<std::string> assetRoots(const std::string& executableDir, const std::string& override) {
    std::vector<std::string> roots;
    if (!override.empty()) roots.push_back(override);
    if (!executableDir.empty()) {
        fs::path installed = fs::path(executableDir) / ".." / "share" / "polyrun";
        if (isFile(installed / kMarker)) {
            roots.push_back(installed.lexically_normal().string());
            return roots;
        }
    }
    roots.push_back(POLYRUN_BUILD_ASSET_DIR);
    roots.push_back(POLYRUN_SOURCE_ASSET_DIR);
    return roots;
}

std::string findAsset(std::string_view relative) {
    for (const std::string& root : rootsForThisProgram()) {
        fs::path p = fs::path(root) / relative;
        std::error_code ec;
        if (fs::exists(p, ec)) return p.string();
    }
    return {};
}

std::string fontPath(bool bold) {
    const char* face = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    // The regular face stands in for a missing bold one, system first, then the carried copy.
    for (const char* name : {face, "DejaVuSans.ttf"}) {
        if (isFile(fs::path(kSystemFontDir) / name)) return std::string(kSystemFontDir) + name;
        std::string carried = findAsset(std::string("fonts/") + name);
        if (!carried.empty()) return carried;
    }
    return {};
}

}  // namespace content
