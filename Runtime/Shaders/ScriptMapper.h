#pragma once
// ScriptMapper: the global manager that finds shaders by name. It stores a
// map from shaders to their names (in the global managers file) and keeps a
// name-to-shader multimap rebuilt from it after every read; old names of
// built-in shaders are translated through a fixed table.
//
//   Shader* shader = FindShaderByName("Legacy Shaders/Diffuse");   // through the loaded manager
//   GetScriptMapper()->AddShader(*shader);                        // the data writer fills it
//
// Main thread only.

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
class Shader;

struct ShaderPPtrLess
{
    bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const
    {
        return a.GetInstanceID() < b.GetInstanceID();
    }
};

// Shaders by name, stored as "m_ObjectToName".
class NameToObjectMap
{
public:
    static constexpr const char* kTypeName = "NameToObjectMap";
    using ObjectToName = std::map<PPtr<Shader>, EngineString, ShaderPPtrLess>;
    // Ordered byte-wise; equal names keep their insertion order.
    using NameToObject = std::multimap<std::string, PPtr<Shader>>;

    // A shader already present keeps its first name.
    void Add(const PPtr<Shader>& shader, const char* name);
    void Clear();
    void RebuildNameMap();
    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }
    const NameToObject& GetNameToObject() const { return m_NameToObject; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

class ScriptMapper : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(ScriptMapper, GlobalGameManager)
public:
    ScriptMapper(MemLabel label, ObjectCreationMode mode);

    // The shader for name, through the old-name table when the name itself
    // is not known; null for none.
    Shader* FindShader(const char* name);
    // The name map alone.
    Shader* FindShaderInMap(const char* name);
    void AddShader(Shader& shader);
    void AddShader(const PPtr<Shader>& shader, const char* name) { m_Shaders.Add(shader, name); }

    bool GetPreloadShaders() const { return m_PreloadShaders; }
    void SetPreloadShaders(bool preload) { m_PreloadShaders = preload; }
    const NameToObjectMap& GetShaders() const { return m_Shaders; }

protected:
    ~ScriptMapper() override;

private:
    bool m_PreloadShaders = false;
    NameToObjectMap m_Shaders;
};

// Null while the global managers are not loaded.
ScriptMapper* GetScriptMapper();
// The engine's own material on a mapped shader ("Hidden/Internal-Halo"),
// made on first use and kept by instance ID in cachedMaterial (0: none yet),
// so a material someone destroyed is made again. Null while no shader of
// that name is mapped.
class Material;
Material* GetCachedShaderMaterial(int32_t& cachedMaterial, const char* shaderName, uint32_t hideFlags);
// The current name of a built-in shader's old name, null for none.
const char* GetUpdatedShaderName(const char* name);

// The parser's lookup of another shader by name (fallbacks, used passes).
// With bit 0 of flags the shaders of dependencies are searched, else the
// name map, whose find is then added to dependencies.
enum : uint32_t
{
    kFindShaderInDependencies = 0x1,
};
Shader* FindShaderForParser(const std::string& name, std::vector<int32_t>& dependencies, uint32_t flags);
// Parses a shader that still needs it without disturbing a parse in progress.
void EnsureShaderParsed(Shader* shader);
} // namespace Nuvra
