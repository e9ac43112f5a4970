#pragma once
// Whether a material pass may be set: a pass may require options of the
// current quality level, and the only such option is soft vegetation.
//
//   if (PassRequirementsMet(material, pass)) material.SetPass(pass, global, 0);
//
// Main thread only.

#include <cstdint>

namespace Nuvra
{
class Material;

// The current quality level's "softVegetation" flag; false before the
// quality settings load.
bool IsSoftVegetationEnabled();
// True when every option the pass (of the material's first sub-shader)
// requires is on; a pass that does not exist requires nothing.
bool PassRequirementsMet(const Material& material, int32_t passIndex);
} // namespace Nuvra
