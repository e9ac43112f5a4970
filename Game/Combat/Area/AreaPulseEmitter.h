#pragma once
// AreaPulseEmitter: sends a pulse message every interval of plain frame
// time (no time factor) to every collider around it: each gets the point
// under it at pulse height and the emitter's payload, sent up its
// hierarchy to whoever listens. The centre may wander by a random offset.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
// What a pulse hands to each collider it reaches.
class AreaPulseMessage : public System::Object
{
    VORPEX_CLASS(AreaPulseMessage, System::Object)
public:
    float x;
    float y;
    float z;
    int32_t payloadA;
    int32_t payloadB;
};

class AreaPulseEmitter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AreaPulseEmitter, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kPulseMessage = "OnAreaPulse";
    // The height of the point a pulse hands on, just above the ground.
    static constexpr float kPulseHeight = 0.05f;

    void Awake();
    void Update();
    void Pulse();

    float interval;
    bool randomOffset;
    float offsetMin;
    float offsetMax;
    int32_t payloadA;
    int32_t payloadB;
    float radius;
    float timer;
    NuvraEngine::Transform* cachedTransform;
};
} // namespace Game
