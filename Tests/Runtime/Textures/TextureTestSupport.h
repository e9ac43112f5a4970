/*
 * Gives a test control of the graphics device and the capabilities that texture code sees.
 * Building a TextureTestScope saves the capabilities, makes its own CapturingDevice current and
 * starts recording; uploads then reach that device, which copies the bytes and passes the call on
 * to its base class. A test reads the outcome from m_Uploads, m_SubUploads or Calls(). At the end
 * the scope's textures go first, while the device is still installed, then the device and the
 * changed capabilities.
 */
#pragma once
// Texture tests: a recording device that also keeps the bytes of each 2D,
// cube and volume upload and sub-image upload, installed for a scope with the capabilities a
// test asks for, and
// textures made through their factory.

#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace Nuvra
{
// The messages a log capture recorded, without the memory system's own.
inline std::vector<std::string> LoggedMessages(const LogCapture& log)
{
    // Entries are dropped by source path, wherever the folder name occurs in it, and the rest keep
    // their order, so tests can compare the result with an exact list.
    std::vector<std::string> out;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            out.push_back(entry.m_Message);
    return out;
}

class CapturingDevice final : public RecordingGfxDevice
{
public:
    // One record shape serves the whole-texture uploads: a cube stores its face width as both
    // width and height, and a volume's depth is not kept.
    struct Upload
    {
        TextureID texture;
        std::vector<uint8_t> bytes;
        int32_t width, height, format, mipCount;
        uint32_t flags;
    };

    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size,
                         int32_t width, int32_t height, int32_t format, int32_t mipCount,
                         uint32_t uploadFlags, int32_t colorSpace) override
    {
        // The bytes are copied because data is the caller's memory, which may be changed or freed
        // once the upload returns.
        m_Uploads.push_back(
            {texture, std::vector<uint8_t>(data, data + size), width, height, format, mipCount, uploadFlags});
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, size, width, height, format, mipCount,
                                            uploadFlags, colorSpace);
    }

    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int32_t mip, int32_t x,
                                int32_t y, int32_t width, int32_t height, int32_t format,
                                int32_t colorSpace) override
    {
        m_SubUploads.push_back({texture, std::vector<uint8_t>(data, data + size), x, y, width, height, format});
        RecordingGfxDevice::UploadTextureSubData2D(texture, data, size, mip, x, y, width, height, format,
                                                   colorSpace);
    }

    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t totalSize, size_t faceSize, int32_t width,
                           int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override
    {
        m_Uploads.push_back({texture, std::vector<uint8_t>(data, data + totalSize), width, width, format, mipCount,
                             uploadFlags});
        RecordingGfxDevice::UploadTextureCube(texture, data, totalSize, faceSize, width, format, mipCount,
                                              uploadFlags, colorSpace);
    }

    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int32_t width, int32_t height,
                         int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) override
    {
        m_Uploads.push_back(
            {texture, std::vector<uint8_t>(data, data + size), width, height, format, mipCount, uploadFlags});
        RecordingGfxDevice::UploadTexture3D(texture, data, size, width, height, depth, format, mipCount,
                                            uploadFlags);
    }

    // Recorded calls that start with a prefix.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // rfind with position 0 tries a match at the start alone, so "Set" would select
        // "SetTextureParams ..." but not a call with "Set" further in.
        for (const std::string& call : GetRecordedCalls())
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        return out;
    }

    struct SubUpload
    {
        TextureID texture;
        std::vector<uint8_t> bytes;
        int32_t x, y, width, height, format;
    };

    // Filled in call order. ClearRecordedCalls() belongs to the base class and leaves these lists
    // alone, so a test that wants a fresh count clears them itself.
    std::vector<Upload> m_Uploads;
    std::vector<SubUpload> m_SubUploads;
};

// The capturing device as the current device, with the capabilities given,
// recording from the start; everything is put back at the end.
class TextureTestScope
{
public:
    explicit TextureTestScope(int32_t npotSupport = 2, int32_t maxTextureSize = 16384)
        : m_SavedCaps(GetGraphicsCaps())
    {
        GetGraphicsCaps().npotSupport = npotSupport;
        GetGraphicsCaps().maxTextureSize = maxTextureSize;
        SetGfxDevice(&m_Device);
        m_Device.SetRecording(true);
        // Forgets which once-only messages were already logged, so that one triggered by an
        // earlier test appears again in this test's capture.
        ClearLogMessageOnceSet();
    }
    ~TextureTestScope()
    {
        // Runs before the device is taken away, so that a texture being destroyed can still reach
        // it. The scope owns what it made: a test must not destroy those textures itself.
        for (Texture* texture : m_Textures)
            DestroySingleObject(texture);
        SetGfxDevice(nullptr);
        // The whole structure is copied back, so fields a test body changed itself, such as
        // has3DTextures, are restored too.
        GetGraphicsCaps() = m_SavedCaps;
        ClearLogMessageOnceSet();
    }

    Texture2D* Make(const char* name = "Tex")
    {
        Texture2D* texture =
            static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(texture);
        texture->ResetToDefaults();
        texture->SetName(name);
        m_Textures.push_back(texture);
        return texture;
    }

    // Any texture class, made the same way.
    template <class T> T* MakeOf(const char* name = "Tex")
    {
        T* texture = static_cast<T*>(T::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(texture);
        texture->ResetToDefaults();
        texture->SetName(name);
        m_Textures.push_back(texture);
        return texture;
    }

    CapturingDevice m_Device;

private:
    GraphicsCaps m_SavedCaps;
    std::vector<Texture*> m_Textures;
};
} // namespace Nuvra
