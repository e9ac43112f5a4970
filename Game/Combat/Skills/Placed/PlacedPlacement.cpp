/*
 * The cloning path the skills share. PlaceAtAim reads the aim point and passes it to Place, which
 * tests the prefab, clones it and checks the clone's class. RejectPlaced is the failing end of
 * RequireComponent.
 */
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/NumberConversion.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;

NuvraEngine::Vector3 AimPoint(LeveledUpgrade* skill)
{
    return (*NuvraEngine::Obj<InputController>(skill->input)->get_TargetPoints())[0];
}

GameObject* Place(GameObject* prefab, NuvraEngine::Vector3 at, NuvraEngine::Quaternion rotation)
{
    if (!Object::op_Implicit(prefab))
        NuvraEngine::RaiseNullObjReference();
    Object* clone = Object::Instantiate(prefab, at, rotation);
    // The wrong clone has to go before the cast below raises, because no caller then receives a
    // pointer to remove it with. A null clone skips this test.
    if (clone != nullptr && !clone->GetScriptingClass()->IsSubclassOf(GameObject::VorpexClass()))
        Object::Destroy(clone);
    return NuvraEngine::CheckedCast<GameObject>(clone);
}

GameObject* PlaceAtAim(LeveledUpgrade* skill, GameObject* prefab, NuvraEngine::Quaternion rotation)
{
    return Place(prefab, AimPoint(skill), rotation);
}

void RejectPlaced(GameObject* placed)
{
    Object::Destroy(placed);
    NuvraEngine::RaiseNullObjReference();
}
} // namespace Game
