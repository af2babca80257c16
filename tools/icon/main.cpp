// polyrun_icon: paints the game's application icon at the sizes desktops ask for.
//
// The icon is the first stage in miniature: the dawn sky, the sun, the floor band, the white
// circle in mid-jump with its trail and a spike coming in. Painting it in code (rather than
// keeping binary art in the repository) keeps it in step with the game's palette, and the tiny
// PNG writer below needs nothing but the standard library, so the tool builds anywhere the
// game does.
//
// Usage: polyrun_icon OUT_DIR SIZE...   writes OUT_DIR/polyrun-SIZE.png for each size.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Stage 1's palette (content/StageLooks.cpp): sky, sun, near hills, floor and its rim.
constexpr Rgba kSkyTop{0.22f, 0.40f, 0.72f, 1};
constexpr Rgba kSkyBottom{0.98f, 0.74f, 0.52f, 1};
constexpr Rgba kSun{1.00f, 0.93f, 0.62f, 1};
constexpr Rgba kHill{0.20f, 0.45f, 0.38f, 1};
constexpr Rgba kFloor{0.16f, 0.30f, 0.26f, 1};
constexpr Rgba kFloorTop{0.55f, 0.85f, 0.60f, 1};
constexpr Rgba kFigure{1, 1, 1, 1};
constexpr Rgba kSpike{0.93f, 0.28f, 0.30f, 1};

// The colour of the icon at a point of the unit square (0,0 top left), or alpha 0 outside
// its rounded outline. Later layers paint over earlier ones.
Rgba sample(float x, float y) {
    // Rounded-square outline, as launchers expect.
    const float r = 0.18f;
    float qx = std::max(std::fabs(x - 0.5f) - (0.5f - r), 0.0f);
    float qy = std::max(std::fabs(y - 0.5f) - (0.5f - r), 0.0f);
    if (qx * qx + qy * qy > r * r) return {0, 0, 0, 0};

    Rgba c = mix(kSkyTop, kSkyBottom, std::clamp((y - 0.05f) / 0.70f, 0.0f, 1.0f));
    float sx = x - 0.74f, sy = y - 0.30f;
    if (sx * sx + sy * sy < 0.11f * 0.11f) c = kSun;
    if (y > 0.66f + 0.035f * std::sin(x * 9.0f + 0.8f)) c = kHill;
    if (y > 0.76f) c = y < 0.79f ? kFloorTop : kFloor;

    // The trail: three fading bars behind the figure.
    for (int i = 0; i < 3; ++i) {
        float x0 = 0.10f + 0.07f * i, x1 = x0 + 0.05f;
        float top = 0.44f - 0.02f * i, bottom = 0.58f - 0.02f * i;
        if (x >= x0 && x <= x1 && y >= top && y <= bottom) c = mix(c, kFigure, 0.25f + 0.2f * i);
    }
    // The circle figure in mid-jump.
    float fx = x - 0.44f, fy = y - 0.48f;
    if (fx * fx + fy * fy < 0.14f * 0.14f) c = kFigure;
    // A spike on the floor, coming in from the right.
    float base = 0.76f, apex = 0.56f, cx = 0.80f, half = 0.10f;
    if (y <= base && y >= apex) {
        float w = half * (y - apex) / (base - apex);
        if (std::fabs(x - cx) <= w) c = kSpike;
    }
    return c;
}

// -- a minimal PNG writer: one IDAT of stored (uncompressed) deflate blocks ----------------

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    put32(png, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put32(png, crc32(typed.data(), typed.size()));
}

std::vector<uint8_t> encodePng(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> raw;  // each row: filter byte 0, then the pixels
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + static_cast<long>(y) * w * 4, rgba.begin() + static_cast<long>(y + 1) * w * 4);
    }
    std::vector<uint8_t> z{0x78, 0x01};
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n & 0xFF));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n & 0xFF));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
        if (last) break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> paint(int size) {
    constexpr int kSub = 4;  // 4x4 samples a pixel: smooth edges at 16 px as at 512
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    Rgba c = sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            }
            uint8_t* p = &out[(static_cast<size_t>(py) * size + px) * 4];
            auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            // Average premultiplied, then un-premultiply: edge pixels keep their true colour.
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / (kSub * kSub));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: polyrun_icon OUT_DIR SIZE...\n");
        return 2;
    }
    std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "polyrun_icon: size %s is not between 8 and 1024\n", argv[i]);
            return 2;
        }
        std::vector<uint8_t> png = encodePng(size, size, paint(size));
        std::string path = dir + "/polyrun-" + std::to_string(size) + ".png";
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!f) {
            std::fprintf(stderr, "polyrun_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
