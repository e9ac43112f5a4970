#include "Runtime/Serialize/ResourceImage.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/FileOperations.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int kResourceImageAlignment = 16;
constexpr const char* kResGSuffix = ".resG";
constexpr const char* kResSuffix = ".res";
} // namespace

ResourceImage::ResourceImage(const char* path)
{
    const uint64_t length = GetFileLength(path);
    // The slots hand sizes on in 32 bits: a larger file would be cut silently.
    if (length > UINT32_MAX)
    {
        ErrorString(FormatString("Resource file '%s' is too large to load", path).c_str());
        return;
    }
    m_Size = static_cast<uint32_t>(length);
    if (m_Size == 0)
        return;
    m_Data = static_cast<uint8_t*>(NUVRA_MALLOC_ALIGNED(kMemResource, m_Size, kResourceImageAlignment));
    if (m_Data == nullptr)
    {
        m_Size = 0;
        return;
    }
    // Whatever a short read leaves is zeros, never stale memory.
    std::memset(m_Data, 0, m_Size);
    if (!ReadFromFile(path, m_Data, 0, m_Size))
    {
        ErrorString(FormatString("Could not read resource file '%s'", path).c_str());
    }
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        NUVRA_FREE(kMemResource, m_Data);
}

void LoadResourceImages(const char* path, ResourceImageGroup& images)
{
    const char* suffixes[] = {kResGSuffix, kResSuffix};
    const int slots[] = {kResourceImageSlotResG, kResourceImageSlotRes};
    for (int i = 0; i < 2; ++i)
    {
        const EngineString sidePath = EngineString(path) + suffixes[i];
        if (FileExists(sidePath.c_str()))
            images.m_Images[slots[i]] = NUVRA_NEW(ResourceImage, kMemFile)(sidePath.c_str());
    }
}

void DestroyResourceImage(ResourceImage* image)
{
    NUVRA_DELETE(image, kMemFile);
}
} // namespace Nuvra
