/*
 * Chooses a font file for each face by trying candidate places in a fixed order. resolve reaches
 * the machine just through the callables in Sources, while path supplies the real ones and keeps
 * both answers for the life of the process. The art directory therefore has to be set before the
 * first call to path if its neighbouring fonts folder is to count.
 */
#include "platform/render/FontLookup.h"

#include <system_error>

#if defined(HEXPOP_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

#include "platform/render/ArtLibrary.h"

namespace hx {

// Without an `exists` callable the first two places are skipped and fontconfig's answer is taken
// unchecked; otherwise an answer naming an absent file is dropped.
std::string FontLookup::resolve(bool bold, const Sources& from) {
    const char* debian = bold ? kDebianBold : kDebianRegular;
    if (!from.dataFonts.empty()) {
        const auto own = from.dataFonts / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        if (from.exists && from.exists(own)) return own.string();
    }
    if (from.exists && from.exists(debian)) return debian;
    if (from.fontconfig) {
        std::string found = from.fontconfig(bold);
        if (!found.empty() && (!from.exists || from.exists(found))) return found;
    }
    return debian;
}

std::string FontLookup::askFontconfig(bool bold) {
#if defined(HEXPOP_HAVE_FONTCONFIG)
    // A configuration of its own, freed again: nothing of fontconfig stays behind in the game.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The match is the nearest font available, so it may belong to another family.
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        // `file` will point into `match`, so the path is copied to `found` before that pattern is
        // destroyed.
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        // A bitmap face would not draw at the game's sizes; the closest outline face is what is wanted.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
            FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable)
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
#else
    (void)bold;
    return {};
#endif
}

const std::string& FontLookup::path(bool bold) {
    static const auto look = [](bool b) {
        Sources from;
        from.exists = [](const std::filesystem::path& p) {
            // With an error code, an unreadable path counts as absent instead of throwing.
            std::error_code ec;
            return std::filesystem::is_regular_file(p, ec);
        };
        from.fontconfig = askFontconfig;
        const auto art = ArtLibrary::artDirectory();
        // An art directory of data/art leads to data/fonts.
        if (!art.empty()) from.dataFonts = art.parent_path() / "fonts";
        return resolve(b, from);
    };
    // Both faces are worked out on the first call, whichever one was asked for.
    static const std::string regular = look(false), boldFace = look(true);
    return bold ? boldFace : regular;
}

} // namespace hx
