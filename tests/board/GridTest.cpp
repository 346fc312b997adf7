// The grid of cells of the level scene: where the builder lays the cells out, rows added later, and
// what a cell does to a ball it takes (drawing order, the ball's cell).
#include <gtest/gtest.h>

#include <set>

#include "balls/ball.h"
#include "core/DrawingOrder.h"
#include "core/GameState.h"
#include "platform/Assert.h"
#include "platform/physics/BoxCollider2D.h"
#include "support/CaseName.h"
#include "support/ScenarioFixture.h"

namespace {

using scenario::tileMapLevel;

// Positions are sums and products of floats, so they are compared within this absolute tolerance
// rather than for equality.
constexpr float kEps = 1e-4f;
// Cells are stored row by row, so the index of a cell is column + 11 * row. The size checks and
// the names expected below rest on the same number.
constexpr int kColumns = 11;

struct GridTest : scenario::LevelSceneTest {
    // A vertical level with a few balls near the top.
    void startSmallLevel() { startLevel(tileMapLevel({{"GM", "0"}}, {{1, 2, 3}, {0, 4, 5}})); }
    // Where the cell of (row, column) belongs relative to "-Meshes", from the builder's position.
    hx::Vec3 expectedLocal(int row, int column) {
        // The result is local to the parent, so it stays valid after the whole field is moved. Row
        // 3, column 2 gives x = origin + 1.34 + 0.33 and y = origin - 1.74: the shift depends on
        // whether the row is odd and does not add up from row to row.
        hx::Vec3 origin = named("Creator").localPosition();
        return {origin.x + 0.67f * float(column) + (row % 2 == 1 ? 0.33f : 0.f), origin.y - 0.58f * float(row),
                origin.z};
    }
};

// The text in what is attached to each of the three checks, so a failure inside a loop still tells
// which cell was wrong.
void expectNear(hx::Vec3 got, hx::Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
    EXPECT_NEAR(got.z, want.z, kEps) << what;
}

TEST_F(GridTest, NeighbouringRowsArePackedHalfACellApart) {
    startSmallLevel();
    // Only differences between world positions are checked, so the place of the field itself does
    // not matter. Row 2 must come back under row 0, which shows that the half-cell shift
    // alternates.
    const hx::Vec3 r0 = cell(0, 0).position(), r1 = cell(1, 0).position(), r2 = cell(2, 0).position();
    EXPECT_NEAR(r1.x - r0.x, 0.33f, kEps);
    EXPECT_NEAR(r0.y - r1.y, 0.58f, kEps);
    EXPECT_NEAR(r2.x - r0.x, 0.f, kEps);
    EXPECT_NEAR(r0.y - r2.y, 1.16f, kEps);
    EXPECT_NEAR(cell(0, 1).position().x - r0.x, 0.67f, kEps);
    EXPECT_NEAR(cell(0, 1).position().y, r0.y, kEps);
}

TEST_F(GridTest, SeventyOneRowsOfElevenCellsFollowTheGeometry) {
    startSmallLevel();
    creatorBall& b = builder();
    const hx::GameObject& meshes = named("-Meshes");
    // This stops the test before the loops below index the list: 71 rows of 11 cells are 781
    // entries.
    ASSERT_EQ(b.squares.size(), std::size_t(71 * kColumns));
    EXPECT_EQ(b.lastRow, 70);
    hx::GameObject* prefab = b.thePrefab.get();
    ASSERT_NE(prefab, nullptr);
    expectNear(prefab->localScale(), {0.67f, 0.58f, 1}, "the cell template's scale sets the pitches");

    // The first cell is number 1, so cutting one character from its name leaves the prefix that
    // the cells share.
    const std::string base = b.squares[0].get()->name().substr(0, b.squares[0].get()->name().size() - 1);
    std::set<std::string> names;
    for (int r = 0; r <= 70; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const std::string at = "row " + std::to_string(r) + " column " + std::to_string(c);
            // Row 2, column 3 is index 3 + 22 = 25, and its name ends in 26 because names count
            // from one.
            const std::size_t i = std::size_t(c + kColumns * r);
            hx::GameObject* sq = b.squares[i].get();
            ASSERT_NE(sq, nullptr) << at;
            ASSERT_EQ(b.GetSquare(r, c), sq) << at;
            EXPECT_EQ(sq->parent(), &meshes) << at;
            expectNear(sq->localPosition(), expectedLocal(r, c), at);
            EXPECT_EQ(sq->tag(), "Mesh") << at;
            EXPECT_EQ(sq->name(), base + std::to_string(i + 1)) << at << ": named after the cells made so far";
            names.insert(sq->name());
            auto* grid = sq->getComponent<Grid>();
            ASSERT_NE(grid, nullptr) << at;
            EXPECT_FLOAT_EQ(grid->offset, r % 2 == 1 ? 0.33f : 0.f) << at;
            auto* box = sq->getComponent<hx::BoxCollider2D>();
            ASSERT_NE(box, nullptr) << at;
            EXPECT_FALSE(box->enabled()) << at << ": the builder switches the cell colliders off";
        }
    // A set drops duplicates, so equal sizes mean that no two cells share a name.
    EXPECT_EQ(names.size(), b.squares.size());
}

TEST_F(GridTest, AddedRowsLineUpWithTheFieldAfterItMoved) {
    startSmallLevel();
    creatorBall& b = builder();
    // The field has been scrolled, as the lift and the field upkeep do.
    named("-Meshes").translate({0.25f, 1.5f, 0});
    // The counts and the name prefix are read before any row is added, as the expected indexes and
    // names of the new cells are worked out from them.
    const std::size_t before = b.squares.size();
    const std::string first = b.squares[0].get()->name();
    const std::string base = first.substr(0, first.size() - 1);

    // One call appends one full row of 11 cells and moves lastRow on by one, so the two calls here
    // make rows 71 and 72.
    b.AddMesh();
    ASSERT_EQ(b.squares.size(), before + kColumns);
    EXPECT_EQ(b.lastRow, 71);
    b.AddMesh();
    ASSERT_EQ(b.squares.size(), before + 2 * kColumns);
    EXPECT_EQ(b.lastRow, 72);

    for (int r : {71, 72})
        for (int c = 0; c < kColumns; ++c) {
            const std::string at = "row " + std::to_string(r) + " column " + std::to_string(c);
            hx::GameObject* sq = b.GetSquare(r, c);
            ASSERT_NE(sq, nullptr) << at;
            // New cells go at the end of the list in column order. With 781 cells before, row 72,
            // column 4 is index 781 + 11 + 4 = 796 and is named with 797.
            EXPECT_EQ(sq, b.squares[before + std::size_t((r - 71) * kColumns + c)].get()) << at;
            EXPECT_EQ(sq->parent(), &named("-Meshes")) << at;
            expectNear(sq->localPosition(), expectedLocal(r, c), at);
            // Row 71 is odd: shifted right of row 70; row 72 stands under row 70.
            const hx::Vec3 above = cell(70, c).position();
            EXPECT_NEAR(sq->position().x - above.x, r == 71 ? 0.33f : 0.f, kEps) << at;
            EXPECT_NEAR(above.y - sq->position().y, 0.58f * float(r - 70), kEps) << at;
            EXPECT_FLOAT_EQ(sq->getComponent<Grid>()->offset, r == 71 ? 0.33f : 0.f) << at;
            EXPECT_EQ(sq->name(), base + std::to_string(before + std::size_t((r - 71) * kColumns + c) + 1)) << at;
            EXPECT_TRUE(sq->getComponent<hx::BoxCollider2D>()->enabled()) << at << ": as the template has it";
        }
}

TEST_F(GridTest, BusyGivesTheBallADrawingOrderByHeight) {
    startSmallLevel();
    struct Case {
        float y;
        int order;
    };
    // The expected orders match 100 / (y + 10) cut to a whole number: y 5 gives 6.67 and so 6, y
    // 2.5 gives 8, y -9.5 gives 200. Lower cells get larger orders.
    const Case cases[] = {{5, 6}, {2, 8}, {0, 10}, {-5, 20}, {2.5f, 8}, {-0.1f, 10}, {-9.5f, 200}};
    hx::GameObject* ballObject = builder().createBall({0, 0, 0}, BallColor::green, false, 3);
    ASSERT_NE(ballObject, nullptr);
    auto* sprite = ballObject->getComponent<hx::SpriteRenderer>();
    auto* behaviour = ballObject->getComponent<ball>();
    ASSERT_TRUE(sprite && behaviour);
    hx::GameObject& place = cell(4, 4);
    for (const Case& c : cases) {
        place.setPosition({place.position().x, c.y, 0});
        // The order and the cell reference are reset to values no case expects, so a result left
        // from the previous case cannot pass for a new one.
        sprite->sortingOrder = -7;
        behaviour->mesh = {};
        // From the second case on the cell already holds this ball, and storing it again must
        // still work out the order from the new height.
        place.getComponent<Grid>()->Busy(ballObject);
        EXPECT_EQ(sprite->sortingOrder, c.order) << "cell at y " << c.y;
        EXPECT_EQ(behaviour->mesh, place.ref()) << "the ball knows its cell";
        EXPECT_EQ(place.getComponent<Grid>()->Busy(), ballObject);
    }
}

TEST_F(GridTest, LowerCellsNeverDrawTheirBallBelowAHigherOne) {
    // Cells below y = -10 exist before the field is lifted; their balls still stack downwards.
    startSmallLevel();
    hx::GameObject* ballObject = builder().createBall({0, 0, 0}, BallColor::blue, false, 3);
    ASSERT_NE(ballObject, nullptr);
    hx::GameObject& place = cell(5, 5);
    int previous = -1;
    // Steps of 0.25 are exact in binary, so the loop lands on y = -10 itself, where 100 / (y + 10)
    // would divide by zero, and then goes on to heights where it would turn negative. The two
    // checks below rule out both a drop and a negative order there.
    for (float y = 6; y >= -40; y -= 0.25f) {
        place.setPosition({0, y, 0});
        place.getComponent<Grid>()->Busy(ballObject);
        const int order = ballObject->getComponent<hx::SpriteRenderer>()->sortingOrder;
        // Neighbouring heights may share an order, as y 6 and y 5.75 both give 6, so equality has
        // to be allowed.
        EXPECT_GE(order, previous) << "y " << y;
        EXPECT_GT(order, 0) << "y " << y;
        previous = order;
    }
}

TEST_F(GridTest, BusyRulesForTheCentreBallAnOptedOutBallAndNone) {
    startSmallLevel();
    hx::GameObject& place = cell(3, 2);
    place.setPosition({0, 2, 0});
    Grid& grid = *place.getComponent<Grid>();

    hx::GameObject* centre = builder().createBall({0, 2, 0}, BallColor::centerball, false, 3);
    ASSERT_NE(centre, nullptr);
    ASSERT_EQ(centre->tag(), "centerball");
    grid.Busy(centre);
    // By height alone a ball at y 2 would get 8, so 100 shows that the centre ball has a fixed
    // order of its own.
    EXPECT_EQ(centre->getComponent<hx::SpriteRenderer>()->sortingOrder, 100);
    EXPECT_EQ(centre->getComponent<ball>()->mesh, place.ref());
    grid.Busy(nullptr); // one ball per cell: the place is freed before it takes the next one

    hx::GameObject* aside = builder().createBall({0, 2, 0}, BallColor::red, false, 3);
    ASSERT_NE(aside, nullptr);
    auto* b = aside->getComponent<ball>();
    // With this flag set, Busy must leave both the order and the cell reference alone. The 33 and
    // the other cell are marks that have to survive the call.
    b->NotSorting = true;
    hx::GameObject& other = cell(0, 0);
    b->mesh = other.ref();
    aside->getComponent<hx::SpriteRenderer>()->sortingOrder = 33;
    grid.Busy(aside);
    EXPECT_EQ(grid.Busy(), aside) << "stored all the same";
    EXPECT_EQ(aside->getComponent<hx::SpriteRenderer>()->sortingOrder, 33);
    EXPECT_EQ(b->mesh, other.ref());

    // An object without a ball behaviour is stored untouched; none frees the place.
    grid.Busy(nullptr);
    hx::GameObject& plain = e().create("plain");
    grid.Busy(&plain);
    EXPECT_EQ(grid.Busy(), &plain);
    grid.Busy(nullptr);
    EXPECT_EQ(grid.Busy(), nullptr);
}

#if HX_ASSERTS_ON
// One ball per cell, one cell per ball: a held cell does not take another ball, and a ball another
// cell holds is not taken by a second one. The builds with asserts stop there.
TEST_F(GridTest, AFieldCellTakesNoSecondBallAndABallNoSecondCell) {
    // In this style the death test runs the test program anew for the child process instead of
    // going on from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startSmallLevel();
    frames(2);
    Grid& held = *cell(0, 0).getComponent<Grid>();
    ASSERT_NE(held.Busy(), nullptr) << "row 0 column 0 holds a blue ball";
    hx::GameObject* other = builder().createBall(cell(4, 4).position(), BallColor::red, false, 3);
    ASSERT_NE(other, nullptr);
    // The statement runs in a child process, so here the held cell keeps its ball and the other
    // ball is still free for the last step.
    EXPECT_DEATH(held.Busy(other), "a field cell takes a ball only while it holds none");
    // The target cell is empty at this point, so the refusal comes from the ball being held
    // elsewhere and not from a full cell.
    EXPECT_DEATH(cell(4, 4).getComponent<Grid>()->Busy(held.Busy()), "a ball is held by one field cell at a time");
    held.Busy(held.Busy()); // taking the ball it holds again changes nothing
    cell(4, 4).getComponent<Grid>()->Busy(other);
    EXPECT_EQ(cell(4, 4).getComponent<Grid>()->Busy(), other);
}
#endif

TEST_F(GridTest, ABusyBallThatIsDestroyedLeavesTheCellFree) {
    startSmallLevel();
    frames(2);
    hx::GameObject& place = cell(0, 0);
    hx::GameObject* held = place.getComponent<Grid>()->Busy();
    ASSERT_NE(held, nullptr) << "row 0 column 0 holds a blue ball";
    e().destroy(*held);
    // The cell is read one frame after the destroy call, with no call to Busy(nullptr) in between:
    // the place must come free by itself.
    frames(1);
    EXPECT_EQ(place.getComponent<Grid>()->Busy(), nullptr);
}

} // namespace

namespace {

struct GridSwapTest : GridTest {
    // The small level with its field lifted into place, then in play.
    void startPlaying() {
        startSmallLevel();
        // The wait ends as soon as the state is reached and gives up after 900 frames, so a level
        // that never gets there fails the check below instead of hanging.
        for (int i = 0; i < 900 && GamePlay::Status() != GameState::PreTutorial; ++i) frames(1);
        ASSERT_EQ(GamePlay::Status(), GameState::PreTutorial);
        GamePlay::Instance->GameStatusDirect(GameState::Playing);
    }
    // A ball of the field's template standing at a place, held by it.
    hx::GameObject& ballAt(hx::GameObject& place) {
        // Creating the ball at the cell's position does not make the cell hold it; the Busy call
        // does. The place must be free beforehand.
        hx::GameObject* b = builder().createBall(place.position(), BallColor::red, false, 5);
        EXPECT_NE(b, nullptr);
        place.getComponent<Grid>()->Busy(b);
        return *b;
    }
};

TEST_F(GridSwapTest, BounceFromSendsTheBallAcrossAndSwapsWhatThePlacesHold) {
    startPlaying();
    hx::GameObject &here = cell(10, 2), &there = cell(12, 7);
    hx::GameObject &mine = ballAt(here), &theirs = ballAt(there);
    here.getComponent<Grid>()->BounceFrom(there);
    // What the places hold is swapped at once, before any frame runs, while the movement takes
    // frames.
    EXPECT_EQ(here.getComponent<Grid>()->Busy(), &theirs);
    EXPECT_EQ(there.getComponent<Grid>()->Busy(), &mine);
    // The other ball is now held by the first place but is not moved there, so its position is
    // noted before the frames run and compared afterwards.
    const hx::Vec3 theirsAt = theirs.position();
    frames(60);
    // The ball's own z is passed as the wanted one, so only x and y are really checked.
    expectNear(mine.position(), {there.position().x, there.position().y, mine.position().z}, "the ball went across");
    expectNear(theirs.position(), theirsAt, "the other ball stays where it is");
}

namespace BounceFromDoesNothingUnlessBothPlacesHoldABallTable {
struct Case {
    const char* what;
    // A case with otherIsAPlace false needs there to be true, because the test then passes the
    // ball of that place as the other object.
    bool here, there, otherIsAPlace;
};
const Case cases[] = {
    {"this place is free", false, true, true},
    {"the other place is free", true, false, true},
    {"both free", false, false, true},
    {"the other is no place", true, true, false},
};
} // namespace BounceFromDoesNothingUnlessBothPlacesHoldABallTable

// GridSwapTest is a plain fixture, so the parameter interface is added beside it to make GetParam
// available.
class BounceFromDoesNothingUnlessBothPlacesHoldABall
    : public GridSwapTest,
      public ::testing::WithParamInterface<BounceFromDoesNothingUnlessBothPlacesHoldABallTable::Case> {};

TEST_P(BounceFromDoesNothingUnlessBothPlacesHoldABall, EachCase) {
    using namespace BounceFromDoesNothingUnlessBothPlacesHoldABallTable;
    const Case& c = GetParam();
    SCOPED_TRACE(c.what);
    startPlaying();
    hx::GameObject &here = cell(10, 2), &there = cell(12, 7);
    // A null pointer stands for a free place, so the same comparison at the end covers both a kept
    // ball and a place that stayed empty.
    hx::GameObject* mine = c.here ? &ballAt(here) : nullptr;
    hx::GameObject* theirs = c.there ? &ballAt(there) : nullptr;
    hx::GameObject& other = c.otherIsAPlace ? there : *theirs;
    const hx::Vec3 mineAt = mine ? mine->position() : hx::Vec3{};
    here.getComponent<Grid>()->BounceFrom(other);
    // In the swap test 60 frames are enough for a ball to cross between these same cells, so a
    // wrongly started move would show by then.
    frames(60);
    EXPECT_EQ(here.getComponent<Grid>()->Busy(), mine);
    EXPECT_EQ(there.getComponent<Grid>()->Busy(), theirs);
    if (mine) expectNear(mine->position(), mineAt, "the ball stays");
}
INSTANTIATE_TEST_SUITE_P(GridSwapTest, BounceFromDoesNothingUnlessBothPlacesHoldABall,
                         ::testing::ValuesIn(BounceFromDoesNothingUnlessBothPlacesHoldABallTable::cases),
                         scenario::CaseName());

TEST(GridColorTag, OnlyTheFixedColoursNamedInTheBallAreTaggedFixed) {
    struct Case {
        const char* name;
        bool fixed;
    };
    // The match is case-sensitive and may be anywhere in the name: "ball_Yellow" counts, while
    // "ballred3" and "YELLOW" do not.
    const Case cases[] = {
        {"ballOrange12", true}, {"Red", true},   {"ball_Yellow", true}, {"ballred3", false},
        {"ballBlue7", false},   {"ball", false}, {"YELLOW", false},     {"OrangeRed", true},
    };
    hx::Engine e;
    for (const Case& c : cases) {
        hx::GameObject& b = e.create(c.name);
        // The tag set beforehand shows that a name without a match leaves the tag as it was, even
        // for "ballBlue7".
        b.setTag("blue");
        Grid::setColorTag(b);
        EXPECT_EQ(b.tag(), c.fixed ? "Fixed" : "blue") << c.name;
    }
}

} // namespace
