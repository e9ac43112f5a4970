#pragma once
// Where the precomputed GI data of a scene lives and how one block of it is
// read: one file per system or probe set and data kind, named after the
// block's 128-bit hash ("1a/1a2b...<32 digits>.rsc.neo"), found in the
// scene's GI folder or, for a scene inside an archive, under its
// grandparent's "Lightmaps" folder. Also the GI texel map (GIImage) and the
// two texture objects the GI output is written into.
//
//   FileAccessor accessor;
//   EngineString name = GIDataFileName(hash, GIDataExtension("rsc", -1).c_str());
//   if (OpenGIDataFile(accessor, folder, name.c_str(), 0)) ...
//
//   LoadGIDataItem(folder, hash, "vis", kGIDataQuiet, &ReadVisibility, &slot);

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/Hash128.h"

#include <cstdint>

namespace Nuvra
{
class Cubemap;
class FileAccessor;
class Texture2D;
namespace GIKit
{
class Stream;
}

// Hide flags of every object the GI code makes for its own use (textures,
// the cube map, debug and meta-pass materials).
constexpr uint32_t kGIObjectHideFlags = 61;

// Bit 0 of the open and load flags: a missing file (or, for a load, an
// unreadable one) is no error.
constexpr uint32_t kGIDataQuiet = 1;

// The platform name of the solver platform table; −1 gives "neo".
const char* GetGIPlatformName(int32_t index);
// The tag, or for "iws", "rsc" and "rpc" the tag, "." and the platform name.
EngineString GIDataExtension(const char* tag, int32_t platformIndex);
// "<first two digits>/<32 digits>.<extension>", lower-case hex, byte 0 first.
EngineString GIDataFileName(const Hash128& hash, const char* extension);
// Opens folder/name for reading, with the archive fallback; logs
// "Failed opening GI file: '%s'.\n" (the name) unless quiet.
bool OpenGIDataFile(FileAccessor& accessor, const char* folder, const char* name, uint32_t flags);

// One kind's reader: true when it produced its block into destination.
using GIDataReader = bool (*)(GIKit::Stream& stream, void* destination);
// Opens the hash's file of that extension and runs the reader over it; a
// reader that produces nothing fails the load with
// "Failed reading from: '%s'.\n" unless quiet, when it counts as done with
// no data. A file that cannot be opened fails the load.
bool LoadGIDataItem(const char* folder, const Hash128& hash, const char* extension, uint32_t flags,
                    GIDataReader reader, void* destination);

// The texel map: width × height 32-bit values, 16-byte aligned, label "GI".
struct GIImage
{
    void* m_Data = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// Data is allocated only when width × height > 0.
GIImage* CreateGIImage(int32_t width, int32_t height);
void DestroyGIImage(GIImage* image);
// Stored form: int32 width, int32 height, width × height 4-byte values.
// An empty size reads as a success that keeps the image as it is; a size
// the stream cannot hold (or that overflows) reads as failed before
// anything is allocated.
bool ReadGIImage(GIImage& image, GIKit::Stream& stream);

// The GI output textures: run-time objects with hide flags 61, RGBA32,
// their own pixels, cleared and uploaded. The kinds are the GI texture
// types (2 and 3 RGBM-encoded; 0, 1, 2 and 7 point-filtered).
Texture2D* CreateGITexture(int32_t width, int32_t height, int32_t kind, const char* name);
Cubemap* CreateGICubemap(int32_t edgeSize, bool mipmaps);
} // namespace Nuvra
