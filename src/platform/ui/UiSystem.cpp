/*
 * Turns the canvases into one flat list of active elements with their output rectangles, in
 * drawing order, and uses it for drawing, hit tests and finding buttons by name. Because the order
 * is shared, the last raycast target containing a point is the one on top. A pointer press goes
 * from that element up to the nearest button or slider, which is kept in pressed_ until the
 * pointer goes up. The list lives in scratch_, which each collection overwrites, so a loop over it
 * must not start another.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSlider.h"

namespace hx {

UiSystem::UiSystem() : engine_(Engine::currentOrNull()) {
    ensurePass();
}

// The render system may already be gone when the engine tears its systems down, so the pass is not
// removed here; nothing draws after the systems start going.
UiSystem::~UiSystem() = default;

void UiSystem::ensurePass() {
    if (!engine_) return;
    RenderSystem* rs = engine_->findSystem<RenderSystem>();
    if (!rs) rs = &engine_->system<RenderSystem>();
    // lateFrame calls this every frame, so the pass is added only when the render system is not
    // the one that already has it.
    if (rs == passOwner_) return;
    rs->addPass(this);
    passOwner_ = rs;
}

void UiSystem::addCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::removeCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

const std::vector<Canvas*>& UiSystem::sortedCanvases() const {
    std::vector<Canvas*>& out = sortedScratch_;
    // canvases_ keeps the order of registration and the stable sort keeps it among equals: orders
    // 5, 0, 5 come out as second, first, third. The result is shared and lasts until the next
    // call.
    out = canvases_;
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Vec2 UiSystem::screenSize() const {
    if (engine_)
        if (auto* rs = engine_->findSystem<RenderSystem>())
            return {float(rs->viewportWidth()), float(rs->viewportHeight())};
    return {540, 960};
}

void UiSystem::collectTree(GameObject& obj, const UiFrame& frame, float sf, Vec2 screen,
                           std::vector<Visit>& out) const {
    out.push_back({&obj, frame, UiLayout::toScreen(frame, sf, screen), sf});
    for (GameObject* c : obj.children()) {
        if (!c->activeSelf() || c->getComponent<Canvas>()) continue; // a nested canvas draws on its own
        collectTree(*c, UiLayout::childFrame(frame, *c), sf, screen, out);
    }
}

void UiSystem::collect(Vec2 screen, std::vector<Visit>& out) const {
    out.clear();
    for (Canvas* c : sortedCanvases()) {
        GameObject& root = c->gameObject();
        // The walk of an outer tree skips nested canvases, so a hidden ancestor of one is noticed
        // only by this check.
        if (!root.activeInHierarchy() || root.destroyPending()) continue;
        collectTree(root, UiLayout::rootFrame(*c, screen), c->scaleFactor(screen), screen, out);
    }
}

const UiGraphic* UiSystem::graphicOf(const Component& c) {
    // Drawing asks this for every component it visits, so the dynamic_cast is kept to the first
    // meeting with a concrete type. The UiGraphic part sits at the same offset in all objects of
    // one type, and types without one are remembered through kNotGraphic.
    const std::type_info* type = &typeid(c);
    for (const GraphicKind& k : graphicKinds_)
        if (k.type == type)
            return k.offset == kNotGraphic
                       ? nullptr
                       : reinterpret_cast<const UiGraphic*>(reinterpret_cast<const char*>(&c) + k.offset);
    const auto* g = dynamic_cast<const UiGraphic*>(&c);
    graphicKinds_.push_back(
        {type, g ? reinterpret_cast<const char*>(g) - reinterpret_cast<const char*>(&c) : kNotGraphic});
    return g;
}

void UiSystem::draw(RenderBackend& backend, const Camera*) {
    Vec2 screen{float(backend.width()), float(backend.height())};
    collect(screen, scratch_);
    for (const Visit& v : scratch_) {
        UiDrawContext ctx{backend, v.rect, v.scaleFactor * std::fabs(v.frame.scale.y), v.frame.angle};
        for (auto& comp : v.object->components())
            if (const UiGraphic* g = graphicOf(*comp); g && g->enabled()) g->drawUi(ctx);
    }
}

bool UiSystem::isRaycastTarget(const GameObject& obj) {
    for (auto& comp : obj.components()) {
        if (auto* g = dynamic_cast<const UiGraphic*>(comp.get())) {
            // A graphic that is disabled or has raycastTarget off does not decide the matter: a
            // button or slider on the same object still catches the pointer.
            if (g->enabled() && g->raycastTarget) return true;
        } else if (dynamic_cast<const UiButton*>(comp.get()) || dynamic_cast<const UiSlider*>(comp.get())) {
            return true;
        }
    }
    return false;
}

std::vector<std::pair<GameObject*, PixelRect>> UiSystem::reachableButtons() const {
    std::vector<std::pair<GameObject*, PixelRect>> out;
    collect(screenSize(), scratch_);
    const std::vector<Visit> visits = scratch_; // handlerAt collects again
    for (const Visit& v : visits) {
        auto* b = v.object->getComponent<UiButton>();
        // Reachable is judged at the centre alone: a button covered there is left out even if its
        // edges show.
        if (b && b->clickable() && handlerAt(v.rect.center()) == v.object) out.emplace_back(v.object, v.rect);
    }
    return out;
}

GameObject* UiSystem::hitTest(Vec2 screen) const {
    collect(screenSize(), scratch_);
    GameObject* hit = nullptr;
    // There is no early exit because later entries are drawn on top, so the last match wins.
    for (const Visit& v : scratch_)
        if (v.rect.contains(screen) && isRaycastTarget(*v.object)) hit = v.object;
    return hit;
}

bool UiSystem::isPointerOverUi(Vec2 screen) const {
    return hitTest(screen) != nullptr;
}

bool UiSystem::isPrimaryPointerOverUi() {
    Engine* e = Engine::currentOrNull();
    if (!e) return false;
    auto* ui = e->findSystem<UiSystem>();
    return ui && ui->isPointerOverUi(Input::pointerPosition());
}

// The element that handles a press at the point: the nearest button or slider at or above the
// topmost target. A target without one above it swallows the press.
GameObject* UiSystem::handlerAt(Vec2 screen) const {
    for (GameObject* o = hitTest(screen); o; o = o->parent()) {
        if (o->getComponent<UiButton>() || o->getComponent<UiSlider>()) return o;
        // Tested after the button, so one on the canvas object itself still counts, while a nested
        // canvas never hands a press to a button outside it.
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

bool UiSystem::handleDown(Vec2 screen) {
    if (!isPointerOverUi(screen)) return false;
    GameObject* h = handlerAt(screen);
    // A target with no handler swallows the press, and a second down on the element already held
    // changes nothing.
    if (!h || pressed_.get() == h) return true;
    if (auto* old = pressed_.get())
        if (auto* b = old->getComponent<UiButton>()) b->release();
    pressed_ = {};
    dragging_ = false;
    // A button that is not clickable still uses up the press but is not pressed, so the release
    // will not click it.
    if (auto* b = h->getComponent<UiButton>(); b && b->clickable()) {
        b->press();
        pressed_ = h->ref();
    } else if (auto* s = h->getComponent<UiSlider>(); s && s->interactable) {
        pressed_ = h->ref();
        dragging_ = true;
        s->dragTo(screen.x);
    }
    return true;
}

bool UiSystem::handleMove(Vec2 screen) {
    GameObject* p = pressed_.get();
    if (!p) return false;
    if (dragging_)
        if (auto* s = p->getComponent<UiSlider>()) s->dragTo(screen.x);
    return true;
}

bool UiSystem::handleUp(Vec2 screen) {
    GameObject* p = pressed_.get();
    bool wasDragging = dragging_;
    // Cleared before the click: onClick runs game code, which may call back into the pointer
    // methods and must not find the old press.
    pressed_ = {};
    dragging_ = false;
    if (!p) return isPointerOverUi(screen);
    if (wasDragging) {
        if (auto* s = p->getComponent<UiSlider>()) s->dragTo(screen.x);
        return true;
    }
    if (auto* b = p->getComponent<UiButton>()) {
        b->release();
        // Sliding off the button, or something opening over it, cancels the click.
        if (handlerAt(screen) == p) b->click();
    }
    return true;
}

bool UiSystem::pointerDown(Vec2 screen) {
    // A caller that feeds pointer events itself turns polling off, so lateFrame does not handle
    // the same press a second time.
    pollInput = false;
    return handleDown(screen);
}

bool UiSystem::pointerMove(Vec2 screen) {
    pollInput = false;
    return handleMove(screen);
}

bool UiSystem::pointerUp(Vec2 screen) {
    pollInput = false;
    return handleUp(screen);
}

GameObject* UiSystem::findButton(std::string_view nameOrPath) const {
    if (nameOrPath.empty() || !engine_) return nullptr;
    auto usable = [](GameObject* o) {
        auto* b = o ? o->getComponent<UiButton>() : nullptr;
        return b && b->clickable();
    };
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = engine_->find(nameOrPath);
        return usable(o) ? o : nullptr;
    }
    // By name: the first active button of that name in drawing order, topmost canvas first.
    collect(screenSize(), scratch_);
    // Walking backwards meets the last drawn first, so of two siblings with the same name the
    // later one is found. Unlike reachableButtons, neither lookup asks whether something covers
    // the button.
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it)
        if (it->object->name() == nameOrPath && usable(it->object)) return it->object;
    return nullptr;
}

bool UiSystem::clickByPath(std::string_view nameOrPath) {
    GameObject* o = findButton(nameOrPath);
    if (!o) return false;
    return o->getComponent<UiButton>()->click();
}

std::string_view UiSystem::clickArgument() const {
    return clicked_ ? std::string_view(clicked_->argument) : std::string_view{};
}

Vec2 UiSystem::screenToCanvas(const Canvas& canvas, Vec2 screen) const {
    Vec2 size = screenSize();
    return UiLayout::screenToCanvas(screen, canvas.scaleFactor(size), size);
}

Vec2 UiSystem::canvasToScreen(const Canvas& canvas, Vec2 canvasPoint) const {
    Vec2 size = screenSize();
    return UiLayout::canvasToScreen(canvasPoint, canvas.scaleFactor(size), size);
}

std::optional<PixelRect> UiSystem::screenRect(const GameObject& obj) const {
    const Canvas* c = UiLayout::canvasOf(obj);
    if (!c) return std::nullopt;
    Vec2 size = screenSize();
    auto f = UiLayout::frameOf(obj, size);
    if (!f) return std::nullopt;
    return UiLayout::toScreen(*f, c->scaleFactor(size), size);
}

void UiSystem::lateFrame(float) {
    ensurePass();
    if (engine_) engine_->system<BackKey>(); // every interface answers the back key
    if (!pollInput) return;
    Vec2 p = Input::pointerPosition();
    if (Input::pointerDown())
        handleDown(p);
    else if (Input::pointerHeld())
        handleMove(p);
    // Kept out of the chain above, so a press and release within one frame are both handled, in
    // that order.
    if (Input::pointerUp()) handleUp(p);
}

} // namespace hx
