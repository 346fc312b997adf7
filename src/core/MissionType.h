#pragma once

// The kind of a mission entry of a plain-text level file ("MNS", piece i is type i).
enum class MissionType : int {
    Stars = 0,
    CircleEntity = 1,
    Entity = 2,
};
