// Process-wide table of code-made textures.
#include "engine/render/Texture.h"

#include <memory>

namespace eng {

namespace {
struct Slot {
    std::unique_ptr<TextureData> data;
    std::function<void()> restore;
    bool lost = false;
};
std::vector<Slot>& table() {
    static std::vector<Slot> t;
    return t;
}
bool gAnyLost = false;
uint64_t gLetGo = 0;
}  // namespace

TextureId TextureLibrary::add(TextureData data) {
    table().push_back({std::make_unique<TextureData>(std::move(data)), {}, false});
    return static_cast<TextureId>(table().size());
}

const TextureData* TextureLibrary::get(TextureId id) { return getMutable(id); }

TextureData* TextureLibrary::getMutable(TextureId id) {
    auto& t = table();
    if (id <= 0 || static_cast<size_t>(id) > t.size()) return nullptr;
    return t[static_cast<size_t>(id) - 1].data.get();
}

TextureId TextureLibrary::find(const std::string& name) {
    auto& t = table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].data->name == name) return static_cast<TextureId>(i + 1);
    return 0;
}

size_t TextureLibrary::count() { return table().size(); }

void TextureLibrary::letGo(TextureId id) {
    TextureData* d = getMutable(id);
    if (!d) return;
    table()[static_cast<size_t>(id) - 1].lost = false;  // its owner wants it gone, not back
    if (!painted(d)) return;
    d->pixels.clear();
    d->pixels.shrink_to_fit();
    d->released = false;
    ++d->version;  // what a renderer holds of it is stale
    ++gLetGo;
}

uint64_t TextureLibrary::letGoCount() { return gLetGo; }

void TextureLibrary::replace(TextureId id, TextureData fresh) {
    TextureData* d = getMutable(id);
    if (!d) return;
    fresh.version = d->version + 1;
    *d = std::move(fresh);
}

void TextureLibrary::setRestore(TextureId id, std::function<void()> restore) {
    if (getMutable(id)) table()[static_cast<size_t>(id) - 1].restore = std::move(restore);
}

void TextureLibrary::loseReleased() {
    for (Slot& s : table()) {
        if (!s.data->released) continue;
        s.data->released = false;
        ++s.data->version;  // the renderer's copy is gone: the next one is an upload
        s.lost = true;
        gAnyLost = true;
    }
}

size_t TextureLibrary::restoreLost() {
    if (!gAnyLost) return 0;
    gAnyLost = false;
    size_t restored = 0;
    // By index: a restore may add textures of its own (the table grows under us).
    for (size_t i = 0; i < table().size(); ++i) {
        if (!table()[i].lost) continue;
        table()[i].lost = false;
        // One restore may bring back several (a look paints its sky and its land together).
        if (!table()[i].data->pixels.empty() || !table()[i].restore) continue;
        const std::function<void()> restore = table()[i].restore;  // a copy: a restore that adds textures moves the table
        restore();
        ++restored;
    }
    return restored;
}

void TextureLibrary::clear() {
    table().clear();
    gAnyLost = false;
}

}  // namespace eng
