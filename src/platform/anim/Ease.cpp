/*
 * Maps progress to eased progress and finds a curve by its name. applyEase settles both ends
 * before it picks a formula, so the curves below see only values strictly between 0 and 1.
 * parseEase brings a name into one plain form and looks it up in a fixed table.
 */
#include "platform/anim/Ease.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace hx {

namespace {

float outBounce(float t) {
    // Four parabolic hops, each lower than the one before, landing exactly on 1.
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        // Moves t to the middle of the hop, its lowest point. Here the hop bottoms out at 0.75
        // and, at t = 2 / d, is back at 0.25 + 0.75 = 1.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

} // namespace

float applyEase(Ease ease, float t) {
    if (!(t > 0)) return 0; // also catches NaN
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump where they meet.
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        float u = 1 - t;
        return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    }
    case Ease::OutBack: {
        constexpr float s = 1.70158f;
        float u = t - 1;
        return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::OutBounce:
        return outBounce(t);
    // The cosine reaches 2.5 pi at t = 1, where it is zero, so the swing runs into the clamped end
    // value without a jump.
    case Ease::Spring: {
        // A damped oscillation around the end value.
        return 1 - std::exp(-6 * t) * std::cos(2.5f * std::numbers::pi_v<float> * t);
    }
    }
    return t;
}

bool parseEase(std::string_view name, Ease& out) {
    std::string n;
    for (char c : name)
        if (c != '_' && c != '-' && c != ' ') n += char(std::tolower(static_cast<unsigned char>(c)));
    // "easeInQuad" is "easeinquad" by now and becomes "inquad". A bare "ease" stays whole and
    // matches no entry, which leaves out untouched.
    if (n.rfind("ease", 0) == 0 && n != "ease") n = n.substr(4);
    static constexpr struct {
        std::string_view name;
        Ease ease;
    } table[] = {
        {"linear", Ease::Linear},         {"inquad", Ease::InQuad},   {"outquad", Ease::OutQuad},
        {"inoutquad", Ease::InOutQuad},   {"incubic", Ease::InCubic}, {"outcubic", Ease::OutCubic},
        {"inoutcubic", Ease::InOutCubic}, {"outback", Ease::OutBack}, {"outbounce", Ease::OutBounce},
        {"spring", Ease::Spring},
    };
    for (auto& e : table)
        if (e.name == n) {
            out = e.ease;
            return true;
        }
    return false;
}

} // namespace hx
