// Shared helpers for the menu, appearance, screen and ad tests: a temporary save folder,
// a save store, a stand-in run manager and a frame stepper.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "game/DataManager.h"
#include "game/GameManager.h"

namespace menu_test {

inline constexpr float kDt = 1.0f / 60.0f;

class TempDataDir {
public:
    TempDataDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "polyrun-menu-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        path = made ? made : tmpl;
        game::DataManager::setDataDirectory(path);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string saveFile() const { return path + "/SaveData/save.json"; }
    std::string path;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The save store, live at once (it loads or creates the save file on creation).
inline game::DataManager& makeStore(eng::Engine& e) {
    return e.createObject("DataManager").addComponent<game::DataManager>();
}

// A run manager that only carries the fields the appearance reads; its own hooks never
// run (its object stays inactive), so nothing else of a run is needed.
inline game::GameManager& makeRunState(eng::Engine& e, float worldSpeed) {
    eng::GameObject& o = e.createObject("GameManager");
    o.setActive(false);
    auto& gm = o.addComponent<game::GameManager>();
    gm.worldSpeed = worldSpeed;
    game::GameManager::instance = &gm;
    return gm;
}

inline void step(eng::Engine& e, int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) e.frame(dt);
}

// Restores the default screen after a test that changes it.
struct ScreenGuard {
    ~ScreenGuard() { eng::Screen::setSize(1920, 1080); }
};

}  // namespace menu_test
