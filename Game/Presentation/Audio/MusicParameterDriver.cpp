/*
 * Keeps two sound event parameters in step with the game: one follows the selected player's time
 * scale, the other a boolean request. Init has to run before Tick, since it creates the event
 * instances the bindings write to. Tick then polls both sources, compares them with the values
 * last sent and passes on just the differences. A binding writes by parameter name through its
 * instance and reads back through a separate parameter handle.
 */
#include "Game/Presentation/Audio/MusicParameterDriver.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/SelectedPlayer.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Kits/EventAudio/Integration/EventAsset.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using EventAudio::RuntimeUtils;

void SoundParameterBinding::Init()
{
    instance = EventAudio::RuntimeManager::CreateInstanceOf(eventAsset);
    if (instance == nullptr)
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(AudioNames::kBindingWithoutInstanceLine));
        return;
    }
    // Cleared first so that a failed lookup leaves null, which GetValue answers with 0. SetValue
    // works by name, so the initial value is still sent in that case.
    parameter = nullptr;
    RuntimeUtils::CheckResult(instance->getParameter(parameterName, parameter));
    SetValue(initialValue);
}

void SoundParameterBinding::SetValue(float value)
{
    if (instance == nullptr)
        return;
    RuntimeUtils::CheckResult(instance->setParameterValue(parameterName, value));
}

float SoundParameterBinding::GetValue()
{
    if (parameter == nullptr)
        return 0.0f;
    float value = 0.0f;
    RuntimeUtils::CheckResult(parameter->getValue(value));
    return value;
}

void MusicParameterDriver::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    timeScaleBinding = Nuvra::Vorpex::New<SoundParameterBinding>();
    switchBinding = Nuvra::Vorpex::New<SoundParameterBinding>();
}

void MusicParameterDriver::Init()
{
    // Takes effect only with a live GameAudioManager; without one SetGlobalValue returns before
    // storing the 2.
    SoundPlayback::SetGlobalValue(2);
    timeScaleBinding->Init();
    switchBinding->Init();
}

void MusicParameterDriver::Tick()
{
    // A registry that holds no player yet (the menus) counts as none.
    PlayerCharacter* player = SelectedPlayerOrNone();
    const float value = player != nullptr ? player->get_CurrentTimeScale() : 1.0f;
    // An exact comparison is enough, because appliedTimeScale holds the very float last sent. A
    // drop from 1 to 0.5 writes once, and later frames at 0.5 write nothing.
    if (value != appliedTimeScale)
    {
        appliedTimeScale = value;
        timeScaleBinding->SetValue(value);
    }
    // A request switched on and off again between two ticks leaves the flags equal, so nothing is
    // sent.
    if (switchRequested != switchApplied)
    {
        switchBinding->SetValue(switchRequested ? 1.0f : 0.0f);
        switchApplied = switchRequested;
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SoundParameterBinding, "Game", "SoundParameterBinding", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(parameterName, kFieldPublic)
    VORPEX_FIELD(eventAsset, kFieldPublic)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(parameter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialValue, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::MusicParameterDriver, "Game", "MusicParameterDriver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(timeScaleBinding, kFieldPublic)
    VORPEX_FIELD(switchBinding, kFieldPublic)
    VORPEX_FIELD(switchApplied, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(appliedTimeScale, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(switchRequested, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_SwitchRequested)
    VORPEX_METHOD(set_SwitchRequested)
VORPEX_END_CLASS()
