#pragma once
#include <string>

namespace LevelFormat {

// The attributes of a tile map's root element, by name. A record only: the level reader does not
// use it and no other code reads it.
struct map {
    std::string version;
    std::string orientation;
    std::string width;
    std::string height;
    std::string tilewidth;
    std::string tileheight;
};

} // namespace LevelFormat
