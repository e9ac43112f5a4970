#pragma once
// CameraLens: the game camera's projection as the player's aiming, dash
// targeting and HUD placement reach it, through the Camera on the camera
// object. A missing camera object, or one without a live Camera, answers
// neutrally (the screen origin, a ray straight down), so aiming in a scene
// without a camera stays quiet.
//
//   const Vector3 screen = CameraLens::WorldToScreenPoint(registry->FindCameraObject(), point);

#include "ScriptingAPI/Math/Geometry.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CameraLens
{
public:
    // Screen pixels (x, y) and the distance in front of the camera (z).
    static NuvraEngine::Vector3 WorldToScreenPoint(NuvraEngine::GameObject* cameraObject, NuvraEngine::Vector3 world);
    static NuvraEngine::Ray ScreenPointToRay(NuvraEngine::GameObject* cameraObject, NuvraEngine::Vector3 screen);
};
} // namespace Game
