#pragma once
// Shader: the asset carrying a shader's Vornish text and its precompiled
// sub-programs (an LZ4-compressed blob of binary records), and owning the
// runtime shader parsed from them. A shader whose text gives nothing
// usable draws with the built-in error shader's parsed form.
//
//   Shader* shader = ...;
//   shader->SetScriptText(text);          // parses; false when it fell back
//   shader->GetParsedShader()->GetActiveSubShader();
//
// Built-in shaders ("Internal-ErrorShader.shader", "Internal-Clear.shader")
// are asked of the built-in resource query by class and name.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Shaders/VornishShader.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
// Where engine code asks for built-in resources by class and name.
class BuiltinResourceQuery
{
public:
    virtual ~BuiltinResourceQuery() = default;
    virtual Object* GetResource(int32_t classID, const char* name) = 0;
    // The same for callers with a fallback of their own: a missing resource
    // is not reported.
    virtual Object* FindResource(int32_t classID, const char* name) { return GetResource(classID, name); }
};
BuiltinResourceQuery& GetBuiltinResourceQuery();
// Installs a query (null: the one that finds nothing); answers the previous.
BuiltinResourceQuery* SetBuiltinResourceQuery(BuiltinResourceQuery* query);
bool HasBuiltinResourceQuery();

class Shader : public TextAsset, public Vornish::ShaderBuildSource, public Vornish::PassFailureSink
{
    NUVRA_DECLARE_OBJECT_CLASS(Shader, TextAsset)
public:
    Shader(MemLabel label, ObjectCreationMode mode);

    bool SetScript(const EngineString& text, bool flag) override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // A shader read over a fallen-back one parses again on awakening.
    void PrepareAfterLoad() override;
    const char* GetName() const override { return m_ParsedName.c_str(); }

    void ParseIfNeeded();
    bool NeedsParsing() const { return m_NeedsParsing || Parsed() == nullptr; }
    bool IsSupported() const { return !m_UsesDefaultParse && m_ParsedShader != s_DefaultParsedShader; }
    Vornish::ParsedShader* GetParsedShader() const { return Parsed(); }
    // The shaders this one names (fallbacks, used passes), from its last parse or its file.
    const dynamic_array<PPtr<Shader>>& GetDependencies() const { return m_Dependencies; }
    int32_t GetActiveSubShaderIndex() const;
    Vornish::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    uint32_t GetShadowCasterPassIndex() const { return m_ShadowCasterPassIndex; }
    Vornish::Pass* GetShadowCasterPassOfSubShader(int subShader, int& passIndex) const;
    int FindSubShaderWithTag(int32_t key, int32_t value) const;
    void UpdateShadowCasterPass();
    ShaderPropertySheet* CreateDefaultPropertySheetCopy(MemLabel label) const;
    // Whether draws with this fade value take the per-draw path the
    // shader's batching mode asks for.
    bool UsesFadeValue(float value) const;
    void ResetFallback();

    // ShaderBuildSource
    bool GetSubProgramData(int32_t index, const uint8_t*& data, size_t& size) const override;
    const char* GetShaderAssetName() const override { return m_ParsedName.c_str(); }
    int32_t GetShaderInstanceID() const override { return GetInstanceID(); }
    bool FindShaderForParser(const std::string& name, std::vector<int32_t>& dependencies,
                             Vornish::ParsedShader*& parsed) override;

    // A pass of this shader could not serve its keywords: checked at the end
    // of the frame after a restart, else falls back to the error shader.
    void OnPassFailed(bool restarted) override;

    // Stores the decompressed sub-program blob (what loading does).
    void SetSubProgramBlob(const uint8_t* compressed, size_t compressedSize, uint32_t decompressedSize);
    // The tools' form: the blob is stored as above and its compressed bytes
    // kept to be written with the shader. The parse consumes the stored blob,
    // so without this a written shader would carry no programs.
    void SetSubProgramBlobToWrite(const uint8_t* compressed, size_t compressedSize, uint32_t decompressedSize);
    const dynamic_array<uint8_t>& GetSubProgramBlob() const { return m_SubProgramBlob; }

    static Shader* GetErrorShader();
    static Shader* GetClearShader();
    static Vornish::ParsedShader* GetDefaultParsedShader() { return s_DefaultParsedShader; }
    static void SetGlobalMaximumLOD(int32_t lod);
    // Engine start-up: unlimited the first time, kept on later starts until
    // the default shader is released.
    static void InitGlobalMaximumLOD();
    static int32_t GetGlobalMaximumLOD();
    static void QueueForPostLoadCheck(const Shader* shader);
    static void QueueForFallback(const Shader* shader);
    static void ProcessQueuedChecks();
    static void ReleaseDefaultShader();
    // Grows whenever a shader is destroyed: a pointer to a shader found while
    // it had some value stays valid as long as it has that value.
    static uint32_t GetDestroyedCount() { return s_DestroyedCount; }

protected:
    ~Shader() override;
    void CleanupBeforeDestroy() override;

private:
    void Parse();
    void DestroyOwnParsedShader();
    // A shader that fell back reads the default parse where it is now: the
    // default moves when the built-in resources are replaced (a second error
    // shader), and a copy of the old pointer would outlive its owner.
    Vornish::ParsedShader* Parsed() const { return m_UsesDefaultParse ? s_DefaultParsedShader : m_ParsedShader; }
    void UseDefaultParse()
    {
        m_ParsedShader = nullptr;
        m_UsesDefaultParse = true;
    }
    // The first pass tagged as shadow caster, by subshader then pass.
    Vornish::Pass* FindShadowCasterPass(uint32_t& index) const;

    // The shader's own parse; unused while it falls back to the default.
    Vornish::ParsedShader* m_ParsedShader = nullptr;
    bool m_UsesDefaultParse = true;
    Vornish::Pass* m_ShadowCasterPass = nullptr;
    uint32_t m_ShadowCasterPassIndex = 0;
    EngineString m_ParsedName;
    dynamic_array<uint8_t> m_SubProgramBlob;
    // Only for shaders a tool writes: the compressed blob and its size unpacked.
    dynamic_array<uint8_t> m_BlobToWrite;
    uint32_t m_BlobToWriteSize = 0;
    dynamic_array<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;

    static inline Vornish::ParsedShader* s_DefaultParsedShader = nullptr;
    static inline uint32_t s_DestroyedCount = 0;
};

// A text asset of shader program source; its one string is its name.
class CGProgram : public TextAsset
{
    NUVRA_DECLARE_OBJECT_CLASS(CGProgram, TextAsset)
public:
    CGProgram(MemLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    const EngineString& GetScriptClassName() const override { return m_ProgramName; }

protected:
    ~CGProgram() override = default;

private:
    EngineString m_ProgramName;
};
} // namespace Nuvra
