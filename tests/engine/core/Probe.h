// Test fixture: a component that writes every notification it gets into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace testing_probe {

using Journal = std::vector<std::string>;

struct Probe : eng::Component {
    Journal* journal;
    int order;
    explicit Probe(Journal* j, int startOrder = 0) : journal(j), order(startOrder) {}
    int startOrder() const override { return order; }
    void note(const char* hook) { journal->push_back(gameObject().name + ":" + hook); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

}  // namespace testing_probe
