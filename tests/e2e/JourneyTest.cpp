// Player journeys through the real menu and stages, in-process: every step is a named
// control pressed as a finger or key would, every check reads the live components.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "JourneyFixture.h"
#include "content/DialogueTable.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "game/look/CustomColor.h"
#include "game/look/DrawColor.h"
#include "game/look/DrawPooling.h"
#include "game/obstacles/Obstacle.h"
#include "game/save/ProgressManager.h"
#include "game/screen/RankingBoard.h"
#include "game/screen/SD_scripts.h"
#include "game/player/SwitchModel.h"

using namespace journey;

namespace {

// Searches the loaded scene on each call, so the pointer is good only until the next scene load. A
// test that returns to the menu has to call this again; it gets null where the scene has no such
// component.
game::ProgressManager* progressBoard(Journey& j) { return j.e().findComponent<game::ProgressManager>(); }

// Parses with exceptions turned off: text that is not valid JSON gives a discarded value instead
// of a throw. Callers therefore assert is_object() before they index into the result.
nlohmann::json savedFile(const Journey& j) {
    std::string text = test_support::readFile(j.dir.saveFile());
    return nlohmann::json::parse(text, nullptr, false);
}

// at() throws on a line outside the table, so a wrong number fails the test instead of reading
// past the end.
const std::string& dialogueLine(int line) {
    return content::dialogueTable().Texts.at(static_cast<size_t>(line)).scripts;
}

// Where every obstacle group on the field stands.
std::vector<eng::Vec3> obstaclePositions(Journey& j) {
    std::vector<eng::Vec3> out;
    // Inactive groups are left out, so the size of the list changes as groups come and go. Compare
    // sizes before comparing two lists index by index.
    for (game::Obstacle* o : j.e().findComponents<game::Obstacle>())
        if (o->gameObject().activeInHierarchy()) out.push_back(o->gameObject().position());
    return out;
}

}  // namespace

// ---- a new player: the first run, its continue by advertisement, retry, menu, ranking ----

TEST(Journey, NewPlayerRunsStageOneToTheEndContinuesOnceAndFindsTheBestScoreRanked) {
    // Without a save the fixture writes no file into the fresh data folder, so the menu comes up
    // as a new player sees it.
    Journey j;
    ASSERT_EQ(j.e().activeSceneIndex(), 0);

    // The menu of a new player: stage 1 open, the rest and the colours behind locks.
    game::ProgressManager* pm = progressBoard(j);
    ASSERT_NE(pm, nullptr);
    EXPECT_TRUE(j.available("stage1"));
    // The two arrays are paired by index: each item has its lock at the same place in the other
    // one. An entry added to one needs its partner in the other.
    const eng::Ref<eng::GameObject> lockedItems[] = {pm->st2, pm->st3, pm->st4, pm->st5, pm->st6, pm->Rst, pm->custom};
    const eng::Ref<eng::GameObject> locks[] = {pm->st2Lock, pm->st3Lock, pm->st4Lock, pm->st5Lock,
                                               pm->st6Lock, pm->RstLock, pm->customLock};
    for (size_t i = 0; i < std::size(lockedItems); ++i) {
        EXPECT_FALSE(Journey::shown(lockedItems[i])) << "menu item " << i << " is open for a new player";
        EXPECT_TRUE(Journey::shown(locks[i])) << "the lock of menu item " << i << " is missing";
    }
    // activeSelf reads the entry's own switch. The colour panel has not been opened here, so
    // activeInHierarchy could be false because of a parent and would prove nothing about the
    // entry.
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(pm->mixColor[i] && pm->mixColor[i]->activeSelf()) << "mix " << i;
    // A locked stage only explains itself.
    EXPECT_TRUE(j.press("stage2"));
    // A scene load is not immediate but waits for a frame. press() has already run one; two more
    // give a wrongly requested load time to show itself.
    j.step(2);
    EXPECT_EQ(j.e().activeSceneIndex(), 0) << "a locked stage loaded";

    // Stage 1 loads and the circle drops in.
    ASSERT_TRUE(j.press("stage1"));
    j.step(1);
    ASSERT_EQ(j.e().activeSceneIndex(), 1);
    ASSERT_NE(j.gm(), nullptr);
    EXPECT_EQ(j.gm()->hp, 3);
    // Stops at the first frame on which the circle is active, while it is still in the air, so
    // that dropY is a height from before the landing. Waiting for the landing first would leave
    // nothing to compare.
    ASSERT_TRUE(j.stepUntil([&] { return j.figure(0) && j.figure(0)->gameObject().activeInHierarchy(); },
                            6 * kSecond))
        << "the circle never came onto the field";
    const float dropY = j.figure(0)->gameObject().position().y;
    ASSERT_TRUE(j.waitForLanding()) << "the circle never landed";
    EXPECT_LT(j.figure(0)->gameObject().position().y, dropY) << "the circle did not drop in from above";
    EXPECT_EQ(j.activeFigure(), j.figure(0));

    // The hearts run out: the death clip calls the game over.
    j.step(kSecond);
    // Only the count of hearts is forced, down to 1. The last one is taken by a real obstacle, so
    // the hit, the death clip and the game over run as in play, within 90 seconds of game time.
    ASSERT_TRUE(j.loseByHearts()) << "no game over after the last heart";
    EXPECT_EQ(j.gm()->hp, 0);
    EXPECT_FLOAT_EQ(j.e().timeScale(), 0.0f);
    EXPECT_TRUE(j.figure(0)->isDie);
    EXPECT_TRUE(Journey::shown(j.gm()->gOverButtons[0])) << "the first game over offers the continue";
    EXPECT_FALSE(Journey::shown(j.gm()->gOverButtons[1]));
    // The cast drops the fraction, and the stored best, the file and the score label must all
    // agree with the whole number: a gameScore of 37.8 is saved as 37 and shown as "Score: 37".
    const int firstScore = static_cast<int>(j.gm()->gameScore);
    EXPECT_GT(firstScore, 0);
    EXPECT_FLOAT_EQ(j.data()->saveData.bestScore[0], static_cast<float>(firstScore));
    nlohmann::json file = savedFile(j);
    ASSERT_TRUE(file.is_object()) << "no save file after the game over";
    EXPECT_FLOAT_EQ(file["bestScore"][0].get<float>(), static_cast<float>(firstScore));
    EXPECT_EQ(j.gm()->scoreText->text(), "Score: " + std::to_string(firstScore));
    // While the panel is up worldSpeed is 0 and tempSpeed keeps the speed to return to. It is read
    // now and compared with worldSpeed after the continue.
    const float speedBefore = j.gm()->tempSpeed;
    EXPECT_FLOAT_EQ(j.gm()->worldSpeed, 0.0f) << "the world goes on moving under the game over";

    // The continue with an advertisement: loading notice, the advertisement, its countdown.
    ASSERT_TRUE(j.press("continue-ad"));
    EXPECT_TRUE(Journey::shown(j.gm()->tempImage)) << "no loading notice while the advertisement loads";
    // The time scale is 0 under the panel, so this also shows that loading does not depend on game
    // time. The load takes 0.2 s, about 12 frames, against a limit of 120.
    ASSERT_TRUE(j.stepUntil([&] { return j.adOverlay() != nullptr; }, 2 * kSecond)) << "no advertisement shown";
    j.step(1);  // its countdown is written from its first frame on
    EXPECT_NE(j.adCountdown().find("Reward in"), std::string::npos) << j.adCountdown();
    EXPECT_TRUE(j.gameOverShown()) << "the run resumed before the advertisement ended";
    // The advertisement lasts 0.5 s, about 30 frames. Closing only after this text appears makes
    // it the rewarded ending; the test of the early close takes the other one.
    ASSERT_TRUE(j.stepUntil([&] { return j.adCountdown().find("Reward earned") != std::string::npos; },
                            2 * kSecond))
        << "the countdown never ended: " << j.adCountdown();
    ASSERT_TRUE(j.press("ad-close"));
    ASSERT_TRUE(j.stepUntil([&] { return !j.gameOverShown(); }, kSecond)) << "the run did not resume";
    EXPECT_EQ(j.adOverlay(), nullptr);
    // The hearts stood at 0, so one given back makes 1, and just the first of the heart images may
    // be lit.
    EXPECT_EQ(j.gm()->hp, 1) << "the continue gives back one heart";
    EXPECT_TRUE(Journey::shown(j.gm()->hpImages[0]));
    EXPECT_FALSE(Journey::shown(j.gm()->hpImages[1]));
    EXPECT_FLOAT_EQ(j.e().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(j.gm()->worldSpeed, speedBefore) << "the world speed is not restored";
    EXPECT_FLOAT_EQ(speedBefore, 1.0f);
    EXPECT_TRUE(j.gm()->continueCheck);
    EXPECT_FALSE(j.gm()->playerDie);
    EXPECT_FALSE(Journey::shown(j.gm()->tempImage));
    ASSERT_NE(j.activeFigure(), nullptr);
    EXPECT_FALSE(j.activeFigure()->isDie);
    const float scoreAtContinue = j.gm()->gameScore;
    j.step(kSecond);
    EXPECT_GT(j.gm()->gameScore, scoreAtContinue) << "the score does not run after the continue";

    // The second game over: no continue left.
    ASSERT_TRUE(j.stepUntil([&] { return j.gameOverShown(); }, 90 * kSecond)) << "the last heart never went";
    EXPECT_FALSE(Journey::shown(j.gm()->gOverButtons[0]));
    EXPECT_TRUE(Journey::shown(j.gm()->gOverButtons[1]));
    // press() returns false when the control refuses. Both continues must refuse, since
    // continueCheck is already set for this run.
    EXPECT_FALSE(j.press("continue-ad")) << "a second continue was offered";
    EXPECT_FALSE(j.press("continue"));
    EXPECT_TRUE(j.gameOverShown());
    const float best = j.data()->saveData.bestScore[0];
    EXPECT_GE(best, static_cast<float>(firstScore));
    // The continue keeps gameScore instead of starting from 0, so the best is the whole part of
    // the total over both halves of the run.
    EXPECT_FLOAT_EQ(best, std::trunc(j.gm()->gameScore)) << "the continued run scores on from the first";

    // Retry: stage 1 again, a fresh run.
    ASSERT_TRUE(j.press("retry"));
    // The reload replaces the scene's objects. Everything below is read again through the fixture,
    // and no component pointer from the earlier run may be used after this.
    j.step(2);
    ASSERT_EQ(j.e().activeSceneIndex(), 1);
    ASSERT_NE(j.gm(), nullptr);
    EXPECT_EQ(j.gm()->hp, 3);
    EXPECT_FALSE(j.gm()->continueCheck);
    EXPECT_FLOAT_EQ(j.e().timeScale(), 1.0f);
    EXPECT_FALSE(j.gameOverShown());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Journey::shown(j.gm()->hpImages[static_cast<size_t>(i)])) << i;

    // Back to the menu from the pause panel, then the ranking board.
    ASSERT_TRUE(j.waitForLanding());
    // The menu is reached from a paused game, where the time scale is 0. The check below that it
    // is 1 again matters because a menu left at 0 would hand stopped time to the next stage.
    ASSERT_TRUE(j.press("pause"));
    ASSERT_TRUE(j.press("menu"));
    j.step(2);
    ASSERT_EQ(j.e().activeSceneIndex(), 0);
    EXPECT_FLOAT_EQ(j.e().timeScale(), 1.0f);
    ASSERT_TRUE(j.press("ranking"));
    auto* board = j.e().findComponent<game::RankingBoard>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->gameObject().activeInHierarchy());
    ASSERT_TRUE(board->rankText[0]);
    // The value from the second game over still ranks, as the retried run was left from the pause
    // panel without a game over of its own. The board shows the bare whole number, without the
    // "Score: " of the panel.
    EXPECT_EQ(board->rankText[0]->text(), std::to_string(static_cast<int>(best)));
    ASSERT_TRUE(board->rankText[1]);
    EXPECT_EQ(board->rankText[1]->text(), " -- ") << "stage 2 was never played";
    EXPECT_TRUE(j.press("ranking-close"));
    EXPECT_FALSE(board->gameObject().activeInHierarchy());
}

// ---- direct deaths and the two continues ---------------------------------------------------

TEST(Journey, DirectDeathContinuedWithoutAdvertisementResumesAtOnce) {
    Journey j;
    ASSERT_TRUE(j.press("stage1"));
    ASSERT_TRUE(j.waitForLanding());
    j.step(kSecond / 2);
    // Kept for two checks: a direct death must not take a heart, and continuing after it must not
    // give one. After a loss by hearts the continue does give one.
    const int heartsBefore = j.gm()->hp;
    eng::GameObject& spike = j.placeDeadlyPart();
    ASSERT_TRUE(j.stepUntil([&] { return j.gameOverShown(); }, kSecond)) << "the deadly part did not end the run";
    EXPECT_TRUE(j.gm()->directDie);
    EXPECT_FLOAT_EQ(j.e().timeScale(), 0.0f);
    EXPECT_EQ(j.gm()->hp, heartsBefore) << "a direct death takes no heart";
    // The part stands where the figure died. Left there, it could strike again after the continue
    // and end the run a second time.
    j.e().destroy(&spike);

    ASSERT_TRUE(j.press("continue"));
    EXPECT_FALSE(j.gameOverShown());
    EXPECT_FLOAT_EQ(j.e().timeScale(), 1.0f);
    EXPECT_EQ(j.gm()->hp, heartsBefore) << "a direct death continued gains no heart";
    EXPECT_TRUE(j.gm()->continueCheck);
    EXPECT_FALSE(j.gm()->directDie);
    game::PlayerController* c = j.activeFigure();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isDie);
    EXPECT_EQ(j.adOverlay(), nullptr) << "the free continue showed an advertisement";
    // No weightless hold: the figure falls from the continue point at once.
    j.step(kSecond / 2);
    // The continue point is at height 3. The margin of 0.1 keeps a rounding difference from
    // passing as a fall.
    EXPECT_LT(c->gameObject().position().y, 3.0f - 0.1f) << "the free continue held the figure in the air";
    const float score = j.gm()->gameScore;
    j.step(kSecond);
    EXPECT_GT(j.gm()->gameScore, score);
    EXPECT_FALSE(j.gameOverShown());
}

TEST(Journey, DirectDeathContinuedWithAdvertisementClosedEarlyHoldsTheFigureThenFalls) {
    Journey j;
    ASSERT_TRUE(j.press("stage1"));
    ASSERT_TRUE(j.waitForLanding());
    j.step(kSecond / 2);
    eng::GameObject& spike = j.placeDeadlyPart();
    ASSERT_TRUE(j.stepUntil([&] { return j.gameOverShown(); }, kSecond));
    j.e().destroy(&spike);

    ASSERT_TRUE(j.press("continue-ad"));
    ASSERT_TRUE(j.stepUntil([&] { return j.adOverlay() != nullptr; }, 2 * kSecond)) << "no advertisement shown";
    // One frame is enough for the countdown text and far short of the 0.5 s to the reward, so the
    // close below is surely an early one.
    j.step(1);  // its countdown is written from its first frame on
    EXPECT_NE(j.adCountdown().find("Reward in"), std::string::npos);
    // Closed before the reward: the run goes on all the same.
    ASSERT_TRUE(j.press("ad-close"));
    ASSERT_TRUE(j.stepUntil([&] { return !j.gameOverShown(); }, kSecond)) << "closing early left the game over";
    // The service still holds the advertisement after it has closed, so its description tells
    // which ending it had. Without this check a rewarded close would pass the test too.
    ASSERT_NE(j.adService(), nullptr);
    ASSERT_TRUE(j.adService()->currentAd());
    EXPECT_EQ(j.adService()->currentAd()->describe(), "closed before the reward");
    EXPECT_FLOAT_EQ(j.e().timeScale(), 1.0f);
    // The death was direct and took no heart, so all three are still there and the continue adds
    // none.
    EXPECT_EQ(j.gm()->hp, 3);
    EXPECT_TRUE(j.gm()->continueCheck);

    // Held weightless at the continue point for about a second and a half.
    game::PlayerController* c = j.activeFigure();
    ASSERT_NE(c, nullptr);
    auto* body = c->gameObject().getComponent<eng::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    // Four steps of 20 frames reach frame 80, or 1.33 s, and the step after the loop reaches frame
    // 100, or 1.67 s. A hold of 1.5 s ends near frame 90, so both checks keep about 10 frames away
    // from the change.
    for (int check = 0; check < 4; ++check) {
        j.step(kSecond / 3);  // up to 1.33 s
        eng::Vec3 p = c->gameObject().position();
        // The figure must stay at the continue point, x -3 and y 3. The gravity check beside it
        // tells a real hold from a figure that merely has not moved far yet.
        EXPECT_NEAR(p.x, -3.0f, 1e-3f) << "after " << (check + 1) << "/3 s";
        EXPECT_NEAR(p.y, 3.0f, 1e-3f) << "after " << (check + 1) << "/3 s";
        EXPECT_FLOAT_EQ(body->gravityScale(), 0.0f) << "after " << (check + 1) << "/3 s";
    }
    j.step(kSecond / 3);  // 1.67 s: the hold is over
    // The hold sets the gravity scale to 0, and its end must bring back the figure's own value,
    // kept in originRigid, not some fixed number.
    EXPECT_FLOAT_EQ(body->gravityScale(), c->originRigid);
    j.step(kSecond / 2);
    EXPECT_LT(c->gameObject().position().y, 3.0f - 0.1f) << "the figure stays in the air after the hold";
}

namespace {
// Reads the label whether or not the panel is shown, so visibility needs its own check. A missing
// panel, child or label gives "(no label)", which fails a comparison with a readable message
// instead of a null access.
std::string adWaitText(Journey& j) {
    eng::GameObject* text = j.gm()->tempImage ? j.gm()->tempImage->findChild("Text") : nullptr;
    const eng::UiLabel* l = text ? text->getComponent<eng::UiLabel>() : nullptr;
    return l ? l->text() : std::string("(no label)");
}

// Stage 1 lost while no advertisement can be had, and the continue with one asked for.
bool askForAnAdThatNeverComes(Journey& j, eng::SimulatedAdConfig& cfg) {
    // Changes the caller's own config, so that the caller can later switch the fill back on and
    // set it again for another load.
    cfg.fill = eng::AdFill::NoFill;
    j.ads.setConfig(cfg);
    // The steps depend on each other and the chain stops at the first that fails. False therefore
    // means that the game over or the request was never reached, and callers assert on it.
    return j.press("stage1") && j.waitForLanding() && j.loseByHearts() && j.press("continue-ad");
}
}  // namespace

// After a failed load the continue with an advertisement may be asked again (its key): the
// panel says loading again, and the advertisement that comes this time is shown.
TEST(Journey, AskingAgainAfterNoAdvertisementLoadsAgain) {
    Journey j;
    eng::SimulatedAdConfig cfg = fastAds();
    ASSERT_TRUE(askForAnAdThatNeverComes(j, cfg));
    EXPECT_EQ(adWaitText(j), "Loading advertisement\u2026");
    // A second is well past the 0.2 s load delay, so the load has failed by the time the label is
    // read.
    j.step(kSecond);
    EXPECT_EQ(adWaitText(j), "No advertisement available");
    cfg.fill = eng::AdFill::Fill;
    // The longer load keeps the advertisement away from the frame on which the notice is read:
    // press() runs 1 frame, while this load takes about 60.
    cfg.loadDelay = 1.0f;
    j.ads.setConfig(cfg);
    ASSERT_TRUE(j.press("continue-ad"));
    EXPECT_EQ(adWaitText(j), "Loading advertisement\u2026");
    ASSERT_TRUE(j.stepUntil([&j] { return j.adOverlay() != nullptr; }, 3 * kSecond));
    // Read once more with the advertisement up, to show that the message of the failed load has
    // not come back.
    EXPECT_EQ(adWaitText(j), "Loading advertisement\u2026");
}

TEST(Journey, NoAdvertisementComingLeavesTheContinuePendingAndTheFreeContinueStillWorks) {
    Journey j;
    eng::SimulatedAdConfig cfg = fastAds();
    ASSERT_TRUE(askForAnAdThatNeverComes(j, cfg));
    j.step(2 * kSecond);
    EXPECT_EQ(j.adOverlay(), nullptr);
    EXPECT_TRUE(j.gameOverShown());
    EXPECT_TRUE(Journey::shown(j.gm()->tempImage)) << "the loading notice went without an advertisement";
    EXPECT_FLOAT_EQ(j.e().timeScale(), 0.0f);
    EXPECT_FALSE(j.gm()->continueCheck);
    EXPECT_TRUE(j.available("retry"));
    EXPECT_TRUE(j.available("menu"));
    // The panel over the advertisement button says so instead of loading for ever.
    EXPECT_EQ(adWaitText(j), "No advertisement available");

    // The free continue has to clear the pending request's notice as well as the panel. The hearts
    // go from 0 to 1, as with a rewarded continue.
    ASSERT_TRUE(j.press("continue"));
    EXPECT_FALSE(j.gameOverShown());
    EXPECT_FALSE(Journey::shown(j.gm()->tempImage));
    EXPECT_FLOAT_EQ(j.e().timeScale(), 1.0f);
    EXPECT_EQ(j.gm()->hp, 1);
    EXPECT_TRUE(j.gm()->continueCheck);
}

// ---- progress: the second unlock step in one run ------------------------------------------

TEST(Journey, ARunOverAThousandInStageOneOpensStageTwoAndTheMixedColours) {
    // A best of 999 is past the 500 points of the first unlock and one short of the 1000 of the
    // second. gameProgress keeps its default, so one game over has to take both steps.
    game::SaveData save;
    save.bestScore[0] = 999.0f;  // a file from before the notices: nothing noticed yet
    Journey j(&save);
    game::ProgressManager* pm = progressBoard(j);
    ASSERT_NE(pm, nullptr);
    EXPECT_FALSE(Journey::shown(pm->st2));

    ASSERT_TRUE(j.press("stage1"));
    ASSERT_TRUE(j.waitForLanding());
    j.gm()->gameScore = 1000.0f;  // as a long run would have it
    ASSERT_TRUE(j.loseByHearts());
    // The score goes on rising from 1000 until the obstacle hits. This makes sure the run really
    // passed the limit before the progress is checked.
    EXPECT_GT(j.gm()->gameScore, 1000.0f);
    EXPECT_EQ(j.data()->saveData.gameProgress, 2);
    EXPECT_TRUE(Journey::shown(j.gm()->bestImage)) << "a new best is not shown";
    ASSERT_TRUE(j.gm()->noticeText && j.gm()->noticeText2);
    EXPECT_TRUE(j.gm()->noticeText->gameObject().activeInHierarchy());
    EXPECT_EQ(j.gm()->noticeText->text(), dialogueLine(4));
    EXPECT_TRUE(j.gm()->noticeText2->gameObject().activeInHierarchy());
    EXPECT_EQ(j.gm()->noticeText2->text(), dialogueLine(5));
    nlohmann::json file = savedFile(j);
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["gameProgress"], 2);
    // The flags follow the progress number: at progress 2 the first two are set and the third is
    // not. The file has to carry both forms alike.
    EXPECT_EQ(file["unlockeds"][0], true);
    EXPECT_EQ(file["unlockeds"][1], true);
    EXPECT_EQ(file["unlockeds"][2], false);
    EXPECT_GT(file["bestScore"][0].get<float>(), 1000.0f);

    ASSERT_TRUE(j.press("menu"));
    j.step(2);
    ASSERT_EQ(j.e().activeSceneIndex(), 0);
    // The board found earlier went with the old menu scene, so it is looked up again in the new
    // one.
    pm = progressBoard(j);
    ASSERT_NE(pm, nullptr);
    EXPECT_TRUE(Journey::shown(pm->st2));
    EXPECT_FALSE(Journey::shown(pm->st2Lock));
    EXPECT_TRUE(Journey::shown(pm->custom));
    EXPECT_FALSE(Journey::shown(pm->customLock));
    EXPECT_FALSE(Journey::shown(pm->st3));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(pm->mixColor[i] && pm->mixColor[i]->activeSelf()) << "mix entry " << i;
        EXPECT_FALSE(pm->mixColorLock[i] && pm->mixColorLock[i]->activeSelf()) << "mix lock " << i;
    }
    // The colour panel now opens and mixing with it.
    ASSERT_TRUE(j.press("colours"));
    EXPECT_TRUE(j.press("mix-shape-circle"));
    EXPECT_TRUE(j.available("mix-red"));
    // The same control closes the panel it opened, which returns to the menu before a stage is
    // chosen.
    ASSERT_TRUE(j.press("colours"));
    ASSERT_TRUE(j.press("stage2"));
    j.step(2);
    EXPECT_EQ(j.e().activeSceneIndex(), 2);
}

TEST(Journey, ARunOverAThousandAfterTheFirstNoticeShowsOnlyTheSecond) {
    game::SaveData save = saveWithProgress(1);
    // saveWithProgress(1) gives a best of 600 and marks the first unlock as noticed. Raising the
    // best to 999 leaves just the second unlock for this run.
    save.bestScore[0] = 999.0f;
    Journey j(&save);
    ASSERT_TRUE(j.press("stage1"));
    ASSERT_TRUE(j.waitForLanding());
    j.gm()->gameScore = 1000.0f;
    ASSERT_TRUE(j.loseByHearts());
    EXPECT_EQ(j.data()->saveData.gameProgress, 2);
    EXPECT_TRUE(j.gm()->noticeText->gameObject().activeInHierarchy());
    // A notice that comes alone goes into the first label, though the same line stood in the
    // second label when two came together. The labels fill in order and are not tied to one unlock
    // each.
    EXPECT_EQ(j.gm()->noticeText->text(), dialogueLine(5));
    EXPECT_FALSE(j.gm()->noticeText2->gameObject().activeInHierarchy());
}

// ---- recolouring a figure --------------------------------------------------------------------

TEST(Journey, AFixedColourPickedInTheMenuDressesTheCircleItsButtonAndItsTrail) {
    game::SaveData save = saveWithProgress(1);
    Journey j(&save);
    ASSERT_TRUE(j.press("colours"));
    ASSERT_TRUE(j.press("color-circle-green"));
    ASSERT_TRUE(j.press("colours"));
    expectColor(j.data()->saveData.colors[0], game::CustomColor::kGreen, "saved circle colour");
    // The file is read before any stage starts, so the choice must be saved when it is picked, not
    // at the next game over.
    nlohmann::json file = savedFile(j);
    ASSERT_TRUE(file.is_object());
    EXPECT_FLOAT_EQ(file["colors"][0]["g"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(file["colors"][0]["r"].get<float>(), 0.0f);
    // Colours are stored per shape, the circle at 0 and the triangle at 1. This catches a pick
    // that spills over into the neighbouring entry.
    expectColor(j.data()->saveData.colors[1], eng::Color::white(), "the triangle keeps white");

    ASSERT_TRUE(j.press("stage1"));
    ASSERT_TRUE(j.waitForLanding());
    game::GameManager* g = j.gm();
    ASSERT_TRUE(g->shapes[0] && g->buttonsshapes[0]);
    expectColor(g->shapes[0]->color, game::CustomColor::kGreen, "circle figure");
    expectColor(g->buttonsshapes[0]->color, game::CustomColor::kGreen, "circle button image");
    // The halo is checked only where there is one, unlike the figure and its button image, which
    // are asserted above.
    if (g->shapes2[0]) expectColor(g->shapes2[0]->color, game::CustomColor::kGreen, "circle halo");
    expectColor(g->buttonsshapes[1]->color, eng::Color::white(), "triangle button image");

    // Running on the floor lays trail segments in the circle's colour.
    j.step(kSecond);
    auto* pool = j.e().findComponent<game::DrawPooling>();
    ASSERT_NE(pool, nullptr);
    int painted = 0;
    for (const auto& dc : pool->colorsOfSegments()) {
        // Segments not in use may carry an old colour or none, so only active ones with a sprite
        // count.
        if (!dc || !dc->gameObject().activeInHierarchy() || !dc->_color) continue;
        expectColor(dc->_color->color, game::CustomColor::kGreen, "trail segment");
        ++painted;
    }
    // Without this count the loop would pass on an empty trail, having compared nothing.
    EXPECT_GT(painted, 0) << "no trail segment out while the circle runs";
}

TEST(Journey, AMixedColourAboveOneIsStoredAsSummedAndCarriedIntoTheRun) {
    // Progress 2 is the first at which the mix entries are open; at 1 there are only the fixed
    // colours.
    game::SaveData save = saveWithProgress(2);
    Journey j(&save);
    ASSERT_TRUE(j.press("colours"));
    ASSERT_TRUE(j.press("mix-shape-circle"));
    ASSERT_TRUE(j.press("mix-red"));
    ASSERT_TRUE(j.press("mix-slot-2"));
    ASSERT_TRUE(j.press("mix-orange"));
    // Red and orange: red 2, green 0.5, blue 0; stored with alpha back at 1.
    const eng::Color stored{2.0f, 0.5f, 0.0f, 1.0f};
    // A clamp to the usual 0 to 1 range anywhere on the way would turn the red 2 into 1. The same
    // value is therefore checked in memory, in the file, in the run's colours and on the figure.
    expectColor(j.data()->saveData.colors[0], stored, "stored mix");
    nlohmann::json file = savedFile(j);
    ASSERT_TRUE(file.is_object());
    EXPECT_FLOAT_EQ(file["colors"][0]["r"].get<float>(), 2.0f);
    EXPECT_FLOAT_EQ(file["colors"][0]["a"].get<float>(), 1.0f);
    ASSERT_TRUE(j.press("colours"));

    ASSERT_TRUE(j.press("stage1"));
    ASSERT_TRUE(j.waitForLanding());
    expectColor(j.gm()->colors[0], stored, "the run's circle colour");
    expectColor(j.gm()->shapes[0]->color, stored, "circle figure");
}

// ---- pause and focus loss ---------------------------------------------------------------------

TEST(Journey, PauseFreezesScoreObstaclesAndCountdownsUntilResumed) {
    game::SaveData save = saveWithProgress(1);  // the triangle is open: its switch has a countdown
    Journey j(&save);
    ASSERT_TRUE(j.press("stage1"));
    ASSERT_TRUE(j.waitForLanding());
    // The comparison under the pause needs an obstacle on the field; with an empty list it would
    // pass without checking anything.
    ASSERT_TRUE(j.stepUntil([&] { return !obstaclePositions(j).empty(); }, 10 * kSecond)) << "no obstacle came";
    ASSERT_TRUE(j.press("triangle"));
    auto* sw = j.e().findComponent<game::SwitchModel>();
    ASSERT_NE(sw, nullptr);
    // A few frames let the switch begin, so that its countdown is running when the pause comes. A
    // countdown at 0 could not show that it was frozen.
    j.step(10);
    ASSERT_GT(sw->cooldownLeft(), 0.0f) << "the switch started no countdown";

    ASSERT_TRUE(j.press("pause"));
    EXPECT_TRUE(j.gm()->isPause);
    EXPECT_FLOAT_EQ(j.e().timeScale(), 0.0f);
    EXPECT_TRUE(Journey::shown(j.gm()->pauseUi));
    const float score = j.gm()->gameScore;
    const float cooldown = sw->cooldownLeft();
    const std::vector<eng::Vec3> obstacles = obstaclePositions(j);
    const eng::Vec3 fig = j.activeFigure()->gameObject().position();
    // Frames go on at their normal length; only the time scale is 0. Anything that moves here is
    // using unscaled time.
    j.step(2 * kSecond);
    EXPECT_FLOAT_EQ(j.gm()->gameScore, score) << "the score runs under the pause";
    EXPECT_FLOAT_EQ(sw->cooldownLeft(), cooldown) << "the switch countdown runs under the pause";
    std::vector<eng::Vec3> after = obstaclePositions(j);
    // Must hold before the loop, which uses the indices of one list on the other.
    ASSERT_EQ(after.size(), obstacles.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i].x, obstacles[i].x) << "obstacle " << i << " moves under the pause";
        EXPECT_FLOAT_EQ(after[i].y, obstacles[i].y) << "obstacle " << i;
    }
    EXPECT_FLOAT_EQ(j.activeFigure()->gameObject().position().y, fig.y);
    // The result of the press is ignored on purpose: the key may be accepted or refused, as long
    // as the figure stays where it is.
    j.press("jump");
    j.step(kSecond / 2);
    EXPECT_FLOAT_EQ(j.activeFigure()->gameObject().position().y, fig.y) << "a jump under the pause moved the figure";
    EXPECT_FALSE(j.available("pause")) << "the pause button works under its own panel";

    ASSERT_TRUE(j.press("resume"));
    EXPECT_FALSE(j.gm()->isPause);
    EXPECT_FLOAT_EQ(j.e().timeScale(), 1.0f);
    EXPECT_FALSE(Journey::shown(j.gm()->pauseUi));
    j.step(kSecond / 2);
    EXPECT_GT(j.gm()->gameScore, score);
    EXPECT_LT(sw->cooldownLeft(), cooldown);
    after = obstaclePositions(j);
    // Groups may appear or leave in this half second. A changed count already proves movement, and
    // positions are compared by index only when the counts are equal.
    bool moved = after.size() != obstacles.size();
    for (size_t i = 0; !moved && i < after.size(); ++i) moved = after[i].x != obstacles[i].x;
    EXPECT_TRUE(moved) << "the obstacles stay still after the resume";
}

TEST(Journey, APausePressedAsTheGameOverPanelComesUpKeepsTheTimeStopped) {
    // The death clip's last frame shows the panel after the pause gate's own look at it in
    // that frame, so the press right after must be refused by the press itself.
    Journey j;
    ASSERT_TRUE(j.press("stage1"));
    ASSERT_TRUE(j.waitForLanding());
    // Returns on the very frame on which the panel first shows, since the fixture looks after each
    // frame. No frame may be put between this and the pause press, or the case is no longer
    // tested.
    ASSERT_TRUE(j.loseByHearts());
    ASSERT_FLOAT_EQ(j.e().timeScale(), 0.0f);
    j.press("pause");
    EXPECT_FLOAT_EQ(j.e().timeScale(), 0.0f) << "the pause set the time going under the game-over panel";
    EXPECT_FALSE(j.gm()->isPause);
    EXPECT_FALSE(Journey::shown(j.gm()->pauseUi));
    EXPECT_FALSE(j.available("pause"));
}

TEST(Journey, LosingFocusWhileRunningPausesAndResumeGoesOn) {
    Journey j;
    ASSERT_TRUE(j.press("stage1"));
    ASSERT_TRUE(j.waitForLanding());
    j.step(kSecond);
    eng::Application::raise(eng::AppEvent::FocusLost);
    j.step(1);
    EXPECT_TRUE(j.gm()->isPause);
    EXPECT_FLOAT_EQ(j.e().timeScale(), 0.0f);
    EXPECT_TRUE(Journey::shown(j.gm()->pauseUi));
    const float score = j.gm()->gameScore;
    // A second focus loss while paused changes nothing.
    eng::Application::raise(eng::AppEvent::FocusLost);
    j.step(kSecond);
    EXPECT_FLOAT_EQ(j.gm()->gameScore, score);
    EXPECT_TRUE(j.gm()->isPause);
    EXPECT_TRUE(Journey::shown(j.gm()->pauseUi));

    ASSERT_TRUE(j.press("resume"));
    EXPECT_FLOAT_EQ(j.e().timeScale(), 1.0f);
    EXPECT_FALSE(j.gm()->isPause);
    j.step(kSecond / 2);
    EXPECT_GT(j.gm()->gameScore, score);

    // Focus lost on the game over panel does not pause it over the panel.
    ASSERT_TRUE(j.loseByHearts());
    eng::Application::raise(eng::AppEvent::FocusLost);
    j.step(1);
    EXPECT_FALSE(j.gm()->isPause);
    EXPECT_FALSE(Journey::shown(j.gm()->pauseUi));
    EXPECT_TRUE(j.available("continue"));
}

// The free continue stays pressable while an advertisement loads. Taking it must not let the
// advertisement open over the running game, nor leave one that is already up in place.
TEST(Journey, FreeContinueWhileTheAdvertisementLoadsOrShowsWithdrawsIt) {
    // Each pass builds its own game, so the second starts from a new player's state and not from
    // the first one's continued run.
    for (bool waitForTheAd : {false, true}) {
        SCOPED_TRACE(waitForTheAd ? "advertisement already on screen" : "advertisement still loading");
        Journey j;
        ASSERT_TRUE(j.press("stage1"));
        ASSERT_TRUE(j.waitForLanding());
        ASSERT_TRUE(j.loseByHearts());
        ASSERT_TRUE(j.press("continue-ad"));
        // In the other case only the press's own frame has passed of a load of about 12, so the
        // advertisement is still on its way when the free continue is taken.
        if (waitForTheAd) {
            ASSERT_TRUE(j.stepUntil([&] { return j.adOverlay() != nullptr; }, 2 * kSecond));
        }
        ASSERT_TRUE(j.press("continue"));
        ASSERT_FALSE(j.gameOverShown());
        // A second outlasts the 0.2 s load, so a request that was not withdrawn would have opened
        // its advertisement by now.
        j.step(kSecond);
        EXPECT_EQ(j.adOverlay(), nullptr) << "an advertisement covers the running game";
        EXPECT_FLOAT_EQ(j.e().timeScale(), 1.0f);
        // The free continue gives the one heart. A reward still arriving from the withdrawn
        // advertisement would make it 2.
        EXPECT_EQ(j.gm()->hp, 1) << "the closed advertisement gave a second heart";
    }
}
