#pragma once
// Rotator: spins its object about one of the object's own axes at a fixed
// rate (props, pickups on display, room decorations).
//
//   rotator->Axis = Rotator::kUp;  rotator->DegreesPerSecond = 90.0f;

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class Rotator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Rotator, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kRight = 0;
    static constexpr int32_t kUp = 1;
    static constexpr int32_t kForward = 2;

    void Awake();
    // Any axis value other than the three above leaves the object still.
    void Update();

    int32_t Axis;
    float DegreesPerSecond;
    NuvraEngine::Transform* cachedTransform;
};
} // namespace Game
