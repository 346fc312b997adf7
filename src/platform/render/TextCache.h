#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

#include "platform/render/DrawTypes.h"
#include "platform/render/FontCache.h"

namespace hx {

// Rendered text kept as white textures (tinted when drawn, so fading a label costs nothing), least
// recently used thrown out first once the cache is full.
class TextCache {
public:
    struct Entry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr; // the outline ring, `outlinePx` larger on every side
        int fillW = 0, fillH = 0, outlineW = 0, outlineH = 0, outlinePx = 0;
        int boxW() const { return outline ? outlineW : fillW; }
        int boxH() const { return outline ? outlineH : fillH; }
    };

    TextCache(SDL_Renderer* renderer, FontCache& fonts, size_t capacity = 256)
        : renderer_(renderer), fonts_(fonts), capacity_(capacity) {}
    ~TextCache() { clear(); }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for empty text or when the fonts are missing.
    const Entry* get(std::string_view text, int pixelSize, bool bold, int outlinePx, TextAlign align);
    void clear();
    size_t size() const { return items_.size(); }

private:
    // What a raster is found by: the text and how it is drawn. Looked up without building a key, so
    // finding a cached text costs one hash of the text and no formatting or allocation.
    struct KeyView {
        std::string_view text;
        int pixelSize;
        int outlinePx;
        bool bold;
        TextAlign align;
    };
    struct Key {
        std::string text;
        int pixelSize;
        int outlinePx;
        bool bold;
        TextAlign align;
        KeyView view() const { return {text, pixelSize, outlinePx, bold, align}; }
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(k.view()); }
    };
    struct KeyEqual {
        using is_transparent = void;
        static bool same(const KeyView& a, const KeyView& b) {
            return a.pixelSize == b.pixelSize && a.outlinePx == b.outlinePx && a.bold == b.bold && a.align == b.align &&
                   a.text == b.text;
        }
        bool operator()(const Key& a, const Key& b) const { return same(a.view(), b.view()); }
        bool operator()(const KeyView& a, const Key& b) const { return same(a, b.view()); }
        bool operator()(const Key& a, const KeyView& b) const { return same(a.view(), b); }
    };
    struct Item {
        Key key;
        Entry entry;
    };
    SDL_Texture* render(TTF_Font* font, const std::string& text, TextAlign align, int* w, int* h);
    static void release(Entry& e);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    size_t capacity_;
    std::list<Item> items_; // most recently used first
    std::unordered_map<Key, std::list<Item>::iterator, KeyHash, KeyEqual> index_;
    std::uint32_t language_ = 0;
};

} // namespace hx
