#pragma once
// The leveling character's stream weapon: the base weapon's pace and
// spread, and the particle stream that plays while the stream fires.

#include "Game/Player/PlayerCharacter.h"

namespace NuvraEngine
{
class ParticleSystem;
}

namespace Game
{
class LevelingWeaponSet : public WeaponSet
{
    VORPEX_CLASS(LevelingWeaponSet, WeaponSet)
public:
    NuvraEngine::ParticleSystem* streamParticles;
    // The stream shots' range is drawn within this fraction around Range.
    float RangeSpread;
};
} // namespace Game
