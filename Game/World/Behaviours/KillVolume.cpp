/*
 * Sorts whatever enters the trigger by tag, layer and name, and removes it in the way that suits
 * its kind. OnTriggerEnter tests the cases in a fixed order and returns from the first that fits:
 * protected object, attack layer, stray object, enemy. The order matters because the later
 * branches rely on the earlier kinds being gone.
 */
#include "Game/World/Behaviours/KillVolume.h"

#include "Game/Combat/AttackObject.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Transform;

namespace
{
// True only for a match at position 0, with case respected: "PartArm" starts with "Part",
// "LeftPart" does not. A null name matches nothing.
bool StartsWith(System::String* text, const char* prefix)
{
    if (text == nullptr)
        return false;
    return std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()).rfind(prefix, 0) == 0;
}

bool HasTag(GameObject* object, const char* tag) { return object->get_transform()->CompareTag(NewString(tag)); }

bool IsEnemyOrLayer3(GameObject* object)
{
    return HasTag(object, Names::kEnemyTag) || object->get_layer() == GameUtil::get_Layer3();
}

// A loose part goes with the enemy it hangs from: climb while the parents
// are enemies or on the enemy and attack layers.
GameObject* PartOwner(Transform* part)
{
    // Starts at the part itself, so a part whose parent does not qualify is returned alone. The
    // climb ends at the first parent that fails the test, which keeps a container above the enemy
    // from being removed with it.
    Transform* highest = part;
    for (Transform* parent = part->get_parent(); NuvraEngine::Object::op_Implicit(parent);
         parent = parent->get_parent())
    {
        GameObject* object = parent->get_gameObject();
        if (!IsEnemyOrLayer3(object) && object->get_layer() != GameUtil::get_Layer11())
            break;
        highest = parent;
    }
    return highest->get_gameObject();
}
} // namespace

void KillVolume::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // In game mode 1 the volume removes nothing; without a live flow controller it works as usual.
    GameFlowController* flow = GameFlowController::get_Instance();
    if (NuvraEngine::Object::op_Implicit(flow) && flow->get_GameMode() == 1)
        return;
    if (!NuvraEngine::Object::op_Implicit(other))
        return;
    GameObject* object = other->get_gameObject();
    if (HasTag(object, kProtectedTag))
    {
        const std::string line = std::string(kProtectedWarning) + Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str();
        NuvraEngine::Debug::LogWarning(NewString(line.c_str()));
        return;
    }
    // Attacks and loose parts share this layer, so the component is looked up first and the name
    // decides only when there is no attack.
    if (object->get_layer() == GameUtil::get_Layer11())
    {
        if (AttackObject* attack = object->GetComponentInParent<AttackObject>())
        {
            attack->Dismiss();
            return;
        }
        if (StartsWith(object->get_name(), kPartPrefix))
            Destroy(PartOwner(object->get_transform()));
        else
            Destroy(object);
        return;
    }
    if (!IsEnemyOrLayer3(object))
    {
        // A lid under "Crate" takes the whole crate with it, while the same lid somewhere under
        // "Room3" goes alone.
        Transform* root = object->get_transform()->get_root();
        for (const char* prefix : kLevelRootPrefixes)
        {
            if (StartsWith(root->get_gameObject()->get_name(), prefix))
            {
                Destroy(object);
                return;
            }
        }
        Destroy(root->get_gameObject());
        return;
    }
    EnemyCharacter* enemy = object->GetComponentInParent<EnemyCharacter>();
    // Tagged or layered as an enemy but with no enemy component on it or above it: there is
    // nothing to hit, so just this object goes.
    if (enemy == nullptr)
    {
        Destroy(object);
        return;
    }
    // A living enemy takes a hit of no effect first, so it leaves the way
    // every struck enemy does before its component goes.
    if (!enemy->get_IsDead())
        enemy->TakeHit(HitData{});
    Destroy(enemy);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::KillVolume, "Game", "KillVolume", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
