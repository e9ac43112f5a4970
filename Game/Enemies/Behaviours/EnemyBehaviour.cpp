/*
 * Builds the default state of the base behaviour and of the two composites, answers their kind
 * names, and starts a linked follow-up. Both composite constructors run the base one first and
 * then add an empty list for the behaviours they hold.
 */
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/CompositeBehaviours.h"
#include "Game/Enemies/Conditions/BehaviourCondition.h"
#include "Game/World/Random/RandomTextList.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::New;

void EnemyBehaviour::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    conditions = New<System::Collections::Generic::List<BehaviourCondition*>>();
    endActions = New<BehaviourEndActions>();
    link = New<BehaviourLink>();
    animatorBool = New<RandomTextList>();
    boolLoweredFrame = -1;
    target = New<TargetSelector>();
    activeObjects = New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
    canMove = true;
    minMoveScale = 0.05f;
    canSearchAgain = true;
    // Far enough in the past that the repath rate does not hold back the first path search.
    lastRepathTime = -9999.0f;
}

// kName is static and not virtual, so this body always gives the base's name; a kind has to
// override get_Name to be recognised by its own.
System::String* EnemyBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemyBehaviour::StartLinkedBehaviour()
{
    // The engine's test is false for a null link and for a destroyed one alike; both end in the
    // log line.
    if (NuvraEngine::Object::op_Implicit(linkedBehaviour))
    {
        // Only the flag is raised; the follow-up's Begin is not called here.
        linkedBehaviour->running = true;
        return;
    }
    const std::string name(Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(("No linked behaviour on " + name).c_str()));
}

void EnemyRandomVariantBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    variants = New<System::Collections::Generic::List<EnemyBehaviour*>>();
}

System::String* EnemyRandomVariantBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemyParallelBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    children = New<System::Collections::Generic::List<EnemyBehaviour*>>();
}

System::String* EnemyParallelBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}
} // namespace Game
