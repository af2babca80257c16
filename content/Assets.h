// Finding the files the game ships or generates at build time.
#pragma once

#include <string>
#include <string_view>

namespace content {

// The first existing file among: $POLYRUN_ASSETS/<rel>, the build's generated assets
// (music and sound effects) and the source tree's assets/. Empty when none exists.
std::string findAsset(std::string_view relative);

// The DejaVu fonts of fonts-dejavu-core.
std::string fontPath(bool bold = false);

}  // namespace content
