#pragma once
// KillVolume: a trigger below or around the level that removes whatever
// falls into it. Attack objects are dismissed through their own ending,
// enemies get a hit of no effect (so their death bookkeeping runs) and
// lose their enemy component, loose parts take their enemy with them,
// and a stray object takes the hierarchy it belongs to unless that is a
// level root. The player is protected: it only leaves a warning.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class KillVolume : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KillVolume, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kProtectedTag = "Player";
    static constexpr const char* kProtectedWarning = "Kill volume left a protected object alone: ";
    // Broken-off parts of an enemy (limbs, armour) carry this name prefix.
    static constexpr const char* kPartPrefix = "Part";
    // Roots that hold the level itself: only the fallen object goes.
    static constexpr const char* kLevelRootPrefixes[] = {"Level", "Room", "World"};

    void OnTriggerEnter(NuvraEngine::Collider* other);
};
} // namespace Game
