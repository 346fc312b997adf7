// The particle preview scene: a dark stage in the world for the effect, and over it the effect's name,
// what it is, the emitter being edited and the settings with their values, the chosen one marked.
#include "scenes/ParticlesScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPanel.h"
#include "platform/view/Camera.h"
#include "scenes/CameraFit.h"
#include "scenes/ParticleEffects.h"
#include "scenes/SceneKit.h"

using namespace hexpop::kit;
using hx::Color;

namespace hexpop {

namespace {

constexpr Color kInk{0.1f, 0.06f, 0.25f, 1};
constexpr Color kPale{0.82f, 0.86f, 1, 1};
// The row bands in buildParticlesScene repeat these red, green and blue values with an alpha of
// their own, so change both together.
constexpr Color kChosen{1, 0.86f, 0.2f, 1};

// Fixed decimals keep the readouts steady: 0.5 with two decimals gives "0.50". snprintf cuts an
// overlong result to the buffer instead of writing past it.
std::string number(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

// The emitters of an effect in child order, the effect's own first.
void collectEmitters(hx::GameObject& o, std::vector<hx::ObjectRef>& out) {
    // The object is added before its children are visited, which gives the parent-first order that
    // Tab steps through. Objects without an emitter are still searched, as the liana needs: its
    // emitters are all on children.
    if (o.getComponent<hx::ParticleSystem>()) out.push_back(o.ref());
    for (hx::GameObject* c : o.children()) collectEmitters(*c, out);
}

// Gives null when the ref yields no object or the object has no text, so a label that was not set
// is simply skipped.
hx::UiText* textOf(const hx::ObjectRef& ref) {
    hx::GameObject* o = ref.get();
    return o ? o->getComponent<hx::UiText>() : nullptr;
}

} // namespace

std::string_view ParticlePreview::settingName(int setting) {
    // The names follow the order of the Setting enum. A setting added there without a name here
    // would compile and show as an empty string.
    static constexpr std::string_view names[SettingCount] = {"Emission rate", "Burst",   "Lifetime", "Speed",
                                                             "Size",          "Gravity", "Spread"};
    return setting >= 0 && setting < SettingCount ? names[setting] : std::string_view{};
}

// Ranges show both ends and size shows start and end: 0.22 and 0.06 become "0.22 to 0.06". Gravity
// shows only its vertical part, the one that change() edits.
std::string ParticlePreview::valueText(const hx::ParticleSystem& p, int setting) {
    switch (setting) {
    case Rate:
        return number(p.rate, 0) + " /s";
    case Burst:
        return std::to_string(p.burstCount);
    case Lifetime:
        return number(p.lifetimeMin, 2) + "-" + number(p.lifetimeMax, 2) + " s";
    case Speed:
        return number(p.speedMin, 2) + "-" + number(p.speedMax, 2);
    case Size:
        return number(p.startSize, 2) + " to " + number(p.endSize, 2);
    case Gravity:
        return number(p.gravity.y, 1);
    case Spread:
        return number(p.spread, 0) + " deg";
    default:
        return {};
    }
}

// Each setting has its own step size, multiplied by the signed step count. For example, a rate of
// 30 with steps = -1 becomes 25, and further steps stop at 0.
void ParticlePreview::change(hx::ParticleSystem& p, int setting, int steps) {
    const float s = float(steps);
    switch (setting) {
    case Rate:
        p.rate = std::max(0.f, p.rate + 5 * s);
        break;
    case Burst:
        p.burstCount = std::max(0, p.burstCount + 2 * steps);
        break;
    case Lifetime: {
        // Both ends move together, so the spread of lifetimes stays.
        const float d = std::max(0.05f * s, 0.02f - p.lifetimeMin);
        // The shift is limited by the lower end, which may not fall below 0.02. Stepping down from
        // 0.15-0.35 gives 0.10-0.30, then 0.05-0.25, then only 0.03 less: 0.02-0.22.
        p.lifetimeMin += d;
        p.lifetimeMax += d;
        break;
    }
    case Speed: {
        // The same joint shift with a floor of zero: from 0.10-1.10 one step down moves both ends
        // by 0.10, not 0.25, and gives 0.00-1.00.
        const float d = std::max(0.25f * s, -p.speedMin);
        p.speedMin += d;
        p.speedMax += d;
        break;
    }
    case Size: {
        // The end size keeps its share of the start size.
        const float ratio = p.startSize > 0 ? p.endSize / p.startSize : 0;
        // The ratio has to be taken before this line changes the start size. From 0.22 to 0.06,
        // one step up gives 0.24 and about 0.065. A start size of zero gives a ratio of 0, which
        // avoids dividing by zero.
        p.startSize = std::max(0.02f, p.startSize + 0.02f * s);
        p.endSize = p.startSize * ratio;
        break;
    }
    case Gravity:
        p.gravity.y += 0.5f * s;
        break;
    case Spread:
        p.spread = std::clamp(p.spread + 10 * s, 0.f, 360.f);
        break;
    default:
        break;
    }
}

void ParticlePreview::start() {
    show(0);
}

// Replaces what is on the stage: destroys the old objects, makes the new effect, mounts it on the
// stage or on a moving ball, collects its emitters and restarts the clocks. The chosen setting
// survives, but the emitter goes back to the first, since the new effect may have fewer.
void ParticlePreview::show(int index) {
    hx::Engine& e = gameObject().engine();
    const auto& effects = particleEffects();
    const int n = int(effects.size());
    // Wraps in both directions. With seven effects, -1 gives (-1 + 7) % 7 = 6, the last one, and 7
    // gives 0.
    effect_ = ((index % n) + n) % n;
    if (hx::GameObject* old = carrier_.get()) e.destroy(*old);
    if (hx::GameObject* old = shown_.get()) e.destroy(*old);
    // Only trails get a carrier below, so the ref is cleared here for the others; shown_ needs no
    // clearing because it is always set again.
    carrier_ = {};
    const ParticleEffect& fx = effects[std::size_t(effect_)];
    hx::GameObject& o = fx.make(e);
    hx::GameObject* parent = nullptr;
    if (!fx.ball.empty()) {
        // A trail needs something that moves: a ball flying a circle carries the effect.
        hx::GameObject& ball = kit::object(e, "Carrier", nullptr, kStage);
        sprite(ball, std::string(fx.ball), {0.66f, 0.66f}, 45, 2);
        carrier_ = ball.ref();
        parent = &ball;
    }
    // The parent is set before the position because the position is local: on a ball it is a small
    // offset from the ball, without one it is the stage itself.
    o.setParent(parent, false);
    o.setLocalPosition(parent ? hx::Vec3{0, 0, -0.1f} : kStage);
    o.setActive(true);
    shown_ = o.ref();
    emitters_.clear();
    collectEmitters(o, emitters_);
    for (const hx::ObjectRef& r : emitters_)
        if (auto* p = r.get()->getComponent<hx::ParticleSystem>()) p->destroyWhenDone = false; // it plays again
    emitter_ = 0;
    // Both clocks start now, so a carrier begins its circle at angle zero and a burst gets its
    // full pause before it can be replayed.
    shownAt_ = lastBurst_ = e.time();
    // Emitters with playOnAwake are left to start by themselves; the praise sparks have it off and
    // would stay invisible without this call.
    for (const hx::ObjectRef& r : emitters_)
        if (auto* p = r.get()->getComponent<hx::ParticleSystem>(); p && !p->playOnAwake) p->play();
    refreshLabels();
}

// Edits were made to the live copy, not to its template or builder, so making the effect again
// restores every value. show() goes back to the first emitter, so the selection is saved and put
// back; with no emitters it becomes -1, which selectedEmitter() answers with null.
void ParticlePreview::reset() {
    const int keep = emitter_, keepSetting = setting_;
    show(effect_);
    emitter_ = std::min(keep, int(emitters_.size()) - 1);
    setting_ = keepSetting;
    refreshLabels();
}

void ParticlePreview::nextEmitter() {
    // With no emitters the modulo below would divide by zero.
    if (emitters_.empty()) return;
    emitter_ = (emitter_ + 1) % int(emitters_.size());
    refreshLabels();
}

void ParticlePreview::selectSetting(int setting) {
    // Wraps like the effect index: up from the first setting, -1 becomes 6, the last.
    setting_ = ((setting % SettingCount) + SettingCount) % SettingCount;
    refreshLabels();
}

// Null means there is nothing to edit: the index is out of range, the object is gone or it has
// lost its emitter. Callers check for this.
hx::ParticleSystem* ParticlePreview::selectedEmitter() const {
    if (emitter_ < 0 || emitter_ >= int(emitters_.size())) return nullptr;
    hx::GameObject* o = emitters_[std::size_t(emitter_)].get();
    return o ? o->getComponent<hx::ParticleSystem>() : nullptr;
}

std::string ParticlePreview::emitterName() const {
    hx::ParticleSystem* p = selectedEmitter();
    return p ? p->gameObject().name() : std::string();
}

void ParticlePreview::changeSelected(int steps) {
    hx::ParticleSystem* p = selectedEmitter();
    if (!p) return;
    change(*p, setting_, steps);
    // A burst shows a new count or speed only when it is sent out: send it now.
    if (!p->loop) p->play();
    refreshLabels();
}

void ParticlePreview::replayBursts() {
    // A burst plays again a moment after its last particle is gone.
    hx::Engine& e = gameObject().engine();
    // One living burst holds back all of them, so the emitters of an effect replay together. While
    // any is alive lastBurst_ moves along with the time, so the pause counts from the last frame
    // with particles: gone at 1.0 s, replayed from 1.5 s on.
    bool alive = false;
    for (const hx::ObjectRef& r : emitters_)
        if (hx::GameObject* o = r.get())
            if (auto* p = o->getComponent<hx::ParticleSystem>(); p && !p->loop) alive = alive || p->isAlive();
    if (alive) lastBurst_ = e.time();
    if (e.time() - lastBurst_ < kReplaySeconds) return;
    // Restarts the pause, so the next frame does not send the bursts again. Looping emitters are
    // passed over.
    lastBurst_ = e.time();
    for (const hx::ObjectRef& r : emitters_)
        if (hx::GameObject* o = r.get())
            if (auto* p = o->getComponent<hx::ParticleSystem>(); p && !p->loop) p->play();
}

void ParticlePreview::update() {
    using hx::Input;
    using hx::Key;
    if (Input::keyDown(Key::Right)) show(effect_ + 1);
    if (Input::keyDown(Key::Left)) show(effect_ - 1);
    if (Input::keyDown(Key::Down)) selectSetting(setting_ + 1);
    if (Input::keyDown(Key::Up)) selectSetting(setting_ - 1);
    if (Input::keyDown(Key::Plus)) changeSelected(1);
    if (Input::keyDown(Key::Minus)) changeSelected(-1);
    if (Input::keyDown(Key::Tab)) nextEmitter();
    if (Input::keyDown(Key::R)) reset();
    replayBursts();
    if (hx::GameObject* ball = carrier_.get()) {
        // The angle in radians since the effect was shown, one turn per kCircleSeconds. After a
        // quarter turn, 0.625 s, the ball is at x = 0 and y = 1.6 + 1.8 * 0.8 = 3.04; the factor
        // 0.8 flattens the circle slightly.
        const double t = (gameObject().engine().time() - shownAt_) / double(kCircleSeconds) * 2 * 3.14159265358979;
        ball->setLocalPosition({kStage.x + kCircleRadius * float(std::cos(t)),
                                kStage.y + kCircleRadius * 0.8f * float(std::sin(t)), kStage.z});
    }
}

// The labels are not refreshed every frame, so each method that changes the effect, emitter,
// setting or a value has to call this at its end.
void ParticlePreview::refreshLabels() {
    const auto& effects = particleEffects();
    const ParticleEffect& fx = effects[std::size_t(effect_)];
    if (hx::UiText* t = textOf(title))
        t->text = std::to_string(effect_ + 1) + "/" + std::to_string(effects.size()) + "  " + std::string(fx.name);
    if (hx::UiText* t = textOf(what)) t->text = std::string(fx.what);
    if (hx::UiText* t = textOf(emitterLine))
        t->text = "Emitter " + std::to_string(emitter_ + 1) + "/" + std::to_string(emitters_.size()) + ": " +
                  emitterName() + (emitters_.size() > 1 ? "   (Tab: next)" : "");
    hx::GameObject* rows = values.get();
    hx::ParticleSystem* p = selectedEmitter();
    // The heading lines are already written at this point; without an emitter the rows keep their
    // previous text.
    if (!rows || !p) return;
    // Row i shows setting i, so the rows must be created in the order of the Setting enum. The
    // mark and band are optional, but every row must have children called "Name" and "Value".
    for (int i = 0; i < SettingCount && i < int(rows->children().size()); ++i) {
        hx::GameObject* row = rows->children()[std::size_t(i)];
        const bool chosen = i == setting_;
        if (hx::GameObject* mark = row->findChild("Mark")) mark->setActive(chosen);
        if (auto* band = row->getComponent<hx::UiPanel>()) band->color.a = chosen ? 0.16f : 0;
        if (auto* name = row->findChild("Name")->getComponent<hx::UiText>()) {
            name->text = std::string(settingName(i));
            name->color = chosen ? kChosen : kPale;
        }
        if (auto* value = row->findChild("Value")->getComponent<hx::UiText>()) {
            value->text = valueText(*p, i);
            value->color = chosen ? kChosen : Color::white();
        }
    }
}

// Builds the camera and backdrop in the world, the labels on the canvas, and last the preview that
// drives them. The child names inside the rows are looked up by refreshLabels(), so they have to
// match there.
void buildParticlesScene(hx::Engine& e) {
    hx::GameObject& camera = object(e, "Main Camera", nullptr, {0, 0, -10});
    camera.setTag("MainCamera");
    camera.addComponent<hx::Camera>().background = {0.05f, 0.05f, 0.1f, 1};
    camera.addComponent<CameraFit>();
    // The level's own backdrop, dimmed, so each effect is seen as it is over the field.
    sprite(object(e, "Background", nullptr, {0, 0, 10}), "background_game", {9.2f, 16.4f}, -1000, -1).color = {
        0.35f, 0.35f, 0.45f, 1};

    hx::GameObject& canvas = object(e, "Canvas");
    canvas.addComponent<hx::Canvas>();
    hx::GameObject& head = uiObject(e, "Header", canvas, {0.5f, 1}, {0, -70}, {520, 120});
    head.addComponent<hx::UiPanel>("", Color{0.02f, 0.02f, 0.08f, 0.6f});
    outlined(text(e, "Caption", head, {0, 34}, {500, 36}, 22, kPale, "Particle preview"), kInk, 2);
    auto& title = outlined(text(e, "Effect", head, {0, 0}, {500, 46}, 34, Color::white()), kInk, 3);
    auto& what = text(e, "What", head, {0, -38}, {500, 32}, 22, kPale);

    hx::GameObject& panel = uiObject(e, "Settings", canvas, {0.5f, 0}, {0, 220}, {520, 420});
    panel.addComponent<hx::UiPanel>("", Color{0.02f, 0.02f, 0.08f, 0.7f});
    auto& emitter = text(e, "Emitter", panel, {0, 182}, {500, 34}, 22, kPale);
    hx::GameObject& rows = uiObject(e, "Rows", panel, {0.5f, 0.5f}, {0, 0}, {500, 300});
    for (int i = 0; i < ParticlePreview::SettingCount; ++i) {
        // Rows are 40 apart and 38 high, which leaves a gap of 2. Seven rows run from 126 down to
        // -114; another setting would come at -154, close to the key help at -168.
        const float y = 126 - 40 * float(i);
        hx::GameObject& row = uiObject(e, "Row" + std::to_string(i), rows, {0.5f, 0.5f}, {0, y}, {500, 38});
        row.addComponent<hx::UiPanel>("", Color{1, 0.86f, 0.2f, 0}); // the chosen row's band
        hx::GameObject& markObj = uiObject(e, "Mark", row, {0.5f, 0.5f}, {-236, 0}, {12, 30});
        markObj.addComponent<hx::UiPanel>("", kChosen);
        auto& name = text(e, "Name", row, {-90, 0}, {260, 36}, 26, kPale);
        name.alignment = hx::TextAlign::Left;
        auto& value = text(e, "Value", row, {130, 0}, {220, 36}, 26, Color::white());
        value.alignment = hx::TextAlign::Right;
    }
    text(e, "Keys", panel, {0, -168}, {500, 60}, 18, kPale,
         "Left/Right: effect   Up/Down: setting   +/-: change\nR: reset   Tab: emitter   Esc: quit");

    auto& preview = object(e, "ParticlePreview").addComponent<ParticlePreview>();
    // start() shows the first effect and writes its labels through these refs, so they have to be
    // set before it runs.
    preview.title = title.gameObject().ref();
    preview.what = what.gameObject().ref();
    preview.emitterLine = emitter.gameObject().ref();
    preview.values = rows.ref();
}

// Leaves the dump untouched when there is no engine or no preview, so other scenes get no
// "particles" entry.
void addParticleFields(nlohmann::json& d) {
    hx::Engine* e = hx::Engine::currentOrNull();
    ParticlePreview* preview = e ? e->findObjectOfType<ParticlePreview>() : nullptr;
    if (!preview) return;
    nlohmann::json p;
    p["effect"] = std::string(particleEffects()[std::size_t(preview->effect())].name);
    p["emitter"] = preview->emitterName();
    p["emitters"] = preview->emitterCount();
    p["setting"] = std::string(ParticlePreview::settingName(preview->setting()));
    // Made an object explicitly, so that without a selected emitter the dump has {} here and not
    // null.
    nlohmann::json values = nlohmann::json::object();
    if (hx::ParticleSystem* ps = preview->selectedEmitter())
        for (int i = 0; i < ParticlePreview::SettingCount; ++i)
            values[std::string(ParticlePreview::settingName(i))] = ParticlePreview::valueText(*ps, i);
    p["values"] = std::move(values);
    d["particles"] = std::move(p);
}

} // namespace hexpop
