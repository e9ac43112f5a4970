#pragma once
// The wind scene, added to the first-frame scene far from its other objects:
// a row of upright quads whose vertex program sways them by the vegetation
// wind's "_ST_WindVector" and "_ST_WindGlobal", and the wind that feeds them,
// blown by one directional wind zone. The render demo and the render tests
// share it.
//
//   WindScene wind;
//   if (!wind.Build("Content/Shaders", error)) ...
//   camera.GetGameObject().GetTransform().SetPosition(WindScene::kCameraPosition);
//   wind.Advance(0.5);                           // the wind to t = 0.5 s, then render
//   wind.Destroy();
//
// Main thread only; the device and the wind manager (start-up) must exist.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Meshes/SpeedTreeWind.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class WindScene
{
public:
    static constexpr Vector3f kRowPosition{-50.0f, 0.0f, 0.0f};
    static constexpr Vector3f kCameraPosition{-50.0f, 0.0f, -4.0f};
    static constexpr int32_t kQuadCount = 5;
    static constexpr float kQuadSpacing = 0.8f;

    WindScene() = default;
    ~WindScene() { Destroy(); }
    WindScene(const WindScene&) = delete;
    WindScene& operator=(const WindScene&) = delete;

    // Packs the sway shader and makes the quads, the zone and the wind.
    bool Build(const std::string& shadersFolder, std::string& error);
    // Advances the wind through its manager to time and hands its vectors
    // to the shaders as global values.
    void Advance(double time);
    const SpeedTreeWind& GetWind() const { return m_Wind; }
    void Destroy();

private:
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Assets;
    SpeedTreeWind m_Wind;
    WindZone m_Zone;
    bool m_Registered = false;
};
} // namespace Nuvra
