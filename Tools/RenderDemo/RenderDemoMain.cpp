// nuvra-render-demo: renders the first-frame scene headless on Mesa's
// surfaceless EGL and writes one PNG per frame, the cube turning between
// frames. With -cubes N the scene gets N more small cubes, and each frame is
// rendered once without batching and once with it: the PNG shows the
// batched frame and the draw-call counts of both are printed beside it.
// With -scene lod the camera looks at a three-level level-of-detail group
// from a farther place each frame (4, 10, 20 and 45 units, then again), so
// the frames show the finest level, the middle one, the coarsest and none.
// With -scene textures it renders the texture showcase instead: a cube map
// on a sphere beside a PVRTC texture, which llvmpipe cannot sample, so it
// goes up decoded on the CPU. With -scene filters the camera's picture goes through a chain of two
// image filters (inverted, then blurred) before it reaches the PNG. With
// -scene wind the camera looks at a row of quads swayed by the vegetation
// wind, a quarter second further each frame. With -scene commandbuffers two
// command buffers on the camera add a green cube after the opaque objects
// and invert the picture through a temporary before the image effects. With
// -device metalkit the first frame goes through the Metal device on the
// MetalKit stand-in, which draws no pixels: the demo prints the recorded
// command list instead of a PNG.
//
//   nuvra-render-demo <output folder> [-level 1|2] [-frames N] [-size WxH] [-shaders <folder>]
//                     [-scene first|texture|lod|textures|filters|skinned|wind|commandbuffers] [-cubes N]
//                     [-device gles|metalkit]

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Tools/RenderDemo/DemoCommandBuffers.h"
#include "Tools/RenderDemo/DemoImageFilters.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Meshes/Skinning/SkinnedMeshSkinning.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
#include "Tools/RenderDemo/MetalKitRun.h"
#include "Tools/RenderDemo/TextureShowcaseScene.h"
#include "Tools/RenderDemo/WindScene.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using namespace Nuvra;

class FixedAPI final : public RenderingAPISource
{
public:
    explicit FixedAPI(int32_t api) : m_API(api) {}
    int32_t GetSelectedRenderingAPI() const override { return m_API; }

private:
    int32_t m_API;
};

// The batching switches as the demo sets them; the rest as the built-in source.
class DemoCameraSettings final : public CameraSettingsSource
{
public:
    bool GetDynamicBatching() override { return m_Batching; }
    bool GetStaticBatching() override { return m_Batching; }
    // The demo shows the device's skinning wherever the device can skin.
    bool GetGPUSkinning() override { return true; }
    bool m_Batching = true;
};

struct Options
{
    std::string m_Folder;
    int32_t m_Level = 2;
    int32_t m_Frames = 1;
    int32_t m_Width = 256;
    int32_t m_Height = 256;
    // "texture": the cube drawn into a render texture, seen on a quad;
    // "lod": a level-of-detail group seen from farther away each frame.
    // "skinned": a two-bone column beside the cube, bent further each frame.
    // "textures": the texture showcase.
    // "filters": the picture inverted and blurred by two image filters.
    std::string m_Scene = "first";
    std::string m_Shaders = NUVRA_DEMO_SHADERS;
    int32_t m_Cubes = 0;
    // "gles", or "metalkit" for the Metal device on the stand-in.
    std::string m_Device = "gles";
};

int Usage(const char* message)
{
    std::fprintf(stderr, "%s\nusage: nuvra-render-demo <output folder> [-level 1|2] [-frames N] [-size WxH] "
                         "[-shaders <folder>] [-scene first|texture|lod|textures|filters|skinned|wind|commandbuffers] "
                         "[-cubes N] [-device gles|metalkit]\n",
                 message);
    return 2;
}

bool ParseInt(const char* text, int32_t low, int32_t high, int32_t& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool WritePNG(const EGLContextGlue& glue, int32_t width, int32_t height, const std::string& path)
{
    auto readPixels = reinterpret_cast<decltype(&::glReadPixels)>(
        const_cast<EGLContextGlue&>(glue).GetProcAddressGLES("glReadPixels"));
    auto bindFramebuffer = reinterpret_cast<decltype(&::glBindFramebuffer)>(
        const_cast<EGLContextGlue&>(glue).GetProcAddressGLES("glBindFramebuffer"));
    auto pixelStore = reinterpret_cast<decltype(&::glPixelStorei)>(
        const_cast<EGLContextGlue&>(glue).GetProcAddressGLES("glPixelStorei"));
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    pixelStore(GL_PACK_ALIGNMENT, 1);
    readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first, as images are stored; the encoder writes
    // the file top row first.
    const ImageRef image(width, height, static_cast<int32_t>(rowBytes), kTexFormatRGBA32, pixels.data());
    dynamic_array<uint8_t> png(kMemTempAlloc);
    if (!EncodeImageToPNG(image, png))
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

int Run(const Options& options)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    EGLContextGlue glue(options.m_Width, options.m_Height);
    GLESContextGlue* previousGlue = SetGLESContextGlue(&glue);
    const int32_t api = options.m_Level == 1 ? 2 : 3;
    if (!glue.CreateMasterContextGLES(api))
    {
        std::fprintf(stderr, "nuvra-render-demo: no OpenGL ES context (see the log above)\n");
        SetGLESContextGlue(previousGlue);
        return 1;
    }
    if (!IsShaderPropertyRegistryCreated())
        CreateShaderPropertyRegistry();
    BuildBuiltinParamTables();
    FixedAPI source(api);
    RenderingAPISource* previousSource = SetRenderingAPISource(&source);
    RegisterGfxDeviceGLES();
    GfxDevice* device = CreateGraphicsDevice(0);
    int result = 0;
    if (device == nullptr)
    {
        std::fprintf(stderr, "nuvra-render-demo: the OpenGL ES device could not be made\n");
        result = 1;
    }
    else
    {
        PrepareRenderDemoClasses();
        FirstFrameScene scene;
        TextureShowcaseScene showcase;
        const bool showcaseScene = options.m_Scene == "textures";
        std::string error;
        if (showcaseScene ? !showcase.Build(options.m_Shaders, error) : !scene.Build(options.m_Shaders, error))
        {
            std::fprintf(stderr, "nuvra-render-demo: %s\n", error.c_str());
            result = 1;
        }
        else if (options.m_Scene == "texture")
            scene.AddRenderToTextureView(128, 1);
        else if (options.m_Scene == "lod")
            scene.AddLODGroup();
        else if (options.m_Scene == "skinned")
            scene.AddSkinnedCharacter(Vector3f(-1.6f, -1.0f, 5.0f));
        WindScene wind;
        if (result == 0 && options.m_Scene == "wind")
        {
            if (!wind.Build(options.m_Shaders, error))
            {
                std::fprintf(stderr, "nuvra-render-demo: %s\n", error.c_str());
                result = 1;
            }
            else
                scene.GetCamera().GetGameObject().GetTransform().SetPosition(WindScene::kCameraPosition);
        }
        // Image filters borrow their textures from the temporary pool.
        const bool ownPool = GetTemporaryRenderTexturePool() == nullptr;
        if (ownPool)
            CreateTemporaryRenderTexturePool();
        DemoImageFilters filters;
        if (result == 0 && options.m_Scene == "filters")
        {
            if (!filters.Build(error))
            {
                std::fprintf(stderr, "nuvra-render-demo: %s\n", error.c_str());
                result = 1;
            }
            else
                filters.AddTo(scene.GetCamera(), {DemoImageFilters::kInvert, DemoImageFilters::kBlur});
        }
        DemoCommandBuffers commandBuffers;
        if (result == 0 && options.m_Scene == "commandbuffers")
        {
            if (!commandBuffers.Build(scene, error))
            {
                std::fprintf(stderr, "nuvra-render-demo: %s\n", error.c_str());
                result = 1;
            }
            else
                std::printf("command buffers: a tinted cube after the opaque objects, the screen inverted through a "
                            "temporary before the image effects\n");
        }
        if (result == 0 && options.m_Cubes > 0 && !showcaseScene)
            scene.AddCubeGrid(options.m_Cubes);
        DemoCameraSettings settings;
        CameraSettingsSource* previousSettings = SetCameraSettingsSource(&settings);
        auto renderFrame = [&] {
            device->ResetFrameStats();
            GetCameraRenderManager().RenderOffscreenCameras();
            GetCameraRenderManager().RenderDisplayCameras(0);
            return device->GetFrameStats().GetDrawCounters().m_DrawCalls;
        };
        for (int32_t frame = 0; result == 0 && frame < options.m_Frames; ++frame)
        {
            SkinPassStats skinning;
            if (!showcaseScene)
                scene.TurnCube(15.0f * static_cast<float>(frame));
            if (options.m_Scene == "skinned")
            {
                // As the player loop does: last frame's visibility, then the skinning pass.
                scene.BendCharacter(9.0f * static_cast<float>(frame));
                GetRendererScene().UpdateVisibilityAtFrameStart();
                skinning = SkinVisibleRenderers();
            }
            static constexpr float kLODDistances[] = {4.0f, 10.0f, 20.0f, 45.0f};
            const float lodDistance = kLODDistances[frame % 4];
            if (options.m_Scene == "lod")
                scene.GetCamera().GetGameObject().GetTransform().SetPosition(
                    FirstFrameScene::kLODGroupPosition - Vector3f(0.0f, 0.0f, lodDistance));
            // The wind moves a quarter second a frame.
            if (options.m_Scene == "wind")
                wind.Advance(0.25 * static_cast<double>(frame));
            int32_t unbatched = -1;
            if (options.m_Cubes > 0 && !showcaseScene)
            {
                settings.m_Batching = false;
                unbatched = renderFrame();
                settings.m_Batching = true;
            }
            const int32_t batched = renderFrame();
            char name[32];
            std::snprintf(name, sizeof(name), "frame-%04d.png", frame);
            const std::string path = options.m_Folder + "/" + name;
            if (!WritePNG(glue, options.m_Width, options.m_Height, path))
            {
                std::fprintf(stderr, "nuvra-render-demo: could not write %s\n", path.c_str());
                result = 1;
            }
            else if (unbatched >= 0)
                std::printf("%s draw calls: %d batched, %d unbatched\n", path.c_str(), batched, unbatched);
            else if (options.m_Scene == "lod")
                std::printf("%s camera %g units from the group\n", path.c_str(), lodDistance);
            else if (options.m_Scene == "skinned")
                std::printf("%s skinned %zu renderer(s), %zu on the device\n", path.c_str(), skinning.skinned,
                            skinning.onGPU);
            else if (options.m_Scene == "wind")
            {
                const Vector4f& vector = wind.GetWind().m_Outputs[kWindVector];
                std::printf("%s wind (%g, %g, %g) strength %g phase %g\n", path.c_str(), vector.x, vector.y, vector.z,
                            vector.w, wind.GetWind().m_Outputs[kWindGlobal].x);
            }
            else
                std::printf("%s\n", path.c_str());
        }
        SetCameraSettingsSource(previousSettings);
        commandBuffers.Destroy();
        filters.Destroy();
        wind.Destroy();
        scene.Destroy();
        showcase.Destroy();
        ReleaseBlitCopyMaterial();
        if (ownPool)
        {
            TrimTemporaryRenderTextures(-1);
            DestroyTemporaryRenderTexturePool();
        }
        GetRenderTextureStartup().ReleaseBeforeDeviceDestroyed();
        if (HasGfxDevice() && &GetGfxDevice() == device)
            SetGfxDevice(nullptr);
        NUVRA_DELETE(device, kMemGfxDevice);
    }
    SetRenderingAPISource(previousSource);
    glue.DestroyContext();
    SetGLESContextGlue(previousGlue);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage("nuvra-render-demo: no output folder given");
    Options options;
    options.m_Folder = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            return Usage(("nuvra-render-demo: " + flag + " needs a value").c_str());
        const char* value = argv[++i];
        if (flag == "-level")
        {
            if (!ParseInt(value, 1, 2, options.m_Level))
                return Usage("nuvra-render-demo: -level is 1 or 2");
        }
        else if (flag == "-frames")
        {
            if (!ParseInt(value, 1, 100000, options.m_Frames))
                return Usage("nuvra-render-demo: -frames is a number from 1 to 100000");
        }
        else if (flag == "-size")
        {
            const std::string text = value;
            const size_t x = text.find('x');
            if (x == std::string::npos || !ParseInt(text.substr(0, x).c_str(), 1, 8192, options.m_Width) ||
                !ParseInt(text.substr(x + 1).c_str(), 1, 8192, options.m_Height))
                return Usage("nuvra-render-demo: -size is WxH, each from 1 to 8192");
        }
        else if (flag == "-cubes")
        {
            if (!ParseInt(value, 0, 10000, options.m_Cubes))
                return Usage("nuvra-render-demo: -cubes is a number from 0 to 10000");
        }
        else if (flag == "-shaders")
            options.m_Shaders = value;
        else if (flag == "-device")
        {
            options.m_Device = value;
            if (options.m_Device != "gles" && options.m_Device != "metalkit")
                return Usage("nuvra-render-demo: -device is gles or metalkit");
        }
        else if (flag == "-scene")
        {
            options.m_Scene = value;
            if (options.m_Scene != "first" && options.m_Scene != "texture" && options.m_Scene != "lod" &&
                options.m_Scene != "skinned" && options.m_Scene != "wind" &&
                options.m_Scene != "textures" && options.m_Scene != "filters" &&
                options.m_Scene != "commandbuffers")
                return Usage("nuvra-render-demo: -scene is first, texture, lod, textures, filters, skinned, wind or "
                             "commandbuffers");
        }
        else
            return Usage(("nuvra-render-demo: unknown option " + flag).c_str());
    }
    std::error_code error;
    std::filesystem::create_directories(options.m_Folder, error);
    if (error)
    {
        std::fprintf(stderr, "nuvra-render-demo: cannot make %s: %s\n", options.m_Folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    Nuvra::RuntimeInitialize(argc, argv);
    const int result = options.m_Device == "metalkit"
                           ? Nuvra::RunMetalKitFirstFrame(options.m_Width, options.m_Height, options.m_Shaders)
                           : Run(options);
    Nuvra::RuntimeCleanup();
    return result;
}
