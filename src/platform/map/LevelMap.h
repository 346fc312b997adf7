#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace hx {

// Handlers of the level map's level-selected event, keyed by their subscriber. The event is
// process-wide, so a behaviour can subscribe before (or without) a map in its scene.
class LevelSelectedEvent {
public:
    using Handler = std::function<void(int level)>;
    void subscribe(const void* subscriber, Handler handler); // replaces an earlier one of the same subscriber
    void unsubscribe(const void* subscriber);
    void raise(int level) const; // every handler, in the order they subscribed
    std::size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    std::vector<std::pair<const void*, Handler>> handlers_;
};

// A vertically scrolling level map: a landscape of stacked art tiles, a winding path of level buttons
// from the bottom (level 1) upwards, each showing the stars and lock the game reports for it, a marker
// that walks to the last open level, and taps that raise the level-selected event.
//
// The map's content is built under this object when it starts; scrolling moves this object down, so
// everything on it is drawn by the ordinary sprite and text renderers. Pieces outside the camera's view
// have their renderers switched off.
//
// Buttons are copies of `buttonTemplate`, named "Level" + number, with a child "Lock" that is active
// while the level is locked and optional children "Star1".."Star3" shown for the stars won. Which
// level is locked and how many stars it has is the game's to say (`levelStars`, `levelLocked`); the map
// only asks and shows.
class LevelMap : public ComponentOf<LevelMap, Behaviour> {
public:
    static LevelSelectedEvent levelSelected;

    // --- settings (scene data) -------------------------------------------------------------------
    int levelCount = 0;
    ObjectRef buttonTemplate;
    std::string openSprite, lockedSprite; // the button's own sprite by state (empty: left as it is)
    // Asked for each level when the map is built or refreshed. Without them a level has no stars and
    // is open.
    std::function<int(int level)> levelStars;
    std::function<bool(int level)> levelLocked;
    // Landscape: the first tile sits at the bottom, the last at the top, the middle ones repeat.
    std::vector<std::string> bottomTiles, middleTiles, topTiles;
    Vec2 tileSize{9.2f, 8.0f};
    float spacing = 1.5f;      // height between two levels
    float swing = 2.2f;        // how far the path winds to each side
    float bottomMargin = 2.6f; // from the map's bottom to level 1
    float topMargin = 4.0f;    // from the last level to the map's top
    std::string pathDotSprite; // stepping stones between the buttons
    float pathDotSize = 0.22f;
    int pathDotsBetween = 3;
    ObjectRef marker; // moved along the path; stands this far above its button
    float markerLift = 0.75f;
    float markerStepSeconds = 0.12f;
    float buttonRadius = 0.6f; // taps within this distance of a button pick it
    float dragThresholdPixels = 14;
    float friction = 3.5f;  // how quickly a flick's momentum dies away (1/s)
    float wheelStep = 1.2f; // world units per wheel step

    // --- state ------------------------------------------------------------------------------------
    int starsOf(int level) const; // as the game reports them
    bool isLocked(int level) const;
    int lastOpenLevel() const; // the highest level that is not locked
    GameObject* buttonOf(int level) const;
    Vec2 levelPoint(int level) const; // on the map, relative to its bottom centre
    // Levels whose buttons lie in the camera's view now.
    std::vector<int> visibleLevels() const;

    float scroll() const { return scroll_; }
    float maxScroll() const;
    float contentHeight() const;
    void setScroll(float s);  // clamped to 0..maxScroll; stops any momentum
    void scrollTo(int level); // puts the level's button in the middle of the view, as far as the bounds allow
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    int markerLevel() const { return markerLevel_; }
    bool markerWalking() const { return markerTarget_ != markerLevel_; }

    // Asks the game again for the stars and locks.
    void refresh();

    void start() override;
    void update() override;
    void onDestroy() override;

    // Where the marker stood when the last map went away, so the next map walks on from there.
    static int rememberedMarkerLevel;

private:
    float viewHeight() const;
    float viewBottom() const; // the camera's lowest visible world y
    Vec3 mapToWorldLocal(Vec2 p) const { return {p.x, p.y - baseY_, 0}; }
    void build();
    void buildPiece(GameObject& piece, float bottom, float top);
    void applyScroll();
    void cull();
    void handlePointer();
    void tapAt(Vec2 screen);
    void stepMarker();
    void placeMarker(int level);
    std::vector<Vec2> pathBetween(int from, int to) const;

    struct Piece {
        ObjectRef object;
        float bottom = 0, top = 0; // map y extents
        bool shown = true;
        bool known = false; // whether its renderers were set once
    };
    std::vector<Piece> pieces_;
    std::vector<ObjectRef> buttons_; // index level-1
    float baseY_ = 0;                // world y of the map's bottom at scroll 0
    float scroll_ = 0;
    float velocity_ = 0; // scroll units per second
    bool pressed_ = false, dragging_ = false;
    Vec2 pressScreen_;
    float lastPointerWorldY_ = 0;
    double lastMoveTime_ = 0;
    bool culledOnce_ = false;
    float culledAt_ = -1, culledView_ = 0;
    int markerLevel_ = 0, markerTarget_ = 0, walkFrom_ = 0;
    std::vector<Vec2> markerPath_;
    std::size_t markerStep_ = 0;
    double markerNextAt_ = 0;
};

} // namespace hx
