/*
 * Builds a vertically scrolling level map as children of its own object, then scrolls it by moving
 * that object rather than the camera. Positions are kept in map units measured up from the map's
 * bottom edge, and scroll_ is the map height shown at the bottom of the view. Each update takes
 * pointer input first, then glides, clamps and applies the scroll, and last advances the marker. A
 * tap on an open button goes out through the static levelSelected event. The marker's target level
 * outlives the map in a static, so the next map can walk the marker on from there.
 */
#include "platform/map/LevelMap.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/anim/Tween.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"
#include "platform/view/Renderable.h"
#include "platform/view/SpriteRenderer.h"

namespace hx {

LevelSelectedEvent LevelMap::levelSelected;
// 0 means nothing is remembered, and the marker then starts at its target without a walk.
int LevelMap::rememberedMarkerLevel = 0;

// There is one handler per subscriber address: subscribing again replaces the handler and keeps
// its place in the calling order.
void LevelSelectedEvent::subscribe(const void* subscriber, Handler handler) {
    for (auto& [who, h] : handlers_)
        if (who == subscriber) {
            h = std::move(handler);
            return;
        }
    handlers_.emplace_back(subscriber, std::move(handler));
}

void LevelSelectedEvent::unsubscribe(const void* subscriber) {
    std::erase_if(handlers_, [subscriber](const auto& entry) { return entry.first == subscriber; });
}

void LevelSelectedEvent::raise(int level) const {
    // A handler may unsubscribe (or subscribe) while the event runs: go over a copy.
    auto copy = handlers_;
    // Because of the copy, a handler unsubscribed during this loop is still called in this round,
    // and one added now waits for the next raise.
    for (auto& [who, h] : copy)
        if (h) h(level);
}

namespace {

constexpr float kPathPhase = 0.4f;
constexpr float kPathFrequency = 0.95f;

void setRenderersEnabled(GameObject& o, bool on) {
    for (auto* r : o.getComponents<Renderable>()) r->setEnabled(on);
    for (auto* c : o.children()) setRenderersEnabled(*c, on);
}

} // namespace

int LevelMap::starsOf(int level) const {
    return levelStars ? levelStars(level) : 0;
}

bool LevelMap::isLocked(int level) const {
    return levelLocked && levelLocked(level);
}

// Gives the highest unlocked level, even if locked ones lie below it. Level 1 counts as open
// without asking isLocked; 0 means the map has no levels.
int LevelMap::lastOpenLevel() const {
    int last = levelCount > 0 ? 1 : 0;
    for (int n = 2; n <= levelCount; ++n)
        if (!isLocked(n)) last = n;
    return last;
}

// Levels count from 1 and buttons_ from 0. Null before build, without a template, or once the
// button is gone.
GameObject* LevelMap::buttonOf(int level) const {
    if (level < 1 || std::size_t(level) > buttons_.size()) return nullptr;
    return buttons_[std::size_t(level - 1)].get();
}

Vec2 LevelMap::levelPoint(int level) const {
    const float t = float(level - 1);
    return {swing * std::sin(t * kPathFrequency + kPathPhase), bottomMargin + t * spacing};
}

float LevelMap::contentHeight() const {
    if (levelCount < 1) return 0;
    const float levels = bottomMargin + float(levelCount - 1) * spacing + topMargin;
    // With tiles 10 high, 25 units of levels give a height of 30.
    return std::ceil(levels / tileSize.y) * tileSize.y; // whole tiles
}

float LevelMap::viewHeight() const {
    const Camera* cam = Camera::main();
    return cam ? cam->visibleHeight() : 12.f;
}

float LevelMap::viewBottom() const {
    const Camera* cam = Camera::main();
    const float y = cam ? cam->gameObject().position().y : 0.f;
    return y - viewHeight() * 0.5f;
}

float LevelMap::maxScroll() const {
    return std::max(0.f, contentHeight() - viewHeight());
}

// Dropping the velocity keeps an earlier flick from carrying the map away from the position just
// set.
void LevelMap::setScroll(float s) {
    scroll_ = std::clamp(s, 0.f, maxScroll());
    velocity_ = 0;
    applyScroll();
}

void LevelMap::scrollTo(int level) {
    // The inner max keeps the clamp's bounds in order when there are no levels. Levels near either
    // end cannot be centred, as setScroll clamps.
    setScroll(levelPoint(std::clamp(level, 1, std::max(1, levelCount))).y - viewHeight() * 0.5f);
}

std::vector<int> LevelMap::visibleLevels() const {
    std::vector<int> out;
    const float lo = scroll_, hi = scroll_ + viewHeight();
    for (int n = 1; n <= levelCount; ++n) {
        const float y = levelPoint(n).y;
        if (y + buttonRadius >= lo && y - buttonRadius <= hi) out.push_back(n);
    }
    return out;
}

// build must come before refresh, which works on the buttons, and before placeMarker, which needs
// the marker parented to the map. The view goes to the target at once while the marker may still
// be walking there.
void LevelMap::start() {
    build();
    refresh();
    const int target = lastOpenLevel();
    const int from = rememberedMarkerLevel >= 1 && rememberedMarkerLevel < target ? rememberedMarkerLevel : target;
    placeMarker(from);
    markerTarget_ = target;
    if (from != target) {
        walkFrom_ = from;
        markerPath_ = pathBetween(from, target);
        markerStep_ = 0;
        markerNextAt_ = gameObject().engine().time() + 0.8; // a moment to see where it starts
    }
    scrollTo(target);
}

void LevelMap::onDestroy() {
    // Saves the target, not the level reached, so leaving in mid-walk does not replay the walk
    // next time. A map without levels leaves the old value alone.
    if (markerTarget_ > 0) rememberedMarkerLevel = markerTarget_;
}

void LevelMap::build() {
    Engine& e = gameObject().engine();
    GameObject& root = gameObject();
    pieces_.clear();
    buttons_.clear();
    const float height = contentHeight();

    // The landscape, bottom to top.
    const int tiles = int(std::lround(height / tileSize.y));
    for (int i = 0; i < tiles; ++i) {
        std::string art;
        if (i == tiles - 1 && !topTiles.empty())
            art = topTiles[0];
        else if (i < int(bottomTiles.size()))
            art = bottomTiles[std::size_t(i)];
        else if (!middleTiles.empty())
            art = middleTiles[std::size_t(i - int(bottomTiles.size())) % middleTiles.size()];
        else if (!bottomTiles.empty())
            art = bottomTiles.back();
        GameObject& tile = e.create(fmt::format("Tile{}", i + 1), &root);
        const float bottom = float(i) * tileSize.y;
        tile.setLocalPosition({0, bottom + tileSize.y * 0.5f, 5});
        auto& sr = tile.addComponent<SpriteRenderer>();
        sr.sprite = {art, {tileSize.x, tileSize.y + 0.02f}}; // a hair of overlap hides the seams
        sr.sortingOrder = -100;
        pieces_.push_back({tile.ref(), bottom, bottom + tileSize.y});
    }

    // Stepping stones between the buttons.
    if (!pathDotSprite.empty())
        for (int n = 1; n < levelCount; ++n)
            for (int k = 1; k <= pathDotsBetween; ++k) {
                // The same curve as levelPoint, at fractions between two levels: with 3 dots,
                // those after level 1 sit at t = 0.25, 0.5 and 0.75.
                const float t = float(n - 1) + float(k) / float(pathDotsBetween + 1);
                const Vec2 p{swing * std::sin(t * kPathFrequency + kPathPhase), bottomMargin + t * spacing};
                GameObject& dot = e.create("PathDot", &root);
                dot.setLocalPosition({p.x, p.y, 2});
                auto& sr = dot.addComponent<SpriteRenderer>();
                sr.sprite = {pathDotSprite, {pathDotSize * 1.3f, pathDotSize}};
                sr.sortingOrder = -50;
                pieces_.push_back({dot.ref(), p.y - pathDotSize, p.y + pathDotSize});
            }

    // The level buttons.
    GameObject* tmpl = buttonTemplate.get();
    for (int n = 1; n <= levelCount && tmpl; ++n) {
        const Vec2 p = levelPoint(n);
        GameObject& b = e.instantiate(*tmpl, Vec3{0, 0, 0}, &root);
        b.setName(fmt::format("Level{}", n));
        b.setLocalPosition({p.x, p.y, 0});
        buttons_.push_back(b.ref());
        pieces_.push_back({b.ref(), p.y - buttonRadius * 1.2f, p.y + buttonRadius * 1.8f});
    }

    // The marker is not added to pieces_, so culling leaves its renderers alone.
    if (GameObject* m = marker.get()) {
        if (m->parent() != &root) m->setParent(&root, false);
    }
    // The pieces are new, so cull must run even if scroll and view are unchanged.
    culledOnce_ = false;
    applyScroll();
}

// Safe to repeat after progress changes, but it does not move the marker. Children the template
// lacks are skipped, and an empty sprite name keeps the current art.
void LevelMap::refresh() {
    for (int n = 1; n <= levelCount; ++n) {
        GameObject* b = buttonOf(n);
        if (!b) continue;
        const bool locked = isLocked(n);
        const int stars = locked ? 0 : starsOf(n);
        if (GameObject* lock = b->findChild("Lock")) lock->setActive(locked);
        for (int k = 1; k <= 3; ++k)
            if (GameObject* star = b->findChild(fmt::format("Star{}", k))) star->setActive(k <= stars);
        const std::string& art = locked ? lockedSprite : openSprite;
        if (!art.empty())
            if (auto* sr = b->getComponent<SpriteRenderer>()) sr->sprite.name = art;
    }
}

// With the view's bottom at -6 and a scroll of 5, the map sits at y = -11, which puts map height 5
// on the view's bottom edge.
void LevelMap::applyScroll() {
    baseY_ = viewBottom();
    // Moved only when the scroll or the view changed, so a still map leaves every transform alone.
    const Vec3 at{0, baseY_ - scroll_, 0};
    if (gameObject().localPosition() != at) gameObject().setLocalPosition(at);
    cull();
}

// Switches renderers, while refresh switches the lock and stars by setActive, so neither undoes
// the other.
void LevelMap::cull() {
    const float vh = viewHeight();
    if (culledOnce_ && scroll_ == culledAt_ && vh == culledView_) return;
    culledOnce_ = true;
    culledAt_ = scroll_;
    culledView_ = vh;
    const float lo = scroll_, hi = scroll_ + vh;
    for (auto& p : pieces_) {
        GameObject* o = p.object.get();
        if (!o) continue;
        const bool show = p.top >= lo && p.bottom <= hi;
        if (show == p.shown && p.known) continue;
        p.shown = show;
        p.known = true;
        setRenderersEnabled(*o, show);
    }
}

void LevelMap::update() {
    handlePointer();
    const float dt = gameObject().engine().deltaTime();
    if (!pressed_ || !dragging_) {
        // A glide covers about velocity / friction in total, so multiplying by friction makes one
        // wheel unit travel about wheelStep, whatever the friction.
        if (const float w = Input::wheel(); w != 0 && std::isfinite(w) && !UiSystem::isPrimaryPointerOverUi())
            velocity_ += w * wheelStep * friction;
        if (velocity_ != 0) {
            scroll_ += velocity_ * dt;
            // The exponential makes the slowdown depend on elapsed time rather than on the number
            // of frames.
            velocity_ *= std::exp(-friction * dt);
            if (std::fabs(velocity_) < 0.05f) velocity_ = 0;
            if (scroll_ <= 0 || scroll_ >= maxScroll()) velocity_ = 0;
        }
    }
    scroll_ = std::clamp(scroll_, 0.f, maxScroll());
    applyScroll();
    stepMarker();
}

void LevelMap::handlePointer() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec2 screen = Input::pointerPosition();
    const float dt = std::max(gameObject().engine().deltaTime(), 1e-4f);
    if (Input::pointerDown()) {
        // A press that begins over the UI is ignored until the next press, even if the pointer
        // moves onto the map.
        pressed_ = !UiSystem::isPrimaryPointerOverUi();
        dragging_ = false;
        pressScreen_ = screen;
        lastPointerWorldY_ = cam->screenToWorld(screen).y;
        if (pressed_) velocity_ = 0;
    }
    if (!pressed_) return;
    const float worldY = cam->screenToWorld(screen).y;
    if (!dragging_) {
        const float dx = screen.x - pressScreen_.x, dy = screen.y - pressScreen_.y;
        // Once set, this holds until release, so a drag that returns to its start does not count
        // as a tap.
        if (dx * dx + dy * dy > dragThresholdPixels * dragThresholdPixels) dragging_ = true;
    }
    if (dragging_) {
        const float moved = worldY - lastPointerWorldY_;
        scroll_ -= moved;
        // The flick speed: the finger's speed, smoothed over the last few frames.
        velocity_ = velocity_ * 0.5f + (-moved / dt) * 0.5f;
    }
    // Updated before the drag begins too, so passing the threshold moves the map by one frame's
    // motion instead of a jump.
    lastPointerWorldY_ = worldY;
    // Also ends the press when the pointer is no longer held but no release was reported. After a
    // drag the velocity stays, and update glides on with it.
    if (Input::pointerUp() || !Input::pointerHeld()) {
        if (!dragging_) {
            velocity_ = 0;
            tapAt(screen);
        }
        pressed_ = false;
        dragging_ = false;
    }
}

// Where button circles overlap, the lowest level wins.
void LevelMap::tapAt(Vec2 screen) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 w = cam->screenToWorld(screen);
    for (int n = 1; n <= levelCount; ++n) {
        GameObject* b = buttonOf(n);
        if (!b) continue;
        const Vec3 c = b->position();
        const float dx = w.x - c.x, dy = w.y - c.y;
        if (dx * dx + dy * dy > buttonRadius * buttonRadius) continue;
        Engine& e = gameObject().engine();
        if (isLocked(n)) {
            e.events().add("level_locked", {{"level", n}});
            // The completion holds a ref because the button may be gone by the time the squash
            // ends.
            Tween::scaleTo(*b, {1.12f, 0.9f, 1}, 0.08f, Ease::Linear, TweenCompletion([ref = b->ref()] {
                if (GameObject* o = ref.get()) Tween::scaleTo(*o, {1, 1, 1}, 0.12f);
            }));
            return;
        }
        e.events().add("level_selected", {{"level", n}});
        // Handlers run inside update, which goes on using this map afterwards, so the map must
        // still exist when they return.
        levelSelected.raise(n);
        return;
    }
}

// Both ends are included: from 2 to 4 with 3 dots gives 8 steps and 9 points, which fall on the
// buttons and dots. Equal levels give a single point.
std::vector<Vec2> LevelMap::pathBetween(int from, int to) const {
    std::vector<Vec2> out;
    const int steps = std::abs(to - from) * (pathDotsBetween + 1);
    for (int i = 0; i <= steps; ++i) {
        const float t = float(from - 1) + float(to - from) * float(i) / float(std::max(1, steps));
        out.push_back({swing * std::sin(t * kPathFrequency + kPathPhase), bottomMargin + t * spacing});
    }
    return out;
}

void LevelMap::placeMarker(int level) {
    markerLevel_ = level;
    if (GameObject* m = marker.get(); m && level >= 1) {
        const Vec2 p = levelPoint(level);
        m->setLocalPosition({p.x, p.y + markerLift, -1});
    }
}

void LevelMap::stepMarker() {
    // An empty path also marks a finished walk.
    if (markerTarget_ == markerLevel_ || markerPath_.empty()) return;
    GameObject* m = marker.get();
    const double now = gameObject().engine().time();
    if (now < markerNextAt_) return;
    // markerNextAt_ stays at the walk's start: with 0.25 s steps, 0.6 s in gives 2.4, which is
    // segment 2 at 40%.
    const double progress = (now - markerNextAt_) / std::max(0.01f, markerStepSeconds);
    const std::size_t i = std::size_t(progress);
    if (i + 1 >= markerPath_.size()) {
        markerPath_.clear();
        placeMarker(markerTarget_);
        return;
    }
    const float f = float(progress - double(i));
    const Vec2 a = markerPath_[i], b = markerPath_[i + 1];
    // Zero at both ends of a segment and highest halfway, so the marker lands on each point.
    const float hop = 0.12f * std::fabs(std::sin(f * 3.14159265f));
    if (m) m->setLocalPosition({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f + markerLift + hop, -1});
    // The level the marker has passed so far on its way.
    markerLevel_ = walkFrom_ + int(i) / (pathDotsBetween + 1);
}

} // namespace hx
