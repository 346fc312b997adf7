/*
 * Opens the shop for one boost, keeps the level paused meanwhile and passes the purchase on.
 * SetBoost stores the type that BuyBoost later prices, so it must run first for the purchase to
 * match what is shown. The AnimationManager on the same object does the showing and buying, and
 * its closing state ends both the pausing and the clicks.
 */
#include "ui/BoostShop.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "play/GamePlay.h"
#include "ui/AnimationManager.h"

namespace {

// Null for a negative type or one past the end: with three entries, type 2 gives the last and type
// 3 gives null.
template <class T> const T* entry(const std::vector<T>& table, BoostType type) {
    const auto i = std::size_t(int(type));
    return int(type) >= 0 && i < table.size() ? &table[i] : nullptr;
}

// A title or description is the English of a marked string, shown in the player's language.
void setLabel(const hx::ObjectRef& ref, const std::string& text, bool translate = true) {
    if (hx::GameObject* o = ref.get())
        if (auto* t = o->getComponent<hx::UiText>()) {
            t->text = text;
            t->translate = translate;
        }
}

void holdPaused() {
    if (GamePlay::Instance && GamePlay::Instance->GameStatus() != GameState::Pause)
        GamePlay::Instance->GameStatus(GameState::Pause);
}

} // namespace

// A price of 0 is still valid, since BuyBoost refuses only negative ones.
int BoostShop::priceOf(BoostType type) const {
    const int* p = entry(prices, type);
    return p ? *p : -1;
}

// A type missing from a table leaves that picture or label as it was.
void BoostShop::SetBoost(BoostType type) {
    holdPaused();
    boostType = type;
    AnimationManager::Show(gameObject());
    if (const std::string* art = entry(icons, type))
        if (hx::GameObject* o = icon.get())
            if (auto* image = o->getComponent<hx::UiImage>()) image->sprite = *art;
    if (const std::string* t = entry(titles, type)) setLabel(title, *t);
    if (const std::string* d = entry(descriptions, type)) setLabel(description, *d);
    if (const int* p = entry(prices, type)) setLabel(price, std::to_string(*p), false);
}

void BoostShop::BuyBoost() {
    const int p = priceOf(boostType);
    auto* manager = gameObject().getComponent<AnimationManager>();
    if (p < 0 || !manager) {
        std::fprintf(stderr, "hexpop: the boost shop has no price for boost %d; nothing was bought\n", int(boostType));
        return;
    }
    manager->BuyBoost(boostType, p);
}

// A click during closing buys nothing but still returns true, as the operation is known.
bool BoostShop::call(std::string_view operation) {
    if (operation != "BuyBoost") return false;
    auto* manager = gameObject().getComponent<AnimationManager>();
    if (!manager || !manager->closing()) BuyBoost();
    return true;
}

void BoostShop::update() {
    // The level waits while the shop is open; once it closes, closing resumes play.
    auto* manager = gameObject().getComponent<AnimationManager>();
    // Without this return, the next frame would pause the level again after closing had resumed
    // it.
    if (manager && manager->closing()) return;
    holdPaused();
}
