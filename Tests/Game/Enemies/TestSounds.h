#pragma once
// A sound record naming an event path, as a prefab's sound field holds one:
// what the enemy parts' tests give the components they make in code.

#include "Game/Presentation/SoundEvent.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game::Testing
{
inline SoundEvent* SoundNamed(const char* path)
{
    SoundEvent* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = Nuvra::Vorpex::NewString(path);
    return sound;
}
} // namespace Game::Testing
