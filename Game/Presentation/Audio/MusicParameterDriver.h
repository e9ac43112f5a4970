#pragma once
// The music's two parameter bindings: one event parameter fed each frame
// the player's time scale changes, another fed 1 or 0 when a game switch
// flips. A binding owns one instance of its event, never started, made at
// the audio manager's start; it writes only on change.
//
//   manager->musicParameterDriver->set_SwitchRequested(true);   // 1 reaches the switch binding next frame

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"

namespace EventAudio
{
class EventAsset;
class EventInstance;
class ParameterInstance;
} // namespace EventAudio

namespace Game
{
class SoundParameterBinding : public System::Object
{
    VORPEX_CLASS(SoundParameterBinding, System::Object)
public:
    // The event's instance made and its parameter looked up, then set to
    // initialValue; without an instance one error line, and every later
    // SetValue is ignored.
    void Init();
    void SetValue(float value);
    // 0 while the parameter lookup has not succeeded.
    float GetValue();

    System::String* parameterName;
    EventAudio::EventAsset* eventAsset;
    EventAudio::EventInstance* instance;
    EventAudio::ParameterInstance* parameter;
    float initialValue;
};

class MusicParameterDriver : public System::Object
{
    VORPEX_CLASS(MusicParameterDriver, System::Object)
public:
    void ManagedConstructor() override;
    // The audio manager's start: the global value 2, then both bindings.
    void Init();
    // The end of the audio manager's frame.
    void Tick();
    bool get_SwitchRequested() { return switchRequested; }
    void set_SwitchRequested(bool value) { switchRequested = value; }

    SoundParameterBinding* timeScaleBinding;
    SoundParameterBinding* switchBinding;
    bool switchApplied;
    float appliedTimeScale;
    bool switchRequested;
};
} // namespace Game
