#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// UNFINISHED("part") marks the one place where a part of the game that is not built yet will do its work.
// Every such part carries the marker, in code or, where a part is only an empty object or an empty
// function in another's file, in a comment `// UNFINISHED("part"): ...`; `grep -rn UNFINISHED src` lists
// them all and docs/ARCHITECTURE.md ("Unfinished parts") says what each will do.
//
// UNFINISHED("part") notes that the part was reached and does nothing else: the caller carries on as if
// the part had done nothing. UNFINISHED("part", fields) is for a part whose absence drops something the
// player asked for (a boost that goes nowhere): it also logs a "seam" event {"hook": part, fields...} while
// an engine runs, so a headless run shows it.
#define UNFINISHED(...) ::hx::unfinished(__VA_ARGS__)

namespace hx {

void unfinished(std::string_view part);
void unfinished(std::string_view part, nlohmann::json fields);

// How often each unfinished part has been reached since the program started (or since the last clear).
const std::map<std::string, int, std::less<>>& unfinishedReached();
void clearUnfinishedReached();

} // namespace hx
