#pragma once
#include <cstddef>
#include <string>

#include "platform/GameObject.h"

// Breaks the text label on its object into two lines, at the space nearest the middle, when it is
// longer than `maxChars` and has no break of its own. It runs after the labels that write their text
// every frame (Counter), so the words they write fit the box.
class LineBreak : public hx::ComponentOf<LineBreak, hx::Behaviour> {
public:
    std::size_t maxChars = 20;
    static std::string twoLines(std::string text, std::size_t maxChars);
    int executionOrder() const override { return 1000; }
    void update() override;
};
