/*
 * Passes equipping and putting away to the progression services, but drives the weapon's object
 * and beam directly. The beam is searched for on each call instead of being stored, and switching
 * the beam or the object does nothing when its target is missing.
 */
#include "Game/Progression/Items/StageWeapon.h"

#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Shots/BeamShot.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void StageWeapon::Equip(float value, float power)
{
    GetProgressionServices().EquipStageWeapon(this, value, power);
}

void StageWeapon::PutAway()
{
    GetProgressionServices().PutAwayStageWeapon(this);
}

BeamShot* StageWeapon::Beam()
{
    if (!NuvraEngine::Object::op_Implicit(gameObject))
        return nullptr;
    // The true argument brings inactive children into the search, so a beam that is switched off
    // is still found.
    BeamShot* beam = gameObject->GetComponentInChildren<BeamShot>(true);
    // Turns a destroyed beam into a plain null, so the callers' ordinary pointer tests are enough.
    return NuvraEngine::Object::op_Implicit(beam) ? beam : nullptr;
}

void StageWeapon::SwitchBeamOn(OverchargeWeaponSet* record)
{
    if (BeamShot* beam = Beam())
        beam->Activate(record);
}

void StageWeapon::SwitchBeamOff()
{
    if (BeamShot* beam = Beam())
        beam->Deactivate();
}

void StageWeapon::SetActive(bool active)
{
    if (NuvraEngine::Object::op_Implicit(gameObject))
        gameObject->SetActive(active);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StageWeapon, "Game", "StageWeapon", NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(gameObject, kFieldPublic)
    VORPEX_FIELD(materials, kFieldPublic)
VORPEX_END_CLASS()
