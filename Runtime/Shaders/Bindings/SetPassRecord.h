#pragma once
// The material pass a script set last with Material.SetPass: immediate
// drawing and drawing a mesh now use it until another SetPass succeeds.
//
//   material.SetPass(0) from a script;
//   if (GetSetPassMaterialID() == 0) ... "DrawMesh requires material.SetPass before!"
//
// Main thread only, like the scripts that set it.

#include <cstdint>

namespace Nuvra::Vornish
{
class SubProgram;
}

namespace Nuvra
{
// The instance ID of the material set last; 0 before any.
int32_t GetSetPassMaterialID();
// The vertex-channel assignment of that pass; null when the device refused it.
Vornish::SubProgram* GetSetPassChannels();
// Forgets both (tests, shutdown).
void ClearSetPassRecord();
} // namespace Nuvra
