// The board builder at level start: the balls of the map in their cells, target stars, random
// colours, the start of each mode, ball colours, field and launcher balls, and broken level files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "board/LockLevelRounded.h"
#include "core/GameState.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/view/Camera.h"
#include "support/CaseName.h"
#include "support/ScenarioFixture.h"

namespace {

using scenario::Rows;
using scenario::tileMapLevel;

// Cells in a row of the board. Rows in the tests may be written shorter; the cells left out at the
// right count as empty.
constexpr int kColumns = 11;
constexpr float kEps = 1e-4f;

std::string colorName(int v) {
    return std::string(BallColors::name(BallColor(v)));
}

struct BoardTest : scenario::LevelSceneTest {
    // Before a scene has made GamePlay there is no instance, and Playing stands in for the state.
    // A test that waits for PreTutorial therefore cannot be satisfied by a missing game.
    GameState state() { return GamePlay::Instance ? GamePlay::Instance->GameStatus() : GameState::Playing; }
    // The state names in the order they were logged, so front() is the first state entered and
    // back() the latest. Tests call it again after running frames, because it returns a copy.
    std::vector<std::string> stateEvents() {
        std::vector<std::string> out;
        for (const auto& ev : eventsOf("state")) out.push_back(ev.value("state", ""));
        return out;
    }
    // Matches the exact name, so a marker whose name had anything added to it would not be
    // counted.
    std::vector<hx::GameObject*> targetStars() {
        std::vector<hx::GameObject*> out;
        for (auto* o : e().liveObjects())
            if (o->name() == "TargetStar") out.push_back(o);
        return out;
    }
};

TEST_F(BoardTest, EveryBallOfTheMapStandsInItsCellAndKnowsIt) {
    // All 70 rows exist, and those not filled in below are empty. Balls in rows 0, 37 and 69 check
    // the top, the middle and the last row, and columns 0 and 10 check both edges.
    Rows rows(70);
    rows[0] = {1, 2, 3, 4, 5, 0, -1, 1, 2, 3, 4};
    rows[1] = {0, 5, 5, 0, -3, 1};
    rows[2] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    rows[37] = {0, 0, 0, 0, 0, 4};
    rows[69] = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    startLevel(tileMapLevel({{"GM", "0"}}, rows), 2);

    // Read from the template the builder copies, so the check on depth follows the template if its
    // z is changed.
    const float ballZ = builder().ball.get()->localPosition().z;
    hx::GameObject& ballParent = named("-Ball");
    int expected = 0;
    for (int r = 0; r < 70; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // A cell beyond the end of its row reads as 0, the same as an empty one. Values below
            // 1, such as the -1 in row 0 and the -3 in row 1, must hold no ball either.
            const int v = c < int(rows[std::size_t(r)].size()) ? rows[std::size_t(r)][std::size_t(c)] : 0;
            const std::string at = "row " + std::to_string(r) + " column " + std::to_string(c);
            hx::GameObject& place = cell(r, c);
            hx::GameObject* held = place.getComponent<Grid>()->Busy();
            if (v < 1) {
                EXPECT_EQ(held, nullptr) << at;
                continue;
            }
            ++expected;
            ASSERT_NE(held, nullptr) << at << " holds no ball";
            EXPECT_NEAR(held->position().x, place.position().x, kEps) << at;
            EXPECT_NEAR(held->position().y, place.position().y, kEps) << at;
            EXPECT_NEAR(held->position().z, ballZ, kEps) << at << ": balls keep the template's depth";
            EXPECT_EQ(held->parent(), &ballParent) << at;
            EXPECT_EQ(held->layer(), 9) << at;
            EXPECT_EQ(held->tag(), colorName(v)) << at;
            EXPECT_EQ(held->getComponent<ColorBallScript>()->mainColor, BallColor(v)) << at;
            EXPECT_EQ(held->getComponent<hx::SpriteRenderer>()->sprite.name, "ball_" + colorName(v)) << at;
            auto* b = held->getComponent<ball>();
            ASSERT_NE(b, nullptr) << at;
            // The link has to hold in both directions: the cell's Busy() gives the ball, and the
            // ball's mesh gives the cell.
            EXPECT_EQ(b->mesh, place.ref()) << at << ": the ball knows its cell";
            EXPECT_FALSE(b->enabled()) << at << ": a ball in the field does not fly";
            EXPECT_EQ(b->isTarget, r == 0) << at;
            auto* box = held->getComponent<hx::BoxCollider2D>();
            ASSERT_NE(box, nullptr) << at;
            EXPECT_EQ(box->offset(), (hx::Vec2{0, 0})) << at;
            EXPECT_EQ(box->size(), (hx::Vec2{0.5f, 0.5f})) << at;
        }
    // The loop above looks at cells only. This count of 17 (9 + 3 + 2 + 1 + 2 over the five filled
    // rows) also catches a ball made twice or one that no cell knows of.
    EXPECT_EQ(int(fieldBalls().size()), expected) << "one ball per coloured cell, nothing else under -Ball";
}

namespace TargetStarsMarkOnlyTheEmptyTopCellsOfAVerticalLevelTable {
struct Case {
    std::string mode;
    // Columns of row 0 that must get a star in this mode. For mode 0 these are the zeros in
    // columns 1 and 3 and the columns 6 to 10 past the end of the row; the -1 in column 4 gets
    // none.
    std::vector<int> starColumns;
};
const Case cases[] = {{"0", {1, 3, 6, 7, 8, 9, 10}}, {"1", {}}, {"2", {}}};
} // namespace TargetStarsMarkOnlyTheEmptyTopCellsOfAVerticalLevelTable

class TargetStarsMarkOnlyTheEmptyTopCellsOfAVerticalLevel
    : public BoardTest,
      public ::testing::WithParamInterface<TargetStarsMarkOnlyTheEmptyTopCellsOfAVerticalLevelTable::Case> {};

TEST_P(TargetStarsMarkOnlyTheEmptyTopCellsOfAVerticalLevel, EachCase) {
    using namespace TargetStarsMarkOnlyTheEmptyTopCellsOfAVerticalLevelTable;
    const Case& c = GetParam();
    SCOPED_TRACE("GM " + c.mode);
    // Row 0: empty in columns 1, 3 and 6 to 10, nothing (negative) in 4; row 1 mostly empty.
    startLevel(tileMapLevel({{"GM", c.mode}}, {{1, 0, 2, 0, -1, 3}, {0, 4, 0}, {7}}));
    auto stars = targetStars();
    // Stops here on a wrong number. With the count right, the comparison of column sets below also
    // rules out two stars in one cell, since the set would then be one short.
    ASSERT_EQ(stars.size(), c.starColumns.size());
    std::set<int> found;
    // Made without a parent; the marker's own behaviour may then hang it on the field.
    for (auto* star : stars) {
        EXPECT_TRUE(star->parent() == nullptr || star->parent() == &named("-Meshes")) << star->parent()->name();
        for (int col = 0; col < kColumns; ++col) {
            const hx::Vec3 p = cell(0, col).position();
            // Stars are matched to columns by position because they hold no link to their cell.
            // Both are read in the same frame, so it makes no difference that a lift may have
            // moved them.
            if (std::abs(star->position().x - p.x) < kEps && std::abs(star->position().y - p.y) < kEps)
                found.insert(col);
        }
    }
    EXPECT_EQ(found, std::set<int>(c.starColumns.begin(), c.starColumns.end()));
    // Only a vertical level makes its top balls targets.
    for (auto* b : fieldBalls()) {
        const bool topRow = std::abs(b->position().y - cell(0, 0).position().y) < kEps;
        // The top row is marked as target in modes 0 and 2 and not in mode 1, although mode 2 gets
        // no stars. Rows further down are not targets in any of the three.
        EXPECT_EQ(b->getComponent<ball>()->isTarget, (c.mode == "0" || c.mode == "2") && topRow) << b->name();
    }
}
INSTANTIATE_TEST_SUITE_P(BoardTest, TargetStarsMarkOnlyTheEmptyTopCellsOfAVerticalLevel,
                         ::testing::ValuesIn(TargetStarsMarkOnlyTheEmptyTopCellsOfAVerticalLevelTable::cases),
                         scenario::CaseName());

namespace RandomCellsTakeColoursOfTheLevelPaletteTable {
struct Case {
    Rows rows;
    std::string colors;
    // Colours named in the map form the palette, whatever COLORS says: the first case names just
    // red and gives red with COLORS 4, the second names blue and red and gives those two with
    // COLORS 5. The third names none, and COLORS 2 then gives yellow and red.
    std::set<std::string> allowed;
};
// A full row of value 6, the random cell. Stacking several gives enough draws for each palette
// colour to turn up: the third case has 11 + 11 + 2 = 24 random cells for two colours.
const std::vector<int> sixes(kColumns, 6);
const Case cases[] = {
    {{{3, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, sixes, sixes}, "4", {"red"}},
    {{{6, 6, 6, 1, 6, 6, 3}, sixes, sixes, sixes}, "5", {"blue", "red"}},
    {{sixes, sixes, {6, 0, 6}}, "2", {"yellow", "red"}},
};
} // namespace RandomCellsTakeColoursOfTheLevelPaletteTable

class RandomCellsTakeColoursOfTheLevelPalette
    : public BoardTest,
      public ::testing::WithParamInterface<RandomCellsTakeColoursOfTheLevelPaletteTable::Case> {};

TEST_P(RandomCellsTakeColoursOfTheLevelPalette, EachCase) {
    using namespace RandomCellsTakeColoursOfTheLevelPaletteTable;
    const Case& c = GetParam();
    SCOPED_TRACE("palette " + *c.allowed.begin() + (c.allowed.size() > 1 ? " and more" : ""));
    startLevel(tileMapLevel({{"GM", "0"}, {"COLORS", c.colors}}, c.rows));
    std::set<std::string> seen;
    for (auto* b : fieldBalls()) {
        EXPECT_TRUE(c.allowed.count(b->tag())) << b->name() << " is " << b->tag();
        // The stored colour must be the one drawn and not still `random`, and it must agree with
        // the tag.
        EXPECT_EQ(std::string(BallColors::name(b->getComponent<ColorBallScript>()->mainColor)), b->tag());
        seen.insert(b->tag());
    }
    EXPECT_EQ(seen, c.allowed) << "with this many random cells every palette colour turns up";
}
INSTANTIATE_TEST_SUITE_P(BoardTest, RandomCellsTakeColoursOfTheLevelPalette,
                         ::testing::ValuesIn(RandomCellsTakeColoursOfTheLevelPaletteTable::cases),
                         scenario::CaseName());

TEST_F(BoardTest, ARoundedLevelIsReadyForItsPanelRightAfterStartUp) {
    const std::string text = tileMapLevel({{"GM", "1"}}, {{}, {}, {}, {}, {0, 0, 0, 0, 1, 7, 2}, {0, 0, 0, 0, 3, 4}});
    hx::TextAssets::setOverride("Levels/1", text);
    hx::Prefs::setInt("OpenLevel", 1);
    // The engine is built by hand instead of through startLevel(), so that the positions of the
    // border and the field can be read after the scene has loaded and before its first frame moves
    // them.
    engine_ = std::make_unique<hx::Engine>();
    hexpop::registerScenes(e());
    ASSERT_TRUE(e().loadSceneNow("game"));
    const hx::Vec3 borderBefore = named("TopBorder").position();
    const hx::Vec3 meshesBefore = named("-Meshes").position();
    frames(1);

    EXPECT_EQ(state(), GameState::PreTutorial);
    ASSERT_FALSE(stateEvents().empty());
    EXPECT_EQ(stateEvents().back(), "PreTutorial");
    hx::GameObject& border = named("TopBorder");
    // In this mode the border is taken off the field before the field rises by 3. Left as a child
    // it would have risen too, and the height check below would fail.
    EXPECT_EQ(border.parent(), nullptr);
    EXPECT_NEAR(border.position().y, borderBefore.y, kEps) << "detached where it stood";
    EXPECT_FALSE(border.getComponent<hx::SpriteRenderer>()->enabled());
    EXPECT_NEAR(named("-Meshes").position().y - meshesBefore.y, 3.f, kEps);
    EXPECT_NE(named("-Meshes").getComponent<LockLevelRounded>(), nullptr);
    EXPECT_TRUE(targetStars().empty());

    // The state holds: no lift routine releases it later.
    frames(90);
    EXPECT_EQ(state(), GameState::PreTutorial);
    EXPECT_NEAR(named("-Meshes").position().y - meshesBefore.y, 3.f, 0.01f);
    // Row 4, column 5 holds the value 7, which becomes the centre ball. Its sorting order of 100
    // is checked against the default draw order of the field.
    hx::GameObject* centre = cell(4, 5).getComponent<Grid>()->Busy();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->tag(), "centerball");
    EXPECT_EQ(centre->getComponent<hx::SpriteRenderer>()->sortingOrder, 100);
}

namespace VerticalAndAnimalLevelsAreHeldUntilTheFieldIsLiftedTable {
const std::string values[] = {"0", "2"};
} // namespace VerticalAndAnimalLevelsAreHeldUntilTheFieldIsLiftedTable

class VerticalAndAnimalLevelsAreHeldUntilTheFieldIsLifted : public BoardTest,
                                                            public ::testing::WithParamInterface<std::string> {};

TEST_P(VerticalAndAnimalLevelsAreHeldUntilTheFieldIsLifted, EachCase) {
    const std::string mode = GetParam();
    SCOPED_TRACE("GM " + mode);
    startLevel(tileMapLevel({{"GM", mode}}, {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}}));
    // Even this map of two rows, whose lowest balls need no lift, is held at first. The release
    // comes from the lift routine when it ends, whether or not the field had to move.
    EXPECT_EQ(state(), GameState::BlockedGame) << "the lift holds the game at first";
    // Unlike in a rounded level, the border stays attached, so that it moves with the field.
    EXPECT_NE(named("TopBorder").parent(), nullptr);
    EXPECT_EQ(named("-Meshes").getComponent<LockLevelRounded>(), nullptr);
    // Stops at the first frame in PreTutorial, or after 600 frames, which are ten seconds. The
    // check after the loop tells the two apart.
    for (int i = 0; i < 600 && state() != GameState::PreTutorial; ++i) frames(1);
    EXPECT_EQ(state(), GameState::PreTutorial) << "within ten seconds";
    const auto seen = stateEvents();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), "BlockedGame");
    EXPECT_EQ(seen.back(), "PreTutorial");
    hx::GameObject* panel = named("Canvas").findChild("PreTutorial");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy()) << "the pre-level panel shows";
}
INSTANTIATE_TEST_SUITE_P(BoardTest, VerticalAndAnimalLevelsAreHeldUntilTheFieldIsLifted,
                         ::testing::ValuesIn(VerticalAndAnimalLevelsAreHeldUntilTheFieldIsLiftedTable::values),
                         scenario::CaseName());

TEST_F(BoardTest, SetColorWithAColourShowsItsSpriteAndTagsTheBall) {
    startLevel(tileMapLevel({{"GM", "0"}}, {{1}}));
    hx::GameObject* b = builder().createBall({0, 0, 0}, BallColor::blue, false, 5);
    ASSERT_NE(b, nullptr);
    auto& color = *b->getComponent<ColorBallScript>();
    auto& sprite = *b->getComponent<hx::SpriteRenderer>();
    // Blue comes last on purpose: the check with `random` below expects the ball to keep the
    // sprite and tag of the last colour set here.
    for (BallColor k : {BallColor::green, BallColor::red, BallColor::violet, BallColor::yellow, BallColor::centerball,
                        BallColor::blue}) {
        // Overwritten in each round, so that a tag left over from an earlier colour cannot pass
        // for one set by this call.
        b->setTag("before");
        color.SetColor(k);
        EXPECT_EQ(color.mainColor, k);
        EXPECT_EQ(sprite.sprite.name, "ball_" + std::string(BallColors::name(k)));
        EXPECT_EQ(b->tag(), BallColors::name(k));
    }
    // A colour without a sprite of its name changes only the colour.
    color.SetColor(BallColor::random);
    EXPECT_EQ(color.mainColor, BallColor::random);
    EXPECT_EQ(sprite.sprite.name, "ball_blue");
    EXPECT_EQ(b->tag(), "blue");
}

// The overload for a number picks the sprite by its index and stores the number as the colour,
// leaving the tag alone. The overload for a colour finds the sprite by name and sets the tag, so
// changing the type of an argument changes what the call does.
TEST_F(BoardTest, SetColorWithANumberShowsThatSpriteAndKeepsTheTag) {
    startLevel(tileMapLevel({{"GM", "0"}}, {{1}}));
    hx::GameObject* b = builder().createBall({0, 0, 0}, BallColor::green, false, 5);
    ASSERT_NE(b, nullptr);
    auto& color = *b->getComponent<ColorBallScript>();
    auto& sprite = *b->getComponent<hx::SpriteRenderer>();
    // Index 11 is the highest used here, so at least 12 sprites are needed before any of them is
    // looked up.
    ASSERT_GE(color.sprites.size(), 12u);
    for (int frame : {11, 3, 7, 0}) {
        color.SetColor(frame);
        EXPECT_EQ(int(color.mainColor), frame);
        EXPECT_EQ(sprite.sprite, color.sprites[std::size_t(frame)]) << "frame " << frame;
        EXPECT_EQ(b->tag(), "green") << "frame " << frame;
    }
}

TEST_F(BoardTest, AFieldBallIsNamedAfterTheActiveObjects) {
    startLevel(tileMapLevel({{"GM", "0"}}, {{1}}));
    hx::GameObject* tmpl = builder().ball.get();
    ASSERT_NE(tmpl, nullptr);
    // The number in the name counts the new ball itself, so the count starts at 1. It is taken
    // before createBall(), because afterwards the ball would be found among the live objects and
    // be counted twice.
    std::size_t active = 1; // the new ball
    for (auto* o : e().liveObjects())
        if (o->activeInHierarchy()) ++active;
    hx::GameObject* b = builder().createBall({1, 1, 0}, BallColor::red, false, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), tmpl->name() + std::to_string(active));
    EXPECT_FALSE(b->getComponent<ball>()->isTarget) << "row 1 is never a target row";
}

TEST_F(BoardTest, ALauncherBallWaitsUnderTheCameraWithoutGravity) {
    startLevel(tileMapLevel({{"GM", "0"}}, {{4, 4, 0, 4}}));
    // The `true` asks for a launcher ball: it goes to layer 17 under the camera, where a field
    // ball goes to layer 9 under "-Ball". The map holds no colour but 4, so a random colour can
    // come out only as violet.
    hx::GameObject* b = builder().createBall({-1.25f, -5.25f, 0}, BallColor::random, true, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->layer(), 17);
    ASSERT_NE(hx::Camera::main(), nullptr);
    EXPECT_EQ(b->parent(), &hx::Camera::main()->gameObject());
    EXPECT_NEAR(b->position().x, -1.25f, kEps);
    EXPECT_NEAR(b->position().y, -5.25f, kEps);
    hx::Rigidbody2D* body = hx::Physics2D::rigidbody(*b);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gravityScale, 0.f);
    auto* circle = b->getComponent<hx::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    // The circle collider is off while the ball waits, yet its behaviour is on, the reverse of a
    // field ball, whose behaviour is off.
    EXPECT_FALSE(circle->enabled());
    EXPECT_TRUE(b->getComponent<ball>()->enabled()) << "a launcher ball runs its behaviour";
    EXPECT_EQ(b->tag(), "violet") << "the only colour of the level";
    frames(30);
    // Half a second under normal gravity would move it by more than a unit, so the 0.01 tolerance
    // is enough to show that it hangs still.
    EXPECT_NEAR(b->position().y, -5.25f, 0.01f) << "it does not fall";
}

TEST_F(BoardTest, ANewRowOfRandomBallsFollowsTheBuilderAndHoldsNoTargets) {
    startLevel(tileMapLevel({{"GM", "0"}, {"COLORS", "5"}}, {{2, 0, 4}, {}, {2}}));
    // The map names colours 2 and 4, which are green and violet. COLORS 5 does not widen this.
    const std::set<std::string> palette = {"green", "violet"};
    // The second round moves the field first, which shows that the new row is placed from where
    // "Creator" stands now and not from where it stood at the start.
    for (const hx::Vec3 shift : {hx::Vec3{0, 0, 0}, hx::Vec3{0.4f, -2.25f, 0}}) {
        named("-Meshes").translate(shift);
        const hx::Vec3 origin = named("Creator").position();
        // The row is made at the same place as balls already there, so position cannot tell new
        // from old. The new ones are those missing from this list, which in the second round also
        // holds the 11 balls added in the first.
        const auto before = fieldBalls();
        builder().createRow(0);
        std::vector<hx::GameObject*> added;
        for (auto* b : fieldBalls())
            if (std::find(before.begin(), before.end(), b) == before.end()) added.push_back(b);
        ASSERT_EQ(added.size(), std::size_t(kColumns));
        for (int c = 0; c < kColumns; ++c) {
            hx::GameObject* b = added[std::size_t(c)];
            // Columns are 0.67 apart, so column 10 stands 6.7 to the right of the builder. The
            // index is the column only because the balls are listed in the order they were made.
            EXPECT_NEAR(b->position().x, origin.x + 0.67f * float(c), kEps) << "column " << c;
            EXPECT_NEAR(b->position().y, origin.y, kEps) << "column " << c;
            EXPECT_TRUE(palette.count(b->tag())) << b->tag();
            EXPECT_FALSE(b->getComponent<ball>()->isTarget) << "a new row is made as row 1";
            EXPECT_FALSE(b->getComponent<ball>()->enabled());
            EXPECT_EQ(b->layer(), 9);
        }
    }
}

TEST_F(BoardTest, APlaceholderBallSleepsInTheField) {
    startLevel(tileMapLevel({{"GM", "0"}}, {{1}}));
    const auto before = fieldBalls();
    builder().CreateEmptyBall({0.5f, -1.0f, 0});
    const auto after = fieldBalls();
    ASSERT_EQ(after.size(), before.size() + 1);
    // The newest ball is the last in the list; the size check above makes sure that there is one
    // more than before.
    hx::GameObject* b = after.back();
    EXPECT_EQ(b->tag(), "empty");
    EXPECT_EQ(b->layer(), 9);
    EXPECT_EQ(b->parent(), &named("-Ball"));
    EXPECT_NEAR(b->position().x, 0.5f, kEps);
    EXPECT_NEAR(b->position().y, -1.0f, kEps);
    auto& color = *b->getComponent<ColorBallScript>();
    // The placeholder stores the number 11 as its colour and shows the sprite with that index. It
    // gets its own tag, "empty", in place of a colour name.
    EXPECT_EQ(int(color.mainColor), 11);
    EXPECT_EQ(b->getComponent<hx::SpriteRenderer>()->sprite, color.sprites.at(11));
    EXPECT_EQ(b->getComponent<hx::SpriteRenderer>()->sortingOrder, 20);
    EXPECT_FALSE(b->getComponent<ball>()->enabled());
    EXPECT_EQ(b->getComponent<hx::BoxCollider2D>()->size(), (hx::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(b->getComponent<hx::BoxCollider2D>()->offset(), (hx::Vec2{0, 0}));
    auto* anim = b->getComponent<hx::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->isPlaying("cat_idle"));
    // It dozes: it nods to one side and back, and keeps going.
    float most = 0;
    // Keeps the largest turn to either side over two seconds. Reading the angle once at the end
    // could catch the ball upright in the middle of a nod.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        most = std::max(most, std::fabs(b->localRotation()));
    }
    EXPECT_GT(most, 3.f);
    EXPECT_TRUE(anim->isPlaying("cat_idle"));
    // No colour of its own: the colours in play leave it out.
    ASSERT_NE(mainscript::Instance, nullptr);
    // Builds the list of colours anew from the balls in the field. The map has one blue ball, so a
    // second entry could come only from the placeholder.
    mainscript::Instance->GetColorsInGame();
    ASSERT_EQ(mainscript::colorsDict.size(), 1u);
    EXPECT_EQ(mainscript::colorsDict.at(0), BallColor::blue);
}

TEST_F(BoardTest, ColourNameTables) {
    struct Case {
        std::string name;
        // The two tables agree for some names and differ for others: Red is 3 in both, Orange is 7
        // in one and 5 in the other. In the second, Pearl and Blue share 10, and Rainbow and Pink
        // share 4, so a frame there does not lead back to one name. Names are matched exactly, and
        // "red" or "Blue " with a space gives 0.
        int frame, bugFrame;
    };
    const Case cases[] = {
        {"Orange", 7, 5},   {"Red", 3, 3},    {"Yellow", 1, 1}, {"Rainbow", 4, 4}, {"Pearl", 6, 10},   {"Blue", 11, 10},
        {"DarkBlue", 8, 8}, {"Green", 10, 7}, {"Pink", 5, 4},   {"Violet", 2, 2},  {"Brown", 9, 9},    {"Gray", 12, 6},
        {"red", 0, 0},      {"", 0, 0},       {"Grey", 0, 0},   {"Blue ", 0, 0},   {"DARKBLUE", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(creatorBall::setColorFrame(c.name), c.frame) << '"' << c.name << '"';
        EXPECT_EQ(creatorBall::setColorFrameBug(c.name), c.bugFrame) << '"' << c.name << '"';
    }
}

TEST_F(BoardTest, RandomColourNamesWidenWithTheStage) {
    startLevel(tileMapLevel({{"GM", "0"}}, {{1}}));
    EXPECT_EQ(mainscript::stage, 1) << "every level starts at stage 1";
    struct Case {
        int stage;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {0, {"Orange", "Red", "Yellow"}},
        {1, {"Orange", "Red", "Yellow", "Rainbow"}},
        {2, {"Orange", "Red", "Yellow", "Rainbow", "Blue"}},
        {5, {"Orange", "Red", "Yellow", "Rainbow", "Blue", "Green", "Pink", "Violet"}},
        {6, {"Orange", "Red", "Yellow", "Rainbow", "Blue", "Green", "Pink", "Violet", "Brown", "Gray"}},
        {9, {"Orange", "Red", "Yellow", "Rainbow", "Blue", "Green", "Pink", "Violet", "Brown", "Gray"}},
    };
    for (const Case& c : cases) {
        // The stage is a static value, so it is set anew for each case and keeps the last one, 9,
        // when the loop ends. The check at the top of this test relies on the start of a level
        // setting it back to 1.
        mainscript::stage = c.stage;
        std::set<std::string> seen;
        // With at most ten names, 400 draws make it very unlikely that one is missed if they are
        // drawn evenly. The comparison is exact, so a name from a later stage fails as well.
        for (int i = 0; i < 400; ++i) seen.insert(builder().getRandomColorTag());
        // Stages 6 and 9 expect the same ten names, so the choice stops widening there.
        EXPECT_EQ(seen, c.names) << "stage " << c.stage;
    }
}

namespace ABrokenLevelFileBuildsNoBoardTable {
// A level that loads. Three of the cases break it in a single place, so the reason reported can
// come only from that change.
const std::string good = tileMapLevel({{"GM", "0"}, {"LMT", "30"}}, {{1, 2, 3, 3}, {2, 2}});
struct Case {
    std::string what;
    // Empty, with no `from` either, means that no text is supplied for the level, which is the
    // missing-file case.
    std::optional<std::string> text;
    int level;
    // A piece of the message that names the cause. It must appear both in the logged event and in
    // the engine's failure message.
    std::string reason;
    // For a text made from the good one: its first `from` replaced by `to`.
    const char* from = nullptr;
    const char* to = nullptr;
};
const Case cases[] = {
    {"missing file", std::nullopt, 9876, "cannot be loaded"},
    {"not XML", std::string("this is not a level at all <map"), 1, "not well-formed XML"},
    {"too few tiles", tileMapLevel({{"GM", "0"}}, {{1, 2, 3}}, 700), 1, "700 tiles"},
    {"gid not a number", std::nullopt, 1, "three", "gid=\"3\"", "gid=\"three\""},
    {"cell value outside the table", std::nullopt, 1, "value 13", "gid=\"2\"", "gid=\"13\""},
    {"unknown mode", std::nullopt, 1, "GM", "value=\"0\"", "value=\"5\""},
};
} // namespace ABrokenLevelFileBuildsNoBoardTable

class ABrokenLevelFileBuildsNoBoard : public BoardTest,
                                      public ::testing::WithParamInterface<ABrokenLevelFileBuildsNoBoardTable::Case> {};

TEST_P(ABrokenLevelFileBuildsNoBoard, EachCase) {
    using namespace ABrokenLevelFileBuildsNoBoardTable;
    const Case& c = GetParam();
    SCOPED_TRACE(c.what);
    // `from` decides: when set, the text is the good level with that one replacement, and `text`
    // is ignored. The result is kept in a local variable because startLevel() is handed a pointer
    // into it.
    const std::optional<std::string> text = c.from ? scenario::replacedOnce(good, c.from, c.to) : c.text;
    startLevel(text ? &*text : nullptr, c.level, 3);
    EXPECT_TRUE(fieldBalls().empty());
    EXPECT_TRUE(e().findAllOnLayer(9).empty());
    EXPECT_TRUE(targetStars().empty());
    const auto errors = eventsOf("level_error");
    // One event exactly, although three frames have run, so a failed load is not reported again on
    // each frame. Stopping here also protects the reads of errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    const std::string message = errors[0].value("message", "");
    EXPECT_EQ(errors[0].value("level", 0), c.level);
    EXPECT_NE(message.find("level " + std::to_string(c.level)), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    // The failure reaches the exit code of the program as well as the log, so a run with a broken
    // level does not end as a success.
    EXPECT_EQ(e().exitCode(), 1);
    EXPECT_NE(e().failureMessage().find(c.reason), std::string::npos) << e().failureMessage();
    EXPECT_NE(state(), GameState::PreTutorial) << "a broken level is not offered for play";
}
INSTANTIATE_TEST_SUITE_P(BoardTest, ABrokenLevelFileBuildsNoBoard,
                         ::testing::ValuesIn(ABrokenLevelFileBuildsNoBoardTable::cases), scenario::CaseName());

} // namespace
