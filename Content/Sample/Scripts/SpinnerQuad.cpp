// The spinner's run-time quad: a mesh made from script arrays, handed to a
// new object's mesh filter, and tinted through the renderer's own material
// instance so the shared crate material stays as the spinner left it.

#include "Content/Sample/Scripts/Spinner.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <cstdio>

namespace Game
{
namespace
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

constexpr const char* kQuadMaterial = "materials/crate";
const NuvraEngine::Color kQuadTint{1.0f, 0.55f, 0.2f, 1.0f};
// Left of the spinner as the main camera sees it.
const Vector3 kQuadOffset{-1.8f, 0.0f, 0.0f};

// Copies a fixed C array into a newly made managed array. N is deduced from the argument, so the
// length cannot disagree with the data: the four corners give 4, the six indices give 6.
template <class T, size_t N> System::ArrayOf<T>* ArrayOf(const T (&values)[N])
{
    System::ArrayOf<T>* array = Nuvra::Vorpex::NewArray<T>(static_cast<int32_t>(N));
    for (size_t i = 0; i < N; ++i)
        (*array)[static_cast<int32_t>(i)] = values[i];
    return array;
}
} // namespace

// Makes a new object, mesh and material instance on each call; Start calls it once, before the
// coroutine is handed back. The mesh filter is what keeps hold of the mesh after this returns.
void Spinner::BuildQuadBeside()
{
    using NuvraEngine::Object;
    NuvraEngine::GameObject* holder = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Runtime Quad"));
    // The offset is added unrotated and the holder gets no parent here, so the quad's place does
    // not depend on the spinner's angle and it does not turn along.
    holder->get_transform()->set_position(get_transform()->get_position() + kQuadOffset);
    NuvraEngine::MeshFilter* filter = holder->AddComponent<NuvraEngine::MeshFilter>();
    NuvraEngine::MeshRenderer* renderer = holder->AddComponent<NuvraEngine::MeshRenderer>();
    // Both components are tested before the mesh exists, since everything below writes through
    // them.
    if (!Object::op_Implicit(filter) || !Object::op_Implicit(renderer))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("Spinner could not make its runtime quad"));
        return;
    }

    // One unit square facing the camera: clockwise seen from -z.
    const Vector3 corners[] = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    // Same order as the corners, each uv being its corner plus 0.5: (-0.5, 0.5) maps to (0, 1).
    const Vector2 uv[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    // Indices into the corners: lower left, upper left, lower right, then upper left, upper right,
    // lower right. Swapping two indices of a triangle would turn its face away from the camera.
    const int32_t triangles[] = {0, 2, 1, 2, 3, 1};
    NuvraEngine::Mesh* quad = NuvraEngine::Mesh::New();
    // Vertices go in first because the uvs and triangle indices refer to them; normals and bounds
    // are computed from the finished data, so they come last.
    quad->set_vertices(ArrayOf(corners));
    quad->set_uv(ArrayOf(uv));
    quad->set_triangles(ArrayOf(triangles));
    quad->RecalculateNormals();
    quad->RecalculateBounds();
    filter->set_mesh(quad);

    renderer->set_material(
        NuvraEngine::Resources::Load<NuvraEngine::Material>(Nuvra::Vorpex::NewString(kQuadMaterial)));
    // Must follow set_material: the tint belongs on the instance read back here, not on the loaded
    // asset.
    NuvraEngine::Material* own = renderer->get_material();
    own->SetColor(Nuvra::Vorpex::NewString("_Color"), kQuadTint);
    const NuvraEngine::Color tint = own->GetColor(Nuvra::Vorpex::NewString("_Color"));
    char line[200];
    // Six indices divided by 3 log as 2 triangles. The size argument cuts an overlong material
    // name instead of writing past the buffer.
    std::snprintf(line, sizeof(line),
                  "Spinner built a runtime quad: %d vertices, %d triangles, drawn with '%s' tinted (%g, %g, %g, %g)",
                  filter->get_sharedMesh()->get_vertexCount(), quad->get_triangles()->GetLength() / 3,
                  Nuvra::Vorpex::StringToUtf8(own->get_name()).c_str(), static_cast<double>(tint.r),
                  static_cast<double>(tint.g), static_cast<double>(tint.b), static_cast<double>(tint.a));
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace Game
