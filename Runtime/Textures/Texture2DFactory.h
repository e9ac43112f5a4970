#pragma once
// CreateTexture2DObject: the one factory of 2D textures made at run time
// (not loaded from data): produced under the given memory label, given a
// run-time instance ID, reset to its defaults and awoken with the mode.
// The caller initialises its size and format (InitTexture) afterwards.
//
//   Texture2D* texture = CreateTexture2DObject(kAwakeInstantiated, kMemBaseObject);
//   texture->InitTexture(76, 76, kTexFormatRGBA32, 0, 1, -1, nullptr);
//
// Main thread only (textures are engine objects).

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Objects/Object.h"

namespace Nuvra
{
class Texture2D;

// Null when the texture class cannot produce an object.
Texture2D* CreateTexture2DObject(AwakeFromLoadMode awakeMode, MemLabel label);
} // namespace Nuvra
