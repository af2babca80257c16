// Asset lookup: environment override first, then build output, then the source tree.
#include "content/Assets.h"

#include <cstdlib>
#include <filesystem>

namespace content {

std::string findAsset(std::string_view relative) {
    namespace fs = std::filesystem;
    std::string rel(relative);
    std::string roots[3];
    if (const char* env = std::getenv("POLYRUN_ASSETS")) roots[0] = env;
    roots[1] = POLYRUN_BUILD_ASSET_DIR;
    roots[2] = POLYRUN_SOURCE_ASSET_DIR;
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        fs::path p = fs::path(root) / rel;
        std::error_code ec;
        if (fs::exists(p, ec)) return p.string();
    }
    return {};
}

std::string fontPath(bool bold) {
    namespace fs = std::filesystem;
    const char* candidates[] = {
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* c : candidates) {
        std::error_code ec;
        if (fs::exists(c, ec)) return c;
    }
    return {};
}

}  // namespace content
