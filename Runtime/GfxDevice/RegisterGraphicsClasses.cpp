#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"

#include "Runtime/Objects/ClassRegistry.h"

namespace Nuvra
{
// The device interface and the shader values are not objects; the first
// graphics classes (textures, meshes, shaders, cameras) add their
// registration callbacks here as they land.
void RegisterGraphicsClasses(ClassRegistry&) {}

void RegisterGraphicsClasses()
{
    RegisterGraphicsClasses(GetClassRegistry());
}
} // namespace Nuvra
