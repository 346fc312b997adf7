#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/DrawTypes.h"

namespace hx {

// The game's art files: data/art/<name>.svg or <name>.png.
class ArtLibrary {
public:
    static std::filesystem::path artDirectory();
    static void setArtDirectory(const std::filesystem::path& dir); // also drops every cached raster
    // A variant of the art ("hc": high contrast): a name is found as <name>_<variant> first where that
    // file exists, else as itself. Empty for none. Changing it drops every cached raster.
    static void setVariant(std::string variant);
    static const std::string& variant();
    // Bumped whenever the directory changes, so texture caches know to start over.
    static int generation();

    static bool exists(std::string_view name);
    static std::optional<std::filesystem::path> pathOf(std::string_view name);
    static std::vector<std::string> list(); // every art name in the directory, sorted

    // The art's own size (the SVG's width and height), or nothing when it is missing or broken.
    static std::optional<Vec2f> nativeSize(std::string_view name);
    // The size found by rasterizing the art at its own size, as nativeSize did before it read SVG tags.
    static std::optional<Vec2f> rasterizedSize(std::string_view name);
    // The colour at texture coordinate (u, v) in 0..1, u to the right and v up from the bottom,
    // rasterized at 128x128. Nothing when the art is missing or broken.
    static std::optional<Color> sample(std::string_view name, float u, float v);
};

} // namespace hx
