#pragma once
// Drawing helpers the camera effects share.
//
// QuadGridMeshes and TriangleGridMeshes cache meshes that cover a w x h grid
// with one small primitive per cell. Every vertex of a cell sits on the
// cell's corner in clip-style coordinates (2x - 1, 2y - 1, 1); the first
// texture coordinates tell the corners apart so the drawing shader expands
// the primitive itself, and the second ones carry the cell's (x, y) in
// [0, 1). A large grid is spread over several meshes so each stays within
// 16-bit indices.
//
//   System::ArrayOf<Mesh*>* meshes = QuadGridMeshes::GetMeshes(w, h);
//   for (Mesh* mesh : *meshes) Graphics::DrawMeshNow(mesh, Matrix4x4::get_identity());
//
// EffectDrawHelper draws textured quads through the immediate-mode GL
// interface: an orthographic rectangle, the one-texel border of a target,
// and a quad that fills a camera's view at a distance; and it turns a focus
// distance into the depth buffer's value.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

#include "Platform/Vorpex/ManagedArray.h"

namespace NuvraEngine
{
class Camera;
class Mesh;
class Texture;
} // namespace NuvraEngine

namespace Game
{
class QuadGridMeshes
{
public:
    static constexpr int32_t kCellsPerMesh = 10833;

    static bool HasMeshes();
    static void Cleanup();
    static System::ArrayOf<NuvraEngine::Mesh*>* GetMeshes(int32_t width, int32_t height);
    static NuvraEngine::Mesh* BuildMesh(int32_t count, int32_t offset, int32_t width, int32_t height);

private:
    static inline System::ArrayOf<NuvraEngine::Mesh*>* meshes = nullptr;
    static inline int32_t currentCellCount = 0;
};

class TriangleGridMeshes
{
public:
    static constexpr int32_t kCellsPerMesh = 21666;

    static bool HasMeshes();
    static void Cleanup();
    static System::ArrayOf<NuvraEngine::Mesh*>* GetMeshes(int32_t width, int32_t height);
    static NuvraEngine::Mesh* BuildMesh(int32_t count, int32_t offset, int32_t width, int32_t height);

private:
    static inline System::ArrayOf<NuvraEngine::Mesh*>* meshes = nullptr;
    static inline int32_t currentCellCount = 0;
};

class EffectDrawHelper : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EffectDrawHelper, NuvraEngine::ScriptBehaviour)
public:
    static void DrawQuad(float x1, float x2, float y1, float y2, NuvraEngine::Texture* source,
                         NuvraEngine::RenderTexture* destination, NuvraEngine::Material* material);
    static void DrawEdgeQuads(NuvraEngine::RenderTexture* destination, NuvraEngine::Material* material);
    static void DrawFrustumQuad(float distance, NuvraEngine::Texture* source, NuvraEngine::RenderTexture* destination,
                                NuvraEngine::Material* material, NuvraEngine::Camera* camera);
    // The depth buffer's 0-1 value of a point worldDistance ahead of the
    // camera: where a depth of field puts its focus.
    static float FocusDepth01(NuvraEngine::Camera* camera, float worldDistance);
    void LogDescription();
};
} // namespace Game
