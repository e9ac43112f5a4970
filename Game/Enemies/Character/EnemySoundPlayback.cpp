// The enemy's own sounds by kind: a muted behaviour keeps the enemy quiet,
// and the death sounds (kinds 3 and 4) always play to their end.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Presentation/SoundFacade.h"

namespace Game
{
void EnemyCharacter::PlaySound(int32_t kind)
{
    if (NuvraEngine::Object::op_Implicit(currentBehaviour) && currentBehaviour->muted)
        return;
    if (SoundEvent* sound = sounds->ForKind(kind))
        SoundFacade::Play(sound, false);
}

void EnemyCharacter::StopSound(int32_t kind)
{
    if (kind == 3 || kind == 4)
        return;
    if (SoundEvent* sound = sounds->ForKind(kind))
        SoundFacade::Stop(sound);
}
} // namespace Game
