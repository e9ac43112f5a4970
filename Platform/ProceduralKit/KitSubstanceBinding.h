#pragma once
// The kit behind the procedural material system's kit interface
// (Runtime/Textures/Procedural/SubstanceKit.h): the player installs it at
// start-up so that procedural materials link and generate with this kit.
//
//   InstallSubstanceKit(&ProceduralKit::GetSubstanceKitBinding());

namespace Nuvra
{
class SubstanceKit;
}

namespace Nuvra::ProceduralKit
{
SubstanceKit& GetSubstanceKitBinding();
} // namespace Nuvra::ProceduralKit
