// Process-wide table of code-made textures.
#include "engine/render/Texture.h"

#include <memory>

namespace eng {

namespace {
std::vector<std::unique_ptr<TextureData>>& table() {
    static std::vector<std::unique_ptr<TextureData>> t;
    return t;
}
}  // namespace

TextureId TextureLibrary::add(TextureData data) {
    table().push_back(std::make_unique<TextureData>(std::move(data)));
    return static_cast<TextureId>(table().size());
}

const TextureData* TextureLibrary::get(TextureId id) { return getMutable(id); }

TextureData* TextureLibrary::getMutable(TextureId id) {
    auto& t = table();
    if (id <= 0 || static_cast<size_t>(id) > t.size()) return nullptr;
    return t[static_cast<size_t>(id) - 1].get();
}

TextureId TextureLibrary::find(const std::string& name) {
    auto& t = table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i]->name == name) return static_cast<TextureId>(i + 1);
    return 0;
}

size_t TextureLibrary::count() { return table().size(); }

void TextureLibrary::letGo(TextureId id) {
    TextureData* d = getMutable(id);
    if (!d || !painted(d)) return;
    d->pixels.clear();
    d->pixels.shrink_to_fit();
    d->released = false;
    ++d->version;  // what a renderer holds of it is stale
}
void TextureLibrary::clear() { table().clear(); }

}  // namespace eng
