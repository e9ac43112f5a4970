/*
 * Finds the Camera on a camera object and forwards two projection queries to it. Both use one
 * lookup that gives null when the object or its Camera is missing, and each then returns its own
 * fixed answer.
 */
#include "Game/Player/Camera/CameraLens.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace Game
{
using NuvraEngine::Vector3;

namespace
{
NuvraEngine::Camera* LensOf(NuvraEngine::GameObject* cameraObject)
{
    // op_Implicit also rejects a destroyed object, which a plain null test would let through.
    if (!NuvraEngine::Object::op_Implicit(cameraObject))
        return nullptr;
    NuvraEngine::Camera* lens = cameraObject->GetComponent<NuvraEngine::Camera>();
    return NuvraEngine::Object::op_Implicit(lens) ? lens : nullptr;
}
} // namespace

Vector3 CameraLens::WorldToScreenPoint(NuvraEngine::GameObject* cameraObject, Vector3 world)
{
    NuvraEngine::Camera* lens = LensOf(cameraObject);
    return lens != nullptr ? lens->WorldToScreenPoint(world) : Vector3(0.0f, 0.0f, 0.0f);
}

NuvraEngine::Ray CameraLens::ScreenPointToRay(NuvraEngine::GameObject* cameraObject, Vector3 screen)
{
    if (NuvraEngine::Camera* lens = LensOf(cameraObject))
        return lens->ScreenPointToRay(screen);
    return NuvraEngine::Ray(Vector3(0.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f));
}
} // namespace Game
