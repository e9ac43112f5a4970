/*
 * Keeps a wander's centre within maxRange of the enemy by moving home whenever a begin finds it
 * too far off. The moved home replaces the old one for good, so later begins measure from it.
 */
#include "Game/Enemies/Behaviours/Movement/EnemyHomeWanderBehaviour.h"

#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

System::String* EnemyHomeWanderBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemyHomeWanderBehaviour::Awake()
{
    EnemyWanderBehaviour::Awake();
    home = get_transform()->get_position();
}

void EnemyHomeWanderBehaviour::Begin()
{
    const Vector3 here = get_transform()->get_position();
    // An enemy at 25 on one axis with home at 0 and maxRange 10 gets its home at 15. A zero offset
    // never passes this test, so Normalize always has a direction.
    if ((home - here).get_sqrMagnitude() > maxRange * maxRange)
    {
        home = here + Vector3::Normalize(home - here) * maxRange;
        Waypath::WaypathCore* core = Waypath::WaypathCore::active;
        if (Obj<Waypath::WaypathCore>(core))
        {
            const Waypath::NNInfo nearest =
                core->GetNearest(home, Obj<EnemyCharacter>(owner) ? owner->pathConstraint : nullptr);
            // Without a walkable node the leashed point is kept unsnapped.
            if (nearest.node != nullptr && nearest.node->walkable)
                home = nearest.node->position.ToVector3();
        }
    }
    // Comes last, so the wander starts with the updated centre.
    EnemyWanderBehaviour::Begin();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyHomeWanderBehaviour, "Game", "EnemyHomeWanderBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_FIELD(home, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(get_Name)
VORPEX_END_CLASS()
