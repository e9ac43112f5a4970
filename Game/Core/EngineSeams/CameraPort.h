#pragma once
// CameraPort: the game's reach to the game camera's projection, the world
// to screen mapping and the ray through a screen point. The null port
// answers the origin and a ray straight down; tests install a fake that
// projects through the camera object's transform and field of view.

#include "ScriptingAPI/Math/Geometry.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CameraPort
{
public:
    virtual ~CameraPort() = default;
    // Screen pixels (x, y) and the distance in front of the camera (z).
    virtual NuvraEngine::Vector3 WorldToScreenPoint(NuvraEngine::GameObject*, NuvraEngine::Vector3) { return {}; }
    virtual NuvraEngine::Ray ScreenPointToRay(NuvraEngine::GameObject*, NuvraEngine::Vector3)
    {
        return NuvraEngine::Ray(NuvraEngine::Vector3(0.0f, 10.0f, 0.0f), NuvraEngine::Vector3(0.0f, -1.0f, 0.0f));
    }
};
CameraPort& GetCameraPort();
CameraPort* SetCameraPort(CameraPort* port);
} // namespace Game
