/*
 * Turns one stored request into a PNG file in two stages. RequestScreenshot records the path, the
 * factor and which of the two present hooks is to perform the capture; CaptureScreenshot then
 * obtains the pixels on its own thread and passes them to a writer. At factor 1 the pixels are a
 * plain read-back of the finished frame, while larger factors render the scene again once per tile
 * and interleave the results. The pixel buffer is freed by hand, so ownership travels with it from
 * the capture to the CaptureJob and ends in WriterBody. There is a single request and a single
 * writer, both file-wide statics.
 */
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr const char* kCaptureFailed = "Failed to capture screen shot";
constexpr const char* kStoreFailed = "Failed to store screen shot";

// RGBA32 pixels, bottom row first, in memory that may be refused.
struct CapturedPixels
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // A plain owning pointer: copying the struct copies the address and not the pixels, so only
    // one of the copies may call Free.
    uint8_t* m_Pixels = nullptr;

    // Must be called on an empty object, since an earlier buffer is not released. The product is
    // formed in size_t; 1920 x 1080 takes 8,294,400 bytes. The sizes are set even when the memory
    // is refused, so the return value decides whether the pixels may be used.
    bool Allocate(int32_t width, int32_t height)
    {
        m_Width = width;
        m_Height = height;
        m_Pixels = static_cast<uint8_t*>(
            NUVRA_MALLOC_NULL(kMemNewDelete, static_cast<size_t>(width) * static_cast<size_t>(height) * 4));
        return m_Pixels != nullptr;
    }
    void Free()
    {
        if (m_Pixels != nullptr)
            NUVRA_FREE(kMemNewDelete, m_Pixels);
        // Clearing the pointer makes a second Free on the same object do nothing.
        m_Pixels = nullptr;
    }
    ImageRef AsImage() const { return ImageRef(m_Width, m_Height, m_Width * 4, kTexFormatRGBA32, m_Pixels); }
};

// Owned by the writer thread once started, which frees it.
struct CaptureJob
{
    std::string m_Path;
    CapturedPixels m_Image;
};

enum RequestState : int32_t
{
    kNoRequest = 0,
    kCaptureAtPresent = 1,
    // A device client stands in front of the real device: the main thread
    // reads the frame back through it right before sending the present, so
    // the read-back is in order with the frame it belongs to. The render
    // worker's present step (running a frame behind) leaves it alone.
    kCaptureBeforePresent = 2,
};

struct PendingRequest
{
    std::string m_Path;
    // Written on the main thread; a render worker's present step reads it.
    std::atomic<int32_t> m_State{kNoRequest};
    int32_t m_SuperSize = 1;
};

PendingRequest s_Request;
Thread s_Writer;
bool s_WriterStarted = false;

void WriteJob(CaptureJob& job)
{
    bool stored = false;
    {
        // This second image can be refused memory too; stored then stays false and the failure is
        // logged at the end.
        OwnedImage rgb(job.m_Image.m_Width, job.m_Image.m_Height, kTexFormatRGB24);
        if (rgb.HasPixels())
        {
            BlitImage(job.m_Image.AsImage(), rgb, kImageBlitCopy);
            dynamic_array<uint8_t> png(kMemTempAlloc);
            if (EncodeImageToPNG(rgb, png))
            {
                std::ofstream out(job.m_Path, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
                out.close();
                // Tested after close, because buffered bytes may reach the disk only then. A file
                // that could not be opened also leaves the stream in a failed state, so this one
                // test covers opening, writing and closing.
                stored = static_cast<bool>(out);
            }
        }
    }
    if (!stored)
        ErrorString(kStoreFailed);
}

// Takes ownership of the job, on the writer thread or when called directly. The pixels need their
// own Free because deleting the job does not release them.
void* WriterBody(void* userData)
{
    CaptureJob* job = static_cast<CaptureJob*>(userData);
    WriteJob(*job);
    job->m_Image.Free();
    delete job;
    return nullptr;
}

void StartWriter(CaptureJob* job)
{
    // The one Thread object serves every job, so the previous run has to be joined before Run is
    // called again.
    WaitForScreenshotWriter();
    s_WriterStarted = s_Writer.Run(&WriterBody, job);
    // Without a thread the file is still written, on this thread.
    if (!s_WriterStarted)
        WriterBody(job);
}

// The camera state a super-size capture changes and puts back.
struct SavedCamera
{
    // Cameras are remembered by ID and not by pointer, because game code may destroy one while the
    // tiles render.
    int32_t m_InstanceID = 0;
    Rectf m_ViewRect;
    CameraMatrixState m_Matrices;
    Matrix4x4f m_Projection;
};

struct SavedTexture
{
    int32_t m_InstanceID = 0;
    float m_MipBias = 0.0f;
};

// Looks the ID up anew on each use; callers skip a null result.
Camera* FindCamera(int32_t instanceID)
{
    return PPtr<Camera>::FromInstanceID(instanceID).Dereference();
}

bool ReadBackBuffer(GfxDevice& device, CapturedPixels& pixels)
{
    ImageRef image = pixels.AsImage();
    return device.ReadbackImage(image, 0, 0, pixels.m_Width, pixels.m_Height, 0, 0);
}

// Renders the scene n x n times at the screen's size, each time shifted by a fraction of a pixel,
// and weaves the tiles into one picture. The changed cameras, textures and limits are put back
// after the loop, also when a read-back fails.
bool CaptureSuperSize(GfxDevice& device, int32_t width, int32_t height, int32_t n, CapturedPixels& result)
{
    CapturedPixels tile;
    if (!result.Allocate(width * n, height * n) || !tile.Allocate(width, height))
    {
        tile.Free();
        return false;
    }

    // What the tiles change: the render target, the cameras, the texture
    // sampling.
    RenderTargetSetup target;
    target.m_Color[0] = device.GetActiveRenderColorSurface(0);
    target.m_Depth = device.GetActiveRenderDepthSurface();
    target.m_ColorCount = 1;
    // Rendering cameras can leave another target active, so this runs after each pass, before the
    // next step relies on the original one. With no colour surface recorded it does nothing.
    auto restoreTarget = [&] {
        if (target.m_Color[0] != nullptr)
            device.SetRenderTargets(target);
    };

    CameraRenderManager& cameras = GetCameraRenderManager();
    std::vector<SavedCamera> savedCameras;
    for (const std::vector<PPtr<Camera>>* list : {&cameras.GetOnscreenCameras(), &cameras.GetOffscreenCameras()})
        for (const PPtr<Camera>& reference : *list)
            if (Camera* camera = reference.Dereference())
                savedCameras.push_back(SavedCamera{camera->GetInstanceID(), camera->GetNormalizedViewportRect(),
                                                   camera->SaveMatrixState(), camera->GetProjectionMatrix()});

    int32_t anisoMinimum = 0, anisoMaximum = 0;
    GetGlobalAnisoLimits(anisoMinimum, anisoMaximum);
    SetGlobalAnisoLimits(16, 16);
    // Sharper mips for the larger picture, as if the textures were seen at n times the size.
    const float biasChange = 1.0f + std::log2(static_cast<float>(n));
    std::vector<SavedTexture> savedTextures;
    dynamic_array<Object*> textures(kMemTempAlloc);
    FindAllObjectsOfClass(Texture::kClassID, textures, false);
    for (Object* object : textures)
    {
        Texture& texture = *static_cast<Texture*>(object);
        // Textures that the test below leaves alone are recorded as well; restoring them just
        // writes the same bias back.
        savedTextures.push_back(SavedTexture{texture.GetInstanceID(), texture.GetSettings().m_MipBias});
        if (texture.GetMipmapCount() > 1 && texture.GetDimension() == kTexDim2D)
        {
            // With n = 2 the change is 1 + log2(2) = 2, so a bias of 0 becomes -2; with n = 4 it
            // becomes -3.
            texture.GetSettingsForWrite().m_MipBias -= biasChange;
            texture.ApplySettings();
        }
    }

    bool ok = true;
    for (int32_t i = 0; i < n && ok; ++i)
    {
        for (int32_t j = 0; j < n && ok; ++j)
        {
            for (const SavedCamera& saved : savedCameras)
            {
                Camera* camera = FindCamera(saved.m_InstanceID);
                if (camera == nullptr)
                    continue;
                const Rectf pixels = camera->GetPixelRect();
                // An empty view rectangle would otherwise divide by zero below.
                const float pixelWidth = pixels.width > 0.0f ? pixels.width : 1.0f;
                const float pixelHeight = pixels.height > 0.0f ? pixels.height : 1.0f;
                // A pixel is 2 / pixelWidth wide in clip space, so this is an offset of j/n - 0.5
                // pixels. For n = 2 and a width of 100, j = 0 gives -0.01 and j = 1 gives 0: half
                // a pixel apart. The cast keeps j / n from being an integer division.
                const float dx = (static_cast<float>(j) / n - 0.5f) / (0.5f * pixelWidth);
                const float dy = (static_cast<float>(i) / n - 0.5f) / (0.5f * pixelHeight);
                // Starts from the saved projection each time, so the shifts of earlier tiles do
                // not add up.
                Matrix4x4f projection = saved.m_Projection;
                // Both branches move the picture by -dx and -dy. An orthographic w is 1, so the
                // translation column is changed directly; in perspective the added dx * z is
                // divided by w = -z, which yields -dx.
                if (camera->GetOrthographic())
                {
                    projection.Get(0, 3) -= dx;
                    projection.Get(1, 3) -= dy;
                }
                else
                {
                    projection.Get(0, 2) += dx;
                    projection.Get(1, 2) += dy;
                }
                camera->SetProjectionMatrix(projection);
            }
            PrepareRendering();
            cameras.RenderOffscreenCameras();
            restoreTarget();
            cameras.RenderDisplayCameras(0);
            restoreTarget();
            ok = ReadBackBuffer(device, tile);
            // Leaves the inner loop at once; ok in the loop conditions ends the outer one, and the
            // restoring code below still runs.
            if (!ok)
                break;
            const size_t resultRow = static_cast<size_t>(width) * n * 4;
            for (int32_t y = 0; y < height; ++y)
            {
                const uint8_t* source = tile.m_Pixels + static_cast<size_t>(y) * width * 4;
                // Tile pixels land n apart, with i and j choosing the place inside each n x n
                // block. For n = 2, pixel x = 3, y = 5 of tile i = 1, j = 0 goes to column 6, row
                // 11.
                uint8_t* destination = result.m_Pixels + (static_cast<size_t>(y) * n + i) * resultRow;
                for (int32_t x = 0; x < width; ++x)
                    std::memcpy(destination + (static_cast<size_t>(x) * n + j) * 4, source + x * 4, 4);
            }
        }
    }

    SetGlobalAnisoLimits(anisoMinimum, anisoMaximum);
    for (const SavedTexture& saved : savedTextures)
    {
        if (Texture* texture = PPtr<Texture>::FromInstanceID(saved.m_InstanceID).Dereference())
        {
            texture->GetSettingsForWrite().m_MipBias = saved.m_MipBias;
            texture->ApplySettings();
        }
    }
    // Each camera gets back its matrices (an automatic projection becomes
    // automatic again) and then its view rectangle, which derives an
    // automatic aspect anew.
    for (const SavedCamera& saved : savedCameras)
    {
        if (Camera* camera = FindCamera(saved.m_InstanceID))
        {
            camera->RestoreMatrixState(saved.m_Matrices);
            camera->SetNormalizedViewportRect(saved.m_ViewRect);
        }
    }
    restoreTarget();
    tile.Free();
    if (!ok)
        result.Free();
    return ok;
}

// The capture's pixels, or none (logged by the caller).
bool CapturePixels(int32_t superSize, CapturedPixels& result)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr || !HasGfxDevice())
        return false;
    const int32_t width = static_cast<int32_t>(std::lround(static_cast<double>(screen->GetWidth())));
    const int32_t height = static_cast<int32_t>(std::lround(static_cast<double>(screen->GetHeight())));
    if (width <= 0 || height <= 0)
        return false;
    // Factors below 2, zero and negative ones included, mean a plain capture. On a 1920 x 1080
    // screen even 16 passes the size test below with 2,123,366,400 bytes, whereas 2560 x 1440 at
    // 16 would need 3,774,873,600 and is refused.
    const int32_t n = superSize < 2 ? 1 : superSize;
    // The factor comes from the caller: the image it asks for must be one
    // that can be addressed and allocated.
    if (n > kMaxScreenshotSuperSize ||
        static_cast<uint64_t>(width) * n * static_cast<uint64_t>(height) * n * 4 > kMaxScreenshotBytes)
        return false;
    GfxDevice& device = GetGfxDevice();
    if (n == 1)
    {
        if (!result.Allocate(width, height))
            return false;
        if (!ReadBackBuffer(device, result))
        {
            result.Free();
            return false;
        }
        return true;
    }
    return CaptureSuperSize(device, width, height, n, result);
}
} // namespace

void RequestScreenshot(const char* path, int32_t superSize)
{
    if (path == nullptr || *path == '\0')
        return;
    s_Request.m_Path = path;
    s_Request.m_SuperSize = superSize;
    // A current device other than the real one means a client stands in front. With no device at
    // all the request goes to the ordinary present step.
    const bool behindClient = HasGfxDevice() && &GetGfxDevice() != GetRealGfxDevicePointer();
    // Stored last and with release order, so a thread that sees the new state through an acquire
    // load also sees the path and factor written above.
    s_Request.m_State.store(behindClient ? kCaptureBeforePresent : kCaptureAtPresent, std::memory_order_release);
}

bool IsScreenshotPending()
{
    // Also false for a request in kCaptureBeforePresent, so a present step that asks here does not
    // take a request meant for the other hook.
    return s_Request.m_State.load(std::memory_order_acquire) == kCaptureAtPresent;
}

void CaptureScreenshotBeforePresent()
{
    if (s_Request.m_State.load(std::memory_order_acquire) == kCaptureBeforePresent)
        CaptureScreenshot();
}

void CaptureScreenshot()
{
    if (s_Request.m_State.load(std::memory_order_acquire) == kNoRequest)
        return;
    CapturedPixels pixels;
    if (CapturePixels(s_Request.m_SuperSize, pixels))
    {
        // The job receives the pixel pointer, and from here on pixels must not be freed by this
        // function unless the job could not be created.
        CaptureJob* job = new (std::nothrow) CaptureJob{s_Request.m_Path, pixels};
        if (job != nullptr)
            StartWriter(job);
        else
        {
            pixels.Free();
            ErrorString(kCaptureFailed);
        }
    }
    else
    {
        ErrorString(kCaptureFailed);
    }
    s_Request.m_Path.clear();
    // Reached after success and failure alike, so a failed capture is not tried again on the next
    // frame.
    s_Request.m_State.store(kNoRequest, std::memory_order_release);
}

void WaitForScreenshotWriter()
{
    // The flag is also false after a job ran on the calling thread, when there is nothing to join.
    // It is a plain bool, so calls must not overlap with each other or with StartWriter.
    if (!s_WriterStarted)
        return;
    s_Writer.WaitForExit(false);
    s_WriterStarted = false;
}
} // namespace Nuvra
