#pragma once

namespace hx {
class Engine;
}

class AdsScript;

namespace hexpop {

// The house ads of the game (its own levels, boosts and round levels) and what their buttons do: the
// level ads open the map at a level the player can play, the boost ad opens the level's boost shop.
void fillHouseAds(AdsScript& ads);

// The highest level the player may play (level 1, or one whose previous level has a star).
int highestOpenLevel();
// The round level the round-levels ad leads to: the first open one not yet won, else the highest open
// one; 0 while none is open.
int openRoundLevel();

// On the map: the level asked for by an ad, if any, is scrolled into view and its play dialog opens.
void buildAdLevelOpener(hx::Engine& e);

} // namespace hexpop
