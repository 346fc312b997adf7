#pragma once
#include <string>
#include <vector>

namespace hx {

// Lays out the named art in a labelled grid on the software backend and writes it as PNG; missing art
// shows as the placeholder with "(missing)" under it.
bool renderContactSheet(const std::vector<std::string>& names, const std::string& png, std::string* error);

} // namespace hx
