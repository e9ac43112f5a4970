#pragma once
// The first-frame scene, built in code: a perspective camera clearing to a
// solid colour, an opaque textured cube, a transparent textured quad in
// front of it (queue 3000), a cube behind the camera and one on a layer the
// camera does not see. The render demo program and the render tests share
// it, so what one draws the other checks.
//
//   PrepareRenderDemoClasses();                 // once per process
//   FirstFrameScene scene;
//   std::string error;
//   if (!scene.Build("Content/Shaders", error)) ...
//   GetCameraRenderManager().RenderDisplayCameras(0);
//   scene.TurnCube(30.0f);
//   scene.Destroy();                            // also on destruction
//
// Main thread only; the graphics device must exist before Build.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;
class Object;
class RenderTexture;

// Class registration and the message table the scene's components need.
void PrepareRenderDemoClasses();

// A box of 24 vertices with face normals and a 0..1 texture square per
// face, half the given size on each axis; destroyed by the caller.
Mesh* MakeFacetedBox(const Vector3f& half);

// A game object drawing the mesh with the material at the position; answers
// its instance ID.
int32_t AddMeshObject(const char* name, Object* mesh, Object* material, const Vector3f& position);

struct RGBA8Colour
{
    uint8_t r, g, b, a;
};

class FirstFrameScene
{
public:
    static constexpr RGBA8Colour kClearColour{26, 51, 77, 255};
    static constexpr RGBA8Colour kCubeColour{255, 128, 0, 255};
    // The quad's texel: white at half alpha, tinted blue.
    static constexpr RGBA8Colour kQuadColour{64, 128, 255, 128};
    static constexpr RGBA8Colour kSecondClearColour{200, 40, 40, 255};
    static constexpr uint32_t kHiddenLayer = 8;
    // The layer only the screen camera of the render-to-texture view sees.
    static constexpr uint32_t kScreenLayer = 9;
    static constexpr float kScreenDistance = 1.2f;
    static constexpr RGBA8Colour kLODLevelColours[3] = {{40, 200, 60, 255}, {230, 210, 40, 255}, {210, 50, 40, 255}};
    static constexpr Vector3f kLODGroupPosition{50.0f, 0.0f, 0.0f};

    FirstFrameScene() = default;
    ~FirstFrameScene() { Destroy(); }
    FirstFrameScene(const FirstFrameScene&) = delete;
    FirstFrameScene& operator=(const FirstFrameScene&) = delete;

    // Packs the shader from shadersFolder and makes every object; false
    // with a message when the shader or the built-in shaders do not load.
    bool Build(const std::string& shadersFolder, std::string& error);
    // A second camera at depth 1 over the top-right quarter, clearing depth only.
    Camera& AddSecondCamera();
    // count more opaque cubes in a grid in front of the camera, all in view;
    // answers their renderers.
    std::vector<MeshRenderer*> AddCubeGrid(int32_t count);
    // The cube seen on a quad: the main camera draws into a render texture
    // of side x side pixels with antiAliasing samples, and a screen camera
    // (depth 1, far from the scene) shows that texture on the quad, which
    // lies kScreenDistance in front of it.
    RenderTexture* AddRenderToTextureView(int32_t side, int32_t antiAliasing);
    Camera* GetScreenCamera() const;
    // A level-of-detail group of the engine's manager at kLODGroupPosition:
    // three cubes in one place, one per level (kLODLevelColours), shown
    // below 8, 16 and 32 (twice the camera's half-view tangent times the
    // distance: about 7, 14 and 28 units at 60 degrees), culled from 48.
    // Answers the renderers by level; Destroy removes the group.
    std::vector<MeshRenderer*> AddLODGroup();
    const Vector3f& GetScreenCameraPosition() const { return m_ScreenCameraPosition; }

    // Turns the opaque cube about the vertical axis.
    void TurnCube(float degrees);
    // A column on two bones at position (SkinnedCharacter.cpp); BendCharacter
    // turns its upper bone about the view axis.
    SkinnedMeshRenderer* AddSkinnedCharacter(const Vector3f& position);
    void BendCharacter(float degrees);
    void Destroy();

    Camera& GetCamera() const;
    // An opaque material of one texel colour, destroyed with the scene.
    Material* MakeOpaqueMaterial(const RGBA8Colour& texel) { return MakeMaterial(texel, false); }
    Object* GetCubeMesh() const { return m_CubeMesh; }
    // The transparent quad's renderer (its material can be swapped).
    MeshRenderer& GetQuadRenderer() const;
    const Vector3f& GetCubePosition() const { return m_CubePosition; }
    const Vector3f& GetQuadPosition() const { return m_QuadPosition; }

private:
    Material* MakeMaterial(const RGBA8Colour& texel, bool transparent);
    int32_t AddObject(const char* name, Object* mesh, Material* material, const Vector3f& position);

    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    bool m_Built = false;
    Object* m_Shader = nullptr;
    std::vector<int32_t> m_GameObjects;
    int32_t m_CharacterBone = 0;
    std::vector<int32_t> m_Assets;
    Object* m_CubeMesh = nullptr;
    Material* m_Opaque = nullptr;
    int32_t m_Camera = 0;
    int32_t m_Cube = 0;
    int32_t m_Quad = 0;
    Vector3f m_CubePosition{0.0f, 0.0f, 5.0f};
    Vector3f m_QuadPosition{0.6f, 0.0f, 3.5f};
    Object* m_QuadMesh = nullptr;
    int32_t m_ScreenCamera = 0;
    Vector3f m_ScreenCameraPosition{100.0f, 0.0f, 0.0f};
    bool m_AddedLODGroup = false;
};
} // namespace Nuvra
