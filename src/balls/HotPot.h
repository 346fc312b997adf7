#pragma once
#include "platform/GameObject.h"

// A second pot behaviour a pot object may carry: it has no fields and no rules of its own.
class HotPot : public hx::ComponentOf<HotPot, hx::Behaviour> {};
