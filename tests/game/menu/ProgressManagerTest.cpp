// The menu's unlock display: which locks open at each saved level, and AllUnLock.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/save/ProgressManager.h"

using namespace menu_test;

namespace {

// Lock and control of each item, as the scene starts them: every lock shown, every
// control hidden.
struct Items {
    eng::GameObject* lock[12];
    eng::GameObject* item[12];
};
// Item order: custom, mix 0..2, stage 2..6, random.
constexpr const char* kNames[10] = {"custom", "mix0", "mix1", "mix2", "st2", "st3", "st4", "st5", "st6", "Rst"};

Items build(eng::Engine& e, game::ProgressManager& pm) {
    Items it{};
    for (int i = 0; i < 10; ++i) {
        it.lock[i] = &e.createObject(std::string(kNames[i]) + "Lock");
        it.item[i] = &e.createObject(kNames[i]);
        it.item[i]->setActive(false);
    }
    using PM = game::ProgressManager;
    using Slot = eng::Ref<eng::GameObject> PM::*;
    // The items outside the mixed colours, by their place in kNames.
    const struct {
        int item;
        Slot lock, control;
    } slots[] = {{0, &PM::customLock, &PM::custom}, {4, &PM::st2Lock, &PM::st2}, {5, &PM::st3Lock, &PM::st3},
                 {6, &PM::st4Lock, &PM::st4},       {7, &PM::st5Lock, &PM::st5}, {8, &PM::st6Lock, &PM::st6},
                 {9, &PM::RstLock, &PM::Rst}};
    for (const auto& s : slots) {
        pm.*s.lock = it.lock[s.item];
        pm.*s.control = it.item[s.item];
    }
    for (int i = 0; i < 3; ++i) {
        pm.mixColorLock[static_cast<size_t>(i)] = it.lock[1 + i];
        pm.mixColor[static_cast<size_t>(i)] = it.item[1 + i];
    }
    return it;
}

// "1": open (lock hidden, control shown), "0": locked, per item in kNames order.
std::string shown(const Items& it) {
    std::string s;
    for (int i = 0; i < 10; ++i) {
        bool open = it.item[i]->activeSelf();
        EXPECT_EQ(open, !it.lock[i]->activeSelf()) << kNames[i] << ": lock and control disagree";
        s += open ? '1' : '0';
    }
    return s;
}

}  // namespace

TEST(ProgressManager, OpensTheItemsOfTheSavedLevel) {
    struct Case {
        int level;
        bool allAtStart;
        const char* open;  // custom mix0 mix1 mix2 st2 st3 st4 st5 st6 Rst
    } cases[] = {
        {0, false, "0000000000"},
        {1, false, "1000000000"},
        {2, false, "1111100000"},
        {3, false, "1111110000"},
        {6, false, "1111111110"},
        {7, false, "1111111111"},
        // The developer option at level 0: AllUnLock's set, stages 4 to 6 stay locked.
        {0, true, "1111110001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.allAtStart ? " with unlock-all" : ""));
        TempDataDir dir;
        eng::Engine e;
        game::DataManager& store = makeStore(e);
        store.saveData.gameProgress = c.level;
        eng::GameObject& o = e.createObject("ProgressManager");
        o.setActive(false);
        auto& pm = o.addComponent<game::ProgressManager>();
        pm.unlockAllAtStart = c.allAtStart;
        Items it = build(e, pm);
        o.setActive(true);
        e.frame(kDt);
        EXPECT_EQ(shown(it), c.open);
        EXPECT_EQ(store.saveData.gameProgress, c.level);  // the display never changes the record
    }
}

TEST(ProgressManager, AllUnLockOpensItsFixedSetWithoutTouchingTheSave) {
    TempDataDir dir;
    eng::Engine e;
    game::DataManager& store = makeStore(e);
    store.saveData.gameProgress = 0;
    eng::GameObject& o = e.createObject("ProgressManager");
    o.setActive(false);
    auto& pm = o.addComponent<game::ProgressManager>();
    Items it = build(e, pm);
    o.setActive(true);
    e.frame(kDt);
    ASSERT_EQ(shown(it), "0000000000");
    pm.AllUnLock();
    EXPECT_EQ(shown(it), "1111110001");
    EXPECT_EQ(store.saveData.gameProgress, 0);
    // Opening only: a later ProgressUnlock at level 0 locks nothing again.
    pm.ProgressUnlock();
    EXPECT_EQ(shown(it), "1111110001");
}
