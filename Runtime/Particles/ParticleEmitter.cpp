/*
 * Keeps an emitter's legacy particles and decides how many to add, from a random rate per frame or
 * from an explicit count. UpdateAllEmitters walks a static list that emitters join in
 * AwakeAfterLoad or SetEmit, and leave when switched off, deactivated or destroyed. EmitForFrame
 * and Emit both end in EmitParticles, which grows the particle list and hands the start velocity
 * to InitParticles. The emitter list and the random generator are shared by all emitters, so the
 * update order decides which emitter draws which random value.
 */
#include "Runtime/Particles/ParticleEmitter.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kMinFrameTime = 1e-4f;
constexpr float kMaxLifetime = 1e20f;
constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979323846f;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
constexpr float kJustBelowOne = 0.99999994f;

XorshiftRandom s_LegacyRandom(ParticleEmitter::kLegacySeed);

// The emitters updated each frame; each knows its index.
dynamic_array<ParticleEmitter*>& EmitterList()
{
    static dynamic_array<ParticleEmitter*> s_List(kMemParticles);
    return s_List;
}

Vector3f LowerCorner(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}
Vector3f UpperCorner(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

uint8_t ToByte(float channel)
{
    // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 128. A colour read with
    // GetParticles comes back to the same byte here.
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}
} // namespace

ParticleEmitter::ParticleEmitter(MemLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Particles(kMemParticles)
{
}

ParticleEmitter::~ParticleEmitter()
{
    LeaveEmitterList();
}

void ParticleEmitter::InitializeClass()
{
    ReseedLegacyRandom();
    GetGlobalCallbacks().m_SceneLoadCompleted.Register(&ReseedLegacyRandom);
}

void ParticleEmitter::CleanupClass()
{
    GetGlobalCallbacks().m_SceneLoadCompleted.Unregister(&ReseedLegacyRandom);
    // Emitters that outlive the list must not point into it.
    for (ParticleEmitter* emitter : EmitterList())
        emitter->m_ListIndex = -1;
    EmitterList() = dynamic_array<ParticleEmitter*>(kMemParticles);
}

void ParticleEmitter::ReseedLegacyRandom()
{
    s_LegacyRandom.SetSeed(kLegacySeed);
}

void ParticleEmitter::JoinEmitterList()
{
    if (m_ListIndex >= 0)
        return;
    m_ListIndex = static_cast<int32_t>(EmitterList().size());
    EmitterList().push_back(this);
}

// Fills the gap with the last emitter, so the order is not kept: taking B out of A, B, C, D leaves
// A, D, C, and D gets index 1. m_ListIndex is cleared at the end because the lines before still
// read it, and because the last emitter may be this one.
void ParticleEmitter::LeaveEmitterList()
{
    if (m_ListIndex < 0)
        return;
    dynamic_array<ParticleEmitter*>& list = EmitterList();
    ParticleEmitter* last = list.back();
    list[m_ListIndex] = last;
    last->m_ListIndex = m_ListIndex;
    list.pop_back();
    m_ListIndex = -1;
}

// m_Emit starts true and SetEmit returns early when nothing changes, so an emitter left at its
// defaults joins the list here.
void ParticleEmitter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_Emit && IsActive())
        JoinEmitterList();
}

void ParticleEmitter::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    LeaveEmitterList();
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    if (m_Emit && IsActive())
        JoinEmitterList();
    else
        LeaveEmitterList();
    // Makes the next emission start from the current place, so that travel made while switched off
    // adds no velocity.
    if (m_Emit)
        m_ResetPosition = true;
}

void ParticleEmitter::TakePositions()
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    m_Position = transform != nullptr ? transform->GetPosition() : Vector3f();
    m_PreviousPosition = m_Position;
}

void ParticleEmitter::Emit(int n)
{
    TakePositions();
    EmitParticles(0.0f, 0.0f, n);
}

void ParticleEmitter::EmitForFrame(float dt)
{
    EmitParticles(dt, SafeReciprocal(dt), -1);
}

void ParticleEmitter::EmitParticles(float dt, float inverseStep, int explicitCount)
{
    // A one-shot with m_MaxEmission 10 gets a capacity of 10; otherwise 2.5 per second living 1
    // second gets 3. This limits rate emission only: an explicit count is held back by
    // kMaxParticles alone.
    const float capacityF = m_OneShot ? m_MaxEmission + 0.5f : m_MaxEmission * m_MaxEnergy + kJustBelowOne;
    const size_t capacity =
        std::min<size_t>(capacityF > 0.0f ? static_cast<size_t>(capacityF) : 0, static_cast<size_t>(kMaxParticles));
    m_Particles.reserve(capacity);

    int n = 0;
    if (explicitCount >= 0)
        n = explicitCount;
    else
    {
        // A draw of 0.25 between bounds 10 and 20 gives a rate of 17.5. The draw comes before the
        // one-shot test, so a one-shot that emits nothing still advances the shared generator.
        const float r = s_LegacyRandom.GetFloat();
        const float rate = std::min(m_MinEmission * r + m_MaxEmission * (1.0f - r), static_cast<float>(capacity));
        if (m_OneShot)
            n = m_Particles.empty() ? static_cast<int>(rate + 0.5f) : 0;
        else
        {
            // The fraction lost in the cast is carried on: at a rate of 10 and a dt of 0.25 the
            // first frame emits 2 and keeps 0.5, the next emits 3. Particles cut below for lack of
            // room are not carried.
            const float amount = rate * dt + m_EmissionCarry;
            n = static_cast<int>(amount);
            m_EmissionCarry = amount - static_cast<float>(n);
        }
        const size_t free = capacity > m_Particles.size() ? capacity - m_Particles.size() : 0;
        n = std::min(n, static_cast<int>(free));
        if (m_UseWorldSpace)
        {
            // Done before the return for n < 1, so frames that emit nothing still move the
            // previous position along.
            m_PreviousPosition = m_Position;
            const GameObject* gameObject = GetGameObjectPtr();
            const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
            m_Position = transform != nullptr ? transform->GetPosition() : Vector3f();
        }
        else
            m_Position = m_PreviousPosition = Vector3f();
    }
    if (n < 1)
        return;
    if (m_ResetPosition)
    {
        TakePositions();
        m_ResetPosition = false;
    }
    const size_t oldCount = m_Particles.size();
    const size_t newCount = std::min(oldCount + static_cast<size_t>(n), static_cast<size_t>(kMaxParticles));
    if (newCount <= oldCount)
        return;
    m_Particles.resize(newCount);

    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // Local-space particles need the world velocity turned into that space and take nothing from
    // the emitter's travel. In world space, a travel of 1 unit with an inverseStep of 2 adds 0.1
    // at the default scale of 0.05.
    Vector3f velocity;
    if (!m_UseWorldSpace)
        velocity = m_LocalVelocity +
                   (transform != nullptr ? transform->InverseTransformDirection(m_WorldVelocity) : m_WorldVelocity);
    else
        velocity = (transform != nullptr ? transform->TransformDirection(m_LocalVelocity) : m_LocalVelocity) +
                   m_WorldVelocity + (m_Position - m_PreviousPosition) * inverseStep * m_EmitterVelocityScale;
    // The list has already grown, so an override fills the slots from oldCount to the end; the
    // base version does nothing.
    InitParticles(oldCount, velocity);
}

bool ParticleEmitter::GetParticles(ScriptParticle* out, int first, int n) const
{
    // The sum is taken as size_t, where two non-negative ints cannot overflow. The sign tests come
    // first because the cast would turn -1 into a huge value.
    if (first < 0 || n < 0 || static_cast<size_t>(first) + static_cast<size_t>(n) > m_Particles.size())
    {
        ErrorStringObject("Reading out of bounds particles", GetInstanceID());
        return false;
    }
    for (int k = 0; k < n; ++k)
    {
        const LegacyParticle& p = m_Particles[static_cast<size_t>(first + k)];
        ScriptParticle& s = out[k];
        s.position = p.position;
        s.velocity = p.velocity;
        s.size = p.size;
        s.rotation = p.rotation * kRadiansToDegrees;
        s.angularVelocity = p.angularVelocity * kRadiansToDegrees;
        s.energy = p.energy;
        s.startEnergy = p.startEnergy;
        s.color[0] = p.color.r / 255.0f;
        s.color[1] = p.color.g / 255.0f;
        s.color[2] = p.color.b / 255.0f;
        s.color[3] = p.color.a / 255.0f;
    }
    return true;
}

void ParticleEmitter::SetParticles(const ScriptParticle* in, int n)
{
    if (n > kMaxParticles)
    {
        ErrorStringObject(FormatString("You are assigning more than %d particles", kMaxParticles).c_str(),
                          GetInstanceID());
        n = kMaxParticles;
    }
    n = std::max(n, 0);
    // Starting inverted lets the first kept particle set both corners; when none is kept, the
    // bounds stay inverted.
    m_Frame.boundsMin = Vector3f(INFINITY, INFINITY, INFINITY);
    m_Frame.boundsMax = Vector3f(-INFINITY, -INFINITY, -INFINITY);
    m_Particles.resize(static_cast<size_t>(n));
    size_t kept = 0;
    for (int k = 0; k < n; ++k)
    {
        const ScriptParticle& s = in[k];
        // The negated test drops a NaN energy as well.
        if (!(s.energy > 0.0f))
            continue;
        // kept never passes k, so survivors are packed to the front and the last resize cuts the
        // rest: of three particles, the second without energy, two remain in slots 0 and 1.
        LegacyParticle& p = m_Particles[kept++];
        p.position = s.position;
        m_Frame.boundsMin = LowerCorner(m_Frame.boundsMin, s.position);
        m_Frame.boundsMax = UpperCorner(m_Frame.boundsMax, s.position);
        p.velocity = s.velocity;
        p.size = s.size;
        p.rotation = s.rotation * kDegreesToRadians;
        p.angularVelocity = s.angularVelocity * kDegreesToRadians;
        p.energy = s.energy;
        p.startEnergy = std::max(s.startEnergy, s.energy);
        p.color = ColorRGBA32(ToByte(s.color[0]), ToByte(s.color[1]), ToByte(s.color[2]), ToByte(s.color[3]));
    }
    m_Particles.resize(kept);
}

void ParticleEmitter::UpdateAllEmitters()
{
    const TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // Frames under 0.1 ms, and those without a time manager, are skipped whole: nothing is emitted
    // and no frame record changes.
    if (dt < kMinFrameTime)
        return;
    dynamic_array<ParticleEmitter*>& list = EmitterList();
    for (size_t i = 0; i < list.size(); ++i)
    {
        ParticleEmitter& emitter = *list[i];
        if (!emitter.IsActive() || !emitter.m_Enabled)
            continue;
        LegacyFrameRecord& frame = emitter.m_Frame;
        frame.largestStartSize = frame.largestGrownSize = emitter.m_MaxStartSize;
        frame.longestLifetime = std::clamp(emitter.m_MaxEnergy, 0.0f, kMaxLifetime);
        frame.worldSpace = emitter.m_UseWorldSpace;
        frame.emittingNow = emitter.m_Emit;
        frame.emittedSinceStart = frame.emittedSinceStart || emitter.m_Emit;
        // The animator, world collider and renderer companions are not
        // classes of this program: emission is the whole frame.
        if (emitter.m_Emit)
            emitter.EmitForFrame(dt);
    }
}

template <class TransferFunction> void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ParticleEmitter)
} // namespace Nuvra
