#pragma once
// The realtime GI kit's memory as the engine gives it: every kit block
// comes from the "GI" label. Installed when the lighting module starts and
// removed when it stops, so no kit allocation escapes the engine's
// accounting.
//
//   InstallGIKitAllocator();    // lighting module start-up
//   RemoveGIKitAllocator();     // lighting module clean-up

namespace Nuvra
{
void InstallGIKitAllocator();
void RemoveGIKitAllocator();
} // namespace Nuvra
