#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

// The help pages. In a level the dialog opens once, after the pre-level panel, on the page that
// teaches what this level brings in; a level that brings in nothing new has no page and goes straight
// to play. On the map the same pages open as a little book at the page of the level the player is
// on, and can be turned with the arrows.
class Tutorial : public hx::ComponentOf<Tutorial, hx::Behaviour> {
public:
    static constexpr int kPages = 13;

    hx::ObjectRef label;      // the page's text (a text label)
    hx::ObjectRef picture;    // the page's picture (an image)
    hx::ObjectRef title;      // the page's heading (a text label; optional)
    hx::ObjectRef pageNumber; // "3 / 13" (a text label; optional)
    hx::ObjectRef previous;   // the arrows that turn the page (optional; hidden at either end)
    hx::ObjectRef next;
    std::vector<std::string> pictures; // one sprite per page, at least kPages
    std::vector<std::string> labels;   // one text per page, at least kPages
    std::vector<std::string> titles;   // one heading per page (optional)

    // The page of a level: levels 1-8 have pages 0-7, then 11, 15, 17, 26 and 41 have 8-12; -1: none.
    static int PageFor(int level);
    // The level a page belongs to (the inverse of PageFor); 0 for a page outside the table.
    static int LevelOf(int page);
    // The page the map's help opens at: the page of the last level at or below `level` that has one.
    static int PageUpTo(int level);

    int page() const { return page_; }
    // Whether the level's page has been chosen in this scene (the dialog opens that way only once).
    bool chosen() const { return chosen_; }
    // Shows page `index` (clamped to the table); the arrows follow.
    void ShowPage(int index);
    void NextPage() { ShowPage(page_ + 1); }
    void PrevPage() { ShowPage(page_ - 1); }

    bool call(std::string_view operation) override;
    void onEnable() override;
    void update() override;

private:
    int page_ = 0;
    bool chosen_ = false;
    bool hidePending_ = false;
};
