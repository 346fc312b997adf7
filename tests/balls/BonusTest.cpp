// Flying bonuses and butterflies: who takes them, what a taken one gives, where they start and how they
// fly, and the controller's timers that send them in a level whose file asks for them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <unordered_set>

#include "balls/bonus.h"
#include "balls/butterfly.h"
#include "balls/creatorButterFly.h"
#include "core/Layers.h"
#include "platform/physics/CircleCollider2D.h"
#include "play/GamePlay.h"
#include "support/CaseName.h"
#include "support/SpecialBallFixture.h"

using namespace special;

namespace {

// A hanging level with two balls at the far ends of the top row: a shot straight up meets nothing on
// its way to the top wall and bursts nothing there.
std::string bonusLevel(const char* bonuses) {
    scenario::Properties props = {{"GM", "2"}, {"LMT", "10"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    if (bonuses) props.push_back({"BONUSES", bonuses});
    return scenario::tileMapLevel(props, {{kRed, 0, 0, 0, 0, 0, 0, 0, 0, 0, kBlue}});
}

class BonusTest : public FieldTest {
protected:
    void playLevel(const char* bonuses = "1") {
        start(bonusLevel(bonuses));
        run("play\nidle 10");
        ASSERT_EQ(state(), GameState::Playing);
    }
    // A bonus or butterfly sent out now, after its first frame (it has chosen its side).
    hx::GameObject& sent(const std::string& what) {
        hx::GameObject* o = what == "liana"   ? controller().SpawnBonusLiana()
                            : what == "score" ? controller().SpawnBonusScore()
                                              : controller().SpawnButterFly();
        if (!o) throw std::runtime_error("nothing sent for " + what);
        frames(1);
        return *o;
    }
    // Holds a bonus still at p, in the way of a shot.
    void holdAt(hx::GameObject& o, hx::Vec3 p) {
        o.setPosition(p);
        if (auto* b = o.getComponent<bonus>()) b->target = p;
    }
    std::vector<hx::GameObject*> flyers() { return e().findAllOnLayer(bonus::kLayer); }
    bool alive(const hx::ObjectRef& r) { return r.get() && !r.get()->destroyPending(); }
    // The shot straight up from the launcher, followed until it has come to rest.
    void shootUp() { run("shoot 0 3\nidle 10"); }
};

// A shot that flies through a liana bonus switches the liana on and takes the bonus; a second one taken
// while the liana is on is gone too, and leaves the liana on.
TEST_F(BonusTest, AShotTakesALianaBonusAndASecondOneLeavesTheLianaOn) {
    playLevel();
    hx::GameObject& liana = *controller().ElectricLiana.get();
    for (int hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE(hit);
        hx::GameObject& b = sent("liana");
        holdAt(b, {0, -2, -10});
        const hx::ObjectRef r = b.ref();
        shootUp();
        EXPECT_FALSE(alive(r)) << "the shot took it";
        EXPECT_TRUE(mainscript::ElectricBoost);
        EXPECT_TRUE(liana.activeSelf());
        EXPECT_EQ(eventsOf("liana").size(), 1u) << "switched once, by the first one only";
    }
}

// A shot through a score bonus pays 100 points with a popup where the bonus was, and a clink of coins.
TEST_F(BonusTest, AShotThroughAScoreBonusPaysAHundred) {
    playLevel();
    hx::GameObject& b = sent("score");
    holdAt(b, {0, -2, -10});
    const hx::ObjectRef r = b.ref();
    const int before = mainscript::Score();
    run("shoot 0 3");
    for (int i = 0; i < 120 && alive(r); ++i) frames(1);
    EXPECT_FALSE(alive(r));
    bool popupThere = false;
    for (auto* p : e().find(ObjectNames::CanvasScore)->children())
        popupThere = popupThere || hx::Vec2::distance(p->position().xy(), {0, -2}) < 0.1f;
    EXPECT_TRUE(popupThere) << "the popup rises from the bonus";
    run("idle 10");
    EXPECT_EQ(mainscript::Score(), before + 100) << "the shot itself bursts nothing";
    EXPECT_EQ(popupsOf(100), 1);
    EXPECT_EQ(countOf(sounds(), "coins"), 1);
    EXPECT_FALSE(mainscript::ElectricBoost);
}

// Only a ball in flight takes a bonus or a butterfly. The ball waiting in the launcher and a falling
// ball pass through; each is offered with both of its shapes, as the physics reports a touch.
TEST_F(BonusTest, OnlyAFlyingShotTakesThem) {
    playLevel();
    hx::GameObject& resting = *slotBall(controller().boxCatapult);
    hx::GameObject& falling = at(0, 0);
    falling.getComponent<ball>()->StartFall();
    frames(1);
    ASSERT_EQ(falling.layer(), Layers::Falling);

    struct Case {
        std::string flyer;
        hx::GameObject* toucher;
        bool taken;
    };
    hx::GameObject& flying = *slotBall(controller().boxSecond);
    for (const Case& c : std::vector<Case>{{"liana", &resting, false},
                                           {"liana", &falling, false},
                                           {"score", &resting, false},
                                           {"score", &falling, false},
                                           {"butterfly", &resting, false},
                                           {"butterfly", &falling, false},
                                           {"liana", &flying, true},
                                           {"score", &flying, true},
                                           {"butterfly", &flying, true}}) {
        SCOPED_TRACE(c.flyer + " touched by " + c.toucher->name());
        const bool wasOn = mainscript::ElectricBoost;
        const int score = mainscript::Score();
        hx::GameObject& f = sent(c.flyer);
        c.toucher->getComponent<ball>()->setTarget = c.toucher == &flying;
        for (auto* shape : c.toucher->getComponents<hx::Collider2D>())
            for (auto* behaviour : f.getComponents<hx::Behaviour>()) behaviour->onTriggerEnter(*shape);
        EXPECT_EQ(f.destroyPending(), c.taken);
        EXPECT_EQ(mainscript::ElectricBoost, c.taken && c.flyer == "liana" ? true : wasOn);
        EXPECT_EQ(mainscript::Score(), score + (c.taken && c.flyer == "score" ? 100 : 0)) << "paid once";
        c.toucher->getComponent<ball>()->setTarget = false;
        frames(1);
    }
    // A ball whose name does not begin with "ball" is no shot, even in flight.
    hx::GameObject& f = sent("score");
    flying.setName("shot");
    flying.getComponent<ball>()->setTarget = true;
    f.getComponent<bonus>()->onTriggerEnter(*flying.getComponent<hx::CircleCollider2D>());
    EXPECT_FALSE(f.destroyPending());
}

// A score bonus starts at a whole height from -2 to 4, a liana bonus at its template's; either starts
// at x = 3 heading 8 to the left or at x = -3 turned round heading 8 to the right, and is gone once it
// has passed x = -4 or 4.
TEST_F(BonusTest, BonusesStartOnASideAndCrossTheScreen) {
    playLevel();
    std::set<int> heights;
    std::set<int> sides;
    for (int i = 0; i < 120; ++i) {
        hx::GameObject& b = sent(i % 2 ? "score" : "liana");
        const bonus& rule = *b.getComponent<bonus>();
        const hx::Vec3 p = b.position();
        SCOPED_TRACE(b.name() + " at " + std::to_string(p.x) + ", " + std::to_string(p.y));
        if (i % 2) {
            EXPECT_EQ(p.y, std::round(p.y));
            EXPECT_GE(p.y, -2);
            EXPECT_LE(p.y, 4);
            heights.insert(int(p.y));
        } else {
            EXPECT_FLOAT_EQ(p.y, controller().BonusLiana.get()->position().y);
        }
        const bool fromRight = rule.revertButterFly == 1;
        sides.insert(rule.revertButterFly);
        EXPECT_NEAR(p.x, fromRight ? 3 : -3, 0.05f) << "one frame of easing at most";
        EXPECT_EQ(rule.target.x, (fromRight ? 3.f : -3.f) + (fromRight ? -8 : 8));
        EXPECT_EQ(b.localScale().x, fromRight ? 1 : -1) << "it faces the way it flies";
        e().destroy(b);
    }
    EXPECT_EQ(heights, (std::set<int>{-2, -1, 0, 1, 2, 3, 4}));
    EXPECT_EQ(sides, (std::set<int>{0, 1}));

    hx::GameObject& b = sent("score");
    const hx::ObjectRef r = b.ref();
    const float startX = b.position().x;
    float lastX = startX;
    int frame = 0;
    for (; alive(r) && frame < 600; ++frame) {
        EXPECT_LE(std::abs(b.position().x), 4) << "still here, so not past the edge";
        EXPECT_GE((b.position().x - lastX) * (startX > 0 ? -1 : 1), 0) << "always across, never back";
        lastX = b.position().x;
        frames(1);
    }
    EXPECT_FALSE(alive(r));
    EXPECT_GT(frame, 60) << "it eases off slowly";
    EXPECT_GT(std::abs(lastX), 3.5f);
}

// A butterfly told -1 (or any value but 1) starts at x = -3 turned to the right and flies right; told 1
// it starts at x = 3 and flies left. Either is gone past x = 4 or -4, long before its destination.
TEST_F(BonusTest, AButterflyStartsOnItsSideAndFliesAcross) {
    playLevel();
    auto& spawner = *named(ObjectNames::Creator).getComponent<creatorButterFly>();
    for (int r : {-1, 1, 0}) {
        SCOPED_TRACE(r);
        hx::GameObject& b = *spawner.createButterFly(r);
        const hx::ObjectRef ref = b.ref();
        frames(1);
        const butterfly& fly = *b.getComponent<butterfly>();
        const float side = r == 1 ? 1 : -1;
        EXPECT_EQ(fly.tempPosition.x, 3 * side);
        EXPECT_EQ(fly.targetPrepare.x, 3 * side - 18 * side);
        EXPECT_EQ(fly.targetPrepare.y, fly.tempPosition.y);
        EXPECT_EQ(fly.tempPosition.y, std::round(fly.tempPosition.y));
        EXPECT_EQ(b.localScale().x, side) << "turned to face its way only when it starts on the left";
        const float x0 = b.position().x;
        frames(6);
        EXPECT_LT((b.position().x - x0) * side, -1) << "it has flown towards the other side";
        EXPECT_EQ(b.position().y, fly.tempPosition.y) << "in a straight line";
        frames(30);
        EXPECT_FALSE(alive(ref)) << "past the edge";
    }
    // The controller's timer alternates the sides, beginning from the left.
    controller().revertButterFly = 1;
    std::vector<float> starts;
    for (int i = 0; i < 3; ++i) starts.push_back(sent("butterfly").getComponent<butterfly>()->tempPosition.x);
    EXPECT_EQ(starts, (std::vector<float>{-3, 3, -3}));
}

// In arcade mode a butterfly covers 0.3 of the way a butterfly of a normal level covers in the same time.
TEST_F(BonusTest, InArcadeModeAButterflyFliesAtThreeTenthsOfTheRate) {
    playLevel();
    auto flown = [&](bool arcade) {
        controller().arcadeMode = arcade;
        hx::GameObject& b = sent("butterfly");
        controller().arcadeMode = false;
        EXPECT_EQ(b.getComponent<butterfly>()->arcadeMode, arcade);
        const float x0 = b.getComponent<butterfly>()->tempPosition.x;
        frames(12);
        const float d = std::abs(b.position().x - x0);
        e().destroy(b);
        frames(1);
        return d;
    };
    const float normal = flown(false), arcade = flown(true);
    EXPECT_GT(normal, 2.5f);
    EXPECT_NEAR(arcade / normal, 0.3f, 0.005f);
}

// The timers run only in a level whose file sets BONUSES to 1, only while the level is being played,
// and send each kind within its interval. Without them nothing flies and the dump has no bonuses.
class BonusTimersTest : public BonusTest {
protected:
    struct Seen {
        std::map<std::string, std::vector<double>> times; // first sight of each, by name
        std::vector<int> butterflySides;                  // as the timer told each one
    };
    // Plays on for `secs` seconds, noting each new flyer the frame it appears.
    void watch(double secs, Seen& seen, std::unordered_set<hx::ObjectRef>& known) {
        const int n = int(std::lround(secs * 60));
        for (int i = 0; i < n; ++i) {
            frames(1);
            for (auto* o : flyers()) {
                if (!known.insert(o->ref()).second) continue;
                seen.times[o->name()].push_back(e().time());
                if (auto* fly = o->getComponent<butterfly>()) seen.butterflySides.push_back(fly->revertButterFly);
            }
        }
    }
};

namespace OffUnlessTheLevelFileTurnsThemOnTable {
const char* const values[] = {static_cast<const char*>(nullptr), "0"};
} // namespace OffUnlessTheLevelFileTurnsThemOnTable

class OffUnlessTheLevelFileTurnsThemOn : public BonusTimersTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OffUnlessTheLevelFileTurnsThemOn, EachCase) {
    const char* value = GetParam();
    SCOPED_TRACE(value ? value : "absent");
    playLevel(value);
    Seen seen;
    std::unordered_set<hx::ObjectRef> known;
    watch(125, seen, known);
    EXPECT_TRUE(seen.times.empty());
    EXPECT_FALSE(dumpNow().contains("bonuses"));
    // One sent by hand shows in the dump all the same.
    sent("score");
    const auto listed = dumpNow()["bonuses"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["name"], "bonus_score");
    EXPECT_EQ(listed[0]["y"].get<double>(), std::round(listed[0]["y"].get<double>()));
}
INSTANTIATE_TEST_SUITE_P(BonusTimersTest, OffUnlessTheLevelFileTurnsThemOn,
                         ::testing::ValuesIn(OffUnlessTheLevelFileTurnsThemOnTable::values), scenario::CaseName());

TEST_F(BonusTimersTest, OnTheyComeWithinTheirIntervalsWhilePlaying) {
    playLevel("1");
    EXPECT_EQ(dumpNow()["bonuses"], nlohmann::json::array());
    const double begin = e().time();
    Seen seen;
    std::unordered_set<hx::ObjectRef> known;
    watch(245, seen, known);

    struct Kind {
        const char* name;
        double lowest, highest;
        std::size_t atLeast;
    };
    const double frame = 1.0 / 60;
    for (const Kind& k :
         {Kind{"bonus_liana", 30, 119, 2}, Kind{"bonus_score", 5, 19, 12}, Kind{"butterFly", 5, 9, 27}}) {
        SCOPED_TRACE(k.name);
        const auto& t = seen.times[k.name];
        ASSERT_GE(t.size(), k.atLeast);
        // The first one counts from the first frame of play, a little before the launcher was ready.
        EXPECT_LE(t.front() - begin, k.highest + 2 * frame);
        for (std::size_t i = 1; i < t.size(); ++i) {
            EXPECT_GE(t[i] - t[i - 1], k.lowest - frame);
            EXPECT_LE(t[i] - t[i - 1], k.highest + 2 * frame);
        }
    }
    for (std::size_t i = 0; i < seen.butterflySides.size(); ++i)
        EXPECT_EQ(seen.butterflySides[i], i % 2 ? 1 : -1) << "from the left, then the right, and so on";

    // Out of play the timers wait: twenty seconds of pause send nothing; after a win nothing comes.
    GamePlay::Instance->GameStatusDirect(GameState::Pause);
    Seen paused;
    watch(20, paused, known);
    EXPECT_TRUE(paused.times.empty());
    GamePlay::Instance->GameStatusDirect(GameState::Win);
    Seen won;
    watch(30, won, known);
    EXPECT_TRUE(won.times.empty());
}

// The bonuses draw from a random stream of their own: a level played with them gives its launcher the
// same colours, shot for shot, and its field the same balls, as the same level without them.
TEST_F(BonusTimersTest, TurningThemOnChangesNoOtherRandomChoice) {
    auto play = [&](const char* bonuses) {
        TearDown();
        SetUp();
        scenario::Properties props = {{"GM", "2"}, {"LMT", "20"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
        if (bonuses) props.push_back({"BONUSES", bonuses});
        start(scenario::tileMapLevel(
            props, {{kRed, kGreen, kYellow, kViolet, kBlue, 0, kBlue, kViolet, kYellow, kGreen, kRed}}));
        run("play\nidle 10");
        nlohmann::json seen = nlohmann::json::array();
        const char* aims[] = {"0 3", "-1 3", "1 3", "-2 3", "2 3", "0.5 3", "-0.5 3", "1.5 3"};
        for (const char* aim : aims) {
            const auto d = run(std::string("seconds 6\nshoot ") + aim + "\nidle 10\ndump").at(0);
            seen.push_back({d["launcher"], d["field"]});
        }
        return std::make_pair(seen, eventsOf("bonus").size());
    };
    const auto [without, takenWithout] = play(nullptr);
    const auto [with, takenWith] = play("1");
    EXPECT_EQ(takenWithout, 0u);
    EXPECT_EQ(with, without);
}

} // namespace
