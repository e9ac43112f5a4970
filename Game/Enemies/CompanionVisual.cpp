/*
 * Switches a companion between its poses by writing two values, a state number and the animator's
 * bools, and spawns its effect on request. The pose methods write the current values from the
 * configured sets, and the getters hand them out. The animator and the pose object are optional:
 * without them a pose still updates its values. Poses do not reset one another fully, so what one
 * leaves untouched carries over into the next.
 */
#include "Game/Enemies/CompanionVisual.h"

#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
constexpr float kEffectLifetime = 2.0f;
constexpr int32_t kFireState = 0;
constexpr int32_t kCastState = 1;
constexpr int32_t kDashState = 2;
// Bool parameters of the companion's own animator, one per pose.
constexpr const char* kDashParameter = "CompanionDash";
constexpr const char* kCastParameter = "CompanionCast";
constexpr const char* kFireParameter = "CompanionFire";
constexpr const char* kPoseParameters[] = {kDashParameter, kCastParameter, kFireParameter};

// Covers both a null reference and an object the engine has already destroyed.
bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

void CompanionVisual::SpawnEffect()
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    // Without an anchor the effect has nowhere to stand; the spawner would
    // raise for it.
    if (Exists(spawner) && Exists(effectPrefab) && Exists(effectAnchor))
        spawner->SpawnAt(effectPrefab, effectAnchor, false, kEffectLifetime);
}

// The only pose that shows the pose object. Cast and fire leave it as it is, so it stays visible
// until the idle pose hides it.
void CompanionVisual::SetDashPose()
{
    valueA = baseValue;
    valueB = baseValue;
    visualState = kDashState;
    SetParameter(kDashParameter);
    ShowPoseObject(true);
}

// Changes only the values and the pose object: the state number and the animator's bools stay
// those of the pose before.
void CompanionVisual::SetIdlePose()
{
    valueA = idleValue;
    valueB = idleValue;
    ShowPoseObject(false);
}

// The strength picks the value set only; state and animator bool are the same for both casts.
void CompanionVisual::SetCastPose(bool strong)
{
    valueA = strong ? strongValueA : normalValueA;
    valueB = strong ? strongValueB : normalValueB;
    visualState = kCastState;
    SetParameter(kCastParameter);
}

void CompanionVisual::SetFirePose()
{
    valueA = normalValueA;
    valueB = normalValueB;
    visualState = kFireState;
    SetParameter(kFireParameter);
}

// Names are compared by address, not by text, so callers must pass one of the constants in
// kPoseParameters. Another pointer, even to equal text, could switch all three bools off.
void CompanionVisual::SetParameter(const char* name)
{
    if (!Exists(animator))
        return;
    // One pose at a time: the others' parameters go off.
    for (const char* parameter : kPoseParameters)
        animator->SetBool(Nuvra::Vorpex::NewString(parameter), parameter == name);
}

void CompanionVisual::ShowPoseObject(bool shown)
{
    if (Exists(poseObject))
        poseObject->SetActive(shown);
}
} // namespace Game

// The prefab, anchor, animator and value sets are registered as public fields; the current values
// and state are marked not serialized, as they exist only at run time.
VORPEX_BEGIN_CLASS(Game::CompanionVisual, "Game", "CompanionVisual", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
    VORPEX_FIELD(effectAnchor, kFieldPublic)
    VORPEX_FIELD(poseObject, kFieldPublic)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(baseValue, kFieldPublic)
    VORPEX_FIELD(idleValue, kFieldPublic)
    VORPEX_FIELD(normalValueA, kFieldPublic)
    VORPEX_FIELD(normalValueB, kFieldPublic)
    VORPEX_FIELD(strongValueA, kFieldPublic)
    VORPEX_FIELD(strongValueB, kFieldPublic)
    VORPEX_FIELD(valueA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(valueB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(visualState, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SpawnEffect)
    VORPEX_METHOD(SetDashPose)
    VORPEX_METHOD(SetIdlePose)
    VORPEX_METHOD(SetCastPose)
    VORPEX_METHOD(SetFirePose)
VORPEX_END_CLASS()
