/*
 * Maps the object's life-cycle callbacks to Play and Stop through the flags, and both pass the one
 * sound event to the sound facade. Update runs a separate one-time countdown, whose state is
 * elapsed and stopped. The countdown starts with the first Update, not with a play, and playing
 * again does not restart it.
 */
#include "Game/World/Scene/ObjectSoundPlayer.h"

#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// The wake-up, enabling and start checks are independent, so setting playOnAwake and playOnStart
// together asks for the sound twice.
void ObjectSoundPlayer::Awake()
{
    if (playOnAwake)
        Play();
}

void ObjectSoundPlayer::OnEnable()
{
    if (playOnEnable)
        Play();
}

void ObjectSoundPlayer::Start()
{
    if (playOnStart)
        Play();
}

void ObjectSoundPlayer::OnDisable()
{
    if (playOnDisable)
        Play();
    if (stopOnDisable)
        Stop();
}

void ObjectSoundPlayer::OnDestroy()
{
    if (playOnDestroy)
        Play();
    if (stopOnDestroy)
        Stop();
}

void ObjectSoundPlayer::Update()
{
    if (!stopAfterDelay || stopped)
        return;
    elapsed += NuvraEngine::Time::get_deltaTime();
    // The comparison is strict: with stopDelay 2 and frames of 0.5 s, the fourth frame reaches 2.0
    // and passes on, and the fifth stops the sound at 2.5.
    if (elapsed > stopDelay)
    {
        Stop();
        // Without this latch Stop would be sent every frame after the delay and would cut off any
        // later play.
        stopped = true;
    }
}

void ObjectSoundPlayer::Play() { SoundFacade::Play(sound, false); }

void ObjectSoundPlayer::Stop() { SoundFacade::Stop(sound); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ObjectSoundPlayer, "Game", "ObjectSoundPlayer", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(sound, kFieldPublic)
    VORPEX_FIELD(playOnAwake, kFieldPublic)
    VORPEX_FIELD(playOnEnable, kFieldPublic)
    VORPEX_FIELD(playOnStart, kFieldPublic)
    VORPEX_FIELD(playOnDisable, kFieldPublic)
    VORPEX_FIELD(playOnDestroy, kFieldPublic)
    VORPEX_FIELD(spare, kFieldPublic)
    VORPEX_FIELD(stopOnDisable, kFieldPublic)
    VORPEX_FIELD(stopOnDestroy, kFieldPublic)
    VORPEX_FIELD(stopAfterDelay, kFieldPublic)
    VORPEX_FIELD(stopDelay, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stopped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Play)
    VORPEX_METHOD(PlayEvent)
    VORPEX_METHOD(Stop)
VORPEX_END_CLASS()
