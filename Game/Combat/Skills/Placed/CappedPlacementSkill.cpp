// The mine skill's cast: the mine is fully set up before it is counted, so
// a cast that fails on its prefab (not set, or a clone that is no game
// object, or one without its mine) raises before the queue or the cap sees
// anything, and the charge the base spent is the only one.

#include "Game/Combat/Skills/CappedPlacementSkill.h"

#include "Game/Combat/Area/ProximityMine.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Placed/PlacedSkillSounds.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

System::Collections::Generic::Queue<ProximityMine*>* CappedPlacementSkill::activeMines = nullptr;

void CappedPlacementSkill::Use()
{
    GameAudioManager::StopSound(NewString(PlacedSkillSounds::kPlayerAction));
    LeveledUpgrade::Use();

    NuvraEngine::Transform* body = Obj<PlayerCharacter>(player)->get_BodyTransform();
    Vector3 at = body->get_position();
    if (maxPlaceDistance > 0.0f)
    {
        const Vector3 aim = AimPoint(this);
        Vector3 offset(aim.x - at.x, 0.0f, aim.z - at.z);
        const float length = std::sqrt(offset.x * offset.x + offset.z * offset.z);
        if (length > maxPlaceDistance)
            offset = offset * (maxPlaceDistance / length);
        at = at + offset;
    }

    GameObject* prefab = LevelValue(std::min(level, 3), minePrefabLevel1, minePrefabLevel2, minePrefabLevel3);
    ProximityMine* mine = RequireComponent<ProximityMine>(Place(prefab, at, body->get_rotation()));
    mine->Setup(this);

    if (activeMines == nullptr)
        activeMines = Nuvra::Vorpex::New<System::Collections::Generic::Queue<ProximityMine*>>();
    const int32_t cap = std::max(maxActive, 1);
    while (activeMines->GetCount() >= cap)
    {
        ProximityMine* oldest = activeMines->Peek();
        if (NuvraEngine::Object::op_Implicit(oldest))
        {
            if (detonateOnExpiry)
                oldest->Detonate();
            else
                oldest->Dismiss();
        }
        activeMines->Dequeue();
    }
    activeMines->Enqueue(mine);
    GameAudioManager::PlaySound(NewString(PlacedSkillSounds::kMinePlaced));
}
} // namespace Game
