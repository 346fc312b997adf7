#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace hx {
class Engine;
class ParticleSystem;
} // namespace hx

namespace hexpop {

inline constexpr std::string_view kParticlesScene = "particles";
inline constexpr int kParticlesSceneIndex = 3;

// The particle preview (hexpop --particles): the game's particle effects one at a time on a dark
// stage, each with its name and what it is for, and the main settings of one of its emitters, which a
// designer changes live. Left/Right: the effect; Up/Down: the setting; +/-: change it; R: the effect
// as the game makes it again; Tab: the next emitter of an effect that has several. A burst plays
// again a moment after it has faded; a trail rides a ball that flies a circle.
class ParticlePreview : public hx::ComponentOf<ParticlePreview, hx::Behaviour> {
public:
    enum Setting { Rate, Burst, Lifetime, Speed, Size, Gravity, Spread, SettingCount };
    static constexpr float kReplaySeconds = 0.5f; // the pause between two bursts
    static constexpr float kCircleRadius = 1.8f, kCircleSeconds = 2.5f;
    static constexpr hx::Vec3 kStage{0, 1.6f, -2};

    static std::string_view settingName(int setting);
    // The setting's value on an emitter as the screen shows it ("30 /s", "0.40-0.80 s").
    static std::string valueText(const hx::ParticleSystem& p, int setting);
    // One step of +/- (steps > 0: more), kept in its sensible range.
    static void change(hx::ParticleSystem& p, int setting, int steps);

    void start() override;
    void update() override;

    void show(int effect); // takes the shown effect away and puts this one up
    void nextEmitter();    // Tab
    void changeSelected(int steps);
    void reset(); // the shown effect as the game makes it
    int effect() const { return effect_; }
    int emitter() const { return emitter_; }
    int setting() const { return setting_; }
    void selectSetting(int setting);
    hx::ParticleSystem* selectedEmitter() const;
    std::size_t emitterCount() const { return emitters_.size(); }
    hx::GameObject* shownEffect() const { return shown_.get(); }
    std::string emitterName() const;

    // Labels the preview writes (set by the scene).
    hx::ObjectRef title, what, emitterLine, values;

private:
    void refreshLabels();
    void replayBursts();

    int effect_ = 0, emitter_ = 0, setting_ = Rate;
    hx::ObjectRef shown_, carrier_;
    std::vector<hx::ObjectRef> emitters_;
    double shownAt_ = 0, lastBurst_ = 0;
};

void buildParticlesScene(hx::Engine& e);
// The dump's "particles": the effect shown, its emitter and the chosen setting, and every value.
void addParticleFields(nlohmann::json& d);

} // namespace hexpop
