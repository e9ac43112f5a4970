/*
 * Holds the few behaviours here that need code; the two marker classes are only registered.
 * DelayedActivator stores an absolute time in Begin and compares it with the clock in Update, then
 * disables itself. ExitWalkTrigger keeps a flag instead, so that it fires once.
 */
#include "Game/World/Scene/SmallSceneBehaviours.h"

#include "Game/Core/GameNames.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/UI/GameUiController.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Passes the whole game object rather than this component, so the object's other components are
// kept along with it.
void PersistentObject::Awake() { DontDestroyOnLoad(get_gameObject()); }

// Stores a point in time, not a countdown: at time 10 with delay 3 the target shows in the first
// frame at or after 13. Calling it again before then restarts the wait; after the target has
// shown, the component must also be enabled again.
void DelayedActivator::Begin()
{
    Obj<GameObject>(target)->SetActive(false);
    activateTime = NuvraEngine::Time::get_time() + delay;
}

void DelayedActivator::Update()
{
    if (NuvraEngine::Time::get_time() < activateTime)
        return;
    Obj<GameObject>(target)->SetActive(true);
    // Effect and sound are both optional, and the spawner is looked up only when there is an
    // effect to place. The target is already active when its transform is used.
    if (Obj<GameObject>(effect))
    {
        if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Obj<EffectSpawner>(spawner))
            spawner->SpawnAt(effect, target->get_transform(), true, kEffectLifetime);
    }
    if (sound != nullptr)
        SoundFacade::Play(sound, false);
    // The clock stays past activateTime, so without this the effect and sound would start again
    // every frame.
    set_enabled(false);
}

void ExitWalkTrigger::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (used || !Obj<NuvraEngine::Collider>(other))
        return;
    if (!other->CompareTag(Nuvra::Vorpex::NewString(Names::kPlayerTag)))
        return;
    GameUiController::BeginExitWalk();
    // Set only after the tag test has passed, so other colliders do not use up the trigger. The
    // field is serialized, so a scene can also store it as already used.
    used = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PersistentObject, "Game", "PersistentObject", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DelayedActivator, "Game", "DelayedActivator", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_FIELD(activateTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effect, kFieldPublic)
    VORPEX_FIELD(sound, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ExitWalkTrigger, "Game", "ExitWalkTrigger", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(used, kFieldPublic)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SceneMarkerA, "Game", "SceneMarkerA", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SceneMarkerB, "Game", "SceneMarkerB", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
