#pragma once
// PushbackSettings: how far a hit shoves an enemy and how fast it launches
// the corpse. Hits reference one; the balance settings hold the defaults for
// normal and heavy hits. Each range is (minimum, maximum) in x and y.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class PushbackSettings : public System::Object
{
    VORPEX_CLASS(PushbackSettings, System::Object)
public:
    // For enemies of weight class 0.
    NuvraEngine::Vector2 lightSpeed;
    // For heavier enemies.
    NuvraEngine::Vector2 heavySpeed;
    NuvraEngine::Vector2 launchSpeedRange;
    // The push lasts this many physics steps; 0 means no push.
    int32_t steps;
};
} // namespace Game
