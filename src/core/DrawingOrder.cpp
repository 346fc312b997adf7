/*
 * Turns a height into a drawing order that grows as y falls: -4.85 gives floor(19.4) = 19.
 */
#include "core/DrawingOrder.h"

#include <cmath>

namespace DrawingOrder {

int forSlot(float y) {
    const double below = double(y) + 10.0;
    if (!(below > 0.0)) return MaxSlotOrder; // also catches NaN
    const double order = std::floor(100.0 / below);
    return order >= MaxSlotOrder ? MaxSlotOrder : int(order);
}

} // namespace DrawingOrder
