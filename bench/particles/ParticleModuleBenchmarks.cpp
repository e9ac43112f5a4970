// The particle modules at work: one step of 100,000 particles with every
// per-step module on (rotation, velocity, inherit velocity, force, external
// forces with a directional and a spherical source, limit velocity, rotation
// by speed) against a plain structure-of-arrays loop doing the same
// arithmetic with the same constants; and 10,000 particles colliding with
// six planes against a plain loop of the same plane test and response.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Particles/WindSources.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr float kStep = 1.0f / 60.0f;
constexpr size_t kStepParticles = 100000;
constexpr size_t kCollidingParticles = 10000;
// The module system and the plain loop both read these constants, so a change here reaches both
// sides and keeps their arithmetic comparable.
const Vector3f kVelocity(1.0f, 0.0f, 0.0f);
const Vector3f kForce(0.0f, 1.0f, 0.0f);
const Vector3f kEmitterVelocity(2.0f, 0.0f, 0.0f);
constexpr float kInherit = 0.5f;
constexpr float kSpeedLimit = 10.0f;
constexpr float kDampen = 0.5f;
constexpr float kSpin = 1.0f;
const Vector3f kWindDirection(0.0f, 0.0f, 1.0f);
const Vector3f kWindCentre(0.0f, 5.0f, 0.0f);
constexpr float kWindRadius = 50.0f;

class TwoWinds : public WindSourceProvider
{
public:
    // Appends to the list without clearing it. The first source leaves its mode at the
    // description's default; only the second sets one.
    void GetActiveWindSources(dynamic_array<WindSourceDescription>& out) const override
    {
        WindSourceDescription directional;
        directional.direction = kWindDirection;
        directional.mainStrength = 1.0f;
        out.push_back(directional);
        WindSourceDescription spherical;
        spherical.mode = kWindSpherical;
        spherical.position = kWindCentre;
        spherical.radius = kWindRadius;
        spherical.mainStrength = 1.0f;
        out.push_back(spherical);
    }
};
// Registered by address in MakeModuleSystem, so it needs static lifetime. Both step benchmarks
// reset the provider to null when they are done with it.
TwoWinds s_Winds;

// A world-space system with every per-step module on, holding `count`
// particles that live far longer than the benchmark runs.
ParticleSystem* MakeModuleSystem(size_t count)
{
    // The caller owns the result: it frees the wind sources, resets the provider and then destroys
    // the system.
    auto* system = static_cast<ParticleSystem*>(
        ProduceObject(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ParticleSystemSettings& settings = system->GetSettings();
    settings.moveWithTransform = false;
    system->GetRotationModule().enabled = true;
    system->GetRotationModule().curve = MinMaxCurve::Constant(kSpin);
    system->GetRotationBySpeedModule().enabled = true;
    system->GetRotationBySpeedModule().curve = MinMaxCurve::Constant(kSpin);
    VelocityModule& velocity = system->GetVelocityModule();
    velocity.enabled = true;
    velocity.x = MinMaxCurve::Constant(kVelocity.x);
    velocity.y = MinMaxCurve::Constant(kVelocity.y);
    velocity.z = MinMaxCurve::Constant(kVelocity.z);
    InheritVelocityModule& inherit = system->GetInheritVelocityModule();
    inherit.enabled = true;
    inherit.m_Mode = InheritVelocityModule::kCurrent;
    inherit.m_Curve = MinMaxCurve::Constant(kInherit);
    ForceModule& force = system->GetForceModule();
    force.enabled = true;
    force.x = MinMaxCurve::Constant(kForce.x);
    force.y = MinMaxCurve::Constant(kForce.y);
    force.z = MinMaxCurve::Constant(kForce.z);
    system->GetExternalForcesModule().enabled = true;
    ClampVelocityModule& clamp = system->GetClampVelocityModule();
    clamp.enabled = true;
    clamp.magnitude = MinMaxCurve::Constant(kSpeedLimit);
    clamp.dampen = kDampen;
    // Called once the modules are switched on and before the storage is sized, since the loop
    // below writes optional data such as animatedVelocity, rotation and angularVelocity.
    system->EnsureChannels();

    ParticleStorage& particles = system->GetParticles();
    particles.Resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const float f = static_cast<float>(i);
        // Spreads the particles over a block of 37 x 11 x 5 units; particle 40 lands at (3, 7, 0).
        // The farthest start is about 36.6 units from the wind centre, inside its radius of 50, so
        // the spherical source acts on all of them at first.
        particles.position[i] = Vector3f(std::fmod(f, 37.0f), std::fmod(f, 11.0f), std::fmod(f, 5.0f));
        particles.velocity[i] = Vector3f(0.0f, 0.0f, 3.0f);
        particles.animatedVelocity[i] = Vector3f();
        particles.age[i] = 0.0f;
        // A lifetime of 100,000 seconds, or 6,000,000 steps of 1/60 second, so no particle expires
        // while the benchmark runs.
        particles.invStartLifetime[i] = 1e-5f;
        // The product wraps modulo 2^32, and because the factor is odd, different indices still
        // get different seeds.
        particles.randomSeed[i] = static_cast<uint32_t>(i) * 2654435761u;
        particles.rotation[i] = 0.0f;
        particles.angularVelocity[i] = 0.0f;
        particles.size[i] = 1.0f;
    }
    ParticleUpdateState& state = system->GetState();
    state.emitterVelocity = kEmitterVelocity;
    // Encloses the starting block set up above, with at least one unit to spare on each side.
    state.boundsMin = Vector3f(-1.0f, -1.0f, -1.0f);
    state.boundsMax = Vector3f(40.0f, 12.0f, 6.0f);
    // The provider has to be in place before the capture, which takes its sources from it. This
    // happens once, outside the timed loop.
    SetWindSourceProvider(&s_Winds);
    system->GetExternalForcesModule().AllocateWindSources(state);
    system->GetExternalForcesModule().CaptureWindSources(settings, state);
    return system;
}

void ModuleStepSystem(benchmark::State& state)
{
    ParticleSystem* system = MakeModuleSystem(kStepParticles);
    for (auto _ : state)
    {
        system->AdvanceParticles(system->GetParticles(), 0, kStep);
        benchmark::DoNotOptimize(system->GetParticles().position.data());
    }
    // Read after the run, so a count below 100,000 would show that particles were lost on the way.
    state.counters["particles"] = static_cast<double>(system->GetParticleCount());
    // The wind sources hang off the system's state, so they are released while the system still
    // exists.
    ExternalForcesModule::FreeWindSources(system->GetState());
    SetWindSourceProvider(nullptr);
    DestroySingleObject(system);
}

// The same step as plain arrays: the same constants, the same per-particle
// spin sign from the particle's stream, the same ageing and integration.
struct PlainModuleParticles
{
    std::vector<Vector3f> position, velocity, animated;
    std::vector<float> age, invLifetime, rotation, angular;
    std::vector<uint32_t> seed;

    // Copies the starting data of the module system. The arrays built from a count alone start at
    // zero, which matches what MakeModuleSystem writes into those channels.
    explicit PlainModuleParticles(const ParticleStorage& from)
        : position(from.position.begin(), from.position.end()),
          velocity(from.velocity.begin(), from.velocity.end()), animated(from.GetCount()),
          age(from.age.begin(), from.age.end()), invLifetime(from.invStartLifetime.begin(), from.invStartLifetime.end()),
          rotation(from.GetCount()), angular(from.GetCount()), seed(from.randomSeed.begin(), from.randomSeed.end())
    {
    }

    void Step(float h)
    {
        // Scales the dampening to the step length, with kDampen as the share removed in 1/30
        // second. At h = 1/60 this is 1 - 0.5^0.5, about 0.293; two such steps leave 0.707 * 0.707
        // = 0.5 of the excess speed.
        const float d = 1.0f - std::pow(1.0f - kDampen, 30.0f * h);
        const Vector3f windPush = kWindDirection * h;
        const float inverseRadius = 1.0f / kWindRadius;
        const size_t count = position.size();
        for (size_t i = 0; i < count; ++i)
        {
            const float sign = ParticleStreamUnit(seed[i], kStreamRotationSign) > 0.0f ? 1.0f : -1.0f;
            // Velocity that is added for movement but not kept in the particle's own velocity. It
            // comes to (1, 0, 0) + (2, 0, 0) * 0.5 = (2, 0, 0) for each particle.
            Vector3f a = kVelocity + kEmitterVelocity * kInherit;
            Vector3f v = velocity[i] + kForce * h + windPush;
            const Vector3f toCentre = kWindCentre - position[i];
            const float r = Magnitude(toCentre);
            // A particle at the centre has no direction to it, so it gets a zero vector instead of
            // a division by zero.
            const Vector3f u = r > 1e-5f ? toCentre * (1.0f / r) : Vector3f();
            const float k = std::min(r * inverseRadius, 1.0f);
            // The pull fades with the square of the distance: at 25 of 50 units k is 0.5 and the
            // factor 0.75. From the radius outwards k is clamped to 1 and the pull is zero.
            v += u * ((1.0f - k * k) * h);
            const Vector3f total = v + a;
            const float s = Magnitude(total);
            // Only the part above the limit is reduced: a speed of 14 becomes 10 * 0.293 + 14 *
            // 0.707, about 12.8.
            const float limited = s > kSpeedLimit ? kSpeedLimit * d + s * (1.0f - d) : s;
            // The limit applies to the total velocity, so the added part is taken off again before
            // storing; otherwise the position update below would count it twice.
            v = (s > 1e-5f ? total * (1.0f / s) : Vector3f()) * limited - a;
            animated[i] = a;
            velocity[i] = v;
            // One term for each of the two rotation modules, giving 2 or -2. It is assigned afresh
            // each step, so spin does not build up.
            angular[i] = sign * kSpin + sign * kSpin;
            // Age is a percentage of the lifetime, hence the factor of 100.
            age[i] += h * 100.0f * invLifetime[i];
            position[i] += (v + a) * h;
            rotation[i] += angular[i] * h;
        }
    }
};

void ModuleStepPlainLoop(benchmark::State& state)
{
    // Needed only for its starting data, and gone before the timed loop begins.
    ParticleSystem* system = MakeModuleSystem(kStepParticles);
    PlainModuleParticles plain(system->GetParticles());
    ExternalForcesModule::FreeWindSources(system->GetState());
    SetWindSourceProvider(nullptr);
    DestroySingleObject(system);
    for (auto _ : state)
    {
        plain.Step(kStep);
        benchmark::DoNotOptimize(plain.position.data());
    }
}

// Six planes around a box of 20 × 20 × 20, facing in; the particles move
// fast enough that many are outside some plane in every step.
const Vector4f kPlanes[6] = {{1, 0, 0, 10}, {-1, 0, 0, 10}, {0, 1, 0, 10},
                             {0, -1, 0, 10}, {0, 0, 1, 10}, {0, 0, -1, 10}};

void FillColliding(ParticleStorage& particles, ParticleUpdateState& state)
{
    particles.Resize(kCollidingParticles);
    for (size_t i = 0; i < kCollidingParticles; ++i)
    {
        const float f = static_cast<float>(i);
        // Each coordinate runs from -12 up to 12 while the planes stand at 10 units from the
        // origin, so some particles start up to 2 units outside.
        particles.position[i] = Vector3f(std::fmod(f * 0.37f, 24.0f) - 12.0f, std::fmod(f * 0.11f, 24.0f) - 12.0f,
                                         std::fmod(f * 0.05f, 24.0f) - 12.0f);
        particles.velocity[i] = Vector3f(std::fmod(f, 7.0f) - 3.0f, std::fmod(f, 5.0f) - 2.0f, 1.0f);
        particles.animatedVelocity[i] = Vector3f();
        particles.age[i] = 0.0f;
        particles.invStartLifetime[i] = 1e-5f;
        particles.randomSeed[i] = static_cast<uint32_t>(i);
        particles.size[i] = 0.2f;
    }
    // Without the clear, filling the same state twice would leave twelve planes.
    state.collisionPlanes.clear();
    for (const Vector4f& plane : kPlanes)
        state.collisionPlanes.push_back(plane);
}

void SixPlanesModule(benchmark::State& state)
{
    ParticleSystemSettings settings;
    settings.moveWithTransform = false;
    ParticleUpdateState update;
    ParticleStorage particles;
    FillColliding(particles, update);
    CollisionModule collision;
    for (auto _ : state)
    {
        collision.Update(settings, update, particles, 0, kStep);
        benchmark::DoNotOptimize(particles.position.data());
    }
    state.counters["particles"] = static_cast<double>(particles.GetCount());
}

// The same test and response (bounce 1, dampen 0, no lifetime loss, the
// three draws of the module's generator) as one plain loop.
void SixPlanesPlainLoop(benchmark::State& state)
{
    ParticleUpdateState update;
    ParticleStorage particles;
    FillColliding(particles, update);
    std::vector<Vector3f> position(particles.position.begin(), particles.position.end());
    std::vector<Vector3f> velocity(particles.velocity.begin(), particles.velocity.end());
    std::vector<float> size(particles.size.begin(), particles.size.end());
    std::vector<float> age(particles.age.begin(), particles.age.end());
    XorshiftRandom random;
    for (auto _ : state)
    {
        for (size_t i = 0; i < position.size(); ++i)
        {
            const float r = size[i] * 0.5f;
            for (const Vector4f& plane : kPlanes)
            {
                const Vector3f n(plane.x, plane.y, plane.z);
                const float delta = plane.w + Dot(n, position[i]);
                // The particle's sphere is wholly on the inner side of this plane, so the next one
                // is tried. For the plane (1, 0, 0, 10) and a radius of 0.1, x = 0 gives a
                // distance of 10 and passes, while x = -11 gives -1 and collides.
                if (delta > r)
                    continue;
                const Vector3f v = velocity[i];
                const float w = Dot(n, v);
                // Motion along the plane has no crossing point, and the division by w below would
                // blow up. The break also skips the remaining planes for this step.
                if (std::fabs(w) < 1.0f / 8388608.0f)
                    break;
                // The draws are multiplied by zero but still made, so the loop pays for the
                // generator while bounce stays 1 and loss and dampen stay 0.
                const float bounce = 1.0f + 0.0f * random.GetFloat();
                const float loss = 0.0f * random.GetFloat();
                const float dampen = 0.0f * random.GetFloat();
                // The point on the particle's line of travel where its sphere just touches the
                // plane. With x = -11, an x velocity of -3 and a radius of 0.1, the shift is 1.1
                // and c.x is -9.9.
                const Vector3f c = position[i] + v * (-(delta - r) / w);
                const Vector3f q = position[i] - c;
                const Vector3f reflected = (q - n * (2.0f * Dot(n, q))) * (1.0f - dampen);
                // Mirrors the overshoot about the contact point: in the same example q.x is -1.1,
                // so the particle ends at -9.9 + 1.1 = -8.8. With bounce at 1 the last term
                // vanishes.
                position[i] = c + reflected - n * ((1.0f - bounce) * Dot(n, reflected));
                const Vector3f mirrored = (v - n * (2.0f * Dot(n, v))) * (1.0f - dampen);
                velocity[i] = mirrored - n * ((1.0f - bounce) * Dot(n, mirrored));
                age[i] += loss * 100.0f;
                // A particle responds to at most one plane per step, the first in kPlanes order
                // that it touches; one in a corner meets the others in later steps.
                break;
            }
        }
        benchmark::DoNotOptimize(position.data());
    }
}
} // namespace

// Sits outside the unnamed namespace, unlike the benchmarks it registers, so it has external
// linkage and can be called from another source file.
void RegisterModuleBenchmarks()
{
    benchmark::RegisterBenchmark("ModuleStep100k/Modules", ModuleStepSystem)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ModuleStep100k/PlainLoop", ModuleStepPlainLoop)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SixPlanes10k/CollisionModule", SixPlanesModule)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SixPlanes10k/PlainLoop", SixPlanesPlainLoop)->Unit(benchmark::kMicrosecond);
}
} // namespace Nuvra
