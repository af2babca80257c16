// State dump: a stable member order so that equal runs give byte-identical files.
#include "app/StateDump.h"

#include <cmath>
#include <fstream>

#include "content/ScreenSnapshot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/extras/RunMode.h"
#include "game/extras/RunStats.h"
#include "game/extras/SettingsStore.h"

namespace app {

namespace {
void dumpTree(const eng::GameObject& obj, nlohmann::ordered_json& root) {
    for (const auto& c : obj.components()) c->dumpState(root);
    for (const eng::GameObject* child : obj.children()) dumpTree(*child, root);
}
// The last drawn frame's textures: enough to tell how many texels each one spends on a
// pixel. Present only when a frame was drawn (a window, or a headless screenshot).
nlohmann::ordered_json renderJson(const eng::Renderer::FrameDraws& drawn) {
    auto hundredths = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    nlohmann::ordered_json textures = nlohmann::ordered_json::array();
    for (const eng::TextureDraw& d : *drawn.textures) {
        const eng::TextureData* data = eng::TextureLibrary::get(d.texture);
        textures.push_back({{"name", data ? data->name : std::string()},
                            {"texels", {d.texelsW, d.texelsH}},
                            {"rect", {d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0}},
                            {"quads", d.quads},
                            {"largestQuad", {hundredths(d.quadW), hundredths(d.quadH)}},
                            {"span", {hundredths(d.spanU), hundredths(d.spanV)}}});
    }
    return {{"width", drawn.width}, {"height", drawn.height}, {"textures", std::move(textures)}};
}
}  // namespace

nlohmann::ordered_json buildStateDump(const eng::Engine& engine, uint64_t seed, bool withRecentLog) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["frame"] = engine.frameCount();
    root["time"] = engine.time();
    root["timeScale"] = engine.timeScale();
    root["scene"] = engine.activeSceneIndex();
    root["sceneName"] = engine.activeSceneName();
    root["seed"] = seed;
    for (const eng::GameObject* r : engine.roots()) dumpTree(*r, root);
    // The camera: an earthquake carries it on a shaking model, and nothing else shows that.
    if (const eng::Camera* cam = eng::Camera::main()) {
        const eng::GameObject& co = cam->gameObject();
        eng::Vec3 p = co.position();
        root["Camera"] = {{"position", {p.x, p.y, p.z}},
                          {"rotationZ", co.worldRotationZ()},
                          {"attached", co.parent() != nullptr}};
    }
    game::SettingsStore::current().dumpState(root);
    game::RunStats::current().dumpState(root);
    game::RunMode::current().dumpState(root);
    root["Screen"] = content::screenSnapshotJson(content::takeScreenSnapshot(engine));
    if (const eng::Renderer::FrameDraws drawn = eng::Renderer::lastFrameDraws(); drawn.textures)
        root["Render"] = renderJson(drawn);
    if (!withRecentLog) return root;
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (const std::string& line : eng::Log::recent()) log.push_back(line);
    root["log"] = std::move(log);
    return root;
}

bool writeStateDump(const std::string& path, const nlohmann::ordered_json& dump, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "Cannot write the state dump \"" + path + "\".";
        return false;
    }
    // Replace invalid UTF-8 rather than throw: a log line may carry any bytes.
    f << dump.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    f.flush();
    if (!f) {
        error = "Cannot write the state dump \"" + path + "\".";
        return false;
    }
    return true;
}

}  // namespace app
