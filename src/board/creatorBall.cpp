/*
 * Builds the board of a level and makes the balls and spiders that appear on it. At start it loads
 * the level data, lays out the cells, fills them from the map, then ties balls to cells by physics
 * queries and brings in two spiders. That order matters, since filling needs the cells and binding
 * needs both. The cell list squares is stored row by row and serves lookups by row and column,
 * nearest-cell searches and collider switching. Ball creation serves both the field and the
 * launcher, with a different setup for each.
 */
#include "board/creatorBall.h"

#include <cstdio>

#include "balls/BallClips.h"
#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "balls/bouncer.h"
#include "board/Bug.h"
#include "board/Grid.h"
#include "board/LockLevelRounded.h"
#include "core/DrawingOrder.h"
#include "core/GameState.h"
#include "core/GoalFlight.h"
#include "core/Layers.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/view/Camera.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"

creatorBall* creatorBall::Instance = nullptr;

namespace {

// The named colours of the ball and spider sheets, and their order for a random draw (-1: never drawn).
struct ColorFrames {
    std::string_view name;
    // The frame for a ball, the frame for a spider, and the number that getRandomColorTag matches
    // against its draw. The numbers 0 to 9 must stay without gaps or repeats, or a draw would find
    // no entry or hide one.
    int frame, bugFrame, randomIndex;
};
constexpr ColorFrames kColorFrames[] = {
    {"Orange", 7, 5, 0},  {"Red", 3, 3, 1},    {"Yellow", 1, 1, 2},    {"Rainbow", 4, 4, 3},
    {"Pearl", 6, 10, -1}, {"Blue", 11, 10, 4}, {"DarkBlue", 8, 8, -1}, {"Green", 10, 7, 5},
    {"Pink", 5, 4, 6},    {"Violet", 2, 2, 7}, {"Brown", 9, 9, 8},     {"Gray", 12, 6, 9},
};

void setGameStatus(GameState s) {
    if (GamePlay::Instance) GamePlay::Instance->GameStatus(s);
}

} // namespace

void creatorBall::onDestroy() {
    // The next level scene brings its own builder; a handle to a torn-down one must not be followed.
    if (Instance == this) Instance = nullptr;
}

void creatorBall::start() {
    hx::Engine& e = gameObject().engine();
    Instance = this;
    ball = ball_hd;
    bug = bug_hd;
    // The scale is also the spacing of the grid: buildRow reads it as the pitch, so neighbours
    // stand 0.67 apart and rows 0.58. It has to be set before createMesh.
    if (auto* cell = thePrefab.get()) cell->setLocalScale({0.67f, 0.58f, 1});
    // Despite its name, Meshes holds the object found as ObjectNames::Balls and is the parent of
    // the field's balls. The cells go under ObjectNames::Meshes, which is looked up separately.
    if (auto* balls = e.find(ObjectNames::Balls)) Meshes = balls->ref();

    int level = mainscript::Instance ? mainscript::Instance->currentLevel : 1;
    // Nothing has been built yet at this point, so a failed load can simply return.
    if (!LevelData::LoadDataFromXML(level)) {
        reportLoadFailure(level);
        return;
    }
    createMesh();
    LoadMap(LevelData::map);
    if (LevelData::mode != ModeGame::Vertical && LevelData::mode != ModeGame::Animals) {
        if (auto* top = e.find(ObjectNames::TopBorder)) {
            // Detached with its world position kept, before the field is shifted and given its
            // rotation, so that it follows neither.
            top->setParent(nullptr, true);
            if (auto* sprite = top->getComponent<hx::SpriteRenderer>()) sprite->setEnabled(false);
        }
        if (auto* meshes = e.find(ObjectNames::Meshes)) {
            meshes->translate({0, 3, 0});
            meshes->addComponent<LockLevelRounded>();
        }
        setGameStatus(GameState::PreTutorial);
    } else {
        startRoutine(MoveUpDownCor(false));
    }
    if (auto* cam = hx::Camera::main())
        if (auto* controller = cam->gameObject().getComponent<mainscript>()) controller->connectNearBallsGlobal();
    startRoutine(getBallsForMesh());
    ShowBugs();
}

void creatorBall::reportLoadFailure(int level) {
    // A broken level builds nothing: the player gets the reason instead of half a board.
    std::string error = LevelData::lastError();
    if (error.empty()) error = "level " + std::to_string(level) + " could not be read";
    std::fprintf(stderr, "hexpop: %s\n", error.c_str());
    hx::Engine& e = gameObject().engine();
    e.events().add("level_error", {{"level", level}, {"message", error}});
    e.fail(error);
}

// Rows run downwards and odd rows are shifted sideways by offsetStep. With a pitch of 0.67 by
// 0.58, row 1, column 2 lies 1.34 plus offsetStep to the right of the origin and 0.58 below it.
// Row numbers are expected to be zero or more.
hx::Vec3 creatorBall::cellPosition(hx::Vec3 origin, int row, int column, hx::Vec3 pitch) const {
    float shift = (row % 2 == 1) ? offsetStep : 0.f;
    return {origin.x + pitch.x * float(column) + shift, origin.y - pitch.y * float(row), origin.z};
}

// Appends one row of cells to squares. The flag tells whether the computed position is meant in
// the world or relative to the field object; without a prefab or a field object nothing is added
// and lastRow stays as it was.
void creatorBall::buildRow(int row, bool asWorldPosition) {
    hx::Engine& e = gameObject().engine();
    hx::GameObject* prefab = thePrefab.get();
    hx::GameObject* meshes = e.find(ObjectNames::Meshes);
    if (!prefab || !meshes) return;
    hx::Vec3 origin = gameObject().position();
    // Counted once and then incremented per cell, which saves a search by tag for each one. With
    // 11 cells present, the next gets the suffix 12.
    int meshCount = int(e.findAllWithTag(Tags::Mesh).size());
    for (int c = 0; c < columns; ++c) {
        hx::GameObject& cell = e.instantiate(*prefab, origin);
        cell.setLocalRotation(gameObject().rotation());
        // The pitch is read before the cell gets its parent, since keeping the world transform
        // could change the local scale.
        hx::Vec3 p = cellPosition(origin, row, c, cell.localScale());
        cell.setParent(meshes, true);
        if (asWorldPosition)
            cell.setPosition(p);
        else
            cell.setLocalPosition(p);
        // Lines the cell up with the field object, whatever turn that has when the row is added.
        cell.setLocalRotation(0);
        // Named after the number of cells that exist with it.
        cell.setName(cell.name() + std::to_string(++meshCount));
        if (auto* g = cell.getComponent<Grid>()) g->offset = (row % 2 == 1) ? offsetStep : 0.f;
        // GetSquare computes its index from this order, so rows must be built in sequence and
        // complete.
        squares.push_back(cell.ref());
    }
    lastRow = row;
}

void creatorBall::createMesh() {
    // The bound is inclusive: this makes one row more than LoadMap fills, and that last row starts
    // without balls.
    for (int r = 0; r <= rows; ++r) buildRow(r, false);
    if (Instance) Instance->OffGridColliders();
}

void creatorBall::AddMesh() {
    buildRow(lastRow + 1, true);
}

hx::GameObject* creatorBall::GetSquare(int row, int column) const {
    std::size_t i = std::size_t(column + columns * row);
    // Only the flat index is checked. A negative sum becomes a huge unsigned value and yields
    // null, but a column outside 0 to columns - 1 can land in a neighbouring row, so callers must
    // keep it in range.
    return i < squares.size() ? squares[i].get() : nullptr;
}

void creatorBall::LoadMap(const std::array<int, LevelData::cellCount>& levelMap) {
    map = levelMap;
    hx::Engine& e = gameObject().engine();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            int v = map[std::size_t(c + columns * r)];
            hx::GameObject* cell = GetSquare(r, c);
            if (!cell) continue;
            // Special kinds are tried first, so a value that names one is never read as a colour.
            if (auto special = SpecialBalls::fromCellValue(v)) {
                createSpecial(cell->position(), *special, r);
            } else if (v >= 1) {
                createBall(cell->position(), static_cast<BallColor>(v), false, r);
            } else if (v == 0 && LevelData::mode == ModeGame::Vertical && r == 0) {
                GoalFlight::createTargetStar(e, cell->position());
            }
        }
}

// Draws a key from 0 up to the palette size, exclusive: four entries give keys 0 to 3. If the
// drawn key is absent the first entry is used, and an empty palette gives blue.
BallColor creatorBall::paletteColor() const {
    const auto& palette = LevelData::colorsDict;
    if (palette.empty()) return BallColor::blue;
    int key = hx::Random::shared().range(0, int(palette.size()));
    auto it = palette.find(key);
    return it != palette.end() ? it->second : palette.begin()->second;
}

// Makes either a field ball or, with newBall set, one waiting in the launcher. The row matters
// only for field balls, where 0 can mark a target. Returns null when there is no ball template.
hx::GameObject* creatorBall::createBall(hx::Vec3 p, BallColor k, bool newBall, int row) {
    hx::Engine& e = gameObject().engine();
    hx::GameObject* tmpl = ball.get();
    if (!tmpl) return nullptr;
    if (k == BallColor::random) k = paletteColor();
    // For a launcher ball the requested colour is just a fallback: during play it is replaced by a
    // draw from the controller's current colours, before play by one from the level's palette.
    if (newBall && !mainscript::colorsDict.empty()) {
        if (GamePlay::Status() == GameState::Playing) {
            if (mainscript::Instance) mainscript::Instance->GetColorsInGame();
            const auto& inPlay = mainscript::colorsDict;
            // Checked a second time because GetColorsInGame has just had the chance to change the
            // dictionary.
            if (!inPlay.empty()) {
                auto it = inPlay.find(hx::Random::shared().range(0, int(inPlay.size())));
                if (it != inPlay.end()) k = it->second;
            }
        } else {
            k = paletteColor();
        }
    }
    hx::GameObject& b = e.instantiate(*tmpl, gameObject().position());
    // The depth comes from the template, so the caller's z has no effect.
    b.setPosition({p.x, p.y, tmpl->localPosition().z});
    if (auto* color = b.getComponent<ColorBallScript>()) color->SetColor(k);
    b.setParent(Meshes.get(), true);
    b.setTag(std::string(BallColors::name(k)));
    b.setName(b.name() + std::to_string(e.activeCount()));
    if (!newBall) {
        if (auto* behaviour = b.getComponent<::ball>()) {
            behaviour->setEnabled(false);
            // The top row's balls are the targets: stars in a vertical level, and in an animals level the
            // creatures to free, each flying to the counter when it falls (the level's target total).
            if ((LevelData::mode == ModeGame::Vertical || LevelData::mode == ModeGame::Animals) && row == 0)
                behaviour->isTarget = true;
        }
        ::ball::resetBox(b);
    } else {
        b.setLayer(Layers::Launcher);
        if (auto* cam = hx::Camera::main()) b.setParent(&cam->gameObject(), true);
        // Without gravity and with its circle off, the waiting ball neither drops nor collides
        // through that circle.
        hx::Physics2D::addRigidbody(b).setGravityScale(0);
        if (auto* circle = b.getComponent<hx::CircleCollider2D>()) circle->setEnabled(false);
        // It breathes while it waits in the launcher (its default clip), from the moment play runs.
        hx::Animation& anim = BallClips::of(b);
        if (GamePlay::Status() == GameState::Playing) anim.play();
    }
    return &b;
}

hx::GameObject* creatorBall::createSpecial(hx::Vec3 p, SpecialBall kind, int row) {
    hx::Engine& e = gameObject().engine();
    // The kind's cell value is shifted so that the lowest one uses entry 0. Unlike createBall, no
    // colour or tag is set here, so the copy keeps what its template has.
    hx::GameObject* tmpl = specials[std::size_t(int(kind) - SpecialBalls::lowestValue)].get();
    if (!tmpl) return nullptr;
    hx::GameObject& b = e.instantiate(*tmpl, gameObject().position());
    b.setPosition({p.x, p.y, tmpl->localPosition().z});
    b.setParent(Meshes.get(), true);
    b.setName(b.name() + std::to_string(e.activeCount()));
    if (auto* behaviour = b.getComponent<::ball>()) {
        behaviour->setEnabled(false);
        // In the top row it counts for the target like any ball there.
        if ((LevelData::mode == ModeGame::Vertical || LevelData::mode == ModeGame::Animals) && row == 0)
            behaviour->isTarget = true;
    }
    ::ball::resetBox(b);
    return &b;
}

void creatorBall::createRow(int row) {
    hx::GameObject* prefab = thePrefab.get();
    hx::Vec3 pitch = prefab ? prefab->localScale() : hx::Vec3{0.67f, 0.58f, 1};
    hx::Vec3 origin = gameObject().position();
    // Passes 1 instead of the real row, so these balls are not marked as targets even when row is
    // 0.
    for (int c = 0; c < columns; ++c) createBall(cellPosition(origin, row, c, pitch), BallColor::random, false, 1);
}

// Gives each cell the ball found within reach of its centre. The reach must be small enough to
// meet a single ball, because Grid::Busy asserts that a field cell is not handed a second one.
void creatorBall::bindBallsToCells(hx::Engine& e, float reach, bool takeCellOffset) {
    // Binding moves nothing, so every cell's query is asked in one pass over the field.
    static std::vector<Grid*> cells;
    // Kept between calls to reuse their storage, so both must be cleared first. Entry i of the
    // cells and centre i of the queries belong together: add to both or to neither.
    static hx::Physics2D::CircleQueries queries;
    cells.clear();
    queries.clear();
    for (auto* cell : e.findAllWithTag(Tags::Mesh))
        if (auto* grid = cell->getComponent<Grid>()) {
            cells.push_back(grid);
            queries.centres.push_back(cell->position().xy());
        }
    queries.ask(reach, hx::Physics2D::layerMask(Layers::Ball));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Grid* grid = cells[i];
        // A ball's box and circle come one after the other: taking the same ball again changes nothing.
        const hx::GameObject* previous = nullptr;
        for (hx::Collider2D* collider : queries.answer(i)) {
            hx::GameObject& b = collider->gameObject();
            if (&b == previous) continue;
            previous = &b;
            grid->Busy(&b);
            // Hands the row's sideways shift on to the ball's bouncer.
            if (takeCellOffset)
                if (auto* move = b.getComponent<bouncer>()) move->offset = grid->offset;
        }
    }
}

hx::Routine creatorBall::getBallsForMesh() {
    // The binding happens before the wait, so no caller has to let the half second pass to find
    // the cells filled.
    bindBallsToCells(gameObject().engine(), 0.2f, false);
    co_await hx::WaitSeconds{0.5f};
}

void creatorBall::setGridColliders(bool enabled) {
    // Handles whose cell no longer exists are skipped, not removed, so the indices used by
    // GetSquare stay valid.
    for (auto& ref : squares)
        if (auto* cell = ref.get())
            if (auto* box = cell->getComponent<hx::BoxCollider2D>()) box->setEnabled(enabled);
}

void creatorBall::EnableGridColliders() {
    setGridColliders(true);
}
void creatorBall::OffGridColliders() {
    setGridColliders(false);
}

bool creatorBall::gridCollidersEnabled() const {
    // The first cell stands for all, as setGridColliders switches them together. Without cells, or
    // without a box on the first, the answer is false.
    const hx::GameObject* first = squares.empty() ? nullptr : squares.front().get();
    const auto* box = first ? first->getComponent<hx::BoxCollider2D>() : nullptr;
    return box && box->enabled();
}

Grid* creatorBall::cellAt(hx::Vec3 p, float reach) const {
    Grid* found = nullptr;
    float nearest = reach;
    for (const hx::ObjectRef& ref : squares)
        if (hx::GameObject* cell = ref.get())
            if (const float d = hx::Vec2::distance(cell->position().xy(), p.xy()); d <= nearest)
                if (Grid* grid = cell->getComponent<Grid>()) {
                    found = grid;
                    nearest = d;
                }
    return found;
}

void creatorBall::CreateEmptyBall(hx::Vec3 p) {
    hx::Engine& e = gameObject().engine();
    hx::GameObject* tmpl = ball.get();
    if (!tmpl) return;
    hx::GameObject& b = e.instantiate(*tmpl, gameObject().position());
    b.setPosition({p.x, p.y, tmpl->localPosition().z});
    if (auto* color = b.getComponent<ColorBallScript>()) color->SetColor(ColorBallScript::PlaceholderFrame);
    b.setParent(Meshes.get(), true);
    b.setTag(std::string(Tags::Empty));
    if (auto* behaviour = b.getComponent<::ball>()) behaviour->setEnabled(false);
    // On the ball layer the placeholder can be found by the same layer-masked queries as real
    // balls; the Empty tag tells it apart.
    b.setLayer(Layers::Ball);
    BallClips::of(b).play(BallClips::PlaceholderIdle);
    if (auto* sprite = b.getComponent<hx::SpriteRenderer>()) sprite->sortingOrder = DrawingOrder::EmptyPlaceholder;
    if (auto* box = b.getComponent<hx::BoxCollider2D>()) {
        box->setOffset({0, 0});
        box->setSize({0.5f, 0.5f});
    }
}

int creatorBall::setColorFrame(std::string_view name) {
    for (const auto& f : kColorFrames)
        if (f.name == name) return f.frame;
    // No entry uses frame 0, so this result marks an unknown name.
    return 0;
}

// Some colours share a spider frame, such as Pearl and Blue with 10, so a frame cannot be turned
// back into a name.
int creatorBall::setColorFrameBug(std::string_view name) {
    for (const auto& f : kColorFrames)
        if (f.name == name) return f.bugFrame;
    return 0;
}

std::string creatorBall::getRandomColorTag() {
    // The choice widens with the stage: stage 1 draws from the first four indices, Orange to
    // Rainbow, stage 5 from eight, and stage 6 onwards from all ten.
    const int n = mainscript::stage < 6 ? mainscript::stage + 3 : 10;
    const int r = hx::Random::shared().range(0, n);
    for (const auto& f : kColorFrames)
        if (f.randomIndex == r) return std::string(f.name);
    return "Gray"; // index 9; no larger index is drawn
}

void creatorBall::ShowBugs() {
    // They start at opposite sides, 10 left and 10 right of the middle, and each picks its own
    // place once it starts.
    CreateBug({-10, -3, 0}, 0);
    CreateBug({10, -3, 0}, 0);
}

// Adds a spider while few enough places are taken, and otherwise raises a random colour 0 spider
// to colour 1. If no such spider sits there, the call has no effect.
void creatorBall::CreateBug(hx::Vec3 position, int /*value*/) {
    hx::Engine& e = gameObject().engine();
    int taken = 0;
    std::vector<Bug*> present;
    if (hx::GameObject* places = e.find(ObjectNames::Spiders))
        for (auto* place : places->children())
            if (place->childCount() > 0) {
                // A place counts as taken by having any child, while just those whose first child
                // is a Bug can be upgraded.
                ++taken;
                if (auto* spider = place->child(0)->getComponent<Bug>()) present.push_back(spider);
            }
    if (taken <= kMaxPlacesForNewBug) {
        if (hx::GameObject* tmpl = bug.get()) e.instantiate(*tmpl, position).setRotation(0);
        return;
    }
    std::vector<Bug*> plain;
    for (Bug* spider : present)
        if (spider->color == 0) plain.push_back(spider);
    if (!plain.empty()) plain[std::size_t(hx::Random::shared().range(0, int(plain.size())))]->ChangeColor(1);
}
