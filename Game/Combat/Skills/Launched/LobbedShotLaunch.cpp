// The lobbed shot's cast: the bomb starts at the cast point and is handed
// the skill's record, from which it takes its flight and damage.

#include "Game/Combat/Area/LobbedBomb.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
void LobbedShotSkill::Use()
{
    LeveledUpgrade::Use();
    ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(kCastStatistic), 1);
    NuvraEngine::GameObject* copy = Place(bombPrefab, CastPointOf(player)->get_position(),
                                                    player->get_BodyTransform()->get_rotation());
    LobbedBomb* bomb = copy->GetComponent<LobbedBomb>();
    if (!NuvraEngine::Object::op_Implicit(bomb))
    {
        NuvraEngine::Object::Destroy(copy);
        NuvraEngine::RaiseNullObjReference();
    }
    bomb->Launch(this);
}
} // namespace Game
