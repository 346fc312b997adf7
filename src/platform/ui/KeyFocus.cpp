#include "platform/ui/KeyFocus.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

namespace hx {

namespace {

constexpr Color kRing{1, 0.86f, 0.2f, 1};
constexpr Color kRingEdge{0.08f, 0.03f, 0.16f, 1};

// The next button from `from` in the direction (dx, dy): the nearest ahead, sideways distance counting
// double so that the focus goes where the arrow points rather than to a close neighbour beside it.
GameObject* step(const std::vector<std::pair<GameObject*, PixelRect>>& buttons, Vec2 from, float dx, float dy) {
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& [obj, rect] : buttons) {
        const Vec2 c = rect.center();
        const float along = (c.x - from.x) * dx + (c.y - from.y) * dy;
        const float side = std::fabs((c.x - from.x) * dy - (c.y - from.y) * dx);
        if (along <= 1) continue;
        const float score = along + 2 * side;
        if (score < bestScore) bestScore = score, best = obj;
    }
    return best;
}

} // namespace

KeyFocus::KeyFocus() : engine_(Engine::currentOrNull()) {
    if (engine_) engine_->system<RenderSystem>().addPass(this);
}

namespace {
GameObject* largest(const std::vector<std::pair<GameObject*, PixelRect>>& buttons, bool defaultsOnly = false) {
    GameObject* best = nullptr;
    float bestArea = -1;
    for (const auto& [obj, rect] : buttons) {
        const auto* b = obj->getComponent<UiButton>();
        if (defaultsOnly && b && b->notDefault) continue;
        if (rect.width * rect.height > bestArea) bestArea = rect.width * rect.height, best = obj;
    }
    return best;
}
} // namespace

std::string KeyFocus::focusedPath() const {
    std::string path;
    for (const GameObject* o = focused_.get(); o; o = o->parent()) path = o->name() + (path.empty() ? "" : "/" + path);
    return path;
}

void KeyFocus::lateFrame(float) {
    const bool claimed = claimed_;
    claimed_ = false;
    auto* ui = engine_ ? engine_->findSystem<UiSystem>() : nullptr;
    if (!ui || claimed) {
        show_ = false;
        focused_ = {}; // the next dialog starts without a stale focus
        return;
    }
    const bool keys = Input::keyDown(Key::Left) || Input::keyDown(Key::Right) || Input::keyDown(Key::Up) ||
                      Input::keyDown(Key::Down) || Input::keyDown(Key::Return);
    // Without a focus and without a key there is nothing to check or move: a game played by pointer
    // never lays out the buttons for this (with a dialog open that was a whole interface pass a frame).
    if (!keys && !focused_.get()) return;
    const auto buttons = ui->reachableButtons();
    const PixelRect* current = nullptr;
    for (const auto& [obj, rect] : buttons)
        if (obj == focused_.get()) current = &rect;
    if (!current) focused_ = {};

    int dx = 0, dy = 0;
    if (Input::keyDown(Key::Left)) dx = -1;
    if (Input::keyDown(Key::Right)) dx = 1;
    if (Input::keyDown(Key::Up)) dy = -1;
    if (Input::keyDown(Key::Down)) dy = 1;
    if ((dx || dy) && !buttons.empty()) {
        show_ = true;
        if (!current) {
            // The first focus goes to the largest button: a screen's or a dialog's main action ("Play",
            // "Accept") is drawn the largest.
            GameObject* best = largest(buttons);
            focused_ = best ? best->ref() : ObjectRef{};
        } else if (GameObject* next = step(buttons, current->center(), float(dx), float(dy))) {
            focused_ = next->ref();
        }
    }
    if (Input::keyDown(Key::Return) && !focused_.get() && !buttons.empty()) {
        // Enter with nothing focused presses the main button of the dialog on top (the largest), so a
        // dialog answers Enter at once. With no dialog up the screen's own Enter rule has it.
        const auto* back = engine_->findSystem<BackKey>();
        if (back && back->target().button)
            if (GameObject* main = largest(buttons, true)) focused_ = main->ref();
    }
    if (Input::keyDown(Key::Return) && focused_.get()) {
        show_ = true;
        if (auto* b = focused_.get()->getComponent<UiButton>()) b->click();
    }
}

void KeyFocus::draw(RenderBackend& backend, const Camera*) {
    GameObject* f = focused_.get();
    auto* ui = engine_ ? engine_->findSystem<UiSystem>() : nullptr;
    if (!show_ || !f || !ui) return;
    const auto r = ui->screenRect(*f);
    if (!r) return;
    const float t = std::max(3.f, float(backend.height()) / 240.f);
    const float pad = t * 1.5f;
    // The ring follows the button's shape: the art of every button is a pill or a circle, so the
    // corners are rounded by half the shorter side.
    auto ring = [&](float inset, float width, Color c) {
        const float grow = pad + inset - width / 2;
        const float l = r->left - grow, tp = r->top - grow;
        const float w = r->width + 2 * grow, h = r->height + 2 * grow;
        const float radius = std::min(w, h) / 2;
        const Vec2f centres[4] = {{l + w - radius, tp + radius},
                                  {l + w - radius, tp + h - radius},
                                  {l + radius, tp + h - radius},
                                  {l + radius, tp + radius}};
        constexpr int kSteps = 10;
        constexpr float kPi = 3.14159265f;
        std::vector<Vec2f> points;
        for (int corner = 0; corner < 4; ++corner)
            for (int k = 0; k <= kSteps; ++k) {
                const float a = -kPi / 2 + (float(corner) + float(k) / kSteps) * kPi / 2;
                points.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
            }
        points.push_back(points.front());
        backend.drawLine(points, width, c);
    };
    ring(t, t * 2.f, kRingEdge); // a dark edge keeps the ring visible on light art
    ring(t * 0.5f, t, kRing);
}

} // namespace hx
