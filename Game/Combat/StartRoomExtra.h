#pragma once
// StartRoomExtra: the two-int object the developer console can hand the
// floor's start room in place of a run modifier's data (the console's
// value, then 1).

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace Game
{
class StartRoomExtra : public System::Object
{
    VORPEX_CLASS(StartRoomExtra, System::Object)
public:
    int32_t value;
    int32_t count;
};
} // namespace Game
