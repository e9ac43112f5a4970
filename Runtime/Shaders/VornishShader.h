#pragma once
// The runtime form of a shader: subshaders of passes, each pass with its
// render state and programs, plus the shader-wide queue, LOD, fallback,
// dependencies and default property values. Built from a parse tree; the
// shader asset that owns it answers name lookups for fallbacks, use-passes
// and dependencies.
//
//   Vornish::ParsedShader* shader = Vornish::BuildParsedShader(tree, deps, false, errors, &asset);
//   shader->PostLoadSetup();
//   Vornish::SubShader& active = shader->GetActiveSubShader();

#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/VornishErrors.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Shaders/VornishShaderState.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
class GlobalShaderState;
class ShaderPropertySheet;
} // namespace Nuvra

namespace Nuvra::Vornish
{
class ParsedShader;

enum LightMode : int32_t
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrepassBase,
    kLightModePrepassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeDeferred,
    kLightModeMeta,
    kLightModeCount,
};
constexpr int kRenderPathGroupCount = 5;
// The rendering-path group of a light mode (5: any).
int GetLightModeGroup(int lightMode);

// "Transparent" 3000, "Geometry+1" 2001; false for anything else.
bool ParseRenderQueue(const char* text, int32_t& queue);

// What building asks of the shader asset being built.
class ShaderBuildSource : public ShaderSubProgramSource
{
public:
    // False when no shader has the name; parsed is the found shader's runtime
    // form, or null. A found shader is recorded in dependencies.
    virtual bool FindShaderForParser(const std::string& name, std::vector<int32_t>& dependencies,
                                     ParsedShader*& parsed) = 0;
};

// Told by a pass that could not serve the keywords asked of it.
class PassFailureSink
{
public:
    virtual ~PassFailureSink() = default;
    // restarted: variants failed and were stripped; otherwise the shader
    // should fall back to the error shader.
    virtual void OnPassFailed(bool restarted) = 0;
};

class Pass
{
public:
    enum Kind : int32_t
    {
        kNormal = 0,
        kUsePass = 1,
        kGrabPass = 2,
    };

    explicit Pass(Kind kind) : m_Kind(kind) {}
    // Only Release destroys a pass.
    ~Pass() = default;
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    void Release();
    int32_t GetRefCount() const { return m_RefCount; }

    void ParseLightMode();
    bool IsSupported(const char* shaderName) const;

    ShaderState m_State;
    int32_t m_LightMode = 0;
    std::string m_Name;
    Kind m_Kind;
    bool m_SoftVegetation = false;
    ShaderTagMap m_Tags;
    int32_t m_GrabTextureID = -1;
    UsedPropertyIDs m_UsedProperties;

private:
    int32_t m_RefCount = 1;
};

class SubShader
{
public:
    SubShader() = default;
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // Takes the caller's reference.
    void AddPass(Pass* pass);
    int GetPassCount() const { return static_cast<int>(m_Passes.size()); }
    Pass& GetPass(int index) const { return *m_Passes[static_cast<size_t>(index)]; }
    bool RemoveUnsupportedPasses(const char* shaderName);
    void Setup();
    int FindShadowCasterPass() const;
    // A copy sharing the passes: tags, LOD, casts-shadows and the caster index.
    SubShader* CloneForFallback() const;

    std::vector<Pass*> m_Passes;
    ShaderTagMap m_Tags;
    int32_t m_LOD = 0;
    int32_t m_GroupMask = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddShadows = false;
    bool m_HasLitPasses = false;
    bool m_CastsShadows = true;
    int32_t m_ShadowCasterPass = -1;
    int32_t m_Queue = -1;
};

class ParsedShader
{
public:
    ParsedShader();
    ~ParsedShader();
    ParsedShader(const ParsedShader&) = delete;
    ParsedShader& operator=(const ParsedShader&) = delete;

    // Subshader choice for the effective maximum LOD, queue and flags.
    void PostLoadSetup();
    void RemoveUnsupportedSubShaders();
    int32_t GetSubShaderQueue(int index) const;
    int32_t GetTag(int32_t key, bool activeOnly) const;
    void PrepareStates(int32_t key, const ShaderPropertySheet* local, const ShaderPropertySheet* global);
    // A new sheet (reference count 1) holding the default values.
    ShaderPropertySheet* CreateDefaultPropertySheetCopy(MemLabel label) const;

    int GetSubShaderCount() const { return static_cast<int>(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[static_cast<size_t>(index)]; }
    SubShader& GetActiveSubShader() const { return GetSubShader(m_ActiveSubShader); }
    const ShaderPropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }

    std::vector<SubShader*> m_SubShaders;
    int32_t m_GroupSubShader[kRenderPathGroupCount] = {-1, -1, -1, -1, -1};
    int32_t m_ActiveSubShader = 0;
    int32_t m_Queue = 2000;
    int32_t m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    int32_t m_DisableBatching = 0;
    bool m_HasLitPasses = false;
    std::vector<int32_t> m_StateDrivingProperties;
    ShaderPropertySheet* m_DefaultProperties = nullptr;
    std::string m_Name;
    std::string m_CustomEditorName;
    std::string m_FallbackName;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
};

// The maximum LOD of shaders that set none of their own (2147483647 at start).
int32_t GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLODValue(int32_t lod);

ParsedShader* BuildParsedShader(const ParserShader& parsed, std::vector<int32_t>& dependencies, bool keepList,
                                ShaderErrors& errors, ShaderBuildSource* asset);

// Sets a pass on the device; answers the vertex sub-program (its channels
// choose the vertex declaration) or null. errorShader's programs stand in
// when the pass cannot serve the keywords; sink hears of it.
SubProgram* ApplyPass(Pass& pass, int32_t key, const ShaderPropertySheet* local, const GlobalShaderState& context,
                      const ParsedShader* errorShader, PassFailureSink* sink);
} // namespace Nuvra::Vornish
