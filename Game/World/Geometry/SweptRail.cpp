/*
 * Builds the rail once, in Start: a square outline is made in the xy plane, a row of matrices is
 * laid along local z, and MeshSweep combines the two into the mesh of the object's own filter. The
 * outline, its arrays and the path are local inputs to that one call, so later changes to `length`
 * or `thickness` do not reshape a rail already built.
 */
#include "Game/World/Geometry/SweptRail.h"

#include "Game/World/Geometry/MeshSweep.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
using NuvraEngine::Matrix4x4;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

void SweptRail::Start()
{
    NuvraEngine::MeshFilter* filter = get_gameObject()->GetComponent<NuvraEngine::MeshFilter>();
    if (filter == nullptr)
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kNoFilterError));
        return;
    }
    // The outline: a square across the rail, two triangles in the xy plane.
    const float h = thickness * 0.5f;
    NuvraEngine::Mesh* outline = NuvraEngine::Mesh::New();
    System::ArrayOf<Vector3>* corners = Nuvra::Vorpex::NewArray<Vector3>(4);
    (*corners)[0] = Vector3(-h, -h, 0.0f);
    (*corners)[1] = Vector3(h, -h, 0.0f);
    (*corners)[2] = Vector3(h, h, 0.0f);
    (*corners)[3] = Vector3(-h, h, 0.0f);
    System::ArrayOf<Vector2>* uvs = Nuvra::Vorpex::NewArray<Vector2>(4);
    (*uvs)[0] = Vector2(0.0f, 0.0f);
    (*uvs)[1] = Vector2(1.0f, 0.0f);
    (*uvs)[2] = Vector2(1.0f, 1.0f);
    (*uvs)[3] = Vector2(0.0f, 1.0f);
    System::ArrayOf<int32_t>* indices = Nuvra::Vorpex::NewArray<int32_t>(6);
    // Both triangles share the diagonal from corner 0 to corner 2. With x to the right and y up
    // they run clockwise, and the two must keep the same winding to face the same way.
    const int32_t quad[6] = {0, 2, 1, 0, 3, 2};
    for (int32_t i = 0; i < 6; ++i)
        (*indices)[i] = quad[i];
    // The corners go in first because the triangles refer to them by index.
    outline->set_vertices(corners);
    outline->set_uv(uvs);
    outline->set_triangles(indices);

    System::ArrayOf<Matrix4x4>* path = Nuvra::Vorpex::NewArray<Matrix4x4>(kMatrixCount);
    for (int32_t i = 0; i < kMatrixCount; ++i)
    {
        // The fraction runs from 0 to 1, and taking off a half centres the rail on the object.
        // With length 16 and eight matrices, z goes from -8 to 8 in steps of 16/7, about 2.29.
        const float z = length * (static_cast<float>(i) / static_cast<float>(kMatrixCount - 1) - 0.5f);
        (*path)[i] = Matrix4x4::TRS(Vector3(0.0f, 0.0f, z), NuvraEngine::Quaternion::get_identity(),
                                    Vector3(1.0f, 1.0f, 1.0f));
    }
    NuvraEngine::Mesh* rail = filter->get_mesh();
    MeshSweep::Sweep(outline, rail, path, false);

    char line[128];
    std::snprintf(line, sizeof line, "Swept rail built from %d matrices: %d vertices", kMatrixCount,
                  rail->get_vertexCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SweptRail, "Game", "SweptRail", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(length, kFieldPublic)
    VORPEX_FIELD(thickness, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
