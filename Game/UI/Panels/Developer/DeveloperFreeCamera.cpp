/*
 * Moves a developer camera rig by keypad around a followed object. Begin picks the player,
 * SetFixedTarget pins another object, and Tick, registered as Update, reads the keys, refreshes
 * targetPosition and writes the rig's transform. NextTarget steps through the player and the
 * registry's enemies, and does nothing while fixedTarget is set. targetPosition outlives the
 * target, so the rig keeps its place when the object is destroyed.
 */
#include "Game/UI/Panels/Developer/DeveloperFreeCamera.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::Obj;

// The engine's keypad key codes.
constexpr int32_t kKeypad0 = 256;
constexpr int32_t kKeypad2 = 258;
constexpr int32_t kKeypad3 = 259;
constexpr int32_t kKeypad4 = 260;
constexpr int32_t kKeypad5 = 261;
constexpr int32_t kKeypad6 = 262;
constexpr int32_t kKeypad8 = 264;
constexpr int32_t kKeypad9 = 265;
constexpr int32_t kKeypadPeriod = 266;

bool Held(int32_t key)
{
    return NuvraEngine::Input::GetKeyInt(key);
}

// -speed for the lower key held (it wins when both are), +speed for the upper one.
float Step(int32_t lower, int32_t upper, float speed, float dt)
{
    return Held(lower) ? -speed * dt : Held(upper) ? speed * dt : 0.0f;
}
} // namespace

void DeveloperFreeCamera::ManagedConstructor()
{
    // Speeds are amounts per second, since Tick multiplies them by the frame time: a yawSpeed of
    // 45 held for two seconds adds 90 to yaw.
    ScriptBehaviour::ManagedConstructor();
    yawSpeed = 45.0f;
    pitchSpeed = 25.0f;
    height = 3.25f;
    heightSpeed = 2.5f;
    scale = 1.0f;
    scaleSpeed = 0.4f;
}

void DeveloperFreeCamera::Begin()
{
    // A target pinned before Start ran is kept; without this check the player would replace it.
    if (fixedTarget)
        return;
    EntityRegistry* registry = Obj<EntityRegistry>(EntityRegistry::get_Instance()).operator->();
    target = registry->GetPlayerObject();
    if (Obj<NuvraEngine::GameObject>(target))
        targetPosition = target->get_transform()->get_position();
}

void DeveloperFreeCamera::SetFixedTarget(NuvraEngine::GameObject* value)
{
    // A null value does not last: the next Tick finds no live target, clears the flag and calls
    // NextTarget.
    fixedTarget = true;
    target = value;
}

void DeveloperFreeCamera::NextTarget()
{
    if (fixedTarget)
        return;
    EntityRegistry* registry = Obj<EntityRegistry>(EntityRegistry::get_Instance()).operator->();
    auto* enemies = registry->GetEnemies();
    const int32_t count = enemies != nullptr ? enemies->GetCount() : 0;
    // Slot 0 is the player and slot n is enemy n - 1. With two enemies the index runs 0, 1, 2, 0.
    // If it stood at 5 when the list shrank to two, 6 % 3 gives 0, so the index stays inside the
    // current list.
    targetIndex = (targetIndex + 1) % (count + 1);
    target = targetIndex == 0 ? registry->GetPlayerObject()
                              : Obj<EnemyCharacter>((*enemies)[targetIndex - 1])->get_gameObject();
}

void DeveloperFreeCamera::Tick()
{
    const float dt = NuvraEngine::Time::get_unscaledDeltaTime();
    // Handled before the position is read, so a newly picked target is followed in this same
    // frame.
    if (NuvraEngine::Input::GetKeyDownInt(kKeypad5))
        NextTarget();
    if (NuvraEngine::Object::op_Implicit(target))
    {
        targetPosition = target->get_transform()->get_position();
    }
    else if (fixedTarget)
    {
        // Cleared first, because NextTarget returns at once while the flag is set. The new
        // target's position is read on the next Tick; this frame still uses the last one.
        fixedTarget = false;
        NextTarget();
    }
    // The drift is added whether or not a key is held, and yaw has no limit, unlike the three
    // values below.
    yaw += Step(kKeypad4, kKeypad6, yawSpeed, dt) + yawDrift * dt;
    pitch = std::clamp(pitch + Step(kKeypad2, kKeypad8, pitchSpeed, dt), -kPitchLimit, kPitchLimit);
    height = std::clamp(height + Step(kKeypad3, kKeypad9, heightSpeed, dt), 0.0f, kHeightLimit);
    scale = std::max(scale + Step(kKeypad0, kKeypadPeriod, scaleSpeed, dt), kMinimumScale);
    NuvraEngine::Transform* rig = get_transform();
    rig->set_position(NuvraEngine::Vector3(targetPosition.x, targetPosition.y + height, targetPosition.z));
    rig->set_localRotation(NuvraEngine::Quaternion::Euler(pitch, yaw, 0.0f));
    rig->set_localScale(NuvraEngine::Vector3(scale, scale, scale));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DeveloperFreeCamera, "Game", "DeveloperFreeCamera", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(yaw, kFieldPublic)
    VORPEX_FIELD(yawDrift, kFieldPublic)
    VORPEX_FIELD(yawSpeed, kFieldPublic)
    VORPEX_FIELD(pitch, kFieldPublic)
    VORPEX_FIELD(pitchSpeed, kFieldPublic)
    VORPEX_FIELD(height, kFieldPublic)
    VORPEX_FIELD(heightSpeed, kFieldPublic)
    VORPEX_FIELD(scale, kFieldPublic)
    VORPEX_FIELD(scaleSpeed, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(targetPosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targetIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fixedTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD_EX("Update", &Self::Tick, kMethodPublic)
    VORPEX_METHOD(SetFixedTarget)
VORPEX_END_CLASS()
