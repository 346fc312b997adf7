#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/GameObject.h"
#include "platform/Math.h"

// The hint button: draws the best shot for the ball in the launcher along the aim line for a
// couple of seconds, with a ring where the ball would land. The first hint of a level is free, each
// further one costs a gem. A hint needs a ball ready to shoot and no shot under way; it goes away when
// its time is up, when a shot leaves, or when play stops.
class Hint : public hx::ComponentOf<Hint, hx::Behaviour> {
public:
    static constexpr float kSeconds = 2;
    static constexpr int kPrice = 1; // gems for each hint after the free one

    static Hint* Instance; // the hint of the level scene in play

    hx::ObjectRef marker;    // a world ring put on the landing cell while the hint shows (optional)
    hx::ObjectRef freeLabel; // shown while the level's free hint is unused (optional)
    hx::ObjectRef priceTag;  // shown once hints cost a gem (optional)
    hx::ObjectRef notEnough; // the "Not enough gems" line (optional)

    // The button: shows the hint when it may, paying for it when the free one is used.
    void ShowHint();

    bool showing() const { return aim_.has_value(); }
    // The release point of the shot the hint draws, while it is drawn.
    std::optional<hx::Vec2> aim() const { return aim_; }
    bool freeUsed() const { return freeUsed_; }

    // The dump's "hint": the drawn aim point as [x, y], null while no hint is drawn (level scene only).
    static void addDumpFields(nlohmann::json& d);

    bool call(std::string_view operation) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void clear();
    void refreshPrice();
    void lackOfGems();

    std::optional<hx::Vec2> aim_;
    hx::Vec2 landing_;
    double until_ = 0;
    bool freeUsed_ = false;
};
