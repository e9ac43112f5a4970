/*
 * Writes a mesh as OBJ text in two layers: TextOf collects names, arrays and materials from the
 * engine objects, and ObjText formats them without touching the engine. MeshToText and WriteToFile
 * both go through TextOf, so they give the same text and raise the same exception when materials
 * are too few. Numbers and line ends do not depend on locale or platform.
 */
#include "Game/Combat/Meshes/MeshTextExport.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <charconv>
#include <fstream>

namespace Game
{
namespace
{
constexpr const char* kLineBreak = "\n";

// A null string reads as empty text, so a missing name or path does not fail here.
std::string Utf8(System::String* text) { return text == nullptr ? "" : Nuvra::Vorpex::StringToUtf8(text).c_str(); }

// The shortest text that reads back as the same float, whatever the locale.
std::string Number(float value)
{
    // to_chars writes no terminator, so the string is built from the range up to end. The shortest
    // form of a float fits well within 32 characters: 0.1f gives 0.1 and 1.0f gives 1.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

template <class T>
std::span<const T> View(System::ArrayOf<T>* array)
{
    return array == nullptr ? std::span<const T>() : std::span<const T>(array->GetData(), array->GetLength());
}

[[noreturn]] void RaiseTooFewMaterials()
{
    Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                  "Index was outside the bounds of the array: fewer materials than sub-meshes");
}

// Uses the filter, its mesh and its object without a null check, so all three must exist. A
// missing renderer leaves the material list empty, which ends in the exception as soon as the mesh
// has a sub-mesh.
std::string TextOf(NuvraEngine::MeshFilter* filter)
{
    NuvraEngine::Mesh* mesh = filter->get_mesh();
    NuvraEngine::GameObject* object = filter->get_gameObject();
    auto* renderer = object->GetComponent<NuvraEngine::Renderer>();
    std::vector<std::string> materials;
    // A missing or destroyed material still adds an empty name. Dropping it would shift the later
    // names onto the wrong sub-meshes, as both lists are matched by position.
    if (NuvraEngine::Obj<NuvraEngine::Renderer>(renderer))
        if (System::ArrayOf<NuvraEngine::Material*>* shared = renderer->get_sharedMaterials())
            for (int32_t i = 0; i < shared->GetLength(); ++i)
                materials.push_back(NuvraEngine::Obj<NuvraEngine::Material>((*shared)[i]) ? Utf8((*shared)[i]->get_name())
                                                                                         : std::string());
    std::vector<std::vector<int32_t>> subMeshes;
    for (int32_t i = 0; i < mesh->get_subMeshCount(); ++i)
    {
        const std::span<const int32_t> indices = View(mesh->GetTriangles(i));
        subMeshes.emplace_back(indices.begin(), indices.end());
    }
    std::string text;
    if (!MeshTextExport::ObjText(Utf8(object->get_name()), View(mesh->get_vertices()), View(mesh->get_normals()),
                                 View(mesh->get_uv()), subMeshes, materials, text))
        RaiseTooFewMaterials();
    return text;
}
} // namespace

bool MeshTextExport::ObjText(const std::string& name, std::span<const NuvraEngine::Vector3> vertices,
                             std::span<const NuvraEngine::Vector3> normals, std::span<const NuvraEngine::Vector2> uv,
                             const std::vector<std::vector<int32_t>>& subMeshes,
                             const std::vector<std::string>& materials, std::string& text)
{
    // Guards the materials[sub] lookups below. Surplus materials are allowed and ignored.
    if (materials.size() < subMeshes.size())
        return false;
    std::string out = "g " + name + kLineBreak;
    for (const NuvraEngine::Vector3& v : vertices)
        out += "v " + Number(v.x) + " " + Number(v.y) + " " + Number(v.z) + kLineBreak;
    out += kLineBreak;
    for (const NuvraEngine::Vector3& n : normals)
        out += "vn " + Number(n.x) + " " + Number(n.y) + " " + Number(n.z) + kLineBreak;
    out += kLineBreak;
    for (const NuvraEngine::Vector2& t : uv)
        out += "vt " + Number(t.x) + " " + Number(t.y) + kLineBreak;
    for (size_t sub = 0; sub < subMeshes.size(); ++sub)
    {
        out += kLineBreak;
        out += "usemtl " + materials[sub] + kLineBreak;
        out += "usemap " + materials[sub] + kLineBreak;
        const std::vector<int32_t>& indices = subMeshes[sub];
        // Whole triangles only: with 7 indices, faces start at 0 and 3 and the last index is left
        // out. Writing the test as i + 2 also holds for an empty list, where size() - 2 would wrap
        // around.
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
        {
            out += "f";
            for (size_t k = 0; k < 3; ++k)
            {
                // OBJ counts from 1, and one number serves all three references because the mesh
                // channels run in parallel. The triangle 0, 1, 2 becomes f 1/1/1 2/2/2 3/3/3.
                const std::string index = std::to_string(indices[i + k] + 1);
                out += " " + index + "/" + index + "/" + index;
            }
            out += kLineBreak;
        }
    }
    // Handed over only when complete, so a false return leaves the caller's text unchanged.
    text = std::move(out);
    return true;
}

System::String* MeshTextExport::MeshToText(NuvraEngine::MeshFilter* filter)
{
    const std::string text = TextOf(filter);
    return Nuvra::Vorpex::NewString(text.c_str(), text.size());
}

void MeshTextExport::WriteToFile(NuvraEngine::MeshFilter* filter, System::String* path)
{
    // The text first: a mesh that cannot be written opens no file.
    const std::string text = TextOf(filter);
    const std::string file = Utf8(path);
    // Binary mode keeps the line breaks as single characters on every platform, and trunc replaces
    // an existing file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so it must precede the test. The stream keeps its
    // failure state, which lets one test cover a failed open, write or flush.
    out.close();
    if (!out)
        Nuvra::Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(),
                                      ("The file could not be written: " + file).c_str());
}
} // namespace Game

// Only the two methods with managed parameters are registered; ObjText is reachable from C++
// alone.
VORPEX_BEGIN_CLASS(Game::MeshTextExport, "Game", "MeshTextExport", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(MeshToText)
    VORPEX_METHOD(WriteToFile)
VORPEX_END_CLASS()
