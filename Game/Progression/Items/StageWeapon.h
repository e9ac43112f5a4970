#pragma once
// A weapon the overcharge character carries for one stage of its meter:
// its object and the four materials its tint goes on (the first three the
// body, the fourth the accent). What equipping and putting away do to the
// weapon comes with the upgrade systems; until then both go to the
// progression services (nothing happens by default, recorded in tests).
//
//   weapon->Equip(value, power);   // once its object is active
//   weapon->PutAway();

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Material;
}

namespace Game
{
class BeamShot;
class OverchargeWeaponSet;

class StageWeapon : public System::Object
{
    VORPEX_CLASS(StageWeapon, System::Object)
public:
    void Equip(float value, float power);
    void PutAway();
    void SetActive(bool active);
    // The weapon's beam (on its object or a child), when it has one; the
    // character switches it on with the beam record once the object is
    // active, and off before the object goes.
    BeamShot* Beam();
    void SwitchBeamOn(OverchargeWeaponSet* record);
    void SwitchBeamOff();

    NuvraEngine::GameObject* gameObject;
    System::Collections::Generic::List<NuvraEngine::Material*>* materials;
};

// The overcharge character's blast upgrade, as its steps reach it.
enum class BlastStep : int32_t
{
    StageComplete = 0,
    Blast = 1,
    Overcharge = 2,
    Reset = 3,
};
} // namespace Game
