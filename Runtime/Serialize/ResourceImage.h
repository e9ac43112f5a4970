#pragma once
// ResourceImage: the whole contents of a side file of a serialized file (the
// file's path with ".resG" or ".res" added), read into memory when the file
// is opened, so that class bodies streaming bulk data from it read memory.
//
//   ResourceImageGroup images;
//   LoadResourceImages("/data/level0", images);    // slot 0 ".resG", slot 1 ".res"
//   file->Init("/data/level0", images, ...);        // the file owns them now
//
// Images are allocated with the label "File" and freed with it by their
// owner (DestroyResourceImage).

#include "Runtime/Serialize/CachedReader.h"

#include <cstdint>

namespace Nuvra
{
class ResourceImage
{
public:
    // Reads the whole file (buffer label "Resource", 16-byte aligned). A file
    // too large for 32 bits gives an empty image with an error; bytes a short
    // read could not deliver are zeros, and the short read is logged.
    explicit ResourceImage(const char* path);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
};

// The slots of the side-file suffixes.
constexpr int kResourceImageSlotResG = 0;
constexpr int kResourceImageSlotRes = 1;

// Fills slot 0 from path + ".resG" and slot 1 from path + ".res", each only
// when that file exists; slot 2 stays empty.
void LoadResourceImages(const char* path, ResourceImageGroup& images);
// Destroys and frees the image (label "File"); null is ignored.
void DestroyResourceImage(ResourceImage* image);
} // namespace Nuvra
