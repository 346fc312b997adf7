#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hx {

// Our own reading of an art SVG before the rasterizer sees it. The rasterizer trusts its input: a
// number past the float range, a huge scale or an endless nesting crashes or stalls it, and it
// learns the art's size by drawing it whole. So a file is handed on only when it is well-formed XML
// of at most kMaxBytes, every number in it is within kMaxNumber, transforms scale at most
// kMaxScale in all, elements nest at most kMaxDepth deep, and nothing in it reads differently to a
// simpler parser (a '<' or '>' inside a comment or an attribute). Anything else is refused with the
// reason, and the game draws its placeholder art instead.
class SvgCheck {
public:
    static constexpr std::size_t kMaxBytes = 2u << 20;
    static constexpr double kMaxNumber = 1e5;
    static constexpr double kMaxScale = 1e3;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxElements = 20000;
    // The largest raster made of one piece of art, a side (the largest size the game draws at).
    static constexpr int kMaxRasterSide = 4096;

    struct Facts {
        // The size the <svg> element states in whole pixels (its width and height, else its view
        // box's), rounded up as the rasterizer does; 0 when it states none.
        float width = 0, height = 0;
    };

    // Empty when the text may be rasterized, else why not.
    static std::string check(std::string_view text, Facts* facts = nullptr);
    // Reads the file with the size bound and checks it; nullopt and the reason when it is refused.
    static std::optional<std::string> read(const std::filesystem::path& file, Facts* facts, std::string* why);
};

} // namespace hx
