// What a filtering GPU gets of a texture: clear texels along an outline take the colour of
// the visible ones beside them, so that linear filtering fades an edge into what lies
// behind it without a dark fringe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/ShapeBatch.h"

using namespace eng;
using namespace eng::render;

namespace {

constexpr int kW = 24, kH = 16;
constexpr uint32_t kBehind[3] = {200, 210, 230};  // a pale sky under the texture

uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r << 24 | g << 16 | b << 8 | a; }

// A GPU's linear filter on straight-alpha texels at texture position (u, v) in texels
// (texel centres at .5), clamped at the borders, then blended over kBehind: one channel.
double filtered(const std::vector<uint32_t>& t, double u, double v, int channel) {
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, kW - 1);
        y = std::clamp(y, 0, kH - 1);
        return t[static_cast<size_t>(y * kW + x)];
    };
    const double fx = u - 0.5, fy = v - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double wx = fx - x0, wy = fy - y0;
    double c = 0, a = 0;
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            const double w = (dx ? wx : 1 - wx) * (dy ? wy : 1 - wy);
            const uint32_t p = texel(x0 + dx, y0 + dy);
            c += w * static_cast<double>((p >> (24 - 8 * channel)) & 255u);
            a += w * static_cast<double>(p & 255u) / 255.0;
        }
    return c * a + static_cast<double>(kBehind[channel]) * (1 - a);
}

// Along every column and every row, each filtered sample between two texel centres
// against the darker of the two centres; returns the deepest dip below it.
double deepestDip(const std::vector<uint32_t>& t) {
    double worst = 0;
    for (int ch = 0; ch < 3; ++ch) {
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y + 1 < kH; ++y) {
                const double u = x + 0.5, lo = std::min(filtered(t, u, y + 0.5, ch), filtered(t, u, y + 1.5, ch));
                for (double f = 0.1; f < 1.0; f += 0.1) worst = std::max(worst, lo - filtered(t, u, y + 0.5 + f, ch));
            }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x + 1 < kW; ++x) {
                const double v = y + 0.5, lo = std::min(filtered(t, x + 0.5, v, ch), filtered(t, x + 1.5, v, ch));
                for (double f = 0.1; f < 1.0; f += 0.1) worst = std::max(worst, lo - filtered(t, x + 0.5 + f, v, ch));
            }
    }
    return worst;
}

TEST(TextureUpload, NoFilteredEdgeDipsDarkerThanBothOfItsSides) {
    struct Case {
        const char* name;
        uint32_t (*texel)(int x, int y);
        bool dipsUnpadded;  // the fault the padding mends shows without it
    } cases[] = {
        // A hill crest: opaque green under a curve, clear black above it.
        {"hill over clear black",
         [](int x, int y) { return y > 6 + (x * x) % 5 ? rgba(60, 160, 60, 255) : 0u; }, true},
        // A soft edge: a white glow fading out over clear black.
        {"glow fading into clear black",
         [](int x, int) { return x < 12 ? rgba(255, 240, 200, static_cast<uint32_t>(255 - x * 20)) : 0u; },
         true},
        // Translucent texels beside each other and clear white ones: nothing to mend.
        {"clear texels already of the right colour",
         [](int x, int y) { return x + y < 14 ? rgba(250, 250, 250, 128) : rgba(255, 255, 255, 0); }, false},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> texels;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) texels.push_back(c.texel(x, y));
        std::vector<uint32_t> padded = texels;
        padClearTexels(padded.data(), kW, kH);
        for (size_t i = 0; i < texels.size(); ++i) {
            ASSERT_EQ(padded[i] & 255u, texels[i] & 255u) << c.name << ": alpha kept, texel " << i;
            if (texels[i] & 255u) ASSERT_EQ(padded[i], texels[i]) << c.name << ": a visible texel kept, texel " << i;
        }
        EXPECT_LE(deepestDip(padded), 0.5) << c.name;
        if (c.dipsUnpadded) EXPECT_GT(deepestDip(texels), 3.0) << c.name << ": the measure sees the fringe";
    }
}

}  // namespace
