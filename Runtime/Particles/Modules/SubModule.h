#pragma once
// SubModule: up to two other particle systems for each of three events in a
// particle's life (birth, collision, death).

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleSystemModule.h"

namespace Nuvra
{
class ParticleSystem;

class SubModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "SubModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    PPtr<ParticleSystem> subEmitterBirth;
    PPtr<ParticleSystem> subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision;
    PPtr<ParticleSystem> subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath;
    PPtr<ParticleSystem> subEmitterDeath1;
};
} // namespace Nuvra
