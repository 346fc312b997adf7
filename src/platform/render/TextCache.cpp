/*
 * Turns strings into SDL textures and keeps them in a list ordered by last use, with a hash index
 * of iterators into it. get looks up the index and, on a miss, renders the fill and any outline,
 * evicts from the back and inserts at the front. The list owns the textures, so list and index
 * must change together. A returned Entry pointer holds until that item is evicted or the cache is
 * cleared.
 */
#include "platform/render/TextCache.h"

#include <functional>

#include "platform/Translate.h"

namespace hx {

size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    // Packs the style into separate bit ranges: size 20, outline 2 and bold give 20 + (2 << 16) +
    // (1 << 24), plus the alignment from bit 25. Larger values may overlap, which costs only a
    // collision, as KeyEqual compares the fields.
    const size_t how = size_t(unsigned(k.pixelSize)) | size_t(unsigned(k.outlinePx)) << 16 | size_t(k.bold) << 24 |
                       size_t(static_cast<unsigned>(k.align)) << 25;
    h ^= how + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

const TextCache::Entry* TextCache::get(std::string_view text, int pixelSize, bool bold, int outlinePx,
                                       TextAlign align) {
    if (text.empty()) return nullptr;
    if (language_ != i18n::generation()) { // another language may draw with another face
        clear();
        language_ = i18n::generation();
    }
    const KeyView key{text, pixelSize, outlinePx, bold, align};
    if (auto it = index_.find(key); it != index_.end()) {
        // splice relinks the node without copying it, so the iterators in index_ and pointers to
        // entries stay valid.
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->entry;
    }
    TTF_Font* font = fonts_.font(bold, pixelSize);
    if (!font) return nullptr;
    const std::string str(text);
    Entry e;
    e.fill = render(font, str, align, &e.fillW, &e.fillH);
    if (!e.fill) return nullptr;
    if (outlinePx > 0) {
        if (TTF_Font* ring = fonts_.font(bold, pixelSize, outlinePx)) {
            e.outline = render(ring, str, align, &e.outlineW, &e.outlineH);
            e.outlinePx = outlinePx;
        }
    }
    // Runs after rendering, so a failed render evicts nothing. The index entry goes first because
    // its key is read from the item about to be popped.
    while (items_.size() >= capacity_ && !items_.empty()) {
        index_.erase(items_.back().key);
        release(items_.back().entry);
        items_.pop_back();
    }
    items_.push_front(Item{Key{str, pixelSize, outlinePx, bold, align}, e});
    index_.emplace(items_.front().key, items_.begin());
    return &items_.front().entry;
}

SDL_Texture* TextCache::render(TTF_Font* font, const std::string& text, TextAlign align, int* w, int* h) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (text.find('\n') != std::string::npos) {
        // The alignment is a setting of the shared font, so it is set again before each wrapped
        // render.
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0); // 0: break at newlines only
    } else {
        s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

void TextCache::release(Entry& e) {
    if (e.fill) SDL_DestroyTexture(e.fill);
    if (e.outline) SDL_DestroyTexture(e.outline);
    e = Entry{};
}

void TextCache::clear() {
    for (Item& i : items_) release(i.entry);
    items_.clear();
    index_.clear();
}

} // namespace hx
