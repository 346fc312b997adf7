#pragma once
#include "platform/GameObject.h"

// A second pot behaviour some pot objects carry; it has no rules of its own.
class HotPot : public hx::ComponentOf<HotPot, hx::Behaviour> {};
