/*
 * Plays a sound when something other than the floor touches this object, whether by solid contact
 * or through a trigger; both callbacks lead to Touched, which does the filtering.
 */
#include "Game/Enemies/Shields/TouchSound.h"

#include "Game/Core/GameNames.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void TouchSound::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    if (collision != nullptr)
        Touched(collision->get_gameObject());
}

void TouchSound::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (Obj<NuvraEngine::Collider>(other))
        Touched(other->get_gameObject());
}

void TouchSound::Touched(NuvraEngine::GameObject* other)
{
    // The object has to be tested first, because the tag is read through its transform. Nothing
    // here holds back repeats: two objects touching in the same frame ask for the sound twice.
    if (!Obj<NuvraEngine::GameObject>(other) || other->get_transform()->CompareTag(Nuvra::Vorpex::NewString(Names::kFloorTag)))
        return;
    SoundFacade::Play(sound, false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TouchSound, "Game", "TouchSound", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(sound, kFieldPublic)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
