/*
 * Resolves shader names to shader objects, through FindShader for general callers and
 * FindShaderForParser for the shader parser. The shader-to-name map is what gets stored; the name
 * multimap is derived from it, so adding, clearing and reading must keep the two in step. A search
 * of the name map tries the given name first and then its replacement from the rename table.
 * Parser lookups also parse the shader they return, and put back the current shader name that a
 * nested parse would overwrite. GetCachedShaderMaterial builds on the same search and remembers
 * its material by instance ID.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VornishParser.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// Transfers with this option bit carry the shader map only when the
// manager preloads its shaders.
constexpr uint32_t kTransferOnlyPreloadedShaderMap = 1u << 25;
// A shader with every one of these hide bits loses to one without them.
constexpr uint32_t kHiddenShaderFlags = 61;

// One row of the rename table. Both pointers refer to string literals, so m_New can be handed to
// callers without a copy and stays valid for the whole run.
struct ShaderRename
{
    const char* m_Old;
    const char* m_New;
};

// Old names of the built-in shaders, looked up in this order.
constexpr ShaderRename kShaderRenames[] = {
    {"Diffuse", "Legacy Shaders/Diffuse"},
    {"Bumped Specular", "Legacy Shaders/Bumped Specular"},
    {"Bumped Diffuse", "Legacy Shaders/Bumped Diffuse"},
    {"VertexLit", "Legacy Shaders/VertexLit"},
    {"Parallax Specular", "Legacy Shaders/Parallax Specular"},
    {"Parallax Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"Specular", "Legacy Shaders/Specular"},
    {"Diffuse Detail", "Legacy Shaders/Diffuse Detail"},
    {"Decal", "Legacy Shaders/Decal"},
    {"Reflective/Bumped Diffuse", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/VertexLit", "Legacy Shaders/Reflective/VertexLit"},
    {"Reflective/Parallax Specular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Reflective/Parallax Diffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"Reflective/Specular", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Diffuse", "Legacy Shaders/Reflective/Diffuse"},
    {"Reflective/Bumped VertexLit", "Legacy Shaders/Reflective/Bumped VertexLit"},
    {"Reflective/Bumped Specular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"Reflective/Bumped Unlit", "Legacy Shaders/Reflective/Bumped Unlit"},
    {"Self-Illumin/Bumped Diffuse", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/Parallax Specular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {"Self-Illumin/Parallax Diffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"Self-Illumin/Specular", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Diffuse", "Legacy Shaders/Self-Illumin/Diffuse"},
    {"Self-Illumin/Bumped Specular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"Self-Illumin/VertexLit", "Legacy Shaders/Self-Illumin/VertexLit"},
    {"Transparent/Bumped Diffuse", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Transparent/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Transparent/Parallax Specular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Transparent/Parallax Diffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"Transparent/Specular", "Legacy Shaders/Transparent/Specular"},
    {"Transparent/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Transparent/Bumped Specular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"Transparent/Cutout/VertexLit", "Legacy Shaders/Transparent/Cutout/VertexLit"},
    {"Transparent/Cutout/Soft Edge Unlit", "Legacy Shaders/Transparent/Cutout/Soft Edge Unlit"},
    {"Transparent/Cutout/Specular", "Legacy Shaders/Transparent/Cutout/Specular"},
    {"Transparent/Cutout/Diffuse", "Legacy Shaders/Transparent/Cutout/Diffuse"},
    {"Transparent/Cutout/Bumped Specular", "Legacy Shaders/Transparent/Cutout/Bumped Specular"},
    {"Transparent/Cutout/Bumped Diffuse", "Legacy Shaders/Transparent/Cutout/Bumped Diffuse"},
    {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
    {"RenderFX/Skybox", "Skybox/6 Sided"},
    {" VertexLit", "Legacy Shaders/VertexLit"},
    {" Diffuse", "Legacy Shaders/Diffuse"},
    {" Glossy", "Legacy Shaders/Specular"},
    {" Bumped", "Legacy Shaders/Bumped Diffuse"},
    {" BumpedSpecular", "Legacy Shaders/Bumped Specular"},
    {"ParallaxBump/Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"ParallaxBump/Specular", "Legacy Shaders/Parallax Specular"},
    {"Alpha/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Alpha/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Alpha/Glossy", "Legacy Shaders/Transparent/Specular"},
    {"Alpha/Bumped", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Bumped", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Legacy Shaders/Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Legacy Shaders/Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
};
// Adding or removing a row stops the build until this count is changed too, which catches a row
// lost by accident.
static_assert(std::size(kShaderRenames) == 78);
} // namespace

// --- NameToObjectMap ------------------------------------------------------------

void NameToObjectMap::Add(const PPtr<Shader>& shader, const char* name)
{
    // The name map gets an entry only when the shader was new to the first map. Without that test,
    // adding a shader twice would list it twice by name, or under a second name the stored map
    // does not hold.
    if (m_ObjectToName.emplace(shader, EngineString(name)).second)
        m_NameToObject.emplace(std::string(name), shader);
}

// Both maps are emptied together; a name entry left behind would still be found by lookups.
void NameToObjectMap::Clear()
{
    m_ObjectToName.clear();
    m_NameToObject.clear();
}

// Derives the name map afresh from the stored one. The walk runs by instance ID, so shaders
// sharing a name end up in ID order, not in the order of Add. With visible shaders 20 and then 10
// added as "A", a lookup gives 10, the last; after a rebuild it gives 20.
void NameToObjectMap::RebuildNameMap()
{
    m_NameToObject.clear();
    for (const auto& [shader, name] : m_ObjectToName)
        m_NameToObject.emplace(std::string(name.c_str(), name.size()), shader);
}

template <class TransferFunction> void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    // Emptied first because reading inserts into the map: older entries would otherwise survive
    // and, for the same shader, win over the name being read.
    if constexpr (TransferFunction::kIsReading)
        m_ObjectToName.clear();
    // Entries are inserted one by one, so a shader stored twice keeps its first name.
    transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    // Only m_ObjectToName is transferred, so lookups by name would miss what was just read until
    // this has run.
    if constexpr (TransferFunction::kIsReading)
        RebuildNameMap();
}

// --- ScriptMapper -------------------------------------------------------------------

ScriptMapper::ScriptMapper(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

ScriptMapper::~ScriptMapper() = default;

// Looks for the exact name, case included, and chooses among shaders that share it. For entries
// hidden A, visible B, hidden C, A is taken first, B replaces it and C is passed over, giving B.
// If all are hidden, the first live one stays. A shader with just some of the hidden bits counts
// as visible.
Shader* ScriptMapper::FindShaderInMap(const char* name)
{
    Shader* result = nullptr;
    const auto range = m_Shaders.GetNameToObject().equal_range(std::string(name));
    for (auto it = range.first; it != range.second; ++it)
    {
        // An entry can outlive its shader or name one that does not resolve; such entries are
        // skipped, so the result is null when none of them resolves.
        Shader* shader = it->second.Dereference();
        if (shader == nullptr)
            continue;
        // The last live shader without every hidden bit wins; a fully hidden
        // one only while nothing else was found.
        if (result == nullptr || (shader->GetHideFlags() & kHiddenShaderFlags) != kHiddenShaderFlags)
            result = shader;
    }
    return result;
}

// The name as given takes precedence over its replacement. "Diffuse" returns a mapped shader of
// that very name if there is one, and only otherwise "Legacy Shaders/Diffuse". The replacement is
// looked up once and not translated again.
Shader* ScriptMapper::FindShader(const char* name)
{
    if (Shader* shader = FindShaderInMap(name))
        return shader;
    const char* updated = GetUpdatedShaderName(name);
    return updated != nullptr ? FindShaderInMap(updated) : nullptr;
}

// The name is copied into the map at this moment, so a later change of the shader's name is not
// followed.
void ScriptMapper::AddShader(Shader& shader)
{
    m_Shaders.Add(PPtr<Shader>(&shader), shader.GetName());
}

template <class TransferFunction> void ScriptMapper::Transfer(TransferFunction& transfer)
{
    // The order of the transfers here is the order of the stored data, and one function serves
    // reading and writing, so both stay in step.
    Super::Transfer(transfer);
    // A reduced transfer carries the map only for a manager that preloads
    // its shaders (on reads: as it was before the read).
    const bool withMap = (transfer.GetFlags() & kTransferOnlyPreloadedShaderMap) == 0 || m_PreloadShaders;
    // When the map is left out of a read, m_Shaders is not touched and keeps the entries it had.
    if (withMap)
        transfer.Transfer(m_Shaders, "m_Shaders");
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
}

// The cast does not check the type, so the table slot at kScriptMapperIndex must hold a
// ScriptMapper or null. Callers have to test for null.
ScriptMapper* GetScriptMapper()
{
    return static_cast<ScriptMapper*>(GetManagerFromTable(kScriptMapperIndex));
}

// Compares whole names, so a leading space matters: "Diffuse" and " Diffuse" are separate rows.
// The first matching row decides, and name must not be null.
const char* GetUpdatedShaderName(const char* name)
{
    for (const ShaderRename& row : kShaderRenames)
        if (std::strcmp(row.m_Old, name) == 0)
            return row.m_New;
    return nullptr;
}

// Null and already parsed shaders return at once, so callers may pass any lookup result without
// testing it.
void EnsureShaderParsed(Shader* shader)
{
    if (shader == nullptr || !shader->NeedsParsing())
        return;
    // A nested parse must leave the outer parse's record of its shader name.
    const std::string outer = Vornish::GetCurrentShaderName();
    shader->ParseIfNeeded();
    Vornish::SetCurrentShaderName(outer);
}

// With the dependency bit set, only the listed shaders are searched and the list is left alone;
// otherwise the name map is searched and its find is recorded. Without a loaded manager the second
// way returns null and adds nothing.
Shader* FindShaderForParser(const std::string& name, std::vector<int32_t>& dependencies, uint32_t flags)
{
    const std::string saved = Vornish::GetCurrentShaderName();
    Shader* result = nullptr;
    if ((flags & kFindShaderInDependencies) != 0)
    {
        const char* updated = GetUpdatedShaderName(name.c_str());
        // The loop walks a copy, so its iterators stay valid even if parsing a dependency changes
        // the caller's list.
        for (const int32_t id : std::vector<int32_t>(dependencies))
        {
            Shader* shader = PPtr<Shader>::FromInstanceID(id).Dereference();
            if (shader == nullptr)
                continue;
            // Parsing comes before GetName so that the comparison uses the name the shader has
            // once parsed.
            EnsureShaderParsed(shader);
            const char* parsedName = shader->GetName();
            // The old and the new name count equally here and the first match in list order wins,
            // whereas FindShader prefers the name as given. Hide flags play no part.
            if (name == parsedName || (updated != nullptr && std::strcmp(updated, parsedName) == 0))
            {
                result = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapper())
    {
        result = mapper->FindShader(name.c_str());
    }
    // Restored before the null test, so a failed search also leaves the current shader name as it
    // was.
    Vornish::SetCurrentShaderName(saved);
    if (result == nullptr)
        return nullptr;
    // A shader from the name map may not have been parsed yet. This call saves and restores the
    // current shader name by itself, so it can follow the restore above.
    EnsureShaderParsed(result);
    // Each shader is recorded once however often it is looked up, and a later search of the same
    // list with the dependency bit set can then find it.
    if ((flags & kFindShaderInDependencies) == 0 &&
        std::find(dependencies.begin(), dependencies.end(), result->GetInstanceID()) == dependencies.end())
        dependencies.push_back(result->GetInstanceID());
    return result;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ScriptMapper)
Material* GetCachedShaderMaterial(int32_t& cachedMaterial, const char* shaderName, uint32_t hideFlags)
{
    // An ID whose material is gone resolves to null and falls through to making a new one. On a
    // hit shaderName and hideFlags are ignored, so each variable passed as cachedMaterial should
    // serve one shader name. The cast is unchecked: the ID must be that of a Material.
    if (Object* cached = cachedMaterial != 0 ? ResolveInstanceId(cachedMaterial) : nullptr)
        return static_cast<Material*>(cached);
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    // A failure stores nothing, so the next call searches again and succeeds once the shader is
    // mapped.
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateFromShader(shader, hideFlags);
    // Keeping the ID instead of a pointer is what lets the next call notice that the material was
    // destroyed.
    cachedMaterial = material->GetInstanceID();
    return material;
}
} // namespace Nuvra
