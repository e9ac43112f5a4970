/*
 * Passes calls made by animation events on to the sound facade or to another game object. The two
 * triggers hand a sound event to SoundFacade::Play, and the relay sends its target's game object a
 * message. They remember nothing between calls beyond their assigned fields.
 */
#include "Game/Enemies/Sound/AnimationEventRelay.h"
#include "Game/Enemies/Sound/SoundTriggers.h"

#include "Game/Presentation/SoundFacade.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
void SoundEventTrigger::PlaySound() { SoundFacade::Play(sound, false); }

void IndexedSoundTrigger::ManagedConstructor()
{
    // The base is constructed first, then the list is created, so a fresh component holds an empty
    // list and not null. Until it is filled, even index 0 is outside it.
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    sounds = Nuvra::Vorpex::New<System::Collections::Generic::List<SoundEvent*>>();
}

void IndexedSoundTrigger::PlaySound(int32_t index)
{
    // Dereferencing a null list below would be a native fault, so the managed error is raised
    // before the list is touched.
    if (sounds == nullptr)
        NuvraEngine::RaiseNullObjReference();
    SoundFacade::Play((*sounds)[index], false);
}

void AnimationEventRelay::Relay(const char* message)
{
    NuvraEngine::Obj<NuvraEngine::Component>(target)->get_gameObject()->SendMessage(Nuvra::Vorpex::NewString(message));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SoundEventTrigger, "Game", "SoundEventTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(sound, kFieldPublic)
    VORPEX_METHOD(PlaySound)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::IndexedSoundTrigger, "Game", "IndexedSoundTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(sounds, kFieldPublic)
    VORPEX_METHOD(PlaySound)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AnimationEventRelay, "Game", "AnimationEventRelay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_METHOD(RelayFirst)
    VORPEX_METHOD(RelaySecond)
    VORPEX_METHOD(RelayThird)
VORPEX_END_CLASS()
