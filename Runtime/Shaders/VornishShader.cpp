/*
 * Turns a parsed shader description into subshaders and passes, picks the subshaders to draw with,
 * and applies single passes to the graphics device. BuildParsedShader does the first part: it
 * builds the shader's own subshaders, appends clones of the fallback's, then drops what the device
 * cannot run. PostLoadSetup must come after that, because it relies on the light modes parsed
 * during the removal and stores indices into the final subshader list. ApplyPass then chooses one
 * variant per stage, binds programs and packed parameters, and sets the blend, depth, raster and
 * stencil state. Passes are reference counted and may belong to several shaders at once, so a
 * change to a pass's state shows in each of them.
 */
#include "Runtime/Shaders/VornishShader.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Nuvra::Vornish
{
namespace
{
// INT_MAX means no limit. It applies to shaders whose own m_MaximumLOD is -1.
int32_t s_GlobalMaximumLOD = INT_MAX;

// Folds ASCII letters only. Both strings must be non-null; a shorter one mismatches at its
// terminator, so neither is read past its end.
bool EqualsNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(*a) != lower(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

std::string UpperAscii(const char* text)
{
    std::string result(text);
    for (char& c : result)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// Tag maps hold ids for values as well as keys, so a value has to be turned back into its name.
// Null means the tag is absent.
const char* TagValue(const ShaderTagMap& tags, int32_t key)
{
    const auto found = tags.find(key);
    return found != tags.end() ? GetShaderTagName(found->second) : nullptr;
}

bool TagEquals(const ShaderTagMap& tags, const char* key, const char* value)
{
    const char* found = TagValue(tags, GetShaderTagId(key));
    return found != nullptr && EqualsNoCase(found, value);
}

// Indexed by light mode: ParseLightMode stores the position of the matching name as the mode, so
// the order here must follow the kLightMode constants.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",       "VERTEX",          "VERTEXLM",        "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD",
    "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR", "DEFERRED",    "META",
};

// Stage of the device for each program slot (slot 0 has none).
const ShaderStage kSlotStages[kProgramSlotCount] = {kShaderStageCount, kShaderVertex, kShaderFragment,
                                                    kShaderGeometry,   kShaderHull,   kShaderDomain};

// Keyword indices of the shadow keywords a forward-add program may use.
constexpr int kShadowKeywordFirst = 6;
constexpr int kShadowKeywordLast = 8;

// Looks only at the variants the program still holds, so a keyword used solely by a stripped
// variant does not count.
bool ProgramUsesShadowKeywords(const Program* program)
{
    if (program == nullptr)
        return false;
    for (const SubProgram* variant : program->GetVariants())
    {
        for (int keyword = kShadowKeywordFirst; keyword <= kShadowKeywordLast; ++keyword)
        {
            if (variant->m_Keywords.IsEnabled(keyword))
                return true;
        }
    }
    return false;
}

// A "QUEUE" tag into queue; an unknown name is logged and leaves it alone.
void ParseQueueTag(const ShaderTagMap& tags, int32_t& queue)
{
    // A missing tag also leaves queue alone, so callers store their default first: -1 in
    // SubShader::Setup, 2000 in ParsedShader::PostLoadSetup.
    const char* text = TagValue(tags, kShaderTagQueue);
    if (text != nullptr && !ParseRenderQueue(text, queue))
        ErrorString((std::string("Undefined Queue: '") + text + "'").c_str());
}

void ReportUnsupported(const EngineString& message)
{
    PrintConsole("WARNING: Shader ");
    // The message goes through "%s" because it contains shader and pass names, and a percent sign
    // in one must not be read as a format.
    PrintConsole("%s", message.c_str());
}
} // namespace

int32_t GetGlobalMaximumShaderLOD()
{
    return s_GlobalMaximumLOD;
}

// Only stores the value. A shader already set up keeps its subshader choice until its
// PostLoadSetup runs again.
void SetGlobalMaximumShaderLODValue(int32_t lod)
{
    s_GlobalMaximumLOD = lod;
}

// The group number serves as an index into m_GroupSubShader and removedGroups and as a bit
// position in m_GroupMask, so renumbering touches all three. Group 5 collects the modes outside
// the render paths, such as Always and ShadowCaster, and Setup never puts its bit in the mask.
int GetLightModeGroup(int lightMode)
{
    switch (lightMode)
    {
    case kLightModeVertex:
        return 0;
    case kLightModeVertexLM:
    case kLightModeVertexLMRGBM:
        return 1;
    case kLightModeForwardBase:
    case kLightModeForwardAdd:
        return 2;
    case kLightModePrepassBase:
    case kLightModePrepassFinal:
        return 3;
    case kLightModeDeferred:
        return 4;
    default:
        return 5;
    }
}

// Accepts a known name, in any letter case, with an optional signed offset. "Geometry+100" matches
// GEOMETRY, leaves "+100" to strtol and gives 2000 + 100 = 2100; "Transparent-1" gives 2999. queue
// is written only on success, which is what lets callers keep a default in it.
bool ParseRenderQueue(const char* text, int32_t& queue)
{
    if (text == nullptr)
        return false;
    static const std::pair<const char*, int32_t> kPrefixes[] = {
        {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
    };
    const std::string upper = UpperAscii(text);
    for (const auto& [prefix, base] : kPrefixes)
    {
        const size_t length = std::strlen(prefix);
        if (upper.compare(0, length, prefix) != 0)
            continue;
        const char* rest = upper.c_str() + length;
        if (*rest == '\0')
        {
            queue = base;
            return true;
        }
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise reject a good offset.
        errno = 0;
        const long offset = std::strtol(rest, &end, 10);
        // Rejects a rest with no digits, one with trailing characters, and an offset out of range.
        // The range is tested before the addition, so neither the cast nor the sum below can
        // overflow 32 bits.
        if (end == rest || *end != '\0' || errno == ERANGE || offset > INT_MAX - base || offset < INT_MIN + base)
            continue;
        queue = base + static_cast<int32_t>(offset);
        return true;
    }
    return false;
}

// ---- Pass -------------------------------------------------------------------

void Pass::Release()
{
    // UsePass and fallback clones share passes between subshaders, so a pass is freed only when
    // its last holder lets go.
    if (--m_RefCount == 0)
        NUVRA_DELETE(this, kMemShader);
}

// A pass without a LightMode tag, or with an unknown one, ends up as Always; the unknown name is
// also logged. RemoveUnsupportedPasses calls this, and both its group removal and the later Setup
// depend on the result.
void Pass::ParseLightMode()
{
    m_LightMode = kLightModeAlways;
    if (const char* value = TagValue(m_Tags, kShaderTagLightMode))
    {
        int found = -1;
        for (int mode = 0; mode < kLightModeCount && found < 0; ++mode)
        {
            if (EqualsNoCase(value, kLightModeNames[mode]))
                found = mode;
        }
        if (found < 0)
            ErrorString((std::string("Invalid lightMode: ") + value).c_str());
        else
            m_LightMode = found;
    }
    const char* options = TagValue(m_Tags, kShaderTagRequireOptions);
    // A substring test on the folded text, so the option is found anywhere in a longer list and in
    // any letter case.
    m_SoftVegetation = options != nullptr && UpperAscii(options).find("SOFTVEGETATION") != std::string::npos;
}

// Usable only if the device can run it: a grab pass needs render textures and some support for
// sizes that are not powers of two, a normal pass needs programs in both the vertex and the
// fragment slot before its state is asked. The missing slot is reported by shader and pass name.
bool Pass::IsSupported(const char* shaderName) const
{
    if (m_Kind == kUsePass)
        return false;
    if (m_Kind == kGrabPass)
        return GetGraphicsCaps().hasRenderTextures && GetGraphicsCaps().npotRenderTextureSupport > 0;
    if (m_State.GetProgram(kProgramSlotVertex) == nullptr)
    {
        ReportUnsupported(FormatString("Unsupported: '%s' - Pass '%s' has no vertex shader\n", shaderName,
                                       m_Name.c_str()));
        return false;
    }
    if (m_State.GetProgram(kProgramSlotFragment) == nullptr)
    {
        ReportUnsupported(FormatString("Unsupported: '%s' - Pass '%s' has no fragment shader\n", shaderName,
                                       m_Name.c_str()));
        return false;
    }
    return m_State.IsSupported();
}

// ---- SubShader ----------------------------------------------------------------

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

// Takes over one reference from the caller, which the destructor releases. A pass borrowed from
// another shader must be retained before it is added.
void SubShader::AddPass(Pass* pass)
{
    m_Passes.push_back(pass);
}

// Reads the tag itself rather than m_LightMode, so it does not depend on ParseLightMode having
// run. Gives the first match, or -1.
int SubShader::FindShadowCasterPass() const
{
    for (size_t index = 0; index < m_Passes.size(); ++index)
    {
        const char* mode = TagValue(m_Passes[index]->m_Tags, kShaderTagLightMode);
        if (mode != nullptr && EqualsNoCase(mode, "SHADOWCASTER"))
            return static_cast<int>(index);
    }
    return -1;
}

// False means the whole subshader is to be discarded, which the caller does. That happens at once
// when an unsupported pass has no LightMode tag or has one of the vertex modes, and at the end
// when no pass is left. Any other unsupported pass takes its whole group with it: if ForwardAdd
// fails, group 2 is marked and the second loop removes ForwardBase too, so no render path is left
// half complete.
bool SubShader::RemoveUnsupportedPasses(const char* shaderName)
{
    bool removedGroups[6] = {};
    bool removed = false;
    for (size_t index = 0; index < m_Passes.size();)
    {
        Pass* pass = m_Passes[index];
        // Has to run for every pass, supported or not, since the second loop compares the groups
        // of the survivors.
        pass->ParseLightMode();
        if (pass->IsSupported(shaderName))
        {
            ++index;
            continue;
        }
        const int32_t mode = pass->m_LightMode;
        const bool hasTag = pass->m_Tags.count(kShaderTagLightMode) != 0;
        if (!hasTag || mode == kLightModeVertex || mode == kLightModeVertexLM || mode == kLightModeVertexLMRGBM)
            return false;
        removedGroups[GetLightModeGroup(mode)] = true;
        pass->Release();
        // The next pass slides into this index, so the index is not advanced after an erase.
        m_Passes.erase(m_Passes.begin() + static_cast<std::ptrdiff_t>(index));
        removed = true;
    }
    for (size_t index = 0; index < m_Passes.size();)
    {
        if (removedGroups[GetLightModeGroup(m_Passes[index]->m_LightMode)])
        {
            m_Passes[index]->Release();
            m_Passes.erase(m_Passes.begin() + static_cast<std::ptrdiff_t>(index));
            removed = true;
        }
        else
            ++index;
    }
    // Erasing shifts the passes behind it, so an index already stored, as in a fallback clone, may
    // now name a different pass.
    if (removed && m_ShadowCasterPass >= 0)
        m_ShadowCasterPass = FindShadowCasterPass();
    if (m_Passes.empty())
    {
        ReportUnsupported(FormatString("Unsupported: '%s' - All passes removed\n", shaderName));
        return false;
    }
    return true;
}

// Derives the subshader's summary from its passes. The light modes must have been parsed by then.
// The mask and the flags built from the passes are reset first, so it can run again;
// m_CastsShadows is only ever switched off here.
void SubShader::Setup()
{
    m_GroupMask = 0;
    m_HasForwardAdd = m_ForwardAddShadows = m_HasLitPasses = false;
    bool hasAlways = false;
    for (Pass* pass : m_Passes)
    {
        const int32_t mode = pass->m_LightMode;
        // ForwardBase, for example, is in group 2 and adds 1 << 2 = 4. Modes such as ShadowCaster
        // and Meta belong to no render path and add nothing.
        if ((mode >= kLightModeVertex && mode <= kLightModePrepassFinal) || mode == kLightModeDeferred)
            m_GroupMask |= 1 << GetLightModeGroup(mode);
        if (mode == kLightModeAlways)
            hasAlways = true;
        if (mode == kLightModeForwardAdd)
        {
            m_HasForwardAdd = true;
            for (int slot = kProgramSlotVertex; slot < kProgramSlotCount; ++slot)
                m_ForwardAddShadows |= ProgramUsesShadowKeywords(pass->m_State.GetProgram(slot));
            m_ForwardAddShadows |= pass->m_Tags.count(kShaderTagShadowSupport) != 0;
        }
    }
    // Lit means the vertex, forward or prepass group is present. This is worked out before the
    // next step widens the mask, so a subshader with only Always passes gets mask 1 + 4 = 5 and
    // can serve the vertex and forward paths, yet does not count as lit.
    m_HasLitPasses = (m_GroupMask & ((1 << 0) | (1 << 2) | (1 << 3))) != 0;
    if (m_GroupMask == 0 && hasAlways)
        m_GroupMask = (1 << 0) | (1 << 2);
    m_ShadowCasterPass = FindShadowCasterPass();
    const char* noShadows = TagValue(m_Tags, kShaderTagForceNoShadowCasting);
    if (noShadows != nullptr && EqualsNoCase(noShadows, "true"))
        m_CastsShadows = false;
    // -1 stands for no queue of its own; GetSubShaderQueue then answers with the shader's queue.
    m_Queue = -1;
    ParseQueueTag(m_Tags, m_Queue);
}

// Shares the passes by reference instead of rebuilding them. The group mask, queue and lit flags
// are not copied, as Setup computes them when the new owner runs PostLoadSetup.
SubShader* SubShader::CloneForFallback() const
{
    SubShader* copy = NUVRA_NEW(SubShader, kMemShader)();
    for (Pass* pass : m_Passes)
    {
        pass->Retain();
        copy->m_Passes.push_back(pass);
    }
    copy->m_Tags = m_Tags;
    copy->m_LOD = m_LOD;
    copy->m_CastsShadows = m_CastsShadows;
    copy->m_ShadowCasterPass = m_ShadowCasterPass;
    return copy;
}

// ---- ParsedShader -------------------------------------------------------------

ParsedShader::ParsedShader() = default;

ParsedShader::~ParsedShader()
{
    for (SubShader* subShader : m_SubShaders)
        NUVRA_DELETE(subShader, kMemShader);
    if (m_DefaultProperties != nullptr)
        m_DefaultProperties->Release(kMemShader);
}

// Chooses the active subshader and one subshader per render path group, then reads the shader-wide
// tags from the active one. It sets everything it computes afresh, so it can be repeated after a
// LOD limit changes.
void ParsedShader::PostLoadSetup()
{
    m_HasLitPasses = false;
    for (SubShader* subShader : m_SubShaders)
    {
        subShader->Setup();
        m_HasLitPasses |= subShader->m_HasLitPasses;
    }
    const int32_t maximumLOD = m_MaximumLOD == -1 ? s_GlobalMaximumLOD : m_MaximumLOD;
    const auto eligible = [&](const SubShader* subShader)
    { return !subShader->m_Passes.empty() && subShader->m_LOD <= maximumLOD; };

    // The first eligible subshader wins, so order in the list is priority. If none is eligible,
    // index 0 stays active.
    m_ActiveSubShader = 0;
    for (size_t index = 0; index < m_SubShaders.size(); ++index)
    {
        if (eligible(m_SubShaders[index]))
        {
            m_ActiveSubShader = static_cast<int32_t>(index);
            break;
        }
    }
    for (int group = 0; group < kRenderPathGroupCount; ++group)
    {
        m_GroupSubShader[group] = -1;
        for (size_t index = 0; index < m_SubShaders.size(); ++index)
        {
            if (eligible(m_SubShaders[index]) && (m_SubShaders[index]->m_GroupMask & (1 << group)) != 0)
            {
                m_GroupSubShader[group] = static_cast<int32_t>(index);
                break;
            }
        }
    }
    // A richer path chosen by a later subshader than a simpler one loses to it.
    for (int group = 2; group < kRenderPathGroupCount; ++group)
    {
        // With group 0 served by subshader 1, group 2 by subshader 2 and group 3 by subshader 0,
        // group 2 is cleared because 1 < 2, while group 3 stays because 1 < 0 is false. Equal
        // indices also stay, so one subshader may serve several paths.
        for (int lower = 0; lower < group; ++lower)
        {
            if (m_GroupSubShader[lower] != -1 && m_GroupSubShader[group] != -1 &&
                m_GroupSubShader[lower] < m_GroupSubShader[group])
            {
                m_GroupSubShader[group] = -1;
                break;
            }
        }
    }

    // The defaults are set before the empty check, so a shader with no subshaders still has valid
    // values. 2000 is the base of the GEOMETRY queue.
    m_Queue = 2000;
    m_IgnoreProjector = false;
    m_DisableBatching = 0;
    if (m_SubShaders.empty())
        return;
    const SubShader& active = GetActiveSubShader();
    ParseQueueTag(active.m_Tags, m_Queue);
    m_IgnoreProjector = TagEquals(active.m_Tags, "IGNOREPROJECTOR", "true");
    if (TagEquals(active.m_Tags, "DisableBatching", "true"))
        m_DisableBatching = 1;
    else if (TagEquals(active.m_Tags, "DisableBatching", "LodFading"))
        m_DisableBatching = 2;
}

// Shifts the subshaders that remain, so the active and per-group indices hold only after
// PostLoadSetup has run again.
void ParsedShader::RemoveUnsupportedSubShaders()
{
    // Walks from the back so that an erase moves only entries already visited. With three
    // subshaders the indices are 2, 1, 0; with none the body never runs.
    for (size_t index = m_SubShaders.size(); index-- > 0;)
    {
        if (!m_SubShaders[index]->RemoveUnsupportedPasses(m_Name.c_str()))
        {
            NUVRA_DELETE(m_SubShaders[index], kMemShader);
            m_SubShaders.erase(m_SubShaders.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
}

int32_t ParsedShader::GetSubShaderQueue(int index) const
{
    if (index < 0 || index >= GetSubShaderCount())
        return m_Queue;
    const int32_t queue = m_SubShaders[static_cast<size_t>(index)]->m_Queue;
    return queue == -1 ? m_Queue : queue;
}

// Returns the id of the tag's value, or -1. Without activeOnly the first subshader carrying the
// key answers, even if it is not the active one.
int32_t ParsedShader::GetTag(int32_t key, bool activeOnly) const
{
    if (m_SubShaders.empty())
        return -1;
    if (activeOnly)
    {
        const auto found = GetActiveSubShader().m_Tags.find(key);
        return found != GetActiveSubShader().m_Tags.end() ? found->second : -1;
    }
    for (const SubShader* subShader : m_SubShaders)
    {
        const auto found = subShader->m_Tags.find(key);
        if (found != subShader->m_Tags.end())
            return found->second;
    }
    return -1;
}

// Passes shared with other shaders are prepared too, as they are the same objects. ApplyPass later
// looks up the entry under the same key.
void ParsedShader::PrepareStates(int32_t key, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
{
    for (SubShader* subShader : m_SubShaders)
    {
        for (Pass* pass : subShader->m_Passes)
            pass->m_State.PrepareStates(key, local, global);
    }
}

// The caller owns the returned sheet. A shader without defaults gives an empty sheet rather than
// null.
ShaderPropertySheet* ParsedShader::CreateDefaultPropertySheetCopy(MemLabel label) const
{
    if (m_DefaultProperties == nullptr)
        return NUVRA_NEW(ShaderPropertySheet, kMemShader)(label);
    return NUVRA_NEW(ShaderPropertySheet, kMemShader)(*m_DefaultProperties, label);
}

// ---- Building ------------------------------------------------------------------

namespace
{
// Passes of light mode "Deferred" are only built where the device runs the
// deferred shading loop: elsewhere the subshader keeps its forward passes.
bool KeepsDeferredLightModePasses()
{
    return GetGraphicsCaps().hasDeferredShading;
}

Pass* BuildNormalPass(const ParserPass& parserPass, ShaderBuildSource* asset)
{
    Pass* pass = NUVRA_NEW(Pass, kMemShader)(Pass::kNormal);
    pass->m_Tags = parserPass.m_Tags;
    // A pass with fixed lighting and no light mode is treated as a Vertex pass. The tag must be
    // added before ConvertFromParser, which is handed the tags.
    if (parserPass.m_State.m_Lighting && pass->m_Tags.count(kShaderTagLightMode) == 0)
        pass->m_Tags[kShaderTagLightMode] = kShaderTagVertex;
    pass->m_State.ConvertFromParser(parserPass.m_State, pass->m_Tags, pass->m_UsedProperties);
    pass->m_Name = parserPass.m_Name;
    for (int slot = kProgramSlotVertex; slot < kProgramSlotCount; ++slot)
    {
        if (parserPass.m_Programs[slot].empty())
            continue;
        Program* program = BuildProgram(parserPass.m_Programs[slot], slot, parserPass.m_State.m_GpuProgramID,
                                        &pass->m_UsedProperties, asset, kMemShader);
        pass->m_State.SetProgram(slot, program);
        // BuildProgram returns a reference count of 1. That reference is given up only after
        // SetProgram, so from here on the program lives through the state alone.
        program->Release(kMemShader);
    }
    pass->m_State.StripFailedVariants();
    return pass;
}

// Returns null when a UsePass cannot be resolved: one missing pass gives up the whole subshader,
// not just that entry.
SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<int32_t>& dependencies, ShaderErrors& errors,
                          ShaderBuildSource* asset)
{
    SubShader* subShader = NUVRA_NEW(SubShader, kMemShader)();
    for (const auto& basePass : parsed.m_Passes)
    {
        switch (basePass->m_Kind)
        {
        case ParserBasePass::kPass:
        {
            const auto& parserPass = static_cast<const ParserPass&>(*basePass);
            // Leaves the switch without adding the pass, so the subshader goes on with its other
            // passes.
            if (!KeepsDeferredLightModePasses() && TagEquals(parserPass.m_Tags, "LightMode", "Deferred"))
                break;
            subShader->AddPass(BuildNormalPass(parserPass, asset));
            break;
        }
        case ParserBasePass::kUsePass:
        {
            const std::string& text = static_cast<const ParserUsePass&>(*basePass).m_Name;
            // Shader names may contain slashes themselves, so the last one separates the pass:
            // "Nature/Bark/FORWARD" is pass "FORWARD" of shader "Nature/Bark".
            const size_t slash = text.rfind('/');
            bool added = false;
            if (slash == std::string::npos || slash == 0)
                errors.Add("UsePass: unable to separate shader/passname part in '" + text + "'", -1, false, false);
            else
            {
                ParsedShader* other = nullptr;
                if (asset != nullptr && asset->FindShaderForParser(text.substr(0, slash), dependencies, other) &&
                    other != nullptr && other->GetSubShaderCount() > 0)
                {
                    const std::string passName = text.substr(slash + 1);
                    // Searches the other shader's first subshader, not its active one. The name
                    // must match exactly, and every pass bearing it is added.
                    for (Pass* pass : other->GetSubShader(0).m_Passes)
                    {
                        if (pass->m_Name == passName)
                        {
                            pass->Retain();
                            subShader->AddPass(pass);
                            added = true;
                        }
                    }
                }
            }
            if (!added)
            {
                // Deleting the subshader also releases the passes added so far, including borrowed
                // ones.
                NUVRA_DELETE(subShader, kMemShader);
                return nullptr;
            }
            break;
        }
        case ParserBasePass::kGrabPass:
        {
            const auto& grab = static_cast<const ParserGrabPass&>(*basePass);
            Pass* pass = NUVRA_NEW(Pass, kMemShader)(Pass::kGrabPass);
            pass->m_Name = grab.m_Name;
            pass->m_Tags = grab.m_Tags;
            if (!grab.m_TextureName.empty())
                pass->m_GrabTextureID = GetShaderPropertyId(grab.m_TextureName.c_str());
            subShader->AddPass(pass);
            break;
        }
        }
    }
    subShader->m_Tags = parsed.m_Tags;
    subShader->m_LOD = parsed.m_LOD;
    return subShader;
}

ShaderPropertySheet* BuildDefaultProperties(const ParserShader& parsed)
{
    ShaderPropertySheet* sheet = NUVRA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    for (const ParserProperty& property : parsed.m_Properties)
    {
        const int32_t id = GetShaderPropertyId(property.m_Name.c_str());
        // Colors are always marked as gamma values; other types only when the property's flag says
        // so.
        const bool gamma = property.m_Type == kPropertyColor || (property.m_Flags & kPropertyGamma) != 0;
        const uint8_t gammaFlag = gamma ? ShaderPropertySheet::kGammaValue : 0;
        const float* value = property.m_DefaultValue;
        switch (property.m_Type)
        {
        case kPropertyColor:
        case kPropertyVector:
            sheet->SetVector(id, Vector4f(value[0], value[1], value[2], value[3]), gammaFlag);
            break;
        case kPropertyFloat:
        case kPropertyRange:
            sheet->SetFloat(id, gammaFlag, value[0]);
            break;
        case kPropertyTexture:
        {
            ShaderTexturePropertyDeclaration declaration;
            declaration.m_DeclaredDimension = property.m_TextureDimension;
            // -1 records that the property names no default texture.
            declaration.m_DefaultTextureNameID =
                property.m_DefaultTexture.empty() ? -1 : GetShaderPropertyId(property.m_DefaultTexture.c_str());
            sheet->AddTextureProperty(id, &declaration);
            break;
        }
        default:
            break;
        }
    }
    return sheet;
}
} // namespace

// Problems with single subshaders, the fallback or dependencies are reported but do not stop the
// build, so the result is never null, though it may have no subshaders. The caller still has to
// run PostLoadSetup to choose among them.
ParsedShader* BuildParsedShader(const ParserShader& parsed, std::vector<int32_t>& dependencies, bool keepList,
                                ShaderErrors& errors, ShaderBuildSource* asset)
{
    if (!keepList)
        dependencies.clear();
    ParsedShader* shader = NUVRA_NEW(ParsedShader, kMemShader)();
    shader->m_Name = parsed.m_Name;
    // A shader naming itself is reported and its m_FallbackName left empty, which makes the
    // fallback step further down skip it.
    if (!parsed.m_Fallback.empty() && parsed.m_Fallback == parsed.m_Name)
        errors.Add(FormatString("can't fallback to the same shader name '%s'", parsed.m_Fallback.c_str()).c_str(), 0,
                   true, false);
    else
        shader->m_FallbackName = parsed.m_Fallback;
    shader->m_CustomEditorName = parsed.m_CustomEditor;
    shader->m_Dependencies = parsed.m_Dependencies;
    shader->m_DefaultProperties = BuildDefaultProperties(parsed);

    for (const ParserSubShader& parserSubShader : parsed.m_SubShaders)
    {
        if (SubShader* subShader = BuildSubShader(parserSubShader, dependencies, errors, asset))
            shader->m_SubShaders.push_back(subShader);
    }

    const char* name = shader->m_Name.c_str();
    if (!shader->m_FallbackName.empty())
    {
        ParsedShader* fallback = nullptr;
        const char* fallbackName = shader->m_FallbackName.c_str();
        if (asset == nullptr || !asset->FindShaderForParser(shader->m_FallbackName, dependencies, fallback))
            PrintConsole("Shader '%s': fallback shader '%s' not found\n", name, fallbackName);
        else if (fallback == nullptr)
            PrintConsole("Shader '%s': failed to set fallback shader '%s'\n", name, fallbackName);
        else
        {
            // Appended behind the shader's own subshaders, so the first-match choice in
            // PostLoadSetup prefers those and reaches the fallback only when they do not serve.
            for (const SubShader* subShader : fallback->m_SubShaders)
                shader->m_SubShaders.push_back(subShader->CloneForFallback());
        }
    }
    for (const auto& [dependencyName, shaderName] : shader->m_Dependencies)
    {
        ParsedShader* found = nullptr;
        if (asset == nullptr || !asset->FindShaderForParser(shaderName, dependencies, found))
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", name, dependencyName.c_str(),
                         shaderName.c_str());
    }

    // Runs after the fallback's clones are in, so they are checked as well, and before properties
    // are collected, so only surviving passes contribute to m_StateDrivingProperties.
    shader->RemoveUnsupportedSubShaders();
    for (SubShader* subShader : shader->m_SubShaders)
    {
        for (Pass* pass : subShader->m_Passes)
            pass->m_State.CollectReferencedProperties(shader->m_DefaultProperties, shader->m_StateDrivingProperties);
    }
    return shader;
}

// ---- Applying ------------------------------------------------------------------

namespace
{
constexpr int kMaxVariantRestarts = 10;

// Picks a variant for every filled slot, or starts over for all of them: a failure in one stage
// discards the choices already made in the others. Returns false, with chosen all null, after the
// tenth failed round. It also returns false once the state is marked unsupported, and then chosen
// may still be filled.
bool ChooseSubPrograms(ShaderState& state, const ShaderKeywordSet& requested, SubProgram* chosen[kProgramSlotCount],
                       bool& restarted)
{
    restarted = false;
    for (int failures = 0;;)
    {
        bool failed = false;
        for (int slot = kProgramSlotVertex; slot < kProgramSlotCount && !failed; ++slot)
        {
            Program* program = state.GetProgram(slot);
            if (program == nullptr)
                continue;
            ShaderKeywordSet matched;
            int32_t status = 0;
            chosen[slot] = program->GetSubProgram(requested, matched, status);
            if (status == Program::kStatusFailed)
            {
                for (int other = kProgramSlotVertex; other < kProgramSlotCount; ++other)
                {
                    if (Program* filled = state.GetProgram(other))
                    {
                        // The failed sets go to every stage's program, not just the failing one,
                        // so that the retry moves all stages away from the same keywords together.
                        filled->AddFailedSet(requested);
                        filled->AddFailedSet(matched);
                    }
                }
                failed = true;
            }
        }
        if (!failed)
            break;
        // Drops the partial choices of this round, so giving up below leaves no stale pointers for
        // the caller.
        std::fill(chosen, chosen + kProgramSlotCount, nullptr);
        restarted = true;
        if (++failures == kMaxVariantRestarts)
            return false;
    }
    if (restarted)
    {
        for (int slot = kProgramSlotVertex; slot < kProgramSlotCount; ++slot)
        {
            if (Program* program = state.GetProgram(slot))
            {
                // Joins the state's failed sets with the program's own in a separate list, so
                // StripFailed does not iterate over a list the program itself holds. One program
                // left without variants makes the whole pass unsupported.
                std::vector<ShaderKeywordSet> failedSets = state.GetFailedVariants();
                failedSets.insert(failedSets.end(), program->GetFailedSets().begin(), program->GetFailedSets().end());
                program->StripFailed(failedSets);
                if (program->GetVariants().empty())
                    state.MarkUnsupported();
            }
        }
    }
    return !state.IsMarkedUnsupported();
}

// Takes the first pass of the error shader's active subshader and the first variant of each
// program, ignoring keywords. chosen is cleared first, so when no error shader is available the
// pass is applied with no programs at all.
bool UseErrorShaderPrograms(const ParsedShader* errorShader, SubProgram* chosen[kProgramSlotCount])
{
    std::fill(chosen, chosen + kProgramSlotCount, nullptr);
    if (errorShader == nullptr || errorShader->GetSubShaderCount() == 0)
        return false;
    const SubShader& active = errorShader->GetActiveSubShader();
    if (active.GetPassCount() == 0)
        return false;
    const ShaderState& state = active.GetPass(0).m_State;
    for (int slot = kProgramSlotVertex; slot < kProgramSlotCount; ++slot)
    {
        const Program* program = state.GetProgram(slot);
        if (program == nullptr || program->GetVariants().empty())
            continue;
        chosen[slot] = program->GetVariants().front();
        chosen[slot]->CreateGpuProgram();
    }
    return true;
}
} // namespace

// Returns the vertex sub-program that was bound, or null for a grab pass, for an unresolved
// UsePass, without a device, or when no vertex variant was chosen. A failed pass is still applied,
// with the error shader's programs but its own render state, and the sink is told whether variants
// had to be retried.
SubProgram* ApplyPass(Pass& pass, int32_t key, const ShaderPropertySheet* local, const GlobalShaderState& context,
                      const ParsedShader* errorShader, PassFailureSink* sink)
{
    if (pass.m_Kind == Pass::kGrabPass)
    {
        // The apply context is the process's shader state; a grab publishes
        // its texture there for the passes after it.
        ApplyGrabPass(pass, const_cast<GlobalShaderState&>(context));
        return nullptr;
    }
    if (pass.m_Kind != Pass::kNormal || !HasGfxDevice())
        return nullptr;
    ShaderState& state = pass.m_State;
    const ShaderPropertySheet* global = &context.GetProperties();

    SubProgram* chosen[kProgramSlotCount] = {};
    bool restarted = false;
    const bool served = ChooseSubPrograms(state, context.m_Keywords, chosen, restarted);
    const bool fragmentOnly = chosen[kProgramSlotVertex] == nullptr && chosen[kProgramSlotFragment] != nullptr &&
                              chosen[kProgramSlotFragment]->m_GpuProgram != nullptr &&
                              chosen[kProgramSlotFragment]->m_GpuProgram->GetProgramKind() == 6;
    if (!served || fragmentOnly)
    {
        UseErrorShaderPrograms(errorShader, chosen);
        if (sink != nullptr)
            sink->OnPassFailed(restarted);
    }

    // Indexed by device stage, whereas chosen is indexed by program slot; kSlotStages translates.
    // Stages without a program keep null in all three arrays.
    GpuProgram* programs[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    const uint8_t* bufferData[kShaderStageCount] = {};
    for (int slot = kProgramSlotVertex; slot < kProgramSlotCount; ++slot)
    {
        SubProgram* subProgram = chosen[slot];
        if (subProgram == nullptr)
            continue;
        if (subProgram->m_GpuProgram == nullptr)
            subProgram->CreateGpuProgram();
        const ShaderStage stage = kSlotStages[slot];
        programs[stage] = subProgram->m_GpuProgram;
        parameters[stage] = &subProgram->m_Parameters;
        // Packs into a buffer owned by the sub-program, so the pointer taken next is good only
        // until that sub-program is packed again.
        subProgram->m_Parameters.RepackValues(local, global, subProgram->m_PackedValues);
        bufferData[stage] = subProgram->m_PackedValues.data();
    }
    GfxDevice& device = GetGfxDevice();
    if (GfxThreadableDevice* threadable = device.GetThreadableDevice())
        threadable->SetShadersThreadable(programs, parameters, bufferData);
    else
        device.SetShadersMainThread(programs, parameters, bufferData);
    // A display list being recorded looks the sheets' values up again at
    // each call.
    if (GfxDeviceClient* recorder = GetClientRecordingDisplayList(); recorder == &device)
        recorder->AddDisplayListPatches(parameters, local, global);

    // A state that computes its own key replaces the caller's, and the entry is prepared here just
    // before it is looked up. Otherwise the entry must already exist from an earlier PrepareStates
    // with this key; if there is none, the device's render state is left as it was.
    if (state.ComputesOwnKey())
    {
        key = static_cast<int32_t>(state.ComputeStateKey(local, global));
        state.PrepareStates(key, local, global);
    }
    if (const ShaderState::CacheEntry* entry = state.FindEntry(key))
    {
        device.SetBlendState(entry->m_Blend);
        device.SetDepthState(entry->m_Depth);
        device.SetRasterState(entry->m_Raster);
        const int32_t reference = state.ResolveStencilRef(local, global);
        // With stencil disabled in the context, the reference value still reaches the device, but
        // through the auxiliary setting rather than a stencil state.
        if (context.m_StencilEnable != 0)
            device.SetStencilState(entry->m_Stencil, reference);
        else
            device.SetAuxIntSetting(reference);
    }
    return chosen[kProgramSlotVertex];
}
} // namespace Nuvra::Vornish
