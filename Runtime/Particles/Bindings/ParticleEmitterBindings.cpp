// Native bodies of NuvraEngine.ParticleEmitter. Each fetches the native
// emitter first: a null or destroyed receiver raises NullReferenceException
// with an empty message before anything runs.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Particles/Bindings/ParticlesBindings.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Particles/ParticleEmitter.h"

namespace Nuvra
{
namespace
{
using ManagedEmitter = NuvraEngine::ParticleEmitter;
using ManagedParticle = NuvraEngine::Particle;

// The managed record and the native conversion record are one layout.
static_assert(sizeof(ManagedParticle) == sizeof(ScriptParticle));

// Goes first in each native here, so a bad receiver raises before the other arguments are looked
// at.
ParticleEmitter& Native(ManagedEmitter* self)
{
    return NativeReceiver<ParticleEmitter>(self);
}

void ParticleEmitter_set_emit(ManagedEmitter* self, bool value) { Native(self).SetEmit(value); }

System::ArrayOf<ManagedParticle>* ParticleEmitter_get_particles(ManagedEmitter* self)
{
    const ParticleEmitter& emitter = Native(self);
    // One count sizes the array and bounds the copy, so the two cannot disagree.
    const int32_t count = static_cast<int32_t>(emitter.GetParticleCount());
    System::ArrayOf<ManagedParticle>* array = Vorpex::NewArray<ManagedParticle>(count);
    // When no array could be made the copy is skipped and the script gets null.
    if (array != nullptr)
        emitter.GetParticles(reinterpret_cast<ScriptParticle*>(array->GetData()), 0, count);
    return array;
}

void ParticleEmitter_set_particles(ManagedEmitter* self, System::ArrayOf<ManagedParticle>* particles)
{
    ParticleEmitter& emitter = Native(self);
    // A null array raises, but only after the receiver check. An empty array passes and reaches
    // SetParticles with length 0.
    if (particles == nullptr)
        RaiseNullReferenceForObject(nullptr);
    emitter.SetParticles(reinterpret_cast<const ScriptParticle*>(particles->GetData()), particles->GetLength());
}

int32_t ParticleEmitter_get_particleCount(ManagedEmitter* self)
{
    return static_cast<int32_t>(Native(self).GetParticleCount());
}

// The count is handed on as the script gave it, with no clamping at this level.
void ParticleEmitter_Emit2(ManagedEmitter* self, int32_t count) { Native(self).Emit(count); }
} // namespace

// Runs as a registrar queued by InstallParticlesBindings. Each string has the form
// Namespace.Class::method and must stay paired with the function of the same name, because the
// string is what ties the managed method to its body.
void RegisterParticleEmitterBindings()
{
    RegisterInternalCall("NuvraEngine.ParticleEmitter::set_emit", &ParticleEmitter_set_emit);
    RegisterInternalCall("NuvraEngine.ParticleEmitter::get_particles", &ParticleEmitter_get_particles);
    RegisterInternalCall("NuvraEngine.ParticleEmitter::set_particles", &ParticleEmitter_set_particles);
    RegisterInternalCall("NuvraEngine.ParticleEmitter::get_particleCount", &ParticleEmitter_get_particleCount);
    RegisterInternalCall("NuvraEngine.ParticleEmitter::Emit2", &ParticleEmitter_Emit2);
}
} // namespace Nuvra
