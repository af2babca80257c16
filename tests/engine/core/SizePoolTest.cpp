// The size-class pool under scene objects, components and sequence frames: a block given
// back is the next one of its class handed out, and spawning the same template again and
// again (a pickup every few seconds) takes no new memory once the first one has gone.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SizePool.h"

using namespace eng;

namespace {
struct Spin : Component {
    float speed = 1.0f;
    double pad[12] = {};  // a component of another size class than GameObject's
};
}  // namespace

TEST(SizePool, BlocksComeBackByClassAndLargeOnesBypassIt) {
    void* a = pool::take(40);
    pool::give(a, 40);
    EXPECT_EQ(pool::take(48), a) << "40 and 48 bytes share a 16-byte class";
    void* b = pool::take(40);
    EXPECT_NE(b, a);
    pool::give(b, 40);
    pool::give(a, 48);
    EXPECT_NE(pool::take(64), a) << "another class does not hand out a 48-byte block";

    const std::size_t made = pool::blocksMade();
    void* big = pool::take(pool::kLargestPooled + 1);
    pool::give(big, pool::kLargestPooled + 1);
    EXPECT_EQ(pool::blocksMade(), made) << "large blocks are not the pool's";
}

TEST(SizePool, RespawningATemplateTakesNoNewBlocks) {
    Engine engine;
    ObjectTemplate tpl{"Pickup", [](GameObject& root) {
        root.addComponent<Spin>();
        for (int i = 0; i < 6; ++i) root.engine().createObject("Part", &root).addComponent<Spin>().speed = i;
    }};
    auto spawnAndLetGo = [&] {
        GameObject& o = engine.instantiate(tpl, nullptr);
        EXPECT_EQ(o.childCount(), 6u);
        engine.destroy(&o);
        engine.flush();
    };
    // A destroyed object's memory is the pool's next block of its size.
    GameObject& first = engine.instantiate(tpl, nullptr);
    void* at = &first;
    engine.destroy(&first);
    engine.flush();
    void* next = pool::take(sizeof(GameObject));
    EXPECT_EQ(next, at);
    pool::give(next, sizeof(GameObject));

    spawnAndLetGo();
    const std::size_t made = pool::blocksMade();
    for (int i = 0; i < 20; ++i) spawnAndLetGo();
    EXPECT_EQ(pool::blocksMade(), made);
}
