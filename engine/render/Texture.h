// Textures made by code (gradients, stripes, noise, patterns) and kept as RGBA pixels;
// the renderer uploads each one once, the first time it is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

using TextureId = int;  // 0 means "no texture"

struct TextureData {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // RGBA8888, row-major, top row first
    bool repeat = true;            // drawn tiled when the material offsets it
    uint32_t version = 1;          // bumped when the pixels change (re-upload)
    // The pixels went to a window's renderer and were let go here: the texture is still
    // drawn, from the renderer's copy (the CPU keeps no second copy of the art).
    bool released = false;
};

// What one texture covered in a drawn frame: its size in texels and the bounds of the
// target pixels its quads reached (clipped to the target), so that texel density can be
// read off: texels across per pixel across.
struct TextureDraw {
    TextureId texture = 0;
    int texelsW = 0, texelsH = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // target pixels [x0, x1) x [y0, y1), rows from the top
    int quads = 0;
    // Its largest quad: its size in pixels (along its own sides) and how many texture
    // widths and heights it spans (a repeating one spans its tiling).
    float quadW = 0, quadH = 0, spanU = 0, spanV = 0;
};

class TextureLibrary {
public:
    // Adds a texture and returns its id (ids start at 1 and are never reused).
    static TextureId add(TextureData data);
    static const TextureData* get(TextureId id);
    static TextureData* getMutable(TextureId id);
    static TextureId find(const std::string& name);
    static size_t count();
    static void clear();
    // Whether a texture has its picture, here or in a window's renderer.
    static bool painted(const TextureData* data) { return data && (!data->pixels.empty() || data->released); }
    // Lets a texture's picture go, here and (at its next draw) in the renderer: it is
    // drawn as nothing until it is painted again.
    static void letGo(TextureId id);
    // How many pictures have been let go so far: a renderer that sees it move drops what it
    // holds of them (one compare a frame while nothing goes).
    static uint64_t letGoCount();
    // Puts a freshly painted picture in place of a texture's (its version moves on, so the
    // renderer uploads it again); what restores it stays.
    static void replace(TextureId id, TextureData fresh);

    // A lost GPU (a device reset, a browser's lost WebGL context) takes with it the only
    // copy of every picture a window's renderer holds. Each texture's owner says how to
    // make its picture again (read its file again, paint it again: the same pixels); the
    // function puts it back through `replace`. A texture without one stays unpainted until
    // its owner is next asked for it.
    static void setRestore(TextureId id, std::function<void()> restore);
    // Every picture only a renderer held is lost: unpainted, to be restored.
    static void loseReleased();
    // Restores every lost texture that has a way back; returns how many it restored. Cheap
    // while nothing is lost (one flag): the renderer asks before every frame.
    static size_t restoreLost();

    // Clamps each channel to 0..1. Inline: the art's painting packs every texel it blends.
    static uint32_t pack(Color c) {
        auto ch = [](float v) { return static_cast<uint32_t>(clamp01(v) * 255.0f + 0.5f); };
        return (ch(c.r) << 24) | (ch(c.g) << 16) | (ch(c.b) << 8) | ch(c.a);
    }
};

}  // namespace eng
