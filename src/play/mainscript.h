#pragma once
#include <map>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/BallColor.h"
#include "platform/GameObject.h"

class creatorBall;

// The level controller, on the main camera. It owns the level's counters, the launcher slots and the
// frame loop that turns each shot into its consequences (resolution, the move, the sweep, the colours
// offered to new balls, the end of the level).
class mainscript : public hx::ComponentOf<mainscript, hx::Behaviour> {
public:
    // --- statics, reset at every level start (LevelState) ---------------------------------------
    static mainscript* Instance;                // the controller of the current level scene; none once it is gone
    static bool StopControl;                    // touches neither aim nor launch while set
    static hx::Vec3 lastBall;                   // where the last shot ball came to rest
    static int doubleScore;                     // pot score multiplier, 1 or 2
    static std::map<int, BallColor> colorsDict; // the colours in play, keys 0..n-1
    static bool ElectricBoost;                  // the bonus liana is on
    // The stage of play: 1 at every level start, and no rule of a level moves it on. It widens the
    // miss limit (two misses in a row from stage 3 to 8) and the random colour names of the builder.
    static int stage;
    // Score thresholds of the nine stages.
    static constexpr int STAGE_1 = 0, STAGE_2 = 300, STAGE_3 = 750, STAGE_4 = 1400, STAGE_5 = 2850, STAGE_6 = 4100,
                         STAGE_7 = 5500, STAGE_8 = 6900, STAGE_9 = 8500;
    // Shots in a row that may burst nothing before the field is refreshed at once: 2 from stage 3 to 8,
    // else 1.
    static int missLimit() { return (stage > 2 && stage <= 8) ? 2 : 1; }
    static int Score() { return score; }
    static void Score(int value) { score = value; }

    // --- level and progress -------------------------------------------------------------------
    int currentLevel = 1;
    int stars = 0;
    int TargetCounter1() const { return TargetCounter; }
    void TargetCounter1(int value); // logs each target counted
    // The most targets an animals level can count. Left at 0 by the scene, it is taken at the first
    // frame from the level's map: the field balls marked as targets.
    int TotalTargets = 0;
    int GoalSize() const; // what the player is asked for: 6, 1 or TotalTargets
    int ComboCount() const { return _ComboCount; }
    void ComboCount(int value); // applies the combo rules

    // --- shot cycle ---------------------------------------------------------------------------
    hx::ObjectRef newBall;   // the shot, from launch until the end of its sweep
    hx::ObjectRef newBall2;  // the shot, from launch until its sweep begins
    hx::ObjectRef checkBall; // a ball that has come to rest, waiting to be resolved
    int bounceCounter = 0;
    int countOfPreparedToDestroy = 0;
    float dropDownTime = 0;         // game time of the post-shot refresh; 0 = none due
    bool destringAloneBall = false; // a sweep of detached balls is running
    bool dropingDown = false;       // the controller is moving the field (a row drop or the raise)
    bool arcadeMode = false;
    float ArcadedropDownTime = 0;
    std::vector<hx::ObjectRef> controlArray;
    int arraycounter = 0;
    std::vector<hx::ObjectRef> fixedBalls;
    std::unordered_set<hx::ObjectRef> animTable; // balls playing a hit wobble
    // The ball waiting in the shooting slot "boxCatapult", or none.
    hx::GameObject* catapultBall() const;
    // No shot under way and a ball ready in the launcher, on a round field turned to within
    // `stillDegrees` of where it comes to rest (by default: done turning), so that the field as it is
    // now is the one the next shot meets. Whether the state lets the player shoot is not asked.
    bool readyToShoot() const;
    bool readyToShoot(float stillDegrees) const;

    // --- scene references ---------------------------------------------------------------------
    creatorBall* creatorBallRef = nullptr; // the builder on "Creator" (creatorBall::Instance while unset)
    hx::ObjectRef boxCatapult, boxFirst, boxSecond;
    hx::ObjectRef Balls, TopBorder;
    std::vector<hx::ObjectRef> starsObject;
    hx::ObjectRef perfect, FireEffect, arrows;
    hx::ObjectRef popupScore;    // score popup template
    hx::ObjectRef ElectricLiana; // the liana, shown exactly while ElectricBoost is on
    int bugSounds = 0, potSounds = 0;

    // --- field borders and flags (scene values) -----------------------------------------------
    float bottomBorder = -6.5f, topBorder = 5.2f, leftBorder = -3.7f, rightBorder = 3.7f, gameOverBorder = -3.3f;
    bool gameOver = false;
    bool isPaused = false;
    bool noSound = false;

    // --- operations ---------------------------------------------------------------------------
    void PopupScore(int value, hx::Vec3 pos);
    hx::GameObject* createFirstBall(hx::Vec3 position);
    void GetColorsInGame();
    void SetColorsForNewBall();
    void CheckFreeChicken();
    void DestroyBugs();
    // Field upkeep: the sweep of detached balls and the neighbour links.
    void connectNearBallsGlobal();
    // The links after a shot has settled in its cell. Only a sweep walking its candidates reads them
    // before the next full linking (every sweep links the field itself first), so they are made only
    // while one is walking; otherwise the sweep this shot starts makes them. Whatever comes to read
    // `nearBalls` or `fixedBalls` outside a sweep must link the field itself first.
    void connectNearBallsAfterShot();
    void destroyAloneBall(); // starts the sweep routine
    void CheckLosing();
    hx::Routine getBallsForMesh(); // re-binds balls to the cells they sit in
    void CheckBallsBorderCross();
    // Makes a detached group fall (the balls not yet destroyed), then the rescue check.
    void destroy(const std::vector<hx::ObjectRef>& group);
    // Removes one ball from play without making it fall (its burst growth runs).
    void destroy(hx::GameObject& obj);
    void dropDown(); // the arcade row drop: every field ball one row down, a new top row
    // Raises the field by a row of cells: the builder adds a row, and "-Meshes" moves up 0.5 in 0.3 s,
    // telling itself "OnMoveFinished" at the end (passed on to this controller). Refused while the
    // field is already moving (dropingDown).
    void dropUp();
    void OnMoveFinished() { dropingDown = false; }
    // The player's swap of the ball ready to shoot with the next one (the "Change" button): both move
    // in 0.3 s with the launcher frozen. Only while Playing, with a ball resting in each of the two
    // slots and no shot under way; otherwise it does nothing.
    void ChangeBoost();
    void SwitchLianaBoost(); // flips the liana
    // A colour (1) or fire (2) boost for the ball that is shot next: the ball waiting in "boxCatapult"
    // takes it now; when there is none that can (the slot empty, its ball on its way or already a boost
    // ball) the boost waits for the next ball that arrives there.
    void ApplyBoost(int boostType);
    void destroyAllballs(); // every field ball but the centre ball (development key)
    // Flying bonuses and butterflies (mainscriptBonus.cpp). In a level whose file turns them on, three
    // timers run while the state is Playing: a liana bonus every 30 to 119 s, a score bonus every 5 to
    // 19 s, a butterfly every 5 to 9 s, each from alternating sides.
    hx::ObjectRef BonusLiana, BonusScore; // the bonus templates
    int revertButterFly = 1;              // negated before each butterfly: the side it starts from
    hx::GameObject* SpawnBonusLiana();
    hx::GameObject* SpawnBonusScore();
    hx::GameObject* SpawnButterFly();
    // findInArray on controlArray and addFrom(b, controlArray), both through an index of the list.
    bool inControlArray(const hx::GameObject& obj);
    void addToControlArray(const std::vector<hx::ObjectRef>& b);

    void awake() override;  // scene start: volumes, the scene's parts, the hint and colour routines
    void start() override;  // after every awake: score 0, the level blocked until the field is built
    void update() override; // the frame loop
    void onDestroy() override;
    bool call(std::string_view operation) override; // "ChangeBoost", "SwitchLianaBoost", "OnMoveFinished"
    int executionOrder() const override { return 20; }
    void dumpFields(nlohmann::json& out) const override;

private:
    void resolveShot();
    void checkEndOfLevel();
    void updateStars();
    hx::Routine aimingHint();
    hx::Routine colorRoutine();
    hx::Routine sweep();
    hx::Routine rescueCheck();
    void takeTotalTargets();
    void givePendingBoost();
    void developmentKeys();
    void startBonusSpawners();
    enum class Flyer { Liana, Score, ButterFly };
    hx::Routine bonusSpawner(Flyer what);
    bool bonusSpawnersStarted_ = false;
    std::vector<int> pendingBoosts_;

    // Index of controlArray for the sweep's skip test and the anchored search. The list mostly grows
    // (and is emptied when a sweep starts), so the index keeps a copy of the entries it holds and only
    // adds the new ones while that copy is still the list's first part.
    void syncControlIndex();
    std::unordered_set<hx::ObjectRef> controlIndex_;
    std::vector<hx::ObjectRef> indexedCopy_;
    bool totalTargetsTaken_ = false;
    int sweepsWalking_ = 0; // sweeps between their linking and their last candidate

    static int score;
    int TargetCounter = 0;
    int _ComboCount = 0;
};
