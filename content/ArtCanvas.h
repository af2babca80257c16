// The canvas the stages' art is painted on: packed RGBA texels, "over" blending with
// straight alpha, x wrapping round so that every picture tiles sideways, and the size a
// picture must have to give the view at least one texel per screen pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace content::art {

// Screen pixels per world unit in the camera's 16:9 view at the screen's current size
// (never below a floor, so a tiny window still gets a readable picture).
float pixelsPerUnit();
// Texels a picture needs to cover `worldW` x `worldH` units of the view at one texel (or a
// little more) per pixel.
int texelsFor(float worldUnits);

// A small fixed generator: the art is the same at every launch for the same size, and the
// game's own seeded random sequence is left untouched.
struct Lcg {
    uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

eng::Color mix(eng::Color a, eng::Color b, float t);
eng::Color scaled(eng::Color c, float s);

// Haze towards the horizon: how much of its colour covers each row.
struct Haze {
    eng::Color colour;
    std::vector<float> rows;  // 0..1 per row of the canvas it was made for
    float at(int y) const { return y >= 0 && y < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(y)] : 0.0f; }
};
// Rising smoothly from `from` to its strength at `peak`, falling back to nothing at `to`.
Haze hazeBand(int height, float from, float peak, float to, eng::Color colour, float strength);

class Canvas {
public:
    Canvas(int width, int height, float alpha);
    int w() const { return w_; }
    int h() const { return h_; }

    // Rows count from the top. x wraps; rows outside are ignored.
    void blend(int x, int y, eng::Color c, float a);
    // One whole row in one colour, opaque.
    void fillRow(int y, eng::Color c);
    // From the crest (a fractional row, its pixel partly covered) down to `bottom`, shaded
    // from `top` at the crest to `low` at `bottom`.
    // Seen through `haze` if one is given.
    void column(int x, float crest, int bottom, eng::Color top, eng::Color low, float alpha = 1.0f,
                const Haze* haze = nullptr);
    // Every row under `haze` (the parts of a picture it should veil).
    void veil(const Haze& haze);
    // A soft round light: a disc with an edge one pixel wide and a glow that falls off
    // over `glow` radii. For small lights: a large glow is painted on a coarse canvas.
    void sun(float cx, float cy, float r, eng::Color c, float glow, float glowStrength);
    // Only the glow of such a light, outside its disc of radius r.
    void glow(float cx, float cy, float r, eng::Color c, float glow, float glowStrength);
    // This canvas (opaque) filled from a smaller one of smooth content, filtered: the
    // soft parts of a picture (gradients, glows, haze) are painted at a quarter of the
    // size and brought up here, sideways wrapping like everything else.
    void enlarge(const Canvas& small);
    // Axis-aligned block, edges at fractional pixels blended by coverage.
    void block(float x0, float y0, float x1, float y1, eng::Color c, float a = 1.0f);
    void disc(float cx, float cy, float r, eng::Color c, float a = 1.0f);

    eng::TextureData finish(std::string name) &&;

private:
    // "Over" onto one texel of this canvas.
    static void blendTexel(uint32_t& p, eng::Color c, float a);
    int w_, h_;
    std::vector<uint32_t> px_;  // RGBA8888, the texture library's order
};

}  // namespace content::art
