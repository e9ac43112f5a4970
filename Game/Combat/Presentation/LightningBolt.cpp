/*
 * Draws a jagged bolt as a row of particles between this object and a target, and separately
 * rescales trail widths. Start fixes the number of points, the particle array and the bolt's
 * origin; Update then rewrites every point in that same array each frame and hands it to the
 * emitter port. Update does nothing until the array exists. The trail scaler shares no state with
 * the bolt.
 */
#include "Game/Combat/Presentation/LightningBolt.h"

#include "Game/Core/EngineSeams/LegacyEmitterPort.h"
#include "Game/World/Noise/GradientNoise.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Particle;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

void LightningBolt::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    zigs = 100;
    speed = 1.0f;
    scale = 1.0f;
    fromSky = true;
}

void LightningBolt::Start()
{
    // A bolt without points draws nothing: no division by zero, no negative
    // emit count, and the lights stay where they are.
    const int32_t count = zigs > 0 ? zigs : 0;
    oneOverZigs = count > 0 ? 1.0f / static_cast<float>(count) : 0.0f;
    LegacyEmitterPort& emitter = GetLegacyEmitterPort();
    // Continuous emission is turned off first, so the single Emit below decides how many particles
    // there are.
    emitter.SetEmit(this, false);
    if (count > 0)
        emitter.Emit(this, count);
    particles = emitter.GetParticles(this);
    // The engine's emitter may keep no particles of its own: the bolt then
    // lays out its points in an array of its own.
    if (particles == nullptr || particles->GetLength() != count)
        particles = Nuvra::Vorpex::NewArray<Particle>(count);
    const Vector2 r = NuvraEngine::Random::get_insideUnitCircle();
    if (fromSky && Live(target))
    {
        const Vector3 at = target->get_position();
        // The bolt starts at height 25, at most 2 units from the target on x and on z, so repeated
        // strikes do not all come down the same line.
        skyPoint = Vector3(at.x + 2.0f * r.x, 25.0f, at.z + 2.0f * r.y);
    }
    get_transform()->set_position(skyPoint);
}

void LightningBolt::Update()
{
    if (!Live(target) || particles == nullptr)
        return;
    targetPoint = target->get_position();
    // A sky bolt ends at world height 0.5 whatever the target's own height; other bolts end at the
    // target's position.
    if (fromSky)
        targetPoint.y = 0.5f;
    if (noise == nullptr)
        noise = GradientNoise::New();
    // The three noise offsets advance at different rates, so the axes do not wobble in step. At
    // time 10 with speed 1 they are about 1.37, 12.17 and 25.56.
    const float t = NuvraEngine::Time::get_time();
    const float ax = t * speed * 0.1365143f;
    const float ay = t * speed * 1.21688f;
    const float az = t * speed * 2.5564f;
    const Vector3 origin = get_transform()->get_position();
    const int32_t count = particles->GetLength();
    for (int32_t i = 0; i < count; ++i)
    {
        // With 100 points the share runs from 0 to 0.99, so the last point stops just short of the
        // target.
        const float along = static_cast<float>(i) * oneOverZigs;
        const Vector3 p = Vector3::Lerp(origin, targetPoint, along);
        // The point's own position is part of the sample, so neighbouring points get related
        // offsets and the bolt bends as a line instead of scattering.
        const Vector3 o(noise->Noise3(ax + p.x, ax + p.y, ax + p.z), noise->Noise3(ay + p.x, ay + p.y, ay + p.z),
                        noise->Noise3(az + p.x, az + p.y, az + p.z));
        Particle& particle = (*particles)[i];
        // The offset grows with the distance along the bolt: none at the origin, half of scale
        // times the noise at point 50 of 100. This pins the start in place and leaves the target
        // end the most ragged.
        particle.set_position(p + o * (scale * along));
        particle.set_color(NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        particle.set_energy(1.0f);
    }
    GetLegacyEmitterPort().SetParticles(this, particles);
    // The lights need separate first and last points. The check also keeps count - 1 from becoming
    // -1 on an empty array.
    if (count >= 2)
    {
        if (Live(startLight))
            startLight->get_transform()->set_position((*particles)[0].get_position());
        if (Live(endLight))
            endLight->get_transform()->set_position((*particles)[count - 1].get_position());
    }
}

void TrailWidthScaler::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    scale = 1.0f;
    enabledFlag = true;
}

void TrailWidthScaler::Start() { appliedScale = scale; }

// Multiplies the present widths, so calls build on each other: a factor of 2 twice gives four
// times the width, and 0.5 undoes a 2. A factor of 0 cannot be undone this way. Start and end take
// the same factor, which keeps the taper. Trails added later are not affected by earlier calls.
void TrailWidthScaler::ScaleWidths(float factor)
{
    System::ArrayOf<NuvraEngine::TrailRenderer*>* trails = GetComponentsInChildren<NuvraEngine::TrailRenderer>();
    for (int32_t i = 0; i < trails->GetLength(); ++i)
    {
        NuvraEngine::TrailRenderer* trail = (*trails)[i];
        trail->set_startWidth(trail->get_startWidth() * factor);
        trail->set_endWidth(trail->get_endWidth() * factor);
    }
}
} // namespace Game

// The working fields are marked as not serialized, since Start and Update fill them while the bolt
// runs.
VORPEX_BEGIN_CLASS(Game::LightningBolt, "Game", "LightningBolt", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(zigs, kFieldPublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(scale, kFieldPublic)
    VORPEX_FIELD(startLight, kFieldPublic)
    VORPEX_FIELD(endLight, kFieldPublic)
    VORPEX_FIELD(fromSky, kFieldPublic)
    VORPEX_FIELD(noise, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(oneOverZigs, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(particles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(skyPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targetPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TrailWidthScaler, "Game", "TrailWidthScaler", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(scale, kFieldPublic)
    VORPEX_FIELD(enabledFlag, kFieldPublic)
    VORPEX_FIELD(appliedScale, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(ScaleWidths)
VORPEX_END_CLASS()
