#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

// The pre-level panel "PreTutorial": the level's number, a picture of what the level's mode asks
// (clear the top, rescue the Big Cherry Monster, free the animals), its goal in words and its moves,
// and the button that starts play. The game state opens it once the field is in place; `Info` opens
// it again during the level.
class PreTutorial : public hx::ComponentOf<PreTutorial, hx::Behaviour> {
public:
    static constexpr float kOpenSeconds = 0.28f;

    // One picture per mode, in the order of ModeGame: Vertical, Rounded, Animals.
    std::vector<std::string> pictures;
    // The picture, the title, the goal and the moves, found under the panel each time it is shown.
    std::string imagePath = "Window/Picture";
    std::string titlePath = "Window/Title";
    std::string goalPath = "Window/Goal";
    std::string movesPath = "Window/Moves";
    std::string countsPath = "Window/Counts"; // what the level's counter counts
    std::string windowPath = "Window";        // pops in as the panel opens
    std::string tutorialName = "Tutorial";    // the help page that may follow, under the same parent

    // The picture shown for a mode (empty when `pictures` has none for it).
    std::string pictureFor(int mode) const;
    // The goal of a mode in words.
    static std::string goalFor(int mode);
    // What the counter beside the moves counts, in one line: the mode's goal with its number
    // (`goal`: the targets of the level, 6 in the top row, 1 monster, or its animals).
    static std::string countsFor(int mode, int goal);
    // The art of each ball drawn over the mode's picture ("Picture/Ball0", ...) for a level of these
    // colours (sprite names, in the level's order): the picture's k-th colour becomes the level's
    // (k mod count)-th, so a two-colour level shows two colours; "target_star" for a star drawn over
    // them. Empty when the level has no colours or the mode no picture.
    static std::vector<std::string> previewSprites(int mode, const std::vector<std::string>& levelColours);

    // The panel's button: closes the panel; the level's help page follows when it has one and has not
    // been shown yet, else play starts.
    void Stop();

    bool call(std::string_view operation) override;
    void onEnable() override;

private:
    void paintPreview(hx::GameObject& picture, int mode);
};
