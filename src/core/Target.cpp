/*
 * Gives each target the goal text of its matching mode, so the wording stays in Modes.
 */
#include "core/Target.h"

#include "core/ModeGame.h"

namespace Targets {

std::string_view goalText(Target t) {
    switch (t) {
    case Target::Top:
        return Modes::goalText(ModeGame::Vertical);
    case Target::Cherry:
        return Modes::goalText(ModeGame::Rounded);
    }
    return {};
}

} // namespace Targets
