#pragma once
// PropSpinner: turns a decorative object at a constant angular speed about
// one of its own axes, with a speed of its own on the hardest difficulty, a
// choice of game or unscaled time, an optional random direction and an
// optional detachment from its parent (it then only follows the parent's
// position, never its rotation).
//
//   spinner->DegreesPerSecond = 40;  spinner->AxisIndex = 1;   // about its up axis

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class PropSpinner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PropSpinner, NuvraEngine::ScriptBehaviour)
public:
    using AxisList = System::Collections::Generic::List<NuvraEngine::Vector3>;
    static constexpr int32_t kHardDifficulty = 2;

    void ManagedConstructor() override;
    void Start();
    void Update();
    // At start, with FollowParentOnly: the parent remembered, the object
    // moved up to the grandparent keeping its world placement.
    void Attach();
    // Every frame, with FollowParentOnly: onto the remembered parent's position.
    void Follow();
    // The speed in degrees per second for the current difficulty.
    float CurrentSpeed();

    float DegreesPerSecond;
    float HardDegreesPerSecond;
    int32_t AxisIndex;
    bool UseGameTime;
    bool UsePlayerTimeFactor;
    bool RandomDirection;
    bool FollowParentOnly;
    NuvraEngine::Transform* AnchorParent;
    AxisList* Axes;
};
} // namespace Game
