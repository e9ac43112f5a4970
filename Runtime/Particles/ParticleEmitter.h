#pragma once
// ParticleEmitter (class 88): the older particle component. It keeps a list
// of simple particles and emits them at a random rate between two bounds;
// a concrete emitter class derives from it and places the new particles.
// This program registers the abstract base only, so the emission paths run
// for derived classes alone.
//
//   emitter->SetEmit(true);                   // joins the emitters updated each frame
//   emitter->Emit(5);                         // five now, at the emitter's place
//   emitter->GetParticles(out, 0, emitter->GetParticleCount());
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// One legacy particle (48 bytes); angles in radians.
struct LegacyParticle
{
    Vector3f position;
    Vector3f velocity;
    float size = 0.0f;
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    float energy = 0.0f;
    float startEnergy = 0.0f;
    ColorRGBA32 color;
};
static_assert(sizeof(LegacyParticle) == 48);

// A particle as scripts see it (60 bytes); angles in degrees, colour as
// four floats.
struct ScriptParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    float color[4];
};
static_assert(sizeof(ScriptParticle) == 60);

// What the emitter shares with its companions for one frame.
struct LegacyFrameRecord
{
    Vector3f boundsMin;
    Vector3f boundsMax;
    float largestStartSize = 0.0f;
    float largestGrownSize = 0.0f;
    float longestLifetime = 0.0f;
    bool worldSpace = false;
    bool emittedSinceStart = false; // never cleared
    bool emittingNow = false;
};

class ParticleEmitter : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(ParticleEmitter, Component)
public:
    static constexpr int kMaxParticles = 16250;
    static constexpr uint32_t kLegacySeed = 5;

    ParticleEmitter(MemLabel label, ObjectCreationMode mode);

    // Switches emission; a switched-on emitter of an active game object is
    // updated each frame.
    void SetEmit(bool emit);
    bool GetEmit() const { return m_Emit; }
    // n particles now; the emitter's own motion adds nothing to them.
    void Emit(int n);
    // Writes particles [first, first + n) converted for scripts; outside
    // the list logs "Reading out of bounds particles" and writes nothing.
    bool GetParticles(ScriptParticle* out, int first, int n) const;
    // Replaces the particles (at most 16250, the rest logged and cut);
    // particles without energy are dropped.
    void SetParticles(const ScriptParticle* in, int n);
    size_t GetParticleCount() const { return m_Particles.size(); }
    const dynamic_array<LegacyParticle>& GetParticleList() const { return m_Particles; }
    const LegacyFrameRecord& GetFrameRecord() const { return m_Frame; }

    // The emission of one frame of dt seconds (the frame update's step).
    void EmitForFrame(float dt);

    // The frame update of every listed emitter (the legacy-particle hook).
    static void UpdateAllEmitters();
    // The legacy generator back to its seeded state (start-up, scene loads).
    static void ReseedLegacyRandom();
    static void InitializeClass();
    static void CleanupClass();

    // Settings (no stored form in this program: set by derived classes).
    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_OneShot = false;
    bool m_UseWorldSpace = true;
    float m_MinEmission = 10.0f;
    float m_MaxEmission = 10.0f;
    float m_MaxEnergy = 1.0f;
    Vector3f m_WorldVelocity;
    Vector3f m_LocalVelocity;
    float m_EmitterVelocityScale = 0.05f;
    float m_MaxStartSize = 1.0f;

protected:
    ~ParticleEmitter() override;
    void Deactivate(DeactivateOperation operation) override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // A concrete emitter starts the particles from first on, with the
    // emission velocity.
    virtual void InitParticles(size_t first, const Vector3f& velocity) {}
    dynamic_array<LegacyParticle>& Particles() { return m_Particles; }

private:
    // Emits for dt seconds; `inverseStep` turns the emitter's travel into
    // a velocity (0 for an explicit Emit).
    void EmitParticles(float dt, float inverseStep, int explicitCount);
    void TakePositions();
    void JoinEmitterList();
    void LeaveEmitterList();

    float m_EmissionCarry = 0.0f;
    bool m_ResetPosition = true;
    Vector3f m_Position;
    Vector3f m_PreviousPosition;
    dynamic_array<LegacyParticle> m_Particles;
    LegacyFrameRecord m_Frame;
    int32_t m_ListIndex = -1;
};
} // namespace Nuvra
