// The field upkeep that runs every frame or every shot on a full field: the colours in play, tag
// parsing, the controller's index of anchored balls, and the anchored search on long clusters.
#include <gtest/gtest.h>

#include <set>

#include "balls/ball.h"
#include "core/BallColor.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "support/ScenarioFixture.h"

namespace {

using Refs = std::vector<hx::ObjectRef>;
using scenario::Rows;
using scenario::tileMapLevel;

struct FieldUpkeepTest : scenario::LevelSceneTest {
    std::vector<BallColor> colours() {
        std::vector<BallColor> out;
        int key = 0;
        for (auto& [k, c] : mainscript::colorsDict) {
            EXPECT_EQ(k, key++) << "keys run from 0 without gaps";
            out.push_back(c);
        }
        return out;
    }
    static std::multiset<const hx::GameObject*> asSet(const Refs& list) {
        std::multiset<const hx::GameObject*> out;
        for (auto& r : list) out.insert(r.get());
        return out;
    }
};

TEST(FieldUpkeepTags, NamesThatShareALengthAndFirstLetterWithAColourAreNoColour) {
    for (const char* tag : {"blux", "bluE", "grean", "greeN", "rad", "reD", "violat", "yellou", "randon", "rando",
                            "centerbalt", "b", "r", "y"})
        EXPECT_FALSE(BallColors::fromTag(tag).has_value()) << '"' << tag << '"';
    EXPECT_EQ(BallColors::fromTag("random"), BallColor::random);
}

TEST_F(FieldUpkeepTest, TheColoursInPlayAreRebuiltWhenTheirOrderOrTheMapItselfNoLongerMatches) {
    startLinkedField({{1, 2, 3, 1, 1, 2, 2}});
    auto balls = fieldBalls();
    ASSERT_EQ(balls.size(), 7u);
    using C = BallColor;
    const auto tagAll = [&](std::vector<const char*> tags) {
        for (std::size_t i = 0; i < balls.size(); ++i) balls[i]->setTag(tags[i]);
    };

    tagAll({"blue", "green", "red", "blue", "blue", "green", "green"});
    controller().GetColorsInGame();
    EXPECT_EQ(colours(), (std::vector<C>{C::blue, C::green, C::red}));

    // The same colours first met in another order get other keys.
    tagAll({"red", "green", "blue", "blue", "blue", "green", "green"});
    controller().GetColorsInGame();
    EXPECT_EQ(colours(), (std::vector<C>{C::red, C::green, C::blue}));

    // A map changed from outside is put right although the field has not changed.
    const std::map<int, C> tampered[] = {
        {{0, C::red}, {1, C::yellow}, {2, C::blue}},
        {{0, C::red}, {1, C::green}},
        {{0, C::red}, {1, C::green}, {2, C::blue}, {3, C::violet}},
        {{1, C::red}, {2, C::green}, {3, C::blue}},
        {},
    };
    for (const auto& t : tampered) {
        mainscript::colorsDict = t;
        controller().GetColorsInGame();
        EXPECT_EQ(colours(), (std::vector<C>{C::red, C::green, C::blue}));
    }

    // Six listable colours (a "random" tag counts as a colour of its own); later balls add nothing.
    tagAll({"yellow", "random", "violet", "red", "green", "blue", "yellow"});
    controller().GetColorsInGame();
    EXPECT_EQ(colours(), (std::vector<C>{C::yellow, C::random, C::violet, C::red, C::green, C::blue}));

    // A field of nothing that counts empties the map.
    tagAll({"Ball", "empty", "centerball", "animal", "Ball", "Ball", "empty"});
    controller().GetColorsInGame();
    EXPECT_TRUE(mainscript::colorsDict.empty());
}

TEST_F(FieldUpkeepTest, TheIndexOfAnchoredBallsFollowsTheListHoweverItIsRefilled) {
    startLinkedField({{1, 2, 3, 4, 5}});
    mainscript& c = controller();
    hx::GameObject &A = at(0, 0), &B = at(0, 1), &C = at(0, 2), &D = at(0, 3), &E = at(0, 4);
    struct Step {
        std::vector<hx::GameObject*> list;
        std::set<const hx::GameObject*> in;
    };
    const Step steps[] = {
        {{&A}, {&A}},
        {{&A, &B}, {&A, &B}},         // appended
        {{}, {}},                     // emptied
        {{&C}, {&C}},                 // emptied and refilled before anyone asked
        {{&D}, {&D}},                 // replaced, same size
        {{&B, &E}, {&B, &E}},         // replaced and grown
        {{&E, &B}, {&E, &B}},         // reordered
        {{&A, &B, &C}, {&A, &B, &C}}, // replaced and grown past the old size
    };
    for (const Step& s : steps) {
        c.controlArray.clear();
        for (auto* o : s.list) c.controlArray.push_back(o->ref());
        for (hx::GameObject* o : {&A, &B, &C, &D, &E})
            EXPECT_EQ(c.inControlArray(*o), s.in.count(o) > 0)
                << o->name() << " with " << s.list.size() << " listed, first "
                << (s.list.empty() ? "-" : s.list[0]->name());
    }

    // Adding appends in order, once, and passes over destroyed objects.
    c.controlArray = {B.ref()};
    Refs more{A.ref(), B.ref(), C.ref(), A.ref(), D.ref()};
    e().destroy(D);
    frames(1);
    c.addToControlArray(more);
    EXPECT_EQ(c.controlArray.size(), 3u);
    EXPECT_EQ(c.controlArray[0].get(), &B);
    EXPECT_EQ(c.controlArray[1].get(), &A);
    EXPECT_EQ(c.controlArray[2].get(), &C);
}

TEST_F(FieldUpkeepTest, ALongDetachedChainComesBackWholeWithEachBallOnce) {
    // A column hanging from the top row, and a long zigzag chain below a gap that touches nothing above.
    Rows rows(40, std::vector<int>{});
    rows[0] = {1, 1, 1};
    for (int r = 1; r < 12; ++r) rows[std::size_t(r)] = {1};
    for (int r = 14; r < 40; ++r) {
        rows[std::size_t(r)] = std::vector<int>(11, 0);
        rows[std::size_t(r)][std::size_t(5)] = 2;
        rows[std::size_t(r)][std::size_t(6)] = 2;
    }
    startLinkedField(rows);
    mainscript& c = controller();
    c.controlArray.clear();

    Refs group;
    EXPECT_FALSE(at(39, 5).getComponent<ball>()->checkNearestBall(group));
    std::multiset<const hx::GameObject*> want;
    for (int r = 14; r < 40; ++r) want.insert({&at(r, 5), &at(r, 6)});
    EXPECT_EQ(asSet(group), want) << "every ball of the chain, none twice";
    EXPECT_TRUE(c.controlArray.empty());

    // The hanging column is anchored: everything reached on the way is recorded after what the list
    // held, each once; the anchor itself is not.
    c.controlArray = {at(0, 2).ref(), at(0, 2).ref()};
    Refs column;
    EXPECT_TRUE(at(11, 0).getComponent<ball>()->checkNearestBall(column));
    EXPECT_TRUE(column.empty());
    ASSERT_EQ(c.controlArray.size(), 13u);
    EXPECT_EQ(c.controlArray[0].get(), &at(0, 2));
    EXPECT_EQ(c.controlArray[1].get(), &at(0, 2));
    for (int r = 11; r >= 1; --r) EXPECT_EQ(c.controlArray[std::size_t(13 - r)].get(), &at(r, 0)) << "row " << r;

    // A later search that reaches a recorded ball stops there.
    c.arraycounter = 0;
    Refs again;
    EXPECT_TRUE(at(11, 0).getComponent<ball>()->checkNearestBall(again));
    EXPECT_EQ(c.arraycounter, 0);
}

} // namespace
