/*
 * Picks one of two stored poses each frame from the overlay's visibility and writes it into the
 * component's own transform. Because the write is repeated, a change that other code makes to the
 * same local values lasts only until the next Update.
 */
#include "Game/World/Scene/DebugPoseSwitch.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Scale is set to one here, so a pose whose scale nobody sets does not change the object's natural
// size.
void TransformPose::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    scale = NuvraEngine::Vector3(1.0f, 1.0f, 1.0f);
}

// Overwrites all three local values, which are relative to the parent. The caller must pass a
// transform, as there is no null check.
void TransformPose::ApplyTo(NuvraEngine::Transform* transform)
{
    transform->set_localPosition(position);
    transform->set_localRotation(NuvraEngine::Quaternion::Euler(eulerAngles));
    transform->set_localScale(scale);
}

// Each pose gets its own instance, so editing one cannot alter the other.
void DebugPoseSwitch::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    debugPose = Nuvra::Vorpex::New<TransformPose>();
    normalPose = Nuvra::Vorpex::New<TransformPose>();
}

void DebugPoseSwitch::Update()
{
    // Scene data always holds both poses; a pose cleared by code leaves
    // the transform where it is.
    TransformPose* pose = DebugOverlay::IsVisible() ? debugPose : normalPose;
    if (pose != nullptr)
        pose->ApplyTo(get_transform());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TransformPose, "Game", "TransformPose", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(eulerAngles, kFieldPublic)
    VORPEX_FIELD(scale, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DebugPoseSwitch, "Game", "DebugPoseSwitch", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(debugPose, kFieldPublic)
    VORPEX_FIELD(normalPose, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
