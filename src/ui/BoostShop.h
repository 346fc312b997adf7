#pragma once
#include <string>
#include <vector>

#include "core/BoostType.h"
#include "platform/GameObject.h"
#include "platform/ObjectRef.h"

// The boost shop ("BoostShop" under "Canvas"): shows one boost with its picture, title, description
// and price, holds the level in Pause while it is open, and buys the shown boost through the
// AnimationManager on the same dialog. The four tables are indexed by the BoostType value.
class BoostShop : public hx::ComponentOf<BoostShop, hx::Behaviour> {
public:
    std::vector<std::string> icons;
    std::vector<std::string> titles;
    std::vector<std::string> descriptions;
    std::vector<int> prices;
    hx::ObjectRef icon;  // an image
    hx::ObjectRef title; // text labels
    hx::ObjectRef description;
    hx::ObjectRef price;
    BoostType boostType = BoostType::FiveBallsBoost;

    // Pauses the level, remembers the type, shows the shop and fills it with that boost.
    void SetBoost(BoostType type);
    // The shop's buy button: buys the shown boost at its price.
    void BuyBoost();
    // The price of a boost from the table; -1 for a type the table does not hold.
    int priceOf(BoostType type) const;

    bool call(std::string_view operation) override;
    void update() override;
};
