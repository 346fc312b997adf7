#include "level/LimitAmountProperty.h"

#include <ostream>

#include "level/LevelData.h"

float LimitAmountProperty::get() const {
    return LevelData::limitAmount;
}

// NaN is no number of shots either: it stores 0 like a negative value.
void LimitAmountProperty::set(float value) {
    LevelData::limitAmount = value >= 0 ? value : 0.0f;
}

std::ostream& operator<<(std::ostream& out, const LimitAmountProperty& p) {
    return out << p.get();
}
