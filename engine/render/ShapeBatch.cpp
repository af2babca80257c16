// Flat-shape geometry, batching into SDL_RenderGeometry calls, and texture uploads.
#include "engine/render/ShapeBatch.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

namespace {
constexpr float kPi = 3.14159265358979f;

inline Uint8 channel(float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); }

inline float axisLength(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// How many points a curve of `pixelRadius` needs to look round without wasting triangles.
inline int curveSegments(float pixelRadius, int lo, int hi) {
    int n = static_cast<int>(pixelRadius * 0.6f) + lo;
    return std::clamp(n, lo, hi);
}
}  // namespace

SDL_Color drawColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// ---- textures ------------------------------------------------------------------------------

TexRef TextureCache::get(TextureId id) {
    if (id <= 0 || !renderer_) return {};
    TextureData* data = TextureLibrary::getMutable(id);
    if (!data || data->width <= 0 || data->height <= 0) return {};
    const size_t count = static_cast<size_t>(data->width) * static_cast<size_t>(data->height);
    if (static_cast<size_t>(id) >= entries_.size()) entries_.resize(static_cast<size_t>(id) + 1);
    Entry& e = entries_[static_cast<size_t>(id)];
    const bool fresh = e.data == data && e.version == data->version && e.width == data->width &&
                       e.height == data->height && (soft_ ? !e.argb.empty() : e.texture != nullptr);
    if (!fresh && data->pixels.size() < count) {
        // Let go (or never painted): what this cache holds of it goes too.
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = Entry{};
        return {};
    }
    if (!fresh) {
        if (soft_) {
            // RGBA (red in the high byte) to the surface's ARGB, once per version.
            e.argb.resize(count);
            for (size_t i = 0; i < count; ++i) {
                uint32_t p = data->pixels[i];
                e.argb[i] = (p >> 8) | (p << 24);
            }
            e.opaque = buildTexRuns(e.argb.data(), data->width, data->height, e.runs, e.rowStart);
            e.opaqueFrom = opaqueRowsFrom(e.runs, e.rowStart, data->height);
        } else {
            if (e.texture && (e.width != data->width || e.height != data->height)) {
                SDL_DestroyTexture(e.texture);
                e.texture = nullptr;
            }
            if (!e.texture) {
                // In the renderer's own order: SDL takes the texels as they are, without a
                // converted copy of its own.
                e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                              data->width, data->height);
                if (!e.texture) return {};
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                // Linear keeps the code-made gradients smooth when a background is stretched.
                SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
            }
            // The library lets these texels go once the GPU has them, so they are made
            // ready for it where they lie.
            uint32_t* texels = data->pixels.data();
            clearAndOpaqueRows(texels, data->width, data->height, e.visibleFrom, e.opaqueFrom);
            padClearTexels(texels, data->width, data->height);
            for (size_t i = 0; i < count; ++i) texels[i] = (texels[i] >> 8) | (texels[i] << 24);
            SDL_UpdateTexture(e.texture, nullptr, texels, data->width * 4);
            // The GPU has the picture now: no CPU copy of it stays.
            data->pixels.clear();
            data->pixels.shrink_to_fit();
            data->released = true;
        }
        e.data = data;
        e.version = data->version;
        e.width = data->width;
        e.height = data->height;
        ++uploads_;
    }
    TexRef r;
    r.id = id;
    r.w = e.width;
    r.h = e.height;
    if (soft_) {
        r.argb = e.argb.data();
        r.runs = e.runs.data();
        r.rowStart = e.rowStart.data();
        r.opaque = e.opaque;
        r.opaqueFrom = e.opaqueFrom;
    } else {
        r.gpu = e.texture;
        r.opaqueFrom = e.opaqueFrom;
        r.visibleFrom = e.visibleFrom;
    }
    return r;
}

void clearAndOpaqueRows(const uint32_t* rgba, int w, int h, int& visibleFrom, int& opaqueFrom) {
    auto rowAlpha = [&](int y, uint32_t want) {
        const uint32_t* row = rgba + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            if ((row[x] & 255u) != want) return false;
        return true;
    };
    visibleFrom = 0;
    while (visibleFrom < h && rowAlpha(visibleFrom, 0u)) ++visibleFrom;
    opaqueFrom = h;
    while (opaqueFrom > 0 && rowAlpha(opaqueFrom - 1, 255u)) --opaqueFrom;
}


void padClearTexels(uint32_t* rgba, int w, int h) {
    // Which rows hold a clear texel and which a visible one: a row without a clear texel, or
    // with nothing visible in it or beside it, stays as it is (the sky, the land's empty
    // top and its solid bottom are most of a backdrop).
    std::vector<uint8_t> rows(static_cast<size_t>(h), 0);
    constexpr uint8_t kClear = 1, kVisible = 2;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = rgba + static_cast<size_t>(y) * w;
        bool clear = false, visible = false;
        for (int x = 0; x < w; ++x) {
            const uint32_t a = row[x] & 255u;
            clear |= a == 0;
            visible |= a != 0;
        }
        rows[static_cast<size_t>(y)] = static_cast<uint8_t>((clear ? kClear : 0) | (visible ? kVisible : 0));
    }
    auto visibleNear = [&](int y) {
        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
            if (rows[static_cast<size_t>(ny)] & kVisible) return true;
        return false;
    };
    for (int y = 0; y < h; ++y) {
        if (!(rows[static_cast<size_t>(y)] & kClear) || !visibleNear(y)) continue;
        for (int x = 0; x < w; ++x) {
            if ((rgba[static_cast<size_t>(y) * w + x] & 255u) != 0) continue;
            uint32_t r = 0, g = 0, b = 0, weight = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const uint32_t t = rgba[static_cast<size_t>(ny) * w + nx], a = t & 255u;
                    r += (t >> 24) * a;
                    g += ((t >> 16) & 255u) * a;
                    b += ((t >> 8) & 255u) * a;
                    weight += a;
                }
            if (weight == 0) continue;  // nothing visible near: never mixed into a seen texel
            const uint32_t half = weight / 2;
            // Its own colour weighed nothing (alpha 0), so the texels padded before it in
            // this same picture count as they would unpadded.
            rgba[static_cast<size_t>(y) * w + x] =
                ((r + half) / weight) << 24 | ((g + half) / weight) << 16 | ((b + half) / weight) << 8;
        }
    }
}

void TextureCache::dropLetGo() {
    if (letGoSeen_ == TextureLibrary::letGoCount()) return;
    letGoSeen_ = TextureLibrary::letGoCount();
    for (size_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        if (!e.data) continue;
        const TextureData* d = TextureLibrary::get(static_cast<TextureId>(id));
        if (TextureLibrary::painted(d)) continue;
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = Entry{};
    }
}

size_t TextureCache::heldTexels() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (e.data && (e.texture || !e.argb.empty())) n += static_cast<size_t>(e.width) * static_cast<size_t>(e.height);
    return n;
}

void TextureCache::clear() {
    for (size_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        if (!e.texture) continue;
        SDL_DestroyTexture(e.texture);
        // The only copy of a released picture was this one: it is unpainted now, and
        // whoever made it paints it again when it is asked for.
        if (TextureData* d = TextureLibrary::getMutable(static_cast<TextureId>(id)); d && d->released && e.data == d)
            TextureLibrary::letGo(static_cast<TextureId>(id));
    }
    entries_.clear();
}

// ---- shapes --------------------------------------------------------------------------------

ShapeBatch::ShapeBatch() {
    verts_.reserve(16384);
    indices_.reserve(32768);
    draws_.reserve(64);
}

void ShapeBatch::begin(SDL_Renderer* r) {
    renderer_ = r;
    raster_.setRenderer(r);
    draws_.clear();
    targetW_ = targetH_ = 0;
    if (r) SDL_GetRendererOutputSize(r, &targetW_, &targetH_);
    verts_.clear();
    indices_.clear();
}

void ShapeBatch::setSoftTarget(SDL_Surface* surface) { raster_.setTarget(surface); }

int ShapeBatch::buildOutline(const SpriteShape& shape, float w, float h, float cornerRadius, const PixelXform& xf) {
    const float px = shape.pivot.x, py = shape.pivot.y;
    auto at = [&](float u, float v) { return Vec2{(u - px) * w, (v - py) * h}; };
    const float pixW = axisLength(xf.ax) * w, pixH = axisLength(xf.ay) * h;
    int n = 0;
    switch (shape.kind) {
        case ShapeKind::Triangle:
            pts_[n++] = at(0, 0);
            pts_[n++] = at(1, 0);
            pts_[n++] = at(0.5f, 1);
            break;
        case ShapeKind::Circle: {
            int segs = curveSegments(std::max(pixW, pixH) * 0.5f, 12, 96);
            for (int i = 0; i < segs; ++i) {
                float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segs);
                pts_[n++] = at(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
            }
            break;
        }
        case ShapeKind::Polygon: {
            int sides = std::clamp(shape.sides, 3, kMaxPoints);
            for (int i = 0; i < sides; ++i) {
                // The first corner points up, so a 3-sided polygon matches the triangle.
                float a = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
                pts_[n++] = at(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
            }
            break;
        }
        case ShapeKind::RoundedRect: {
            float r = std::min({cornerRadius, w * 0.5f, h * 0.5f});
            Vec2 lo = at(0, 0), hi = at(1, 1);
            if (r <= 0.0f) {
                pts_[n++] = lo;
                pts_[n++] = {hi.x, lo.y};
                pts_[n++] = hi;
                pts_[n++] = {lo.x, hi.y};
                break;
            }
            float pixR = r * std::max(axisLength(xf.ax), axisLength(xf.ay));
            int segs = curveSegments(pixR, 3, 16);
            const Vec2 centres[4] = {{hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
            for (int c = 0; c < 4; ++c) {
                float start = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(c);
                for (int i = 0; i <= segs; ++i) {
                    float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(segs);
                    pts_[n++] = {centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)};
                }
            }
            break;
        }
        case ShapeKind::Rect:
        case ShapeKind::Texture:
        default:
            pts_[n++] = at(0, 0);
            pts_[n++] = at(1, 0);
            pts_[n++] = at(1, 1);
            pts_[n++] = at(0, 1);
            break;
    }
    // Drop repeated points (a rounded rect whose radius is half its side has them); the
    // outline's edge normals need edges of some length.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 d = pts_[i] - pts_[m > 0 ? m - 1 : 0];
        if (m > 0 && d.x * d.x + d.y * d.y < 1e-12f) continue;
        pts_[m++] = pts_[i];
    }
    if (m > 1) {
        Vec2 d = pts_[m - 1] - pts_[0];
        if (d.x * d.x + d.y * d.y < 1e-12f) --m;
    }
    return m;
}

void ShapeBatch::addShape(const SpriteShape& shape, float w, float h, float outline, float cornerRadius,
                          const PixelXform& xf, SDL_Color color) {
    if (color.a == 0 || w <= 0.0f || h <= 0.0f) return;
    int n = buildOutline(shape, w, h, cornerRadius, xf);
    if (n < 3) return;
    float thickness = std::min(outline, std::min(w, h) * 0.5f);
    if (outline > 0.0f && thickness < std::min(w, h) * 0.5f)
        ring(n, thickness, xf, color);
    else
        fill(n, std::min(axisLength(xf.ax) * w, axisLength(xf.ay) * h), xf, color);
}

void ShapeBatch::fill(int n, float pixelSize, const PixelXform& xf, SDL_Color color) {
    for (int i = 0; i < n; ++i) abs_[i] = xf.apply(pts_[i].x, pts_[i].y);
    if (soft()) {
        raster_.fill(abs_, n, color);
        return;
    }
    if (antiAlias()) {
        featheredFill(n, pixelSize, color);
        return;
    }
    int base = static_cast<int>(verts_.size());
    for (int i = 0; i < n; ++i) verts_.push_back(SDL_Vertex{{abs_[i].x, abs_[i].y}, color, {0, 0}});
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void ShapeBatch::ring(int n, float t, const PixelXform& xf, SDL_Color color) {
    // Inset each corner along the mitre of its two edges' inward normals; the outlines
    // are convex and wound counter-clockwise, so "inward" is the left-hand normal.
    for (int i = 0; i < n; ++i) {
        Vec2 prev = pts_[(i + n - 1) % n], cur = pts_[i], next = pts_[(i + 1) % n];
        Vec2 e1 = cur - prev, e2 = next - cur;
        float l1 = e1.length(), l2 = e2.length();
        Vec2 n1{-e1.y / l1, e1.x / l1}, n2{-e2.y / l2, e2.x / l2};
        float denom = std::max(1.0f + n1.x * n2.x + n1.y * n2.y, 0.05f);
        inner_[i] = {cur.x + (n1.x + n2.x) / denom * t, cur.y + (n1.y + n2.y) / denom * t};
    }
    for (int i = 0; i < n; ++i) {
        abs_[i] = xf.apply(pts_[i].x, pts_[i].y);
        absInner_[i] = xf.apply(inner_[i].x, inner_[i].y);
    }
    if (soft()) {
        raster_.ring(abs_, absInner_, n, color);
        return;
    }
    if (antiAlias()) {
        featheredRing(n, t * std::min(axisLength(xf.ax), axisLength(xf.ay)), color);
        return;
    }
    int base = static_cast<int>(verts_.size());
    for (int i = 0; i < n; ++i) {
        verts_.push_back(SDL_Vertex{{abs_[i].x, abs_[i].y}, color, {0, 0}});
        verts_.push_back(SDL_Vertex{{absInner_[i].x, absInner_[i].y}, color, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        int o0 = base + 2 * i, i0 = o0 + 1, o1 = base + 2 * j, i1 = o1 + 1;
        indices_.insert(indices_.end(), {o0, o1, i1, o0, i1, i0});
    }
}

// ---- the window's smooth edges -------------------------------------------------------------
// SDL interpolates vertex colours across a triangle, so a band of triangles from the
// colour half a pixel inside an edge to alpha 0 half a pixel outside it is the coverage
// ramp clamp(0.5 + d) of the headless rasteriser. A shape thinner than two pixels keeps
// its inside at a quarter of its size, so that the inset outline does not turn over.

namespace {
// As the rasteriser cuts a sharp corner's mitre (at four pixels for half a pixel).
constexpr float kMaxMitre = 8.0f;
}  // namespace

void ShapeBatch::pushOffset(const Vec2* p, int n, float by, SDL_Color color) {
    // The corners' average lies inside a convex outline; it tells inward from outward
    // whichever way the outline is wound once it is on the target (a mirror turns it).
    Vec2 mid{0, 0};
    for (int i = 0; i < n; ++i) mid = mid + p[i];
    mid = mid * (1.0f / static_cast<float>(n));
    auto inward = [&](Vec2 a, Vec2 b) {
        Vec2 e = b - a;
        float len = e.length();
        if (!(len > 1e-6f)) return Vec2{0, 0};
        Vec2 nrm{-e.y / len, e.x / len};
        if (nrm.x * (mid.x - a.x) + nrm.y * (mid.y - a.y) < 0.0f) nrm = nrm * -1.0f;
        return nrm;
    };
    for (int i = 0; i < n; ++i) {
        Vec2 n1 = inward(p[(i + n - 1) % n], p[i]), n2 = inward(p[i], p[(i + 1) % n]);
        Vec2 m = n1 + n2;
        float denom = 1.0f + n1.x * n2.x + n1.y * n2.y;
        m = denom > 1e-3f ? m * (1.0f / denom) : Vec2{0, 0};
        float len = m.length();
        if (len > kMaxMitre) m = m * (kMaxMitre / len);
        Vec2 q = p[i] + m * by;
        verts_.push_back(SDL_Vertex{{q.x, q.y}, color, {0, 0}});
    }
}

void ShapeBatch::pushBand(int from, int to, int n) {
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        int a0 = from + i, a1 = from + j, b0 = to + i, b1 = to + j;
        indices_.insert(indices_.end(), {a0, a1, b1, a0, b1, b0});
    }
}

namespace {
// How far a fringe reaches inside a shape `size` pixels thin, and its colour there: a
// shape thinner than a pixel covers no pixel whole, so its inside fades with its size.
float fringeInset(float size, SDL_Color& color) {
    if (size < 1.0f) color.a = static_cast<Uint8>(static_cast<float>(color.a) * std::max(size, 0.0f) + 0.5f);
    return std::min(0.5f, 0.25f * size);
}
}  // namespace

void ShapeBatch::featheredFill(int n, float pixelSize, SDL_Color color) {
    SDL_Color clear = color;
    clear.a = 0;
    const float in = fringeInset(pixelSize, color);
    const int core = static_cast<int>(verts_.size());
    pushOffset(abs_, n, in, color);
    const int edge = static_cast<int>(verts_.size());
    pushOffset(abs_, n, -0.5f, clear);
    for (int i = 1; i + 1 < n; ++i) indices_.insert(indices_.end(), {core, core + i, core + i + 1});
    pushBand(core, edge, n);
}

void ShapeBatch::featheredRing(int n, float pixelThickness, SDL_Color color) {
    SDL_Color clear = color;
    clear.a = 0;
    const float in = fringeInset(pixelThickness, color);
    // Out to in: nothing outside the outline, the band's colour inside it, the colour
    // again before the hole, nothing inside the hole.
    const int outerEdge = static_cast<int>(verts_.size());
    pushOffset(abs_, n, -0.5f, clear);
    const int outerCore = static_cast<int>(verts_.size());
    pushOffset(abs_, n, in, color);
    const int innerCore = static_cast<int>(verts_.size());
    pushOffset(absInner_, n, -in, color);
    const int innerEdge = static_cast<int>(verts_.size());
    pushOffset(absInner_, n, 0.5f, clear);
    pushBand(outerEdge, outerCore, n);
    pushBand(outerCore, innerCore, n);
    pushBand(innerCore, innerEdge, n);
}

void ShapeBatch::flush() {
    if (!indices_.empty() && renderer_) {
        SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++calls_;
    }
    verts_.clear();
    indices_.clear();
}

void ShapeBatch::noteDraw(const TexRef& tex, const Vec2 p[4], float spanU, float spanV) {
    float lx = p[0].x, hx = p[0].x, ly = p[0].y, hy = p[0].y;
    for (int i = 1; i < 4; ++i) {
        lx = std::min(lx, p[i].x);
        hx = std::max(hx, p[i].x);
        ly = std::min(ly, p[i].y);
        hy = std::max(hy, p[i].y);
    }
    // The viewport's part of the target, [left, right) x [top, bottom).
    const int left = std::max(viewport_.x, 0), top = std::max(viewport_.y, 0);
    const int right = std::min(viewport_.x + viewport_.w, targetW_), bottom = std::min(viewport_.y + viewport_.h, targetH_);
    auto px = [](float v, int lo, int hi) { return std::clamp(static_cast<int>(std::lround(v)), lo, hi); };
    const int x0 = px(lx + static_cast<float>(viewport_.x), left, right);
    const int x1 = px(hx + static_cast<float>(viewport_.x), x0, right);
    const int y0 = px(ly + static_cast<float>(viewport_.y), top, bottom);
    const int y1 = px(hy + static_cast<float>(viewport_.y), y0, bottom);
    if (x1 <= x0 || y1 <= y0) return;  // nothing of it on the target
    const float qw = (p[1] - p[0]).length(), qh = (p[3] - p[0]).length();
    auto largest = [&](TextureDraw& d) {
        if (qw * qh <= d.quadW * d.quadH) return;
        d.quadW = qw;
        d.quadH = qh;
        d.spanU = spanU;
        d.spanV = spanV;
    };
    for (TextureDraw& d : draws_)
        if (d.texture == tex.id) {
            d.x0 = std::min(d.x0, x0);
            d.y0 = std::min(d.y0, y0);
            d.x1 = std::max(d.x1, x1);
            d.y1 = std::max(d.y1, y1);
            ++d.quads;
            largest(d);
            return;
        }
    draws_.push_back(TextureDraw{tex.id, tex.w, tex.h, x0, y0, x1, y1, 1});
    largest(draws_.back());
}

void ShapeBatch::texturedQuad(const TexRef& tex, float x0, float y0, float x1, float y1, float u0, float v0,
                              float u1, float v1, const PixelXform& xf, SDL_Color color) {
    if (!tex || color.a == 0) return;
    Vec2 p[4] = {xf.apply(x0, y0), xf.apply(x1, y0), xf.apply(x1, y1), xf.apply(x0, y1)};
    noteDraw(tex, p, std::fabs(u1 - u0), std::fabs(v1 - v0));
    if (soft()) {
        raster_.textured(p, tex, u0, v0, u1, v1, false, color);
        return;
    }
    flush();
    // SDL's v runs from the top row down; v0/v1 are given bottom and top in that space.
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) quad_[i] = SDL_Vertex{{p[i].x, p[i].y}, color, uv[i]};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex.gpu, quad_, 4, kQuad, 6);
    ++calls_;
}

void ShapeBatch::repeatingQuad(const TexRef& tex, float x0, float y0, float x1, float y1, Vec2 offset,
                               Vec2 tiling, const PixelXform& xf, SDL_Color color) {
    if (!tex || color.a == 0) return;
    const float spanU = std::fabs(tiling.x), spanV = std::fabs(tiling.y);
    if (!(spanU > 1e-6f) || !(spanV > 1e-6f) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    // Only the fraction of the offset matters for a repeating texture; reducing it first
    // keeps the precision once the offset has grown large over a long run.
    const float a0 = offset.x - std::floor(offset.x), c0 = offset.y - std::floor(offset.y);
    const float a1 = a0 + spanU, c1 = c0 + spanV;
    const Vec2 p[4] = {xf.apply(x0, y0), xf.apply(x1, y0), xf.apply(x1, y1), xf.apply(x0, y1)};
    noteDraw(tex, p, spanU, spanV);
    if (soft()) {
        // The rasteriser wraps by itself: one quad, no seams.
        raster_.textured(p, tex, a0, 1.0f - c0, a1, 1.0f - c1, true, color);
        return;
    }
    flush();
    constexpr int kMaxSeams = 64;  // per axis: a tiling this dense is not worth more quads
    int nx = 0;
    for (float a = a0; a < a1 && nx < kMaxSeams; ++nx) {
        float k = std::floor(a);
        float b = std::min(a1, k + 1.0f);
        float xa = x0 + (a - a0) / spanU * (x1 - x0), xb = x0 + (b - a0) / spanU * (x1 - x0);
        int ny = 0;
        for (float c = c0; c < c1 && ny < kMaxSeams; ++ny) {
            float m = std::floor(c);
            float d = std::min(c1, m + 1.0f);
            float ya = y0 + (c - c0) / spanV * (y1 - y0), yb = y0 + (d - c0) / spanV * (y1 - y0);
            int base = static_cast<int>(verts_.size());
            // Texture rows are stored top first, so "up" in the texture is towards v = 0.
            float ua = a - k, ub = b - k, vb = 1.0f - (c - m), vt = 1.0f - (d - m);
            Vec2 p0 = xf.apply(xa, ya), p1 = xf.apply(xb, ya), p2 = xf.apply(xb, yb), p3 = xf.apply(xa, yb);
            verts_.push_back(SDL_Vertex{{p0.x, p0.y}, color, {ua, vb}});
            verts_.push_back(SDL_Vertex{{p1.x, p1.y}, color, {ub, vb}});
            verts_.push_back(SDL_Vertex{{p2.x, p2.y}, color, {ub, vt}});
            verts_.push_back(SDL_Vertex{{p3.x, p3.y}, color, {ua, vt}});
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            c = m + 1.0f;
        }
        a = k + 1.0f;
    }
    SDL_RenderGeometry(renderer_, tex.gpu, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++calls_;
    verts_.clear();
    indices_.clear();
}

}  // namespace eng::render
