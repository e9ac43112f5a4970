#pragma once
// How a character's weapon set bends the aim toward enemies: whether it
// does, and the enemy search it uses (largest angle in degrees, largest
// distance in world units, score weight per degree of angle). Character 1
// turns its aim gradually toward the enemy found; character 3 locks onto
// it while its charged shot is ready.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
class AutoAimSettings : public System::Object
{
    VORPEX_CLASS(AutoAimSettings, System::Object)
public:
    bool enabled;
    float maxAngle;
    float maxDistance;
    float angleWeight;
};
} // namespace Game
