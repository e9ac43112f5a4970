#pragma once
// The projectile as the game core reaches it: its cached transform, whether
// fields may draw it in, whether its flight ended, how it moves (kind 1 is
// moved by offsets, anything else flies along its forward axis), and the
// two operations others may drive: ending the flight and moving it by an
// offset. It lists itself in the entity registry while it lives. The
// projectile systems grow this class.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class Projectile : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Projectile, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kMovedByOffsets = 1;

    void Awake();
    void OnDestroy();
    NuvraEngine::Transform* get_CachedTransform();
    // The one it runs itself when its lifetime is over.
    virtual void EndFlight() { finished = true; }
    virtual void MoveByOffset(NuvraEngine::Vector3 offset);

    NuvraEngine::Transform* cachedTransform;
    bool attractable;
    bool finished;
    int32_t motionKind;
};
} // namespace Game
