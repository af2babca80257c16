// What is on the screen right now, in surface pixels (x to the right, y down from the
// top-left corner, as in a screenshot): every visible interface element, the figure and
// every active obstacle part and pickup. The state dump writes it; the layout and lane tests check it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Engine;
class UiLabel;
}  // namespace eng

namespace content {

struct ScreenElement {
    std::string name;  // path from the canvas root, "HUD/PausePanel/Box/Resume"
    std::string kind;  // "button", "image", "slider" or "label"
    eng::Rect rect;    // surface pixels, top-left origin
    std::string text;  // a label's text, or the text on a button
    bool opaque = false;        // it hides what lies behind it (a fill of alpha 0.5 or more)
    bool interactable = false;  // a touch there presses it
    bool blocksTouches = false;  // not dumped: an open panel that keeps touches from what lies below
    const eng::UiLabel* label = nullptr;  // not dumped: for tests that measure the text
    float pixelsPerUnit = 1.0f;           // canvas scale at this size (font sizes to pixels)
};

struct ScreenThing {
    std::string name;  // the object's name
    std::string kind;  // its tag: "Obstacle", "Die", "Up", "Ice", "HoleTrap", "HItem", "SDashItem", or
                       // "Player" for the figure on the field
    eng::Rect rect;    // surface pixels, top-left origin: what is drawn, within the camera viewport
};

struct ScreenSnapshot {
    int width = 0;
    int height = 0;
    std::vector<ScreenElement> elements;  // draw order, back to front
    std::vector<ScreenThing> things;      // the figure and the obstacle parts, then pickups
};

ScreenSnapshot takeScreenSnapshot(const eng::Engine& engine);
nlohmann::ordered_json screenSnapshotJson(const ScreenSnapshot& snapshot);

// True when two rectangles share some area (touching edges do not count).
bool rectsOverlap(const eng::Rect& a, const eng::Rect& b);

}  // namespace content
