// The dialogue line, the ranking board and the title shot.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/ui/Ui.h"
#include "game/screen/DialongManager.h"
#include "game/look/MovieShot.h"
#include "game/screen/RankingBoard.h"

using namespace menu_test;

// Showing the panel is what fills the labels, so the test sets scores, wires the entries and only
// then activates it.
TEST(RankingBoard, FillsEachEntryWhenShown) {
    TempDataDir dir;
    eng::Engine e;
    game::DataManager& store = makeStore(e);
    store.saveData.bestScore = {1234, 0, 7, 0, 0, 0, 99999};
    eng::GameObject& panel = e.createObject("Ranking");
    // Hidden while it is wired; otherwise the board could fill before its labels are set.
    panel.setActive(false);
    auto& board = panel.addComponent<game::RankingBoard>();
    std::array<eng::UiLabel*, 7> labels{};
    for (size_t i = 0; i < 7; ++i) {
        labels[i] = &e.createObject("Rank", &panel).addComponent<eng::UiLabel>();
        board.rankText[i] = labels[i];
    }
    panel.setActive(true);
    const char* want[7] = {"1234", " -- ", "7", " -- ", " -- ", " -- ", "99999"};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(labels[i]->text(), want[i]) << "entry " << i;

    // Read only when shown: a score saved while open appears the next time.
    store.saveData.bestScore[1] = 500;
    // A frame with the panel open does not read the scores again, so entry 1 keeps its dashes
    // until the panel is hidden and shown.
    e.frame(kDt);
    EXPECT_EQ(labels[1]->text(), " -- ");
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_EQ(labels[1]->text(), "500");
}

// The fraction is cut, not rounded: 37.9 gives 37. 16777216 is 2^24, up to which a float holds
// every whole number exactly.
TEST(RankingBoard, ScoreTextHasNoFractionOrSeparators) {
    struct Case {
        float score;
        const char* text;
    } cases[] = {{0, " -- "}, {1, "1"}, {1234, "1234"}, {1000000, "1000000"}, {16777216, "16777216"}, {37.9f, "37"}};
    for (const Case& c : cases) EXPECT_EQ(game::RankingBoard::ScoreText(c.score), c.text) << c.score;
}

TEST(DialongManager, ShowsALineForTwoSecondsAndANewCallRestartsIt) {
    eng::Engine e;
    game::SD_scripts table;
    // Twenty lines, positions 0 to 19, which puts 99 outside the table further down.
    for (int i = 0; i < 20; ++i) table.Texts.push_back({i, "line " + std::to_string(i)});
    auto& dm = e.createObject("Dialog").addComponent<game::DialongManager>();
    eng::GameObject& lineObj = e.createObject("Line");
    auto& label = lineObj.addComponent<eng::UiLabel>();
    lineObj.setActive(false);
    dm.dialogData = &table;
    dm.dialogText = &label;
    e.frame(kDt);

    dm.DialogSet(12);
    EXPECT_TRUE(lineObj.activeSelf());
    EXPECT_EQ(label.text(), "line 12");
    step(e, 60);  // 1 s
    dm.DialogSet(18);
    EXPECT_EQ(label.text(), "line 18");
    EXPECT_TRUE(lineObj.activeSelf());
    // 60 + 90 = 150 frames since the first call, but only 1.5 s since the second.
    step(e, 90);  // 2.5 s after the first call: the first line's end must not hide it
    EXPECT_TRUE(lineObj.activeSelf());
    step(e, 28);  // just short of 2 s after the second call
    EXPECT_TRUE(lineObj.activeSelf());
    // 118 frames were still inside the two seconds; 122 are about 2.03 s. The margin of two frames
    // on both sides absorbs rounding.
    step(e, 4);
    EXPECT_FALSE(lineObj.activeSelf());

    // A stopped game (time scale 0) keeps the line up.
    dm.DialogSet(4);
    e.setTimeScale(0.0f);
    // Five seconds' worth of frames, well past the limit, yet the countdown follows scaled time
    // and does not advance.
    step(e, 300);
    EXPECT_TRUE(lineObj.activeSelf());
    // A position outside the table is refused, the line stays as it was.
    dm.DialogSet(99);
    EXPECT_EQ(label.text(), "line 4");
}

// The frame counts follow from distance over speed. From z -10 to the target at z -8 is 2 units,
// at 0.5 per second 4 s or 240 frames; (3, 4) away is 5 units, 10 s or 600 frames.
TEST(MovieShot, GlidesToItsRestingPoint) {
    struct Case {
        eng::Vec3 start;
        int framesToRest;  // at 60 frames per second
    } cases[] = {{{0, 0, -10}, 240}, {{0, 0, -8}, 1}, {{3, 4, -8}, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesToRest);
        eng::Engine e;
        eng::GameObject& o = e.createObject("Title");
        o.setPosition(c.start);
        auto& ms = o.addComponent<game::MovieShot>();
        ms.speed = 3.0f;  // start sets it back to 0.5
        e.frame(kDt);
        int frames = 1;
        // The cap ends the loop if the title never arrives; the frame count check then fails.
        while (!eng::reached(o.position(), game::MovieShot::kTarget) && frames < 2000) {
            e.frame(kDt);
            ++frames;
            // For the start that is already at the target this is 1 / 2 = 0, so no midpoint is
            // checked.
            if (frames == c.framesToRest / 2) {
                // Half-way in time is half-way in space: a constant speed on a line.
                eng::Vec3 mid = (c.start + game::MovieShot::kTarget) * 0.5f;
                EXPECT_NEAR((o.position() - mid).length(), 0.0f, 1e-3f);
            }
        }
        // One frame of slack for rounding in the summed steps.
        EXPECT_NEAR(frames, c.framesToRest, 1);
        EXPECT_EQ(ms.speed, 0.5f);
        const eng::Vec3 rest = o.position();
        step(e, 60);
        EXPECT_EQ(o.position(), rest) << "stays at rest";
        if (c.start == game::MovieShot::kTarget) {
            EXPECT_EQ(rest, c.start) << "never moved";
        }
    }
}

TEST(MovieShot, FadesTheCaptionInOnceWhenAsked) {
    for (bool moving : {true, false}) {
        SCOPED_TRACE(moving);
        eng::Engine e;
        eng::GameObject& o = e.createObject("Title");
        // Kept inactive until the caption and flag are set, so the start sees both.
        o.setActive(false);
        auto& ms = o.addComponent<game::MovieShot>();
        auto& caption = e.createObject("Caption").addComponent<eng::UiLabel>();
        caption.setColor({0.2f, 0.4f, 0.6f, 0.8f});
        ms.text = &caption;
        ms.isMoving = moving;
        o.setActive(true);
        e.frame(kDt);
        if (!moving) {
            step(e, 180);
            // Three seconds without the flag leave the colour alone, including its alpha of 0.8.
            EXPECT_EQ(caption.color(), eng::Color(0.2f, 0.4f, 0.6f, 0.8f));
            continue;
        }
        // The request is used up at the start, which keeps the fade from running twice.
        EXPECT_FALSE(ms.isMoving);
        EXPECT_EQ(caption.color().a, 0.0f) << "invisible in the first frame";
        EXPECT_EQ(caption.color().r, 0.2f);
        std::vector<float> seen{0.0f};
        for (int i = 0; i < 180; ++i) {
            e.frame(kDt);
            // Records changes only, so frames between two fade steps add nothing. 180 frames are 3
            // s, a second longer than the fade.
            if (caption.color().a != seen.back()) seen.push_back(caption.color().a);
        }
        // Twenty values, 0 ... 1.9000003 (single-precision sums), over two seconds.
        ASSERT_EQ(seen.size(), 20u);
        float a = 0.0f;
        // The expected value is summed in the same 0.1f steps, because i * 0.1f would round
        // differently and break the exact comparison.
        for (size_t i = 0; i < seen.size(); ++i, a += 0.1f) EXPECT_EQ(seen[i], a) << i;
        EXPECT_FLOAT_EQ(seen[10], 1.0000001f);
        EXPECT_FLOAT_EQ(seen.back(), 1.9000003f);
        EXPECT_EQ(e.runningRoutineCount(), 0u) << "the fade has ended";
    }
}
