// Draws the canvases: each subtree in tree order, skipping inactive objects; images and
// sliders as flat shapes through the shared batch, labels as cached SDL_ttf textures.
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ShapeBatch.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {
// Draws the enabled canvases in sort order, walking each tree parent first and passing the
// laid-out rectangle and the group alpha down. Each visited object takes the next entry of a list
// kept between frames, which remembers its components and its rendered text; entries the walk did
// not reach are emptied at the end. Images and sliders are queued in the shared batch, while
// labels flush it and draw at once, which keeps the tree order on screen. Fonts are opened by size
// and weight as labels need them, from paths that open() must have checked first. The text belongs
// to the entries, as a texture or, for a soft batch, a surface.
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
uint64_t gLabelRenders = 0;
constexpr int kShadowPixels = 2;
constexpr float kShadowAlpha = 0.5f;
constexpr int kMaxLabelPixels = 512;  // fonts bigger than this are not worth a texture

inline float uiCornerRadius(float cornerRadius, float w, float h) {
    // At 0.15, a 200 x 80 rectangle gets a radius of 12; a value of 12 gives 12 units at any size.
    return cornerRadius < 1.0f ? cornerRadius * std::min(w, h) : cornerRadius;
}

// The narrowest wrap width (to a pixel or two) that keeps `text` as tall as `wrap` wraps it,
// no narrower than its widest word; `wrap` itself for a text that fits on one line. Each
// try is a render thrown away: this runs only when a balanced label's text or size changes.
int balancedWrap(TTF_Font* f, const std::string& text, int wrap) {
    int whole = 0, h = 0;
    if (wrap <= 0 || TTF_SizeUTF8(f, text.c_str(), &whole, &h) != 0 || whole <= wrap) return wrap;
    auto heightAt = [&](int w) {
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(w));
        // -1 equals no real height, so a try that fails counts as too narrow in the search below.
        if (!s) return -1;
        const int height = s->h;
        SDL_FreeSurface(s);
        return height;
    };
    const int tall = heightAt(wrap);
    if (tall < 0) return wrap;
    int widestWord = 0;
    for (size_t at = 0; at < text.size();) {
        // With no separator left, find_first_of returns npos and the minimum turns it into the end
        // of the text; two separators in a row give an empty word, which is skipped.
        const size_t end = std::min(text.find_first_of(" \n", at), text.size());
        if (end > at) {
            int w = 0;
            if (TTF_SizeUTF8(f, text.substr(at, end - at).c_str(), &w, &h) == 0) widestWord = std::max(widestWord, w);
        }
        at = end + 1;
    }
    // Bisection: `good` is a width known to keep the height, `bad` one taken as too narrow. From
    // 79 and 300 the first try is 189. Stopping at a gap of 2 keeps mid strictly between them, so
    // it is never 0, which SDL_ttf takes as no wrapping. If the widest word already fills `wrap`,
    // the loop does not run.
    int bad = std::max(0, widestWord - 1), good = wrap;
    while (good - bad > 2) {
        const int mid = (bad + good) / 2;
        (heightAt(mid) == tall ? good : bad) = mid;
    }
    return good;
}
}  // namespace

void sortCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvas::all())
        if (c && c->isActiveAndEnabled()) out.push_back(c);
    // Insertion sort: stable (enable order within one sortOrder) and without the scratch
    // buffer std::stable_sort would allocate; there are only a handful of canvases.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        // Strictly greater, so equal orders are not swapped: 5, 1, 5 becomes 1, 5, 5 with the two
        // fives as they were.
        while (j > 0 && out[j - 1]->sortOrder > c->sortOrder) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = c;
    }
}

Rect canvasRootRect(const Canvas& canvas, Vec2 screen) {
    const GameObject& obj = canvas.gameObject();
    // A canvas under a parent is laid out in its ancestors' rectangle, not in the screen.
    if (obj.parent()) return UiRect::parentRectOf(obj);
    float s = canvas.scaleFactor(screen);
    // Written as a negation so that NaN is caught too: a screen side of zero sends the logarithms
    // in the scale to minus infinity, and that times a zero weight is NaN.
    if (!(s > 0.0f)) s = 1.0f;
    return {0, 0, screen.x / s, screen.y / s};
}

uint64_t UiPainter::labelRenderCount() { return gLabelRenders; }

UiPainter::UiPainter() {
    // Room taken up front, so that frames within these counts do not grow the lists; larger
    // interfaces still work.
    entries_.reserve(256);
    canvases_.reserve(16);
}

UiPainter::~UiPainter() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    release();
    if (ttfStarted_) TTF_Quit();
}

bool UiPainter::open(const RendererOptions& options, std::string* error) {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("cannot start the font library: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    return openFonts(options.fontPath.empty() ? kDefaultFont : options.fontPath,
                     options.boldFontPath.empty() ? kDefaultBoldFont : options.boldFontPath, error);
}

bool UiPainter::openFonts(const std::string& regularPath, const std::string& boldPath, std::string* error) {
    // Both files are tried before either path is stored, so a failure leaves the earlier paths in
    // place. The probe's size does not matter, as real sizes are opened by font().
    for (const std::string* path : {&regularPath, &boldPath}) {
        TTF_Font* probe = TTF_OpenFont(path->c_str(), 16);
        if (!probe) {
            if (error)
                *error = "cannot open the font file " + *path +
                         " (install the package fonts-dejavu-core, or pass another font)";
            return false;
        }
        TTF_CloseFont(probe);
    }
    regularPath_ = regularPath;
    boldPath_ = boldPath;
    return true;
}

void UiPainter::release() {
    for (Entry& e : entries_) dropText(e);
    entries_.clear();
    used_ = 0;
    for (Font& f : fonts_) {
        if (f.font) TTF_CloseFont(f.font);
        f = Font{};
    }
}

void UiPainter::dropTextures() {
    // Entries and fonts stay; the next draw finds no text in the entries and renders it again.
    // This has to run while the renderer still exists, since SDL frees a renderer's textures along
    // with it.
    for (Entry& e : entries_) dropText(e);
}

void UiPainter::dropText(Entry& e) {
    if (e.text) SDL_DestroyTexture(e.text);
    if (e.textSurface) SDL_FreeSurface(e.textSurface);
    e.text = nullptr;
    e.textSurface = nullptr;
    e.textW = e.textH = 0;
    // Labels start at version 1, so 0 marks an entry with no valid text.
    e.textVersion = 0;
    e.textPixels = 0;
}

// Finds an open font of this size and weight, or opens one in a free slot or else in place of the
// least recently used. The pointer holds only until a later call reuses its slot, so callers must
// not keep it.
TTF_Font* UiPainter::font(int pixels, bool bold) {
    ++useClock_;
    Font* oldest = &fonts_[0];
    for (Font& f : fonts_) {
        if (f.font && f.pixels == pixels && f.bold == bold) {
            f.lastUse = useClock_;
            return f.font;
        }
        // Once a free slot is chosen, no font in use can replace it, because the age test needs a
        // font in the chosen slot.
        if (!f.font || (oldest->font && f.lastUse < oldest->lastUse)) oldest = &f;
    }
    const std::string& path = bold ? boldPath_ : regularPath_;
    if (path.empty()) return nullptr;
    TTF_Font* opened = TTF_OpenFont(path.c_str(), pixels);
    if (!opened) return nullptr;
    // The old font is closed only after the new one has opened, so a failed open costs the cache
    // nothing.
    if (oldest->font) TTF_CloseFont(oldest->font);
    *oldest = Font{opened, pixels, bold, useClock_};
    return opened;
}

void UiPainter::draw(SDL_Renderer* renderer, render::ShapeBatch& batch, render::TextureCache& textures, int targetW,
                     int targetH) {
    renderer_ = renderer;
    batch_ = &batch;
    textures_ = &textures;
    targetH_ = targetH;
    const Vec2 screen = Screen::size();
    // Entries are handed out again from the first; they match their objects as long as the walk
    // visits the same ones in the same order.
    used_ = 0;
    sortCanvases(canvases_);
    SDL_RenderSetViewport(renderer, nullptr);
    batch.setViewport({0, 0, targetW, targetH});
    for (Canvas* canvas : canvases_) {
        float s = canvas->scaleFactor(screen);
        if (!(s > 0.0f)) s = 1.0f;
        // Canvas units to target pixels; the target normally is the screen itself.
        kx_ = s * static_cast<float>(targetW) / screen.x;
        // Pixels per canvas unit on the target: at a scale of 1 on a 1080-high screen, a 540-high
        // target gives 0.5.
        ky_ = s * static_cast<float>(targetH) / screen.y;
        walk(canvas->gameObject(), canvasRootRect(*canvas, screen), 1.0f);
    }
    // Shapes queued since the last label are still waiting in the batch.
    batch.flush();
    // Objects that left the trees give their text textures back.
    for (size_t i = used_; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.object && !e.text && !e.textSurface) continue;
        dropText(e);
        e = Entry{};
    }
}

void UiPainter::walk(GameObject& obj, Rect parentRect, float alpha) {
    // An inactive object hides its whole subtree and takes no entry. Those after it therefore move
    // to other entries, and their labels are rendered again.
    if (!obj.activeInHierarchy()) return;
    size_t index = used_++;
    if (index == entries_.size()) entries_.emplace_back();
    Rect r = parentRect;
    {
        Entry& e = entries_[index];
        // Components are looked up again only when the entry's object or its number of components
        // changes, not at every draw.
        if (e.object.get() != &obj || e.componentCount != obj.components().size()) refresh(e, obj);
        if (UiRect* ur = e.rect.get()) {
            r = ur->rectIn(parentRect);
            // `alpha` is this call's own copy, so it reaches the children but not the siblings:
            // 0.5 inside 0.5 draws at 0.25.
            alpha *= ur->groupAlpha;
        }
        drawEntry(e, r, alpha);
    }  // `e` may move when the children grow the list
    for (GameObject* child : obj.children())
        if (child) walk(*child, r, alpha);
}

void UiPainter::refresh(Entry& e, GameObject& obj) {
    UiLabel* label = obj.getComponent<UiLabel>();
    // Versions count per label, so two labels may both be at 2; text left by another label would
    // pass for current if it were kept.
    if (e.label.get() != label || e.object.get() != &obj) dropText(e);
    e.object = &obj;
    e.componentCount = obj.components().size();
    e.rect = obj.getComponent<UiRect>();
    e.image = obj.getComponent<UiImage>();
    e.slider = obj.getComponent<UiSlider>();
    e.label = label;
    e.button = obj.getComponent<UiButton>();
}

void UiPainter::drawEntry(Entry& e, Rect r, float alpha) {
    render::PixelXform xf;
    // Canvas y runs up and target y runs down: with a 1080-high target at 1 pixel per unit, a
    // bottom edge at 100 lands on row 980. The negative ay then makes the height grow upwards from
    // there.
    xf.origin = {r.x * kx_, static_cast<float>(targetH_) - r.y * ky_};
    xf.ax = {kx_, 0};
    xf.ay = {0, -ky_};

    if (UiImage* image = e.image.get(); image && image->isActiveAndEnabled()) {
        Color c = image->color;
        if (UiButton* b = e.button.get(); b && b->isPressed()) c = render::tinted(c, b->pressedTint);
        c.a *= alpha;
        SDL_Color dc = render::drawColor(c);
        if (image->shape.kind == ShapeKind::Texture) {
            if (render::TexRef tex = textures_->get(image->shape.texture))
                batch_->texturedQuad(tex, 0, 0, r.w, r.h, 0, 1, 1, 0, xf, dc);
        } else {
            SpriteShape shape = image->shape;
            // Set on a copy, so the component keeps its own pivot; the transform's origin is
            // already the lower-left corner.
            shape.pivot = {0, 0};
            batch_->addShape(shape, r.w, r.h, shape.outline, uiCornerRadius(shape.cornerRadius, r.w, r.h), xf, dc);
        }
    }

    if (UiSlider* slider = e.slider.get(); slider && slider->isActiveAndEnabled()) {
        SpriteShape bar{ShapeKind::RoundedRect};
        bar.pivot = {0, 0};
        float radius = 0.3f * std::min(r.w, r.h);
        Color back = slider->backColor, fill = slider->fillColor;
        back.a *= alpha;
        fill.a *= alpha;
        batch_->addShape(bar, r.w, r.h, 0, radius, xf, render::drawColor(back));
        // The range may have been changed since the value was stored, so the fraction is clamped
        // again here.
        float t = clamp01(slider->normalized());
        float fw = slider->vertical ? r.w : r.w * t;
        float fh = slider->vertical ? r.h * t : r.h;
        // An empty fill is not drawn, and a thin one gets a smaller radius: on a 400 x 40 bar the
        // radius is 12, but at 2 % the fill is 8 wide and takes 4.
        if (fw > 0.0f && fh > 0.0f)
            batch_->addShape(bar, fw, fh, 0, std::min(radius, 0.5f * std::min(fw, fh)), xf,
                             render::drawColor(fill));
    }

    if (UiLabel* label = e.label.get(); label && label->isActiveAndEnabled()) drawLabel(e, *label, r, alpha);
}

void UiPainter::drawLabel(Entry& e, UiLabel& label, Rect r, float alpha) {
    int pixels = std::min(label.pixelSize(ky_), kMaxLabelPixels);
    int wrap = std::max(0, static_cast<int>(r.w * kx_));
    if (label.text().empty()) {
        dropText(e);
        return;
    }
    const bool soft = batch_->soft();
    // Colour and alpha are not compared, so fades and tints reuse the same render. If a step below
    // fails, the entry is left without text and the next draw tries again.
    if ((soft ? !e.textSurface : !e.text) || e.textVersion != label.version() || e.textPixels != pixels ||
        e.textWrap != wrap || e.textBold != label.bold) {
        dropText(e);
        TTF_Font* f = font(pixels, label.bold);
        if (!f) return;
        TTF_SetFontWrappedAlign(f, label.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : label.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_CENTER);
        const int lineWidth = label.balanced ? balancedWrap(f, label.text(), wrap) : wrap;
        // Rendered white once; the colour (and the shadow's black) are applied when drawn.
        SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, label.text().c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(lineWidth));
        ++gLabelRenders;
        if (!surf) return;
        e.textW = surf->w;
        e.textH = surf->h;
        if (soft) {
            // The surface is kept in one pixel format, whatever SDL_ttf returned, for blitText to
            // draw from.
            if (surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(surf);
                surf = conv;
                if (!surf) return;
            }
            e.textSurface = surf;
        } else {
            e.text = SDL_CreateTextureFromSurface(renderer_, surf);
            // The texture has its own copy of the pixels, so the surface can go.
            SDL_FreeSurface(surf);
            if (!e.text) return;
            SDL_SetTextureBlendMode(e.text, SDL_BLENDMODE_BLEND);
        }
        e.textVersion = label.version();
        e.textPixels = pixels;
        // The width asked for, not the balanced one: storing lineWidth would fail the comparison
        // at the next draw and repeat the whole search.
        e.textWrap = wrap;
        e.textBold = label.bold;
    }
    Color lc = label.color();
    lc.a *= alpha;
    SDL_Color c = render::drawColor(lc);
    // Tested after the render, so a label that starts fully faded already has its text when it
    // fades in.
    if (c.a == 0) return;

    float left = r.x * kx_, width = r.w * kx_;
    // The top edge is the higher canvas y: on a 1080-high target at 1 pixel per unit, a rectangle
    // at y 100 and 50 high starts at row 930.
    float top = static_cast<float>(targetH_) - (r.y + r.h) * ky_, height = r.h * ky_;
    // This places the block of text as a whole; the lines within it were aligned when it was
    // rendered.
    float x = label.align == TextAlign::Left    ? left
              : label.align == TextAlign::Right ? left + width - static_cast<float>(e.textW)
                                                : left + (width - static_cast<float>(e.textW)) * 0.5f;
    float y = top + (height - static_cast<float>(e.textH)) * 0.5f;
    // Whole pixels keep the glyphs sharp, as a fractional position would blend neighbouring
    // pixels.
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(e.textW), static_cast<float>(e.textH)};

    batch_->flush();  // labels draw over what came before them in the tree
    // The shadow fades with its label: an alpha of 200 gives it 100.
    const Uint8 shadowAlpha = static_cast<Uint8>(c.a * kShadowAlpha);
    if (soft) {
        int ix = static_cast<int>(dst.x), iy = static_cast<int>(dst.y);
        if (label.shadow) batch_->blitText(e.textSurface, ix + kShadowPixels, iy + kShadowPixels, {0, 0, 0, shadowAlpha});
        batch_->blitText(e.textSurface, ix, iy, c);
        return;
    }
    if (label.shadow) {
        SDL_FRect sh{dst.x + kShadowPixels, dst.y + kShadowPixels, dst.w, dst.h};
        // Shadow and text share one texture, so both modulations are set before each copy. Black
        // turns the white glyphs into the shadow; the label's colour then gives the text.
        SDL_SetTextureColorMod(e.text, 0, 0, 0);
        SDL_SetTextureAlphaMod(e.text, shadowAlpha);
        SDL_RenderCopyF(renderer_, e.text, nullptr, &sh);
    }
    SDL_SetTextureColorMod(e.text, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e.text, c.a);
    SDL_RenderCopyF(renderer_, e.text, nullptr, &dst);
}

}  // namespace eng
