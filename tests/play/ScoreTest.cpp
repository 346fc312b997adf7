// Score popups, the combo rules and the stars reached against the level's thresholds.
#include "support/ShotFixture.h"

#include "platform/anim/TextMesh.h"

using namespace scenario;

namespace {

// One row of five tiles with star thresholds of 100, 200 and 400. The cases in the star test are
// chosen around these numbers, so the two have to change together.
std::string smallField() {
    return tileMapLevel({{"GM", "0"}, {"LMT", "20"}, {"STAR1", "100"}, {"STAR2", "200"}, {"STAR3", "400"}},
                        {{1, 2, 3, 0, 1}});
}

class ScoreTest : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        start(smallField());
        run("play");
    }
    // Children already marked for destruction are left out, because they can still hang under the
    // canvas for a while. The result holds raw pointers in child order; a test that lets time pass
    // must take a ref() first, as the popup may be destroyed meanwhile.
    std::vector<hx::GameObject*> popups() {
        std::vector<hx::GameObject*> out;
        for (auto* c : named(ObjectNames::CanvasScore).children())
            if (!c->destroyPending()) out.push_back(c);
        return out;
    }
};

// No frame runs between the cases, so earlier popups are still present and none has started to
// rise. That is why the newest is taken from the back of the list and its position can be compared
// with the requested point. The total goes 60, 60, 3310: a popup of zero adds nothing but is still
// shown and logged.
TEST_F(ScoreTest, APopupAddsItsPointsAndShowsThemWhereTheyWereWon) {
    struct Case {
        int value;
        hx::Vec3 at;
    };
    const Case cases[] = {{60, {1.5f, 2.0f, 0}}, {0, {-2, 3, 0}}, {3250, {0, -1, 0}}};
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        controller().PopupScore(c.value, c.at);
        total += c.value;
        EXPECT_EQ(mainscript::Score(), total);
        auto shown = popups();
        ASSERT_FALSE(shown.empty());
        hx::GameObject* p = shown.back();
        EXPECT_NEAR(p->position().x, c.at.x, 1e-4);
        EXPECT_NEAR(p->position().y, c.at.y, 1e-4);
        EXPECT_EQ(p->localScale().x, 1.f);
        auto* text = p->getComponentInChildren<hx::TextMesh>(true);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, std::to_string(c.value));
    }
    std::vector<int> logged;
    // An event without a value field reads as -1, which is not in the expected list, so it fails
    // the comparison instead of passing unnoticed.
    for (const auto& ev : eventsOf("popup")) logged.push_back(ev.value("value", -1));
    EXPECT_EQ(logged, (std::vector<int>{60, 0, 3250}));
}

TEST_F(ScoreTest, APopupRisesFadesAndIsGoneAfterOneSecond) {
    controller().PopupScore(10, {0, 0, 0});
    hx::GameObject* p = popups().at(0);
    // The popup is destroyed during this test, so its life is followed through a reference, not
    // the raw pointer. The waits add up to 1.05 s, just past the second it is given.
    hx::ObjectRef ref = p->ref();
    seconds(0.8);
    ASSERT_TRUE(ref.alive());
    EXPECT_GT(ref->position().y, 0.3f);
    EXPECT_LT(ref->getComponentInChildren<hx::TextMesh>(true)->color.a, 0.9f);
    seconds(0.25);
    EXPECT_FALSE(ref.alive());
}

// Each combo plays sound min(v - 1, 5) of the list, and from 6 on sound 6 as well, with the fire
// effect and the doubled pot score.
TEST_F(ScoreTest, CombosPlayRisingSoundsAndFromSixOnDoubleThePots) {
    struct Case {
        int combo;
        std::vector<int> sounds;
        bool fire;
        int doubled;
    };
    // The combos are fed in rising order with no miss between them, so the fire and the doubling
    // must stay on from 6 to 8. For a combo of 8, min(7, 5) gives sound 5, and sound 6 follows it.
    const Case cases[] = {
        {1, {0}, false, 1}, {2, {1}, false, 1},   {3, {2}, false, 1},   {4, {3}, false, 1},
        {5, {4}, false, 1}, {6, {5, 6}, true, 2}, {7, {5, 6}, true, 2}, {8, {5, 6}, true, 2},
    };
    const auto& list = SoundBase::Instance->combo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        // The sound log keeps growing over the cases, so only the entries after this index belong
        // to the current combo.
        const std::size_t before = sounds().size();
        controller().ComboCount(c.combo);
        // Both ends of the range below come from this one copy, since iterators of two different
        // containers must not be mixed.
        const auto all = sounds();
        std::vector<std::string> played(all.begin() + std::ptrdiff_t(before), all.end());
        std::vector<std::string> want;
        for (int i : c.sounds) want.push_back(list.at(std::size_t(i)));
        EXPECT_EQ(played, want);
        EXPECT_EQ(controller().FireEffect->activeSelf(), c.fire);
        EXPECT_EQ(mainscript::doubleScore, c.doubled);
        EXPECT_EQ(controller().ComboCount(), c.combo);
    }
}

// A stand-in spider that counts how often it is told to leave.
struct LeavingSpider : hx::ComponentOf<LeavingSpider, hx::Behaviour> {
    static inline int moveOuts = 0;
    bool call(std::string_view op) override {
        if (op != "MoveOut") return false;
        ++moveOuts;
        return true;
    }
};

TEST_F(ScoreTest, AMissAfterAComboEndsTheFireAndSendsSpidersAway) {
    hx::GameObject& places = named(ObjectNames::Spiders);
    // Destroyed objects can stay attached for a moment, so one frame is run to let them go before
    // the places are filled or checked.
    auto clearPlaces = [&] {
        for (auto* place : places.children())
            for (auto* bug : place->children()) e().destroy(*bug);
        frames(1);
    };
    // Every place held by a stand-in (no new spider can come), or none held when the miss comes.
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "six spiders" : "no spider");
        clearPlaces();
        LeavingSpider::moveOuts = 0;
        if (full)
            for (int i = 0; i < places.childCount(); ++i)
                e().create("bug" + std::to_string(i), places.child(i)).addComponent<LeavingSpider>();
        for (int v = 1; v <= 8; ++v) controller().ComboCount(v);
        ASSERT_TRUE(controller().FireEffect->activeSelf());
        // The combos counted above can bring spiders of their own, so the places are emptied again
        // just before the miss.
        if (!full) clearPlaces();
        controller().ComboCount(0);
        EXPECT_FALSE(controller().FireEffect->activeSelf());
        EXPECT_EQ(mainscript::doubleScore, 1);
        // Two passes, each picking one of the spiders present.
        EXPECT_EQ(LeavingSpider::moveOuts, full ? 2 : 0);
    }
}

TEST_F(ScoreTest, StarsFollowTheThresholdsAndNeverGoBack) {
    struct Case {
        int score, stars;
        std::vector<bool> shown;
    };
    // The cases test below the first threshold, exactly on it, between two, and exactly on the
    // last. The final case drops the score to 0 and still expects three stars.
    const Case cases[] = {
        {50, 0, {false, false, false}}, {100, 1, {true, false, false}}, {250, 2, {true, true, false}},
        {400, 3, {true, true, true}},   {0, 3, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // This sets the score outright and does not add to it: with adding, the third case would
        // stand at 400 and show three stars instead of two.
        mainscript::Score(c.score);
        frames(1);
        EXPECT_EQ(controller().stars, c.stars);
        ASSERT_EQ(controller().starsObject.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(controller().starsObject[i]->activeSelf(), c.shown[i]) << i;
    }
}

// A level of its own, without the small field the score tests start with.
class ScoreThresholdTest : public ShotTest {};

// No shot is made and no points are given, so a score of 0 has to count as reaching a threshold of
// 0. The second star needs 10 and stays out.
TEST_F(ScoreThresholdTest, AFirstThresholdOfZeroGivesTheFirstStarAtOnce) {
    start(tileMapLevel({{"GM", "0"}, {"STAR1", "0"}, {"STAR2", "10"}, {"STAR3", "20"}}, {{1, 2}}));
    frames(1);
    EXPECT_EQ(controller().stars, 1);
}

} // namespace
