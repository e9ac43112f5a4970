#pragma once
// SpawnTiming: the delays of a spawn group's entry routines, set on the
// group prefab.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
class SpawnTiming : public System::Object
{
    VORPEX_CLASS(SpawnTiming, System::Object)
public:
    void ManagedConstructor() override;

    // Seconds between ordinary entries.
    float entryDelay;
    // Seconds between an ordinary entry's marker and its enemy.
    float markerWait;
    // Game seconds between a boss entry's marker and its enemy.
    float bossMarkerWait;
};
} // namespace Game
