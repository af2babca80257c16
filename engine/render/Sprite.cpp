// Registration of renderers, world drawables and cameras into the draw lists.
#include "engine/render/Sprite.h"

#include "engine/render/DrawList.h"

#include <algorithm>

namespace eng {

namespace {
// Built on the first call, so registering works even during another file's static initialisation.
// The pointers are borrowed: removal never deletes the object.
std::vector<SpriteRenderer*>& spriteList() {
    static std::vector<SpriteRenderer*> v;
    return v;
}
std::vector<WorldDrawable*>& drawableList() {
    static std::vector<WorldDrawable*> v;
    return v;
}
std::vector<Camera*>& cameraList() {
    static std::vector<Camera*> v;
    return v;
}
// Erases only the first match and keeps the others in order, which Camera::main relies on; an
// absent pointer changes nothing.
template <class T>
void removeFrom(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}
}  // namespace

void SpriteRenderer::onEnable() { spriteList().push_back(this); }
void SpriteRenderer::onDisable() { removeFrom(spriteList(), this); }
// This is the live list, not a copy: enabling or disabling a renderer while iterating over it
// invalidates the iterators.
const std::vector<SpriteRenderer*>& SpriteRenderer::all() { return spriteList(); }

void WorldDrawable::add(WorldDrawable* drawable) { drawableList().push_back(drawable); }
void WorldDrawable::remove(WorldDrawable* drawable) { removeFrom(drawableList(), drawable); }
const std::vector<WorldDrawable*>& WorldDrawable::all() { return drawableList(); }

void Camera::onEnable() { cameraList().push_back(this); }
void Camera::onDisable() { removeFrom(cameraList(), this); }
// With A then B enabled, A is main; disabling A makes it B, and re-enabling A puts it at the back,
// so B stays.
Camera* Camera::main() { return cameraList().empty() ? nullptr : cameraList().front(); }
const std::vector<Camera*>& Camera::all() { return cameraList(); }

}  // namespace eng
