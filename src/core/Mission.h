#pragma once
#include "core/MissionType.h"

// One mission of a level: its kind and how much of it. Made with the amount first.
struct Mission {
    Mission(int amount_, MissionType type_) : type(type_), amount(amount_) {}

    MissionType type;
    int amount;

    friend bool operator==(const Mission&, const Mission&) = default;
};
