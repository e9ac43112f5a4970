#pragma once
// Sounds that animation events play by name: one fixed sound, or one of a
// list by index (an index outside the list raises the managed index error
// in that call only).

#include "Game/Presentation/SoundEvent.h"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class SoundEventTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SoundEventTrigger, NuvraEngine::ScriptBehaviour)
public:
    void PlaySound();

    SoundEvent* sound;
};

class IndexedSoundTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(IndexedSoundTrigger, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void PlaySound(int32_t index);

    System::Collections::Generic::List<SoundEvent*>* sounds;
};
} // namespace Game
