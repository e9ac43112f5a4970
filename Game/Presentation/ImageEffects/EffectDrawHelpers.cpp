// Grid meshes and immediate-mode quads for the camera effects.

#include "Game/Presentation/ImageEffects/EffectDrawHelpers.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Mesh;
using NuvraEngine::Object;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
// Depth of the rectangle DrawQuad places under the orthographic matrix.
constexpr float kQuadDepth = 0.1f;
constexpr float kDegreesToRadians = 0.017453292f;

// One primitive per cell: `corners` vertices sharing the cell's position,
// their first coordinates from `cornerUv`, `indices` entries per cell.
template <int32_t Corners, int32_t Indices>
Mesh* BuildGrid(int32_t count, int32_t offset, int32_t width, int32_t height, const Vector2 (&cornerUv)[Corners],
                const int32_t (&cellIndices)[Indices])
{
    Mesh* mesh = Mesh::New();
    mesh->set_hideFlags(NuvraEngine::HideFlags::DontSave);
    // A negative count is treated as zero and gives a mesh with empty arrays.
    const int32_t cells = std::max(count, 0);
    auto* positions = Nuvra::Vorpex::NewArray<Vector3>(cells * Corners);
    auto* uv = Nuvra::Vorpex::NewArray<Vector2>(cells * Corners);
    auto* uv2 = Nuvra::Vorpex::NewArray<Vector2>(cells * Corners);
    auto* indices = Nuvra::Vorpex::NewArray<int32_t>(cells * Indices);
    for (int32_t k = 0; k < cells; ++k)
    {
        // `offset` counts the cells held by earlier meshes, so `cell` is the index in the whole
        // grid, row by row. In a 4 x 2 grid, cell 5 is column 1 of row 1: x = 0.25, y = 0.5, and
        // its vertices sit at (-0.5, 0, 1).
        const int32_t cell = offset + k;
        const float x = static_cast<float>(cell % width) / static_cast<float>(width);
        const float y = static_cast<float>(cell / width) / static_cast<float>(height);
        const Vector3 corner(2.0f * x - 1.0f, 2.0f * y - 1.0f, 1.0f);
        // Vertex numbers restart at 0 in each mesh, so they follow `k` and not `cell`. The third
        // quad of a mesh starts at vertex 8 and its indices are 8, 9, 10, 9, 10, 11.
        const int32_t v = Corners * k;
        for (int32_t i = 0; i < Corners; ++i)
        {
            (*positions)[v + i] = corner;
            (*uv)[v + i] = cornerUv[i];
            (*uv2)[v + i] = Vector2(x, y);
        }
        for (int32_t i = 0; i < Indices; ++i)
        {
            (*indices)[Indices * k + i] = v + cellIndices[i];
        }
    }
    // The vertices go in before the triangles, whose indices refer to them.
    mesh->set_vertices(positions);
    mesh->set_triangles(indices);
    mesh->set_uv(uv);
    mesh->set_uv2(uv2);
    return mesh;
}

// False for a missing array or when one mesh is gone, which makes CachedGrid rebuild the whole
// set. An empty array counts as alive.
bool AllAlive(System::ArrayOf<Mesh*>* meshes)
{
    if (meshes == nullptr)
    {
        return false;
    }
    // Each entry is tested with the engine's own check instead of a plain null comparison, as a
    // mesh can be destroyed while the array still refers to it.
    for (int32_t i = 0; i < meshes->GetLength(); ++i)
    {
        if (!Object::op_Implicit((*meshes)[i]))
        {
            return false;
        }
    }
    return true;
}

// Clears every slot, including those whose mesh was already gone, so the old array keeps no
// reference to a destroyed mesh.
void DestroyAll(System::ArrayOf<Mesh*>* meshes)
{
    if (meshes == nullptr)
    {
        return;
    }
    for (int32_t i = 0; i < meshes->GetLength(); ++i)
    {
        if (Object::op_Implicit((*meshes)[i]))
        {
            Object::DestroyImmediate((*meshes)[i]);
        }
        (*meshes)[i] = nullptr;
    }
}

// The cache of one grid kind. A rebuild destroys the meshes it replaces:
// they are hidden from unloading, so nothing else would ever free them.
template <typename Build>
System::ArrayOf<Mesh*>* CachedGrid(System::ArrayOf<Mesh*>*& cached, int32_t& cachedCount, int32_t cellsPerMesh,
                                   int32_t width, int32_t height, Build build)
{
    const int32_t cells = width * height;
    if (AllAlive(cached) && cachedCount == cells)
    {
        return cached;
    }
    DestroyAll(cached);
    cachedCount = cells;
    // Rounds up so that a partly filled last mesh is counted. For quads, 1920 x 1080 is 2073600
    // cells; divided by 10833 that is 191.4, so 192 meshes.
    const int32_t meshCount =
        static_cast<int32_t>(std::ceil(static_cast<float>(cells) / static_cast<float>(cellsPerMesh)));
    cached = Nuvra::Vorpex::NewArray<Mesh*>(std::max(meshCount, 0));
    for (int32_t i = 0; i * cellsPerMesh < cells && i < cached->GetLength(); ++i)
    {
        // All meshes but the last are full. In the example above the last starts at cell 2069103
        // and takes the remaining 4497.
        const int32_t count = std::clamp(cells - i * cellsPerMesh, 0, cellsPerMesh);
        (*cached)[i] = build(count, i * cellsPerMesh, width, height);
    }
    return cached;
}

// With the array null, HasMeshes turns false and the next GetMeshes rebuilds, even if the cell
// count is unchanged.
void Release(System::ArrayOf<Mesh*>*& cached)
{
    if (cached != nullptr)
    {
        DestroyAll(cached);
        cached = nullptr;
    }
}

constexpr Vector2 kQuadCorners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
// Two triangles that share the diagonal between corners 1 and 2.
constexpr int32_t kQuadIndices[6] = {0, 1, 2, 1, 2, 3};
constexpr Vector2 kTriangleCorners[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
constexpr int32_t kTriangleIndices[3] = {0, 1, 2};

// A quad's corner: the texture coordinate (u, v) and the position (x, y). The depth is common to
// all four and is passed separately.
struct Corner
{
    float u, v, x, y;
};

// Every pass of `material` over one quad; the caller has set up the matrices.
void DrawQuadPasses(NuvraEngine::Material* material, const Corner (&corners)[4], float depth)
{
    using NuvraEngine::GL;
    // The quad is submitted again for each pass, and SetPass has to come before Begin so that the
    // vertices are drawn with that pass.
    for (int32_t pass = 0; pass < material->get_passCount(); ++pass)
    {
        material->SetPass(pass);
        GL::Begin(GL::QUADS);
        for (const Corner& corner : corners)
        {
            GL::TexCoord2(corner.u, corner.v);
            GL::Vertex3(corner.x, corner.y, depth);
        }
        GL::End();
    }
}
} // namespace

bool QuadGridMeshes::HasMeshes()
{
    return AllAlive(meshes);
}

void QuadGridMeshes::Cleanup()
{
    Release(meshes);
}

// The array and its meshes stay owned by the cache. A later call with another cell count destroys
// those meshes, so fetch them again for each use instead of keeping them.
System::ArrayOf<Mesh*>* QuadGridMeshes::GetMeshes(int32_t width, int32_t height)
{
    return CachedGrid(meshes, currentCellCount, kCellsPerMesh, width, height, &BuildMesh);
}

// Makes a mesh outside the cache when called directly; the caller must then destroy it, as Cleanup
// does not know of it.
Mesh* QuadGridMeshes::BuildMesh(int32_t count, int32_t offset, int32_t width, int32_t height)
{
    return BuildGrid(count, offset, width, height, kQuadCorners, kQuadIndices);
}

bool TriangleGridMeshes::HasMeshes()
{
    return AllAlive(meshes);
}

void TriangleGridMeshes::Cleanup()
{
    Release(meshes);
}

// Uses a cache separate from the quads', so the two kinds of grid can have different sizes without
// evicting each other.
System::ArrayOf<Mesh*>* TriangleGridMeshes::GetMeshes(int32_t width, int32_t height)
{
    return CachedGrid(meshes, currentCellCount, kCellsPerMesh, width, height, &BuildMesh);
}

Mesh* TriangleGridMeshes::BuildMesh(int32_t count, int32_t offset, int32_t width, int32_t height)
{
    return BuildGrid(count, offset, width, height, kTriangleCorners, kTriangleIndices);
}

void EffectDrawHelper::DrawQuad(float x1, float x2, float y1, float y2, NuvraEngine::Texture* source,
                                NuvraEngine::RenderTexture* destination, NuvraEngine::Material* material)
{
    using NuvraEngine::GL;
    // The destination is still the active render target when this returns.
    NuvraEngine::RenderTexture::set_active(destination);
    material->set_mainTexture(source);
    GL::PushMatrix();
    GL::LoadOrtho();
    // v runs against y: the edge at y1 samples v = 1 and the edge at y2 samples v = 0.
    const Corner corners[4] = {{0.0f, 1.0f, x1, y1}, {1.0f, 1.0f, x2, y1}, {1.0f, 0.0f, x2, y2}, {0.0f, 0.0f, x1, y2}};
    DrawQuadPasses(material, corners, kQuadDepth);
    GL::PopMatrix();
}

void EffectDrawHelper::DrawEdgeQuads(NuvraEngine::RenderTexture* destination, NuvraEngine::Material* material)
{
    ScreenEffect::DrawEdgeQuads(destination, material);
}

float EffectDrawHelper::FocusDepth01(NuvraEngine::Camera* camera, float worldDistance)
{
    NuvraEngine::Transform* transform = camera->get_transform();
    const float nearPlane = camera->get_nearClipPlane();
    // The near distance is taken off both here and in the divisor, so the result is measured from
    // the near plane. With near 0.3, far 1000.3 and a distance of 10.3, the point lies 10 ahead
    // and the result is 10 / 1000 = 0.01.
    const NuvraEngine::Vector3 point =
        transform->get_position() + transform->get_forward() * (worldDistance - nearPlane);
    return camera->WorldToViewportPoint(point).z / (camera->get_farClipPlane() - nearPlane);
}

void EffectDrawHelper::DrawFrustumQuad(float distance, NuvraEngine::Texture* source,
                                       NuvraEngine::RenderTexture* destination, NuvraEngine::Material* material,
                                       NuvraEngine::Camera* camera)
{
    using NuvraEngine::GL;
    NuvraEngine::RenderTexture::set_active(destination);
    material->set_mainTexture(source);
    GL::PushMatrix();
    // With an identity model-view matrix the corners are in the camera's own space, so the quad
    // follows the camera without its transform.
    GL::LoadIdentity();
    GL::LoadProjectionMatrix(camera->get_projectionMatrix());
    const float halfAngle = camera->get_fieldOfView() * 0.5f * kDegreesToRadians;
    // Half the height seen at `distance` is distance x tan(fov / 2), written here as a division by
    // the cotangent. For 60 degrees, distance 10 and aspect 16:9, the half height is 5.77 and the
    // half width 10.26.
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    const float aspect = camera->get_aspect();
    const float halfWidth = aspect * distance / cotangent;
    const float halfHeight = distance / cotangent;
    const Corner corners[4] = {{0.0f, 1.0f, -halfWidth, -halfHeight},
                               {1.0f, 1.0f, halfWidth, -halfHeight},
                               {1.0f, 0.0f, halfWidth, halfHeight},
                               {0.0f, 0.0f, -halfWidth, halfHeight}};
    // The depth is negative because the view looks along -z in camera space.
    DrawQuadPasses(material, corners, -distance);
    GL::PopMatrix();
}

void EffectDrawHelper::LogDescription()
{
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("EffectDrawHelper: draw helpers for the camera effects"));
}
} // namespace Game

// Of the helper's methods just LogDescription is registered with the scripting runtime; the static
// drawing functions are plain C++ calls.
VORPEX_BEGIN_CLASS(Game::EffectDrawHelper, "Game", "EffectDrawHelper", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_METHOD(LogDescription)
VORPEX_END_CLASS()
