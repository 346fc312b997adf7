/*
 * Turns its object by a fixed step each update, so the speed follows the frame rate.
 */
#include "balls/Ratete.h"

void Ratete::update() {
    gameObject().rotate(-1);
}
