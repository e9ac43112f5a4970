#pragma once
// The texture showcase, built in code: a perspective camera, a sphere whose
// material looks a six-coloured cube map up by the surface normal, and a
// quad showing a PVRTC texture, which a device without PVRTC sampling
// receives decoded on the CPU. The render demo program (-scene textures) and
// the render tests share it.
//
//   PrepareRenderDemoClasses();
//   TextureShowcaseScene scene;
//   std::string error;
//   if (!scene.Build("Content/Shaders", error)) ...
//   GetCameraRenderManager().RenderDisplayCameras(0);
//   scene.Destroy();                            // also on destruction
//
// Main thread only; the graphics device must exist before Build.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Tools/RenderDemo/FirstFrameScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class Camera;
class Material;
class Shader;

class TextureShowcaseScene
{
public:
    // The cube map's faces +X, -X, +Y, -Y, +Z, -Z.
    static constexpr RGBA8Colour kFaceColours[6] = {{230, 40, 40, 255},  {40, 200, 60, 255},
                                                   {50, 80, 230, 255},  {240, 220, 40, 255},
                                                   {220, 60, 220, 255}, {40, 210, 220, 255}};
    static constexpr RGBA8Colour kClearColour{20, 20, 28, 255};
    static constexpr int32_t kPVRTCSide = 32;
    static constexpr float kSphereRadius = 1.0f;
    static constexpr float kQuadSide = 2.0f;

    TextureShowcaseScene() = default;
    ~TextureShowcaseScene() { Destroy(); }
    TextureShowcaseScene(const TextureShowcaseScene&) = delete;
    TextureShowcaseScene& operator=(const TextureShowcaseScene&) = delete;

    bool Build(const std::string& shadersFolder, std::string& error);
    void Destroy();

    Camera& GetCamera() const;
    // The sphere's material; its "_MainTex" is the cube map it shows.
    Material& GetSphereMaterial() const;
    const Vector3f& GetSpherePosition() const { return m_SpherePosition; }
    const Vector3f& GetQuadPosition() const { return m_QuadPosition; }
    // The PVRTC texture's data, 4 bits per pixel, blocks in twiddled order.
    static std::vector<uint8_t> MakePVRTCData();

private:
    Shader* PackShader(const std::string& shadersFolder, const char* file, std::string& error);
    void AddObject(const char* name, Object* mesh, Object* material, const Vector3f& position);

    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    bool m_Built = false;
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Assets;
    int32_t m_Camera = 0;
    int32_t m_SphereMaterial = 0;
    Vector3f m_SpherePosition{-1.2f, 0.0f, 5.0f};
    Vector3f m_QuadPosition{1.2f, 0.0f, 5.0f};
};
} // namespace Nuvra
