#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/ui/PixelRect.h"
#include "platform/ui/UiFrame.h"
#include "platform/view/RenderSystem.h"

namespace hx {

class Canvas;
class Component;
class Engine;
class GameObject;
class UiButton;
class UiGraphic;

// The interface: draws every canvas after the world (a render pass), finds what the pointer is over
// and turns pointer presses into button clicks and slider drags.
//
// Pointer input arrives in output pixels (y down): taken from Input once per frame (pollInput, on by
// default), or fed directly through pointerDown/Move/Up by an event pump. The first direct feed turns
// pollInput off, so a press is never seen twice.
class UiSystem : public EngineSystem, public RenderPass {
public:
    UiSystem();
    ~UiSystem() override;

    bool pollInput = true;

    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);

    void lateFrame(float dt) override;
    void draw(RenderBackend& backend, const Camera* camera) override;

    // --- pointer ---------------------------------------------------------------------------------
    // True over any raycast target (panels, images, buttons; not plain text) of an active canvas.
    bool isPointerOverUi(Vec2 screen) const;
    // The same for the primary pointer's current position, in the running engine.
    static bool isPrimaryPointerOverUi();
    // The topmost raycast target under the point, or null.
    GameObject* hitTest(Vec2 screen) const;
    // Each returns whether the interface took the pointer (it was over the interface, or a press on
    // an element is going on).
    bool pointerDown(Vec2 screen);
    bool pointerMove(Vec2 screen);
    bool pointerUp(Vec2 screen);
    // Clicks the button on the active object found by name (anywhere under a canvas) or by path
    // "Canvas/Panel/Button". False, with nothing done, when there is none or it is not interactable.
    bool clickByPath(std::string_view nameOrPath);
    // The object clickByPath would click, or null.
    GameObject* findButton(std::string_view nameOrPath) const;
    // Every button a press could reach now (active, clickable, not covered by another element), with
    // its rectangle on the screen, in drawing order: what the keyboard focus moves through.
    std::vector<std::pair<GameObject*, PixelRect>> reachableButtons() const;

    // While a click's handlers run: the clicked button and its argument.
    const UiButton* clickedButton() const { return clicked_; }
    std::string_view clickArgument() const;
    class ClickScope {
    public:
        ClickScope(UiSystem& ui, const UiButton* button) : ui_(ui), saved_(ui.clicked_) { ui.clicked_ = button; }
        ~ClickScope() { ui_.clicked_ = saved_; }
        ClickScope(const ClickScope&) = delete;
        ClickScope& operator=(const ClickScope&) = delete;

    private:
        UiSystem& ui_;
        const UiButton* saved_;
    };

    // --- mapping ---------------------------------------------------------------------------------
    Vec2 screenSize() const;
    // Reference pixels of the canvas, origin at its centre, y up.
    Vec2 screenToCanvas(const Canvas& canvas, Vec2 screen) const;
    Vec2 canvasToScreen(const Canvas& canvas, Vec2 canvasPoint) const;
    // The element's rectangle in output pixels; nothing for an object outside any canvas.
    std::optional<PixelRect> screenRect(const GameObject& obj) const;

private:
    struct Visit {
        GameObject* object;
        UiFrame frame;
        PixelRect rect;
        float scaleFactor;
    };
    // Every drawn element of the active canvases in drawing order (back to front).
    void collect(Vec2 screen, std::vector<Visit>& out) const;
    void collectTree(GameObject& obj, const UiFrame& frame, float sf, Vec2 screen, std::vector<Visit>& out) const;
    const std::vector<Canvas*>& sortedCanvases() const; // kept storage, valid until the next call
    static bool isRaycastTarget(const GameObject& obj);
    GameObject* handlerAt(Vec2 screen) const;
    bool handleDown(Vec2 screen);
    bool handleMove(Vec2 screen);
    bool handleUp(Vec2 screen);
    void ensurePass();

    Engine* engine_ = nullptr;
    RenderSystem* passOwner_ = nullptr;
    std::vector<Canvas*> canvases_;
    ObjectRef pressed_;
    bool dragging_ = false;
    const UiButton* clicked_ = nullptr;
    mutable std::vector<Visit> scratch_;
    // Whether a kind of component is a graphic, and where its UiGraphic part lies: found once per
    // kind, since every element is drawn every frame and a failed dynamic_cast compares type names.
    struct GraphicKind {
        const std::type_info* type;
        std::ptrdiff_t offset; // of the UiGraphic part from the Component, or kNotGraphic
    };
    static constexpr std::ptrdiff_t kNotGraphic = PTRDIFF_MIN;
    std::vector<GraphicKind> graphicKinds_;
    const UiGraphic* graphicOf(const Component& c);
    mutable std::vector<Canvas*> sortedScratch_;
};

} // namespace hx
