#pragma once
// LightningBolt: a flickering bolt from its own position to a target, laid
// as particles of the object's legacy emitter. Each point sits on the line
// and is pushed sideways by 3D gradient noise that moves with time; the
// push grows from nothing at the start to full `scale` at the target, so
// the start stays put and the far end whips about. With `fromSky` the bolt
// starts high above a point near the target and ends just above the
// ground. Two optional lights ride the first and last point.
//
// TrailWidthScaler: scales the widths of every trail under its object.

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Particles/ParticleEmitter.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class GradientNoise;

class LightningBolt : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LightningBolt, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    NuvraEngine::Transform* target;
    int32_t zigs;
    float speed;
    float scale;
    NuvraEngine::Component* startLight;
    NuvraEngine::Component* endLight;
    bool fromSky;
    GradientNoise* noise;
    float oneOverZigs;
    System::ArrayOf<NuvraEngine::Particle>* particles;
    NuvraEngine::Vector3 skyPoint;
    NuvraEngine::Vector3 targetPoint;

    void ManagedConstructor() override;
};

class TrailWidthScaler : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TrailWidthScaler, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    // Multiplies the start and end widths of every trail on the object and
    // its active children.
    void ScaleWidths(float factor);

    float scale;
    bool enabledFlag;
    float appliedScale;

    void ManagedConstructor() override;
};
} // namespace Game
