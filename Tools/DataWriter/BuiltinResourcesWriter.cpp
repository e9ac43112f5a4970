/*
 * Builds the resource file of built-in objects from a fixed table of rows and whatever sources the
 * given folders hold. WriteBuiltinResources makes shaders first, because the sprite and font
 * materials are created from them, then the meshes, and writes the file only if all of that
 * succeeded. The two listing functions tell other code which rows such a file holds without
 * writing it, so their tests for a row must stay in step with the writer's. A row without a source
 * is normally left out silently, while a source that fails to build stops the work with an error.
 */
#include "Tools/DataWriter/BuiltinResourcesWriter.h"

#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/DataWriter/MeshGeometry.h"
#include "Tools/DataWriter/ShaderSource.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace Nuvra::DataWriter
{
namespace
{
// The built-in default font's rows share one name.
constexpr const char* kDefaultFontRow = "Arial.ttf";
// The text material is made from this shader, so a build with a face file fails without it.
constexpr const char* kTextShaderRow = "Font.shader";
// The sprite renderer's default material and the shader it is made from.
constexpr const char* kSpriteMaterialRow = "Sprites-Default.mat";
// Without this shader's file the sprite material is not written either.
constexpr const char* kSpriteShaderRow = "Sprites-Default.shader";
// The face's size and metrics at it: a dynamic font rasterises from its own
// face at any size, these are what text without a size asks for.
constexpr int32_t kDefaultFontSize = 16;
constexpr float kDefaultFontAscent = 15.0f;
constexpr float kDefaultFontLineSpacing = 18.0f;
// The family of the face the tools store (the installed metric-compatible sans).
constexpr const char* kDefaultFontFamily = "Liberation Sans";

// Name and class are both needed: the default font's name stands on a font, a texture and a
// material row. Returns null when no row fits.
const BuiltinResourceRow* FindRow(const BuiltinResourceRow* rows, size_t count, int32_t classID, const char* name)
{
    for (size_t i = 0; i < count; ++i)
        if (rows[i].m_ClassID == classID && std::string(rows[i].m_Name) == name)
            return &rows[i];
    return nullptr;
}

// A mesh row's document: "Cube.fbx" -> "Cube.json"; a "New-" row falls
// back to the plain name's. Empty when the folder has neither.
std::string FindMeshDocument(const std::string& meshFolder, const char* rowName)
{
    std::string stem(rowName);
    if (meshFolder.empty() || !stem.ends_with(".fbx"))
        return {};
    // Drops the four characters of ".fbx". "New-Plane.fbx" is looked up as "New-Plane.json" first
    // and as "Plane.json" after that, so a document of its own wins over the shared one.
    stem.resize(stem.size() - 4);
    const std::string own = meshFolder + "/" + stem + ".json";
    if (FileExists(own.c_str()))
        return own;
    constexpr std::string_view kSecondForm = "New-";
    if (!stem.starts_with(kSecondForm))
        return {};
    const std::string plain = meshFolder + "/" + stem.substr(kSecondForm.size()) + ".json";
    return FileExists(plain.c_str()) ? plain : std::string();
}

bool IsFontRow(const BuiltinResourceRow& row)
{
    return std::string(row.m_Name) == kDefaultFontRow &&
           (row.m_ClassID == ClassIDs::Font || row.m_ClassID == ClassIDs::Texture2D ||
            row.m_ClassID == ClassIDs::Material);
}

bool IsWrittenRow(const BuiltinResourceRow& row, const std::string& shaderFolder, const std::string& fontFile,
                  const std::string& meshFolder)
{
    // Repeats the conditions under which WriteBuiltinResources adds a row. A change there has to
    // be made here too, or ListBuiltinRows would name objects the file does not hold.
    if (row.m_ClassID == ClassIDs::Shader)
        return FileExists((shaderFolder + "/" + row.m_Name).c_str());
    if (row.m_ClassID == ClassIDs::Mesh)
        return !FindMeshDocument(meshFolder, row.m_Name).empty();
    if (row.m_ClassID == ClassIDs::Material && std::string(row.m_Name) == kSpriteMaterialRow)
        return FileExists((shaderFolder + "/" + kSpriteShaderRow).c_str());
    // What is left are the three font rows, which depend on a face file being given. Rows of other
    // kinds are not written.
    return !fontFile.empty() && IsFontRow(row);
}

// The mesh of a row from its document {"name": ..., "geometry": {...}},
// built through the mesh operations as content meshes are.
Mesh* BuildBuiltinMesh(const BuiltinResourceRow& row, const std::string& document, std::vector<Object*>& made,
                       std::string& error)
{
    std::ifstream file(document, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // With exceptions turned off a syntax error gives a discarded value. An unreadable file ends
    // up there too, as its text is empty.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    const std::string where = std::string("built-in mesh '") + row.m_Name + "' (" + document + ")";
    // The order counts: value() may only be called on an object. A missing name falls back to a
    // JSON null, which fails the text test.
    if (json.is_discarded() || !json.is_object() || !json.contains("geometry") ||
        !json.value("name", nlohmann::json()).is_string())
    {
        error = where + ": expects a JSON object with a \"name\" text and \"geometry\"";
        return nullptr;
    }
    Mesh* mesh = static_cast<Mesh*>(Mesh::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(mesh);
    // Listed before the geometry is built, so the caller destroys the mesh even when this function
    // returns null.
    made.push_back(mesh);
    std::string path = "geometry";
    std::string reason;
    if (!BuildMeshGeometry(*mesh, json["geometry"], path, reason))
    {
        error = where + ": " + path + ": " + reason;
        return nullptr;
    }
    mesh->SetName(json["name"].get_ref<const std::string&>().c_str());
    mesh->SetHideFlags(BuiltinResourceRegistry::kHideFlags);
    return mesh;
}

bool ReadFaceFile(const std::string& fontFile, dynamic_array<char>& bytes, std::string& error)
{
    std::ifstream file(fontFile, std::ios::binary);
    if (!file)
    {
        error = "the default font's face file '" + fontFile + "' cannot be read";
        return false;
    }
    // Read into a local first, so the font's data is left untouched when the file is empty.
    const std::vector<char> read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (read.empty())
    {
        error = "the default font's face file '" + fontFile + "' is empty";
        return false;
    }
    bytes.assign(read.begin(), read.end());
    return true;
}
} // namespace

bool ListBuiltinShaders(const std::string& shaderFolder, std::vector<BuiltinShaderReference>& shaders,
                        std::string& error)
{
    size_t count = 0;
    const BuiltinResourceRow* rows = GetBuiltinResourceTable(count);
    for (size_t i = 0; i < count; ++i)
    {
        const BuiltinResourceRow& row = rows[i];
        // A row whose source is not in the folder is skipped, not refused.
        if (row.m_ClassID != ClassIDs::Shader || !FileExists((shaderFolder + "/" + row.m_Name).c_str()))
            continue;
        ShaderPacker::PackedShader shaderData;
        std::string reason;
        if (!ShaderPacker::PackShaderFile(shaderFolder, row.m_Name, shaderData, reason))
        {
            error = std::string("built-in shader '") + row.m_Name + "': " + reason;
            return false;
        }
        // The name comes from the shader's text, not from the row, whose name is that of a file.
        std::string name = ParsedShaderName(shaderData.m_Text);
        if (name.empty())
        {
            error = std::string("built-in shader '") + row.m_Name + "' does not parse";
            return false;
        }
        // Appended in table order. After a failure the list still holds the shaders that came
        // before the failing one.
        shaders.push_back(BuiltinShaderReference{row.m_ObjectIdentifier, std::move(name)});
    }
    return true;
}

std::vector<BuiltinRowReference> ListBuiltinRows(const std::string& shaderFolder, const std::string& fontFile,
                                                 const std::string& meshFolder)
{
    // Goes by which files exist and packs nothing, so a row listed here can still fail when it is
    // written.
    size_t count = 0;
    const BuiltinResourceRow* rows = GetBuiltinResourceTable(count);
    std::vector<BuiltinRowReference> written;
    for (size_t i = 0; i < count; ++i)
        if (IsWrittenRow(rows[i], shaderFolder, fontFile, meshFolder))
            written.push_back(BuiltinRowReference{rows[i].m_ObjectIdentifier, rows[i].m_Name, rows[i].m_ClassID});
    return written;
}

bool WriteBuiltinResources(const std::string& shaderFolder, const std::string& fontFile,
                           const std::string& meshFolder, const std::string& path, std::string& error,
                           size_t* rowCount)
{
    size_t count = 0;
    const BuiltinResourceRow* rows = GetBuiltinResourceTable(count);
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    // Each object made below goes in here, to be destroyed at the end whether or not the build
    // succeeded.
    std::vector<Object*> made;
    Shader* fontShader = nullptr;
    Shader* spriteShader = nullptr;
    // Turns false at the first failure, and each later stage tests it. This keeps the first error
    // message and still reaches the cleanup, which an early return would skip.
    bool packed = true;
    for (size_t i = 0; i < count && packed; ++i)
    {
        const BuiltinResourceRow& row = rows[i];
        if (row.m_ClassID != ClassIDs::Shader || !FileExists((shaderFolder + "/" + row.m_Name).c_str()))
            continue;
        ShaderPacker::PackedShader shaderData;
        std::string reason;
        if (!ShaderPacker::PackShaderFile(shaderFolder, row.m_Name, shaderData, reason))
        {
            error = std::string("built-in shader '") + row.m_Name + "': " + reason;
            packed = false;
            break;
        }
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        made.push_back(shader);
        shader->SetHideFlags(BuiltinResourceRegistry::kHideFlags);
        shader->SetSubProgramBlobToWrite(shaderData.m_CompressedBlob.data(), shaderData.m_CompressedBlob.size(),
                                  shaderData.m_DecompressedSize);
        shader->SetScriptText(shaderData.m_Text.c_str());
        // The object is stored under the identifier of its row, the same one the listing functions
        // report.
        writer.AddObject(*shader, row.m_ObjectIdentifier);
        // Kept for the materials further down, which is why the shaders have to be made before
        // them.
        if (std::string(row.m_Name) == kTextShaderRow)
            fontShader = shader;
        if (std::string(row.m_Name) == kSpriteShaderRow)
            spriteShader = shader;
    }
    // The sprite renderer's default material, on the sprite shader.
    const BuiltinResourceRow* spriteMaterialRow = FindRow(rows, count, ClassIDs::Material, kSpriteMaterialRow);
    // A folder without the sprite shader just leaves the material out. The font below is stricter.
    if (packed && spriteShader != nullptr && spriteMaterialRow != nullptr)
    {
        Material* material = Material::CreateFromShader(spriteShader, 0);
        made.push_back(material);
        material->SetName("Sprites-Default");
        material->SetHideFlags(BuiltinResourceRegistry::kHideFlags);
        writer.AddObject(*material, spriteMaterialRow->m_ObjectIdentifier);
    }

    // The default font: its face, the Alpha8 texture its glyphs are packed
    // into and the text material drawing from it, so text without a font draws.
    const BuiltinResourceRow* fontRow = FindRow(rows, count, ClassIDs::Font, kDefaultFontRow);
    const BuiltinResourceRow* textureRow = FindRow(rows, count, ClassIDs::Texture2D, kDefaultFontRow);
    const BuiltinResourceRow* materialRow = FindRow(rows, count, ClassIDs::Material, kDefaultFontRow);
    // An empty face file name asks for no font and is fine. A face without the text shader is an
    // error, since the font's material could not be made.
    if (packed && !fontFile.empty() && fontShader == nullptr)
    {
        error = std::string("the default font needs the text shader '") + kTextShaderRow + "'";
        packed = false;
    }
    // The three rows go together, as the font refers to both the texture and the material.
    if (packed && !fontFile.empty() && fontRow != nullptr && textureRow != nullptr && materialRow != nullptr)
    {
        Font* font = static_cast<Font*>(Font::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(font);
        made.push_back(font);
        // Comes before the face and the metrics are filled in, so that the defaults cannot
        // overwrite them.
        font->ResetToDefaults();
        // The face is read before the texture and the material are made, so a bad file adds none
        // of the three to the writer.
        packed = ReadFaceFile(fontFile, font->m_FontData, error);
        if (packed)
        {
            Texture2D* texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
            RegisterRuntimeObject(texture);
            made.push_back(texture);
            texture->ResetToDefaults();
            texture->SetName("Font Texture");
            texture->SetHideFlags(BuiltinResourceRegistry::kHideFlags);
            writer.AddObject(*texture, textureRow->m_ObjectIdentifier);

            Material* material = Material::CreateFromShader(fontShader, 0);
            made.push_back(material);
            material->SetName("Font Material");
            material->SetHideFlags(BuiltinResourceRegistry::kHideFlags);
            // Ties the material to the font's texture, so text drawn with it samples the glyphs
            // packed there.
            material->SetTexture(GetShaderPropertyId("_MainTex"), texture);
            writer.AddObject(*material, materialRow->m_ObjectIdentifier);

            font->SetName("Arial");
            font->m_FontNames.emplace_back(kDefaultFontFamily);
            font->SetHideFlags(BuiltinResourceRegistry::kHideFlags);
            font->m_ConvertCase = Font::kDynamicConvertCase;
            font->m_FontSize = kDefaultFontSize;
            font->m_Ascent = kDefaultFontAscent;
            font->m_LineSpacing = kDefaultFontLineSpacing;
            // Both targets were added to the same writer above, so the font's references stay
            // within this file.
            font->m_Texture = PPtr<Object>(texture);
            font->m_DefaultMaterial = PPtr<Object>(material);
            writer.AddObject(*font, fontRow->m_ObjectIdentifier);
        }
    }
    // The primitive meshes.
    for (size_t i = 0; i < count && packed; ++i)
    {
        const BuiltinResourceRow& row = rows[i];
        // Rows of other classes get an empty path and are skipped along with meshes that have no
        // document.
        const std::string document = row.m_ClassID == ClassIDs::Mesh ? FindMeshDocument(meshFolder, row.m_Name) : "";
        if (document.empty())
            continue;
        Mesh* mesh = BuildBuiltinMesh(row, document, made, error);
        // A null mesh means error is already set. The loop condition then ends the stage.
        packed = mesh != nullptr;
        if (packed)
            writer.AddObject(*mesh, row.m_ObjectIdentifier);
    }
    // After a failure nothing is written at all, so no file is made from part of the rows.
    const bool written = packed && writer.WriteToFile(path.c_str());
    // Set only when the write itself failed, so the message of an earlier stage is not replaced.
    if (packed && !written)
        error = "could not write " + path;
    // Has to follow WriteToFile, because the writer was given the objects themselves.
    for (Object* object : made)
        DestroySingleObject(object);
    // On success each object made was also added to the writer, so the count equals the rows
    // written. After a failure it counts the objects made up to that point.
    if (rowCount != nullptr)
        *rowCount = made.size();
    return written;
}
} // namespace Nuvra::DataWriter
