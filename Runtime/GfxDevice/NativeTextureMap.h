#pragma once
// The process-wide map from engine texture ids to the native texture objects
// that plugins or external code registered for them. Made by
// CreateGraphicsDevice; ids -1 and -2 mark the hash table's empty and
// deleted buckets, so neither can be registered.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstddef>

namespace Nuvra
{
struct NativeTextureMap
{
    // Makes the map (a second call keeps the one there); Destroy frees it.
    static void Create();
    static void Destroy();
    static bool Exists();

    // Assigns when the id is present, else inserts. False for the two
    // reserved ids or before the map exists.
    static bool Register(TextureID texture, void* nativeTexture);
    static void Unregister(TextureID texture);
    // The native object of an id, null when none is registered.
    static void* Find(TextureID texture);
    static size_t GetCount();
};

// The creation step of device start-up.
void CreateNativeTextureMap();
} // namespace Nuvra
