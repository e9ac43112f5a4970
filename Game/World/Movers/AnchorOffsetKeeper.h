#pragma once
// AnchorOffsetKeeper: pins its object at the offset it had at start from
// the object another follower targets (its source's target), so a helper
// rides along with whatever that follower follows.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class TargetFollower;

class AnchorOffsetKeeper : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnchorOffsetKeeper, NuvraEngine::ScriptBehaviour)
public:
    // Modes 0 to 2 keep the offset; any other mode does nothing.
    static constexpr int32_t kLastKeepingMode = 2;

    void Start();
    void Update();

    TargetFollower* source;
    int32_t mode;
    NuvraEngine::Transform* cachedTransform;
    NuvraEngine::Vector3 offset;

private:
    bool Keeps() const { return mode >= 0 && mode <= kLastKeepingMode; }
    NuvraEngine::Transform* Followed();
};
} // namespace Game
