/*
 * Turns a shader's text and sub-program blob into a parsed shader, and switches to the error
 * shader's parse when that gives nothing usable. Reading unpacks the blob first; the parse then
 * draws on it through the build-source methods and frees it, so a later parse finds no blob unless
 * a new one is set. A failed pass only queues its shader's instance ID, and ProcessQueuedChecks
 * later prunes subshaders or switches to the fallback. The error and clear shaders are looked up
 * once and cached in statics, which are reset when the query changes, when those shaders are
 * destroyed and at cleanup.
 */
#include "Runtime/Shaders/Shader.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/IDecompressor.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/VornishParser.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Nuvra
{
namespace
{
class NullBuiltinResourceQuery final : public BuiltinResourceQuery
{
public:
    Object* GetResource(int32_t, const char*) override { return nullptr; }
};
NullBuiltinResourceQuery s_NullResourceQuery;
// constinit has the slot ready before dynamic initialisers run, so static start-up code can
// already ask for or install a query.
constinit ServiceSlot<BuiltinResourceQuery> s_ResourceQuery(s_NullResourceQuery);

// An LZ4 block never expands its input more than this many times.
constexpr uint64_t kLz4MaximumRatio = 255;

// The pointer can be null after a lookup that found nothing; the separate flag keeps that miss
// from being asked for again on each call.
Shader* s_ErrorShader = nullptr;
bool s_ErrorShaderLookedUp = false;
Shader* s_ClearShader = nullptr;
bool s_ClearShaderLookedUp = false;
bool s_GlobalMaximumLODInitialized = false;
// The queues hold instance IDs, not pointers, because a shader can be destroyed while it waits. An
// ID that no longer resolves to a shader is skipped.
std::vector<int32_t> s_PostLoadChecks;
std::vector<int32_t> s_FallbackQueue;

void FreeQueuedChecksAtCleanup(void*)
{
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<int32_t>().swap(s_PostLoadChecks);
    std::vector<int32_t>().swap(s_FallbackQueue);
    s_ErrorShader = s_ClearShader = nullptr;
    s_ErrorShaderLookedUp = s_ClearShaderLookedUp = false;
}
InitCleanupRegistration s_ShaderQueuesRegistration(nullptr, &FreeQueuedChecksAtCleanup, 0, nullptr);

// Reads a little-endian word byte by byte, so the pointer needs no alignment and the host's byte
// order does not matter: 01 02 00 00 gives 513.
uint32_t ReadWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Compares the light mode tag without regard to ASCII case, so "ShadowCaster" matches. A pass
// without the tag is not a caster.
bool IsShadowCaster(const Vornish::Pass& pass)
{
    const auto found = pass.m_Tags.find(kShaderTagLightMode);
    if (found == pass.m_Tags.end())
        return false;
    const char* value = GetShaderTagName(found->second);
    const char* expected = "SHADOWCASTER";
    for (; *value != '\0' && *expected != '\0'; ++value, ++expected)
    {
        const char c = (*value >= 'a' && *value <= 'z') ? static_cast<char>(*value - 'a' + 'A') : *value;
        if (c != *expected)
            return false;
    }
    // The loop also stops when one text runs out, so both must have ended here; "SHADOW" and
    // "SHADOWCASTERS" are refused.
    return *value == '\0' && *expected == '\0';
}
} // namespace

BuiltinResourceQuery& GetBuiltinResourceQuery()
{
    return s_ResourceQuery.Get();
}

BuiltinResourceQuery* SetBuiltinResourceQuery(BuiltinResourceQuery* query)
{
    // Clearing the flags makes the next GetErrorShader or GetClearShader ask the new query and
    // overwrite the old pointer.
    s_ErrorShaderLookedUp = s_ClearShaderLookedUp = false;
    return s_ResourceQuery.Install(query);
}

bool HasBuiltinResourceQuery()
{
    return s_ResourceQuery.IsInstalled();
}

Shader::Shader(MemLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode), m_SubProgramBlob(kMemShader),
      m_BlobToWrite(kMemShader), m_Dependencies(kMemShader)
{
    // A new shader starts on the shared default parse, so this call runs PostLoadSetup on that
    // shared object. Creation off the main thread leaves it out.
    if (mode != kCreateObjectFromNonMainThread)
        UpdateShadowCasterPass();
}

Shader::~Shader()
{
    ++s_DestroyedCount;
}

void Shader::CleanupBeforeDestroy()
{
    // From here on the shader no longer resolves; pointers kept to it must not be used.
    ++s_DestroyedCount;
    DestroyOwnParsedShader();
    // A cached built-in shader must not outlive its object. Resetting the flag too lets the next
    // request look it up again.
    if (s_ErrorShader == this)
    {
        s_ErrorShader = nullptr;
        s_ErrorShaderLookedUp = false;
    }
    if (s_ClearShader == this)
    {
        s_ClearShader = nullptr;
        s_ClearShaderLookedUp = false;
    }
    Super::CleanupBeforeDestroy();
}

// Deletes the parse only when this shader owns it. The shadow caster pass points into the parse,
// so it is cleared in the same step. Afterwards Parsed() answers null until the caller stores a
// new parse or calls UseDefaultParse.
void Shader::DestroyOwnParsedShader()
{
    // The error shader's own parse is the default one, which the shader
    // system frees (ReleaseDefaultShader).
    if (!m_UsesDefaultParse && m_ParsedShader != nullptr && m_ParsedShader != s_DefaultParsedShader)
        NUVRA_DELETE(m_ParsedShader, kMemShader);
    m_ParsedShader = nullptr;
    m_UsesDefaultParse = false;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

bool Shader::SetScript(const EngineString& text, bool flag)
{
    TextAsset::SetScript(text, flag);
    // Forces a new parse although an earlier one may still be held; Parse deletes that one.
    m_NeedsParsing = true;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    ParseIfNeeded();
    return IsSupported();
}

void Shader::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    ParseIfNeeded();
}

void Shader::PrepareAfterLoad()
{
    Super::PrepareAfterLoad();
    ResetFallback();
}

// Does nothing for a shader with a usable parse of its own. For the others the pointer is null or
// names the shared default parse, so it is dropped without deleting.
void Shader::ResetFallback()
{
    if (IsSupported())
        return;
    m_ParsedShader = nullptr;
    m_UsesDefaultParse = false;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    m_NeedsParsing = true;
}

// The shadow caster is looked up again even when no parse was needed. A fallen-back shader with no
// default parse to read still counts as needing one, so it is parsed again on each call.
void Shader::ParseIfNeeded()
{
    if (NeedsParsing())
        Parse();
    UpdateShadowCasterPass();
}

void Shader::Parse()
{
    // Cleared before the outcome is known, so a text that fails is not parsed again on each
    // ParseIfNeeded while a default parse exists.
    m_NeedsParsing = false;
    // The old parse goes before the new one is built. Until the end of this method Parsed()
    // answers null, also to code that reaches this shader during the build.
    DestroyOwnParsedShader();

    Vornish::ShaderErrors errors;
    const GfxDeviceRenderer renderer = HasGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull;
    std::unique_ptr<Vornish::ParserShader> tree = Vornish::ParseShaderText(m_Script.data(), m_Script.size(), renderer, errors);
    Vornish::ParsedShader* parsed = nullptr;
    // A baked shader's stored dependencies are the shaders it names; the
    // parse looks there first and keeps the list.
    std::vector<int32_t> dependencies;
    if (m_ShaderIsBaked)
        for (const PPtr<Shader>& dependency : m_Dependencies)
            dependencies.push_back(dependency.GetInstanceID());
    if (tree != nullptr)
    {
        m_ParsedName = tree->m_Name.c_str();
        parsed = Vornish::BuildParsedShader(*tree, dependencies, m_ShaderIsBaked, errors, this);
        // The build may have extended the list, so the stored dependencies are replaced by what it
        // holds now.
        m_Dependencies.clear();
        for (const int32_t id : dependencies)
            m_Dependencies.push_back(PPtr<Shader>::FromInstanceID(id));
    }
    else
        m_ParsedName = Vornish::GetCurrentShaderName().c_str();

    m_SubProgramBlob = dynamic_array<uint8_t>(kMemShader); // read by the parse; not kept
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;

    if (parsed == nullptr)
    {
        PrintConsole("WARNING: Shader ");
        PrintConsole("Unsupported: '%s' - Setting to default shader.\n", m_ParsedName.c_str());
        UseDefaultParse();
        return;
    }
    if (parsed->GetSubShaderCount() == 0)
    {
        PrintConsole("ERROR: Shader ");
        PrintConsole("%s - Has No SubShaders - Setting to default shader.\n", m_ParsedName.c_str());
        char message[255];
        std::snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_ParsedName.c_str());
        ErrorStringObject(message, GetInstanceID());
        // This parse was not yet stored in m_ParsedShader, so DestroyOwnParsedShader would not
        // find it and it has to be deleted here.
        NUVRA_DELETE(parsed, kMemShader);
        UseDefaultParse();
        return;
    }
    m_ParsedShader = parsed;
    m_UsesDefaultParse = false;
}

// Works on whichever parse is current, so a fallen-back shader gets the shadow caster of the
// default parse. Call it after the parse changes, because the cached pointer belongs to one
// particular parse.
void Shader::UpdateShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    if (Parsed() == nullptr)
        return;
    Parsed()->PostLoadSetup();
    m_ShadowCasterPass = FindShadowCasterPass(m_ShadowCasterPassIndex);
}

// The index counts within the pass's own subshader. With subshaders of 2 and 3 passes and the
// first match at the second pass of the second one, it is 1, not 3. It is also 0 when nothing
// matches, so test the returned pointer.
Vornish::Pass* Shader::FindShadowCasterPass(uint32_t& index) const
{
    index = 0;
    if (Parsed() == nullptr)
        return nullptr;
    for (const Vornish::SubShader* subShader : Parsed()->m_SubShaders)
    {
        for (size_t pass = 0; pass < subShader->m_Passes.size(); ++pass)
        {
            if (IsShadowCaster(*subShader->m_Passes[pass]))
            {
                index = static_cast<uint32_t>(pass);
                return subShader->m_Passes[pass];
            }
        }
    }
    return nullptr;
}

ShaderPropertySheet* Shader::CreateDefaultPropertySheetCopy(MemLabel label) const
{
    return Parsed() != nullptr ? Parsed()->CreateDefaultPropertySheetCopy(label) : nullptr;
}

// Mode 1 answers true for every value, mode 2 only for a value other than zero; other modes, or no
// parse, answer false.
bool Shader::UsesFadeValue(float value) const
{
    const int32_t mode = Parsed() != nullptr ? Parsed()->m_DisableBatching : 0;
    return mode == 1 || (mode == 2 && value != 0.0f);
}

int32_t Shader::GetActiveSubShaderIndex() const
{
    return Parsed() != nullptr ? Parsed()->m_ActiveSubShader : 0;
}

// A subshader without a caster of its own borrows the shader-wide one. That pass may belong to
// another subshader, and passIndex then counts in that other subshader. An index out of range
// gives null and 0.
Vornish::Pass* Shader::GetShadowCasterPassOfSubShader(int subShader, int& passIndex) const
{
    passIndex = 0;
    if (Parsed() == nullptr || subShader < 0 || subShader >= Parsed()->GetSubShaderCount())
        return nullptr;
    const Vornish::SubShader& sub = Parsed()->GetSubShader(subShader);
    if (sub.m_ShadowCasterPass < 0)
    {
        passIndex = static_cast<int>(m_ShadowCasterPassIndex);
        return m_ShadowCasterPass;
    }
    passIndex = sub.m_ShadowCasterPass;
    return &sub.GetPass(sub.m_ShadowCasterPass);
}

int Shader::FindSubShaderWithTag(int32_t key, int32_t value) const
{
    if (Parsed() == nullptr)
        return -1;
    for (int index = 0; index < Parsed()->GetSubShaderCount(); ++index)
    {
        const ShaderTagMap& tags = Parsed()->GetSubShader(index).m_Tags;
        const auto found = tags.find(key);
        if (found != tags.end() && found->second == value)
            return index;
    }
    return -1;
}

// The stored blob is cleared first and stays empty on each failure, so GetSubProgramData then
// answers false instead of serving older programs.
void Shader::SetSubProgramBlob(const uint8_t* compressed, size_t compressedSize, uint32_t decompressedSize)
{
    m_SubProgramBlob.clear();
    if (compressedSize == 0 || decompressedSize == 0)
        return;
    // The announced size is only believed as far as LZ4 could produce it.
    if (uint64_t{decompressedSize} > uint64_t{compressedSize} * kLz4MaximumRatio)
    {
        ErrorStringObject(FormatString("Shader '%s': the sub-program data is damaged", m_ParsedName.c_str()).c_str(),
                          GetInstanceID());
        return;
    }
    IDecompressor* decoder = CreateDecompressor(kCompressionLz4HC, kMemShader);
    if (decoder == nullptr)
        return;
    m_SubProgramBlob.resize_uninitialized(decompressedSize);
    // Both sizes go in as the room available, and the decoder reports back through them.
    size_t consumed = compressedSize, produced = decompressedSize;
    const bool decoded = decoder->DecompressMemory(compressed, consumed, m_SubProgramBlob.data(), produced);
    NUVRA_DELETE(decoder, kMemShader);
    // A short result counts as damage too, because the buffer was not initialised and its tail
    // would be read as program data.
    if (!decoded || produced != decompressedSize)
    {
        ErrorStringObject(FormatString("Shader '%s': the sub-program data is damaged", m_ParsedName.c_str()).c_str(),
                          GetInstanceID());
        m_SubProgramBlob.clear();
    }
}

// The blob starts with a 4-byte record count, followed by 8 bytes per record: offset from the
// blob's start, then length. For index 1 the offset is read at byte 12 and the length at byte 16.
// The returned pointer reaches into m_SubProgramBlob and dies when the blob is replaced or freed
// by Parse.
bool Shader::GetSubProgramData(int32_t index, const uint8_t*& data, size_t& size) const
{
    data = nullptr;
    size = 0;
    const uint64_t blobSize = m_SubProgramBlob.size();
    if (blobSize < 4 || index < 0)
        return false;
    const uint8_t* blob = m_SubProgramBlob.data();
    const uint64_t count = ReadWord(blob);
    // The count comes from the data, so the whole table must fit: a count of 2 needs 20 bytes. In
    // 64 bits, 8 times a 32-bit count cannot wrap.
    if (uint64_t(index) >= count || 4 + 8 * count > blobSize)
        return false;
    const uint64_t offset = ReadWord(blob + 4 + 8 * uint64_t(index));
    const uint64_t length = ReadWord(blob + 8 + 8 * uint64_t(index));
    // Testing the offset first keeps the subtraction from wrapping. In a 100-byte blob, offset 90
    // with length 11 fails because only 10 bytes remain.
    if (offset > blobSize || length > blobSize - offset)
        return false;
    data = blob + offset;
    size = static_cast<size_t>(length);
    return true;
}

bool Shader::FindShaderForParser(const std::string& name, std::vector<int32_t>& dependencies,
                                 Vornish::ParsedShader*& parsed)
{
    // A baked shader finds the shaders it names among its stored
    // dependencies; a name they lack (and every name of a shader parsed from
    // source) goes through the shader name map, whose find joins the list.
    Shader* found = nullptr;
    if (m_ShaderIsBaked)
        found = Nuvra::FindShaderForParser(name, dependencies, kFindShaderInDependencies);
    if (found == nullptr)
        found = Nuvra::FindShaderForParser(name, dependencies, 0);
    // A shader that was found but holds no parse still answers true with parsed null, which sets
    // it apart from an unknown name. A fallen-back shader hands out the default parse.
    parsed = found != nullptr ? found->GetParsedShader() : nullptr;
    return found != nullptr;
}

// Unpacking first doubles as the check: bytes that do not decode leave the stored blob empty and
// are not kept for writing.
void Shader::SetSubProgramBlobToWrite(const uint8_t* compressed, size_t compressedSize, uint32_t decompressedSize)
{
    SetSubProgramBlob(compressed, compressedSize, decompressedSize);
    if (m_SubProgramBlob.empty())
        return;
    m_BlobToWrite.assign(compressed, compressed + compressedSize);
    m_BlobToWriteSize = decompressedSize;
}

// Reading and writing share this one sequence, so the order and alignment of the calls define the
// stored layout and must stay the same for both.
template <class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    uint32_t decompressedSize = 0;
    dynamic_array<uint8_t> compressed(kMemTempAlloc);
    if constexpr (TransferFunction::kIsWriting)
    {
        decompressedSize = m_BlobToWriteSize;
        compressed.assign(m_BlobToWrite.begin(), m_BlobToWrite.end());
    }
    transfer.Transfer(decompressedSize, "decompressedSize");
    transfer.Transfer(compressed, "m_SubProgramBlob");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        SetSubProgramBlob(compressed.data(), compressed.size(), decompressedSize);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    // Goes through a local because writing stores true while the member keeps its own value.
    bool baked = m_ShaderIsBaked;
    if constexpr (TransferFunction::kIsWriting)
        baked = true; // the blob went into the parse and is not written again
    transfer.Transfer(baked, "m_ShaderIsBaked");
    if constexpr (TransferFunction::kIsReading)
        m_ShaderIsBaked = baked;
    transfer.Align();
}

Shader* Shader::GetErrorShader()
{
    if (!s_ErrorShaderLookedUp)
    {
        // Set before asking, so a nested call during the lookup returns the cached pointer instead
        // of recursing.
        s_ErrorShaderLookedUp = true;
        s_ErrorShader = dynamic_pptr_cast<Shader>(
            GetBuiltinResourceQuery().GetResource(ClassIDs::Shader, "Internal-ErrorShader.shader"));
        // The error shader's parse becomes the one that fallen-back shaders read. From then on the
        // error shader itself answers false to IsSupported. When the lookup gives no parse, an
        // earlier default stays in place.
        if (s_ErrorShader != nullptr && s_ErrorShader->m_ParsedShader != nullptr)
            s_DefaultParsedShader = s_ErrorShader->m_ParsedShader;
    }
    return s_ErrorShader;
}

Shader* Shader::GetClearShader()
{
    if (!s_ClearShaderLookedUp)
    {
        s_ClearShaderLookedUp = true;
        s_ClearShader =
            dynamic_pptr_cast<Shader>(GetBuiltinResourceQuery().GetResource(ClassIDs::Shader, "Internal-Clear.shader"));
    }
    return s_ClearShader;
}

// An unchanged limit returns at once. Otherwise PostLoadSetup runs again for each shader found
// that has a parse; fallen-back shaders share one, so that one may be set up several times.
void Shader::SetGlobalMaximumLOD(int32_t lod)
{
    if (lod == Vornish::GetGlobalMaximumShaderLOD())
        return;
    Vornish::SetGlobalMaximumShaderLODValue(lod);
    dynamic_array<Object*> shaders(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Shader, shaders, false);
    for (Object* object : shaders)
    {
        if (Vornish::ParsedShader* parsed = static_cast<Shader*>(object)->Parsed())
            parsed->PostLoadSetup();
    }
}

void Shader::InitGlobalMaximumLOD()
{
    if (s_GlobalMaximumLODInitialized)
        return;
    SetGlobalMaximumLOD(INT_MAX);
    s_GlobalMaximumLODInitialized = true;
}

int32_t Shader::GetGlobalMaximumLOD()
{
    return Vornish::GetGlobalMaximumShaderLOD();
}

void Shader::OnPassFailed(bool restarted)
{
    if (restarted)
        QueueForPostLoadCheck(this);
    else
        QueueForFallback(this);
}

void Shader::QueueForPostLoadCheck(const Shader* shader)
{
    s_PostLoadChecks.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::QueueForFallback(const Shader* shader)
{
    s_FallbackQueue.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

// Checks run before fallbacks because a check that leaves no subshaders adds its shader to the
// fallback queue, which is handled in the same call. An ID queued twice for fallback is skipped
// the second time, since the shader then no longer counts as supported.
void Shader::ProcessQueuedChecks()
{
    if (s_PostLoadChecks.empty() && s_FallbackQueue.empty())
        return;
    for (const int32_t id : s_PostLoadChecks)
    {
        Shader* shader = dynamic_pptr_cast<Shader>(ResolveInstanceId(id));
        if (shader == nullptr || shader->m_ParsedShader == nullptr || !shader->IsSupported())
            continue;
        shader->m_ParsedShader->RemoveUnsupportedSubShaders();
        // Removing subshaders can take the cached pass with them, so it is searched for again
        // among those left.
        if (shader->m_ShadowCasterPass != nullptr)
            shader->m_ShadowCasterPass = shader->FindShadowCasterPass(shader->m_ShadowCasterPassIndex);
        if (shader->m_ParsedShader->GetSubShaderCount() == 0)
            s_FallbackQueue.push_back(id);
    }
    std::vector<int32_t>().swap(s_PostLoadChecks);
    for (const int32_t id : s_FallbackQueue)
    {
        Shader* shader = dynamic_pptr_cast<Shader>(ResolveInstanceId(id));
        if (shader == nullptr || !shader->IsSupported())
            continue;
        // Must come before UseDefaultParse, which only nulls the pointer and would leak the
        // shader's own parse.
        shader->DestroyOwnParsedShader();
        shader->UseDefaultParse();
    }
    std::vector<int32_t>().swap(s_FallbackQueue);
}

void Shader::ReleaseDefaultShader()
{
    // The error shader points at the same object, so its pointer is dropped before the deletion.
    // Fallen-back shaders need no such step: they read s_DefaultParsedShader, which is null
    // afterwards.
    if (s_ErrorShader != nullptr && s_ErrorShader->m_ParsedShader == s_DefaultParsedShader)
        s_ErrorShader->m_ParsedShader = nullptr;
    if (s_DefaultParsedShader != nullptr)
        NUVRA_DELETE(s_DefaultParsedShader, kMemShader);
    s_DefaultParsedShader = nullptr;
    // Lets the next InitGlobalMaximumLOD set the limit to INT_MAX again.
    s_GlobalMaximumLODInitialized = false;
    Vornish::SetCurrentShaderName(std::string());
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Shader)

template <class TransferFunction> void CGProgram::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(CGProgram)
} // namespace Nuvra
