/*
 * Builds and tears down the record of shared modules as one unit, each object allocated and
 * deleted under the label kMemNewDelete. The module headers are included because
 * ParticleSharedModules.h only forward-declares the classes, and creating or deleting them takes
 * the complete types.
 */
#include "Runtime/Particles/ParticleSharedModules.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Particles/Modules/ColorModules.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/SizeModules.h"
#include "Runtime/Particles/Modules/UVModule.h"

namespace Nuvra
{
// The struct has no destructor that frees its modules, so the record has to go back through
// DestroySharedModules; deleting it alone would leak them.
ParticleSharedModules* CreateSharedModules()
{
    ParticleSharedModules* modules = NUVRA_NEW(ParticleSharedModules, kMemNewDelete)();
    modules->initial = NUVRA_NEW(InitialModule, kMemNewDelete)();
    modules->size = NUVRA_NEW(SizeModule, kMemNewDelete)();
    modules->rotation = NUVRA_NEW(RotationModule, kMemNewDelete)();
    modules->color = NUVRA_NEW(ColorModule, kMemNewDelete)();
    modules->uv = NUVRA_NEW(UVModule, kMemNewDelete)();
    modules->sizeBySpeed = NUVRA_NEW(SizeBySpeedModule, kMemNewDelete)();
    modules->rotationBySpeed = NUVRA_NEW(RotationBySpeedModule, kMemNewDelete)();
    modules->colorBySpeed = NUVRA_NEW(ColorBySpeedModule, kMemNewDelete)();
    return modules;
}

void DestroySharedModules(ParticleSharedModules* modules)
{
    if (modules == nullptr)
        return;
    NUVRA_DELETE(modules->color, kMemNewDelete);
    NUVRA_DELETE(modules->colorBySpeed, kMemNewDelete);
    NUVRA_DELETE(modules->initial, kMemNewDelete);
    NUVRA_DELETE(modules->rotation, kMemNewDelete);
    NUVRA_DELETE(modules->rotationBySpeed, kMemNewDelete);
    NUVRA_DELETE(modules->size, kMemNewDelete);
    NUVRA_DELETE(modules->sizeBySpeed, kMemNewDelete);
    NUVRA_DELETE(modules->uv, kMemNewDelete);
    // The record goes last because the deletes above read their pointers from it.
    NUVRA_DELETE(modules, kMemNewDelete);
}
} // namespace Nuvra
