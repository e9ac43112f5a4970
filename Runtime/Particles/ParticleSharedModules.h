#pragma once
// The eight modules a system shares with its renderer's geometry jobs. They
// live as long as the particle storage: whoever drops the storage's last
// reference destroys them (ReleaseParticleStorage), so a render job that
// outlives the component still reads live settings.

namespace Nuvra
{
class InitialModule;
class SizeModule;
class RotationModule;
class ColorModule;
class UVModule;
class SizeBySpeedModule;
class RotationBySpeedModule;
class ColorBySpeedModule;

struct ParticleSharedModules
{
    InitialModule* initial = nullptr;
    SizeModule* size = nullptr;
    RotationModule* rotation = nullptr;
    ColorModule* color = nullptr;
    UVModule* uv = nullptr;
    SizeBySpeedModule* sizeBySpeed = nullptr;
    RotationBySpeedModule* rotationBySpeed = nullptr;
    ColorBySpeedModule* colorBySpeed = nullptr;
};

// Constructs the eight modules (label "NewDelete") into a new record.
ParticleSharedModules* CreateSharedModules();
// Colour, colour by speed, initial, rotation, rotation by speed, size, size
// by speed, texture sheet, then the record; null does nothing.
void DestroySharedModules(ParticleSharedModules* modules);
} // namespace Nuvra
