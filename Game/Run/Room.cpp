// The room's list of its enemies: spawners add what they bring in, and an
// enemy the room spawned takes itself off when it is disabled, so the room
// counts only the enemies still in the fight.

#include "Game/Run/Room.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void Room::TrackEnemy(EnemyCharacter* enemy, bool add)
{
    if (enemy == nullptr)
        return;
    if (enemies == nullptr)
        enemies = Nuvra::Vorpex::New<System::Collections::Generic::List<EnemyCharacter*>>();
    // An enemy added twice (enabled again) still counts once.
    if (!add)
        ListRemove(enemies, enemy);
    else if (!ListContains(enemies, enemy))
        enemies->Add(enemy);
}

NuvraEngine::GameObject* Room::get_RootObject()
{
    return NuvraEngine::Object::op_Implicit(rootObject) ? rootObject : get_gameObject();
}
} // namespace Game
