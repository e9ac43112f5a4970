#pragma once
// The combat services the game core reaches (the online score table), and
// the game's localisation for the combat and progression code that shows
// localised texts.

#include "Game/UI/Toolkit/Localization.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class CombatServices
{
public:
    virtual ~CombatServices() = default;
    // The online score table (posted nowhere until the service exists).
    virtual void SubmitScore(System::String*, int32_t) {}
    // A pickup of a kind at a point (none until the pickups exist).
    virtual void SpawnDrop(int32_t, float, float, float) {}
    // An enemy's reward drop scaled by a factor, and its bonus drop, at a
    // point (none until the pickups exist).
    virtual void DropKindLoot(float, float, float, float) {}
    virtual void DropRandomItem(float, float, float) {}
    // A stand-in projectile or effect of the dash: its role, where and how
    // it faces, and its target (the real ones come with the projectiles).
    virtual void SpawnDashEffect(const char*, float, float, float, float, NuvraEngine::Transform*) {}
};
CombatServices& GetCombatServices();
CombatServices* SetCombatServices(CombatServices* services);
} // namespace Game
