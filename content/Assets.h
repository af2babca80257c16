// Finding the files the game ships or generates at build time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace content {

// Where the game looks for its data, in order. `override` ($POLYRUN_ASSETS) always comes
// first. An installed game (<prefix>/bin/polyrun beside <prefix>/share/polyrun/) then uses
// only its installed folder, so it never reaches into the tree it was built in; a game run
// from its build folder uses the build's generated assets (music and sound effects) and the
// source tree's assets/.
std::vector<std::string> assetRoots(const std::string& executableDir, const std::string& override);

// The first existing file among the roots above for this executable. Empty when none exists.
std::string findAsset(std::string_view relative);

// A DejaVu face: the system's (fonts-dejavu-core) or, where the system has none, the copy
// that packages carry as fonts/ among the game's assets. Empty when neither exists.
std::string fontPath(bool bold = false);

}  // namespace content
