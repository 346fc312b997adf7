#pragma once
#include <iosfwd>

// The LimitAmount property of LevelData: the shots left of the level. Reading gives the stored
// value; every write stores the value, or 0 when it is below 0. It reads and writes like a float
// (LevelData::LimitAmount -= 1; if (LevelData::LimitAmount <= 0) ...).
class LimitAmountProperty {
public:
    float get() const;
    void set(float value);

    operator float() const { return get(); }
    LimitAmountProperty& operator=(float value) {
        set(value);
        return *this;
    }
    LimitAmountProperty& operator+=(float delta) {
        set(get() + delta);
        return *this;
    }
    LimitAmountProperty& operator-=(float delta) {
        set(get() - delta);
        return *this;
    }

    LimitAmountProperty() = default;
    LimitAmountProperty(const LimitAmountProperty&) = delete;
    LimitAmountProperty& operator=(const LimitAmountProperty&) = delete;
};

std::ostream& operator<<(std::ostream& out, const LimitAmountProperty& p);
