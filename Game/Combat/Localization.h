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

namespace Game
{
class CombatServices
{
public:
    virtual ~CombatServices() = default;
    // The online score table (posted nowhere until the service exists).
    virtual void SubmitScore(System::String*, int32_t) {}
};
CombatServices& GetCombatServices();
CombatServices* SetCombatServices(CombatServices* services);
} // namespace Game
