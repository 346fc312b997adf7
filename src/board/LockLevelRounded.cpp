#include "board/LockLevelRounded.h"

LockLevelRounded* LockLevelRounded::Instance = nullptr;
