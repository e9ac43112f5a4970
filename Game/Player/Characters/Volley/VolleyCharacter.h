#pragma once
// VolleyCharacter: character 0. It keeps the base aim-and-fire loop; each
// shot is a fan of pooled shots on an arc in front of it, with a muzzle
// flash at the next of its muzzles in turn.

#include "Game/Player/PlayerCharacter.h"

namespace Game
{
class VolleyWeaponSet;

class VolleyCharacter : public PlayerCharacter
{
    VORPEX_CLASS(VolleyCharacter, PlayerCharacter)
public:
    // Engine callback: the volley weapon becomes the base weapon first.
    void Awake();
    void Fire() override;
    void OnDashVisual(bool on) override;

    NuvraEngine::GameObject* dashVisual;
    VolleyWeaponSet* volleyWeaponSet;
};
} // namespace Game
