#pragma once
// The small textures the engine makes for itself at graphics start-up: plain
// colours for unset material properties, a flat normal map, a grey ramp, a
// halo, the light attenuation curve, a specular lookup, a random-rotation
// tile, level-of-detail dither masks and one default texture per dimension.
// They are bound to the built-in texture shader properties ("white",
// "_DitherMaskLOD", "nuvra_RandomRotation16" ...), and a texture property a
// material leaves unset samples its dimension's default.
//
//   InitializeBuiltinTextures();               // once the device exists
//   TextureID grey = GetDefaultTextureID(kTexDim2D);
//   CleanupBuiltinTextures();                  // before the device goes

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Nuvra
{
class Cubemap;
class Texture;
class Texture2D;

// A texture and the dimension it is bound as.
struct BuiltinTexEnv
{
    TextureID m_TextureID = 0;
    TextureDimension m_Dimension = kTexDimNone;
};

// Creates every texture once (a second call does nothing) and binds the
// built-in texture properties on the current device.
void InitializeBuiltinTextures();
// Destroys the textures and forgets them; the next initialisation makes them
// again, identical.
void CleanupBuiltinTextures();

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Cubemap* GetBlackCubeTexture();
TextureID GetBlackTextureID();
TextureID GetBlackCubeTextureID();
// The default texture of a dimension (0 none, 1 1D, 2 2D, 3 3D, 4 cube, 5 any).
TextureID GetDefaultTextureID(TextureDimension dimension);
// The default texture environments, made before "any" got its texture, so
// the one for dimension 5 holds texture 0.
const BuiltinTexEnv& GetDefaultTexEnv(TextureDimension dimension);
// Any built-in texture by its name ("NuvraHalo"), or null when it was not made.
Texture* GetBuiltinTextureNamed(const char* name);
} // namespace Nuvra
