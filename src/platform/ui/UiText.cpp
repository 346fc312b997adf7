/*
 * Wraps a label's text greedily with the backend's own measurements, shrinks it until it fits its
 * rectangle, and hands the result to the backend as one TextDraw. drawUi takes the string from
 * shown and keeps the layout in mutable fields, calling layOut again when the text, pixel size,
 * rectangle or language generation differs. Both the translation and the layout are keyed on
 * i18n::generation, so a language change reaches the screen at the next draw. layOut is static and
 * keeps nothing between calls.
 */
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/Translate.h"
#include "platform/render/RenderBackend.h"

namespace hx {

namespace {

// The code point starting at s[i] and its length in bytes (a broken byte counts as one).
char32_t decode(std::string_view s, size_t i, size_t* len) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 110xxxxx is two bytes, 1110xxxx three,
    // 11110xxx four. A stray continuation byte falls through to 1, so callers always move forward.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut short by the end of the string is read as one byte, which keeps the loop
    // below inside the view.
    if (i + size_t(n) > s.size()) n = 1;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
    // Each further byte adds six bits: E3 80 81 gives 0x3, then 0xC0, then 0x3001, the mark '、'.
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3f);
    *len = size_t(n);
    return cp;
}

// Chinese and Japanese break between any two characters.
bool breaksAround(char32_t cp) {
    // Hangul syllables (from 0xac00) lie outside these ranges, so Korean text wraps at its spaces.
    return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xff00 && cp <= 0xffef);
}

// Marks that never start a line.
bool neverFirst(char32_t cp) {
    switch (cp) {
    case U'、':
    case U'。':
    case U'，':
    case U'！':
    case U'？':
    case U'」':
    case U'）':
    case U'ー':
    case U'・':
    case U'：':
    case U'ぁ':
    case U'ぃ':
    case U'ぅ':
    case U'ぇ':
    case U'ぉ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'!':
    case U'?':
    case U'.':
    case U',':
    case U':':
        return true;
    default:
        return false;
    }
}

// The places a paragraph may break: after a space (which the break eats) or between CJK characters.
struct Piece {
    std::string_view text; // the word, with no trailing space
    bool spaceBefore;
};

// "Hi 日本。go" gives "Hi", "日" (with spaceBefore), "本。" and "go": the full stop stays with the
// character before it. The pieces are views into `para`, so they must not outlive it.
std::vector<Piece> pieces(std::string_view para) {
    std::vector<Piece> out;
    size_t i = 0, start = 0;
    bool space = false;
    auto flush = [&](size_t end) {
        if (end > start) out.push_back({para.substr(start, end - start), space});
        space = false;
    };
    while (i < para.size()) {
        size_t len;
        char32_t cp = decode(para, i, &len);
        if (cp == U' ') {
            flush(i);
            // flush has just cleared the flag, and it is set again only once a piece exists; so a
            // run of spaces counts as one and leading spaces vanish.
            space = !out.empty() || space;
            i += len;
            start = i;
            continue;
        }
        if (breaksAround(cp) && i > start && !neverFirst(cp)) {
            flush(i);
            start = i;
        }
        i += len;
        // The check above runs only at a CJK character, so the break between one and a following
        // Latin word has to be made here.
        if (breaksAround(cp) && i < para.size()) {
            size_t nlen;
            char32_t next = decode(para, i, &nlen);
            if (next != U' ' && !neverFirst(next) && !breaksAround(next)) {
                flush(i);
                start = i;
            }
        }
    }
    flush(para.size());
    return out;
}

} // namespace

// The reference is to `text` itself or to the cached `shown_`, so what it reads changes with the
// label or with a later call that refreshes the cache.
const std::string& UiText::shown() const {
    if (!translate) return text;
    // Looked up again only when the text, its context or the language changed.
    const std::uint32_t gen = i18n::generation();
    if (gen != shownGeneration_ || text != shownFrom_ || context != shownContext_) {
        shown_ = text.empty() ? std::string{} : i18n::pgettext(context, text);
        shownFrom_ = text;
        shownContext_ = context;
        shownGeneration_ = gen;
    }
    return shown_;
}

UiText::Layout UiText::layOut(RenderBackend& backend, std::string_view value, float pixelSize, float minPixelSize,
                              bool bold, float outlinePx, float boxW, float boxH) {
    Layout best;
    // The outline sticks out on both sides, so twice its width is added to each measured width and
    // height.
    const float pad = 2 * std::max(outlinePx, 0.f);
    // At least 1, and the loop stops there: above it every step makes px strictly smaller.
    const float floorPx = std::max(1.f, std::min(minPixelSize, pixelSize));
    float px = pixelSize;
    while (true) {
        std::string lines;
        float widest = 0;
        bool wordTooWide = false;
        size_t start = 0;
        while (true) {
            size_t nl = value.find('\n', start);
            std::string_view para =
                value.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
            std::string line;
            for (const Piece& p : pieces(para)) {
                std::string tryLine = line;
                if (!tryLine.empty() && p.spaceBefore) tryLine.push_back(' ');
                tryLine.append(p.text);
                const float w = backend.measureText(tryLine, px, bold).x + pad;
                // The first piece of a line is taken even when it is too wide, as there is no
                // earlier place to break; wordTooWide then makes this size fail.
                if (w <= boxW || line.empty()) {
                    line = std::move(tryLine);
                    if (w > boxW) wordTooWide = true;
                    widest = std::max(widest, w);
                    continue;
                }
                lines.append(line).push_back('\n');
                line = std::string(p.text);
                const float alone = backend.measureText(line, px, bold).x + pad;
                if (alone > boxW) wordTooWide = true;
                widest = std::max(widest, alone);
            }
            // An empty paragraph still adds its empty line, so blank lines in the text are kept.
            lines.append(line);
            if (nl == std::string_view::npos) break;
            lines.push_back('\n');
            start = nl + 1;
        }
        const float height = backend.measureText(lines, px, bold).y + pad;
        best.lines = std::move(lines);
        best.pixelSize = px;
        best.size = {widest, height};
        best.fits = !wordTooWide && widest <= boxW + 0.5f && height <= boxH + 0.5f;
        // At the floor the layout is returned even if it does not fit, with `fits` false to tell
        // the caller.
        if (best.fits || px <= floorPx) return best;
        // From 32 with a floor of 19.2 the sizes tried are 32, 29, 26, 23, 21 and 19.2.
        px = std::max(floorPx, std::floor(px * 0.92f));
    }
}

void UiText::drawUi(const UiDrawContext& ctx) const {
    const std::string& value = shown();
    if (value.empty() || color.a <= 0) return;
    const float px = fontSize * ctx.pixelScale;
    if (px < 1) return;
    const float outlinePx = outlineWidth * ctx.pixelScale;
    const std::uint32_t gen = i18n::generation();
    // Laying out measures the text for each piece at each size tried, too much work to repeat
    // every frame for an unchanged label.
    if (value != laidOutText_ || px != laidOutPx_ || ctx.rect.width != laidOutW_ || ctx.rect.height != laidOutH_ ||
        gen != laidOutGeneration_) {
        layout_ = layOut(ctx.backend, value, px, px * minScale, bold, outlinePx, ctx.rect.width, ctx.rect.height);
        laidOutText_ = value;
        laidOutPx_ = px;
        laidOutW_ = ctx.rect.width;
        laidOutH_ = ctx.rect.height;
        laidOutGeneration_ = gen; // the font may change with the language
    }
    TextDraw& t = scratch_; // kept, so the text's storage is reused from frame to frame
    t.text = layout_.lines;
    Vec2 c = ctx.rect.center();
    // The anchor lies on the edge the text is aligned to, or in the middle; its height is the
    // rectangle's centre in each case.
    float x = alignment == TextAlign::Left ? ctx.rect.left : alignment == TextAlign::Right ? ctx.rect.right() : c.x;
    t.anchor = {x, c.y};
    t.pixelSize = layout_.pixelSize;
    t.color = color;
    t.align = alignment;
    t.bold = bold;
    t.outline = outline;
    t.outlineWidth = outlinePx;
    t.boxTopLeft = {ctx.rect.left, ctx.rect.top};
    t.boxSize = {ctx.rect.width, ctx.rect.height};
    t.fits = layout_.fits;
    ctx.backend.drawText(t);
}

void UiText::dumpFields(nlohmann::json& out) const {
    // Writes the text as displayed, so a translated label dumps its translation and not its key.
    out["text"] = shown();
    out["fontSize"] = fontSize;
    out["color"] = {color.r, color.g, color.b, color.a};
}

} // namespace hx
