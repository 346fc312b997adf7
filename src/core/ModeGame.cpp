/*
 * Turns stored mode numbers into ModeGame values and modes into text; input that matches no mode
 * gives an empty result rather than an error.
 */
#include "core/ModeGame.h"

#include "core/Gettext.h"

namespace Modes {

std::optional<ModeGame> fromInt(int value) {
    // Tested before the cast, because the cast itself would accept any int.
    if (value < 0 || value > 2) return std::nullopt;
    return ModeGame(value);
}

std::string_view name(ModeGame m) {
    switch (m) {
    case ModeGame::Vertical:
        return "Vertical";
    case ModeGame::Rounded:
        return "Rounded";
    case ModeGame::Animals:
        return "Animals";
    }
    return {};
}

std::string_view goalText(ModeGame m) {
    switch (m) {
    case ModeGame::Vertical:
        return N_("Clear the top");
    case ModeGame::Rounded:
        return N_("Rescue the Big Cherry Monster");
    case ModeGame::Animals:
        return "";
    }
    return {};
}

} // namespace Modes
