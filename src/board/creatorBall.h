#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/BallColor.h"
#include "core/SpecialBall.h"
#include "level/LevelData.h"
#include "platform/GameObject.h"

class Grid;

// The board builder of the level scene: reads the level, lays out the grid of cells, creates the
// starting balls, and makes every ball the launcher shoots.
//
// Grid geometry: row 0 at the top, 11 columns; the cell of row r, column c sits at
// (Cx + 0.67 c + (0.33 if r is odd), Cy - 0.58 r) relative to "-Meshes", where C is the world position
// of "Creator" when the grid is built.
class creatorBall : public hx::ComponentOf<creatorBall, hx::Behaviour> {
public:
    static creatorBall* Instance; // the builder of the current level scene; none once it is gone
    static constexpr int columns = LevelData::columns;
    static constexpr int rows = LevelData::rows;

    // Templates, set by the scene.
    hx::ObjectRef ball_hd, ball_ld, bug_hd, bug_ld, thePrefab;
    hx::ObjectRef ball, bug; // the templates in use (bug: the spider, with its Bug component)
    // The special field balls' templates, in the order of their cell values (light first).
    std::array<hx::ObjectRef, SpecialBalls::highestValue - SpecialBalls::lowestValue + 1> specials;
    int lastRow = 0;
    float offsetStep = 0.33f;
    hx::ObjectRef Meshes;               // "-Ball", the parent of every ball in the field
    std::vector<hx::ObjectRef> squares; // every cell; row r, column c is entry c + 11 r
    std::array<int, LevelData::cellCount> map{};

    int executionOrder() const override { return 30; } // after the state and the controller
    void start() override;
    void onDestroy() override;

    void createMesh();
    void AddMesh();
    void LoadMap(const std::array<int, LevelData::cellCount>& levelMap);
    hx::GameObject* createBall(hx::Vec3 position, BallColor color, bool newBall, int row);
    // A special ball placed in the field at `position` (from its template; none without one).
    hx::GameObject* createSpecial(hx::Vec3 position, SpecialBall kind, int row);
    void createRow(int row);
    hx::GameObject* GetSquare(int row, int column) const;
    hx::Routine getBallsForMesh();
    // Every cell takes the field ball within `reach` of its centre as its Busy ball; with
    // `takeCellOffset` the ball's bouncer also takes the cell's offset.
    static void bindBallsToCells(hx::Engine& e, float reach, bool takeCellOffset);
    void EnableGridColliders();
    void OffGridColliders();
    bool gridCollidersEnabled() const; // whether the cells' shapes answer queries (by the first cell)
    // The cell whose centre lies within `reach` of `p` (the nearest), or none.
    Grid* cellAt(hx::Vec3 p, float reach) const;
    // An inert placeholder in the field at `position`: the sleepy cat (frame 11) tagged "empty", on the
    // ball layer but with its ball behaviour off, dozing in its "cat_idle" clip.
    void CreateEmptyBall(hx::Vec3 position);
    // Frame numbers of the named colours of the ball and spider sheets ("Orange", "Red", ...); 0 for
    // any other name (the names are exact and case-sensitive).
    static int setColorFrame(std::string_view name);
    static int setColorFrameBug(std::string_view name);
    // A colour name drawn from the first stage + 3 names of the table (all ten from stage 6 on).
    std::string getRandomColorTag();

    // The field lift (BoardLift.cpp): moves "-Meshes" so that the lowest balls keep their distance
    // from the reference line. At level start (inGame false) it holds the game in BlockedGame and ends
    // in PreTutorial; during play it ends in Playing unless the level is already won or lost.
    hx::Routine MoveUpDownCor(bool inGame);
    void MoveLevelDown(); // the lift after a sweep
    void MoveLevelUp();   // the start-up lift, on request

    // Spiders. ShowBugs brings in the two of the level start, from the far left and the far right.
    // CreateBug adds a spider at `position` while at most five places are taken, else turns a random
    // colour 0 spider into colour 1 (the combo count is unused: a new spider reads it when it starts).
    static constexpr int kMaxPlacesForNewBug = 5;
    void ShowBugs();
    void CreateBug(hx::Vec3 position, int value);

private:
    void buildRow(int row, bool asWorldPosition);
    hx::Vec3 cellPosition(hx::Vec3 origin, int row, int column, hx::Vec3 pitch) const;
    void setGridColliders(bool enabled);
    BallColor paletteColor() const;
    void reportLoadFailure(int level);

    // Bumped by every lift that begins: a lift whose number is no longer the latest stops where it is.
    unsigned liftGeneration_ = 0;
};
