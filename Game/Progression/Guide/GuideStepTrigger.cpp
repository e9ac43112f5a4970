/*
 * Works as a one-shot latch: arming shows the marker and sets IsArmed, and the first player-tagged
 * collider to enter clears the flag and hands StepIndex to the guide. Disarming hides both linked
 * objects and drops the flag. An entry leaves the marker as it is; hiding it is left to Disarm.
 */
#include "Game/Progression/Guide/GuideStepTrigger.h"

#include "Game/Core/GameNames.h"
#include "Game/UI/Guide/GuideController.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Lets a link be left unset or point at a destroyed object, as the engine's implicit test is false
// for both.
void SetActiveIfThere(NuvraEngine::GameObject* object, bool active)
{
    if (NuvraEngine::Object::op_Implicit(object))
        object->SetActive(active);
}
} // namespace

void GuideStepTrigger::Arm()
{
    SetActiveIfThere(Marker, true);
    IsArmed = true;
}

void GuideStepTrigger::Disarm()
{
    SetActiveIfThere(HideOnDisarm, false);
    SetActiveIfThere(Marker, false);
    IsArmed = false;
}

void GuideStepTrigger::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // The flag is tested first, so an unarmed trigger skips the tag comparison and its string.
    if (!IsArmed || !NuvraEngine::Object::op_Implicit(other) ||
        !other->CompareTag(Nuvra::Vorpex::NewString(Names::kPlayerTag)))
        return;
    // Cleared first, so a second entry before the guide moves on shows nothing.
    IsArmed = false;
    // Without a guide the entry still uses up the arming.
    if (NuvraEngine::Object::op_Implicit(Guide))
        Guide->ShowStep(StepIndex);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GuideStepTrigger, "Game", "GuideStepTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(HideOnDisarm, kFieldPublic)
    VORPEX_FIELD(Marker, kFieldPublic)
    VORPEX_FIELD(IsArmed, kFieldPublic)
    VORPEX_FIELD(Guide, kFieldPublic)
    VORPEX_FIELD(StepIndex, kFieldPublic)
    VORPEX_METHOD(Arm)
    VORPEX_METHOD(Disarm)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
