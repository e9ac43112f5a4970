#pragma once
// ChallengeRecord: the challenge the HUD presenter hands to the HUD's
// challenge element: its target count and the reset that starts it over.

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace Game
{
class ChallengeRecord : public System::Object
{
    VORPEX_CLASS(ChallengeRecord, System::Object)
public:
    // Back to no progress; counts how often the challenge started over.
    void Reset()
    {
        progress = 0;
        ++resets;
    }

    int32_t targetCount;
    int32_t progress;
    int32_t resets;
};
} // namespace Game
