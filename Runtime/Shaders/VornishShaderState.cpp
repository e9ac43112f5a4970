/*
 * Turns a pass's render state, where a value is either a literal or a property id, into device
 * state objects, and holds a counted program reference per filled slot. After Init,
 * ConvertFromParser copies the parsed values and prepares an entry under key 0.
 * CollectReferencedProperties lists the properties that can change those states, ComputeStateKey
 * hashes their current values, and PrepareStates caches blend, depth, raster and stencil objects
 * per key for FindEntry to hand out. SetProgram gathers failed keyword sets, so
 * StripFailedVariants belongs after the slots are filled.
 */
#include "Runtime/Shaders/VornishShaderState.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"

#include <algorithm>
#include <cstring>

namespace Nuvra::Vornish
{
namespace
{
// Ids at or above this are built-in values, never state-driving.
constexpr int32_t kFirstBuiltinPropertyID = 0x40000000;

// A property id of -1 marks a literal, which is returned without touching either sheet. The source
// reported by the lookup is dropped, so callers cannot tell a missing property from a found one.
float Resolve(const ShaderFloatValue& value, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
{
    if (value.m_PropertyID == -1)
        return value.m_Value;
    PropertySource source = kPropertySourceMissing;
    return GetShaderFloat(local, global, value.m_PropertyID, source);
}

// The float is brought into int range before the clamp. With the range 0 to 35, a property holding
// 40 gives 35, so callers can cast the result to a narrow field without losing bits.
int32_t ResolveInt(const ShaderFloatValue& value, const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                   int32_t low, int32_t high)
{
    return std::clamp(SaturateToInt(Resolve(value, local, global)), low, high);
}

// Unset means exactly the literals 8, 0, 0, 0. No sheet is consulted, so a set with a property
// reference counts as set even while that property holds the same number.
bool IsUnset(const StencilOperationSet& set)
{
    const auto literal = [](const ShaderFloatValue& value, float expected)
    { return value.m_PropertyID == -1 && value.m_Value == expected; };
    return literal(set.m_Compare, 8) && literal(set.m_Pass, 0) && literal(set.m_Fail, 0) && literal(set.m_ZFail, 0);
}

const ShaderPropertySheet* GlobalSheet()
{
    return &GlobalShaderState::Get().GetProperties();
}
} // namespace

ShaderState::~ShaderState()
{
    for (Program*& program : m_Programs)
    {
        if (program != nullptr)
            program->Release(kMemShader);
        program = nullptr;
    }
}

// Leaves m_Programs alone. Emptying m_Cache matters to ConvertFromParser: a leftover entry for key
// 0 would make its PrepareStates call return early and keep the old states.
void ShaderState::Init()
{
    const ShaderFloatValue zero = ShaderFloatValue::Literal(0);
    m_StencilRef = zero;
    m_SrcBlend = m_DstBlend = m_SrcBlendAlpha = m_DstBlendAlpha = m_BlendOp = m_BlendOpAlpha = m_ColorMask =
        m_AlphaToMask = zero;
    m_DepthWrite = m_DepthTest = zero;
    m_Cull = m_DepthBias = m_SlopeDepthBias = zero;
    m_StencilReadMask = m_StencilWriteMask = ShaderFloatValue::Literal(255);
    m_Stencil = m_StencilFront = m_StencilBack = StencilOperationSet{};
    m_Cache.clear();
    m_FailedVariants.clear();
    m_Referenced.clear();
    m_Unsupported = false;
    m_ComputesOwnKey = false;
    m_ProgramID = -1;
}

void ShaderState::ConvertFromParser(const ParserState& parser, const ShaderTagMap& passTags, UsedPropertyIDs& used)
{
    m_Cull = parser.m_Cull;
    m_DepthBias = parser.m_OffsetUnits;
    m_SlopeDepthBias = parser.m_OffsetFactor;
    m_SrcBlend = parser.m_SrcBlend;
    m_DstBlend = parser.m_DstBlend;
    m_SrcBlendAlpha = parser.m_SrcBlendAlpha;
    m_DstBlendAlpha = parser.m_DstBlendAlpha;
    m_BlendOp = parser.m_BlendOp;
    m_BlendOpAlpha = parser.m_BlendOpAlpha;
    m_ColorMask = parser.m_ColorMask;
    m_AlphaToMask = parser.m_AlphaToMask;
    m_DepthWrite = parser.m_DepthWrite;
    m_DepthTest = parser.m_DepthTest;
    m_StencilRef = parser.m_StencilRef;
    // CollectReferencedProperties leaves the stencil reference out, so its property is recorded
    // here instead. Literals and built-in ids fail the range test.
    if (m_StencilRef.m_PropertyID >= 0 && m_StencilRef.m_PropertyID < kFirstBuiltinPropertyID)
        AddUsedPropertyID(used, m_StencilRef.m_PropertyID);
    m_StencilReadMask = parser.m_StencilReadMask;
    m_StencilWriteMask = parser.m_StencilWriteMask;
    m_Stencil = parser.m_Stencil;
    m_StencilFront = parser.m_StencilFront;
    m_StencilBack = parser.m_StencilBack;
    m_ProgramID = parser.m_GpuProgramID;

    // Shadow casters get their bias from the caster settings, not a unit offset.
    const ShaderFloatValue one = ShaderFloatValue::Literal(1);
    // Only the pair 1 and 1 is zeroed; 1 and 2 would be kept. This has to happen before
    // PrepareStates, which bakes both biases into the raster state.
    const auto lightMode = passTags.find(kShaderTagLightMode);
    if (m_DepthBias == one && m_SlopeDepthBias == one && lightMode != passTags.end() &&
        lightMode->second == kShaderTagShadowCaster)
        m_DepthBias = m_SlopeDepthBias = ShaderFloatValue::Literal(0);

    // There is no local sheet at this point, so the global one serves as both. With a device
    // present, this makes the entry that FindEntry falls back on and IsSupported examines.
    PrepareStates(0, GlobalSheet(), GlobalSheet());
}

void ShaderState::SetProgram(int slot, Program* program)
{
    if (slot <= kProgramSlotNone || slot >= kProgramSlotCount || program == nullptr)
        return;
    // One unusable program marks the whole state unsupported, and the slot keeps whatever it held
    // before.
    if (!program->IsUsable())
    {
        m_Unsupported = true;
        return;
    }
    const std::vector<ShaderKeywordSet>& failed = program->GetFailedSets();
    m_FailedVariants.insert(m_FailedVariants.end(), failed.begin(), failed.end());
    // The new reference is taken before the old one is released, so setting the same program again
    // cannot drop its count to zero in between.
    program->AddRef();
    if (m_Programs[slot] != nullptr)
        m_Programs[slot]->Release(kMemShader);
    m_Programs[slot] = program;
}

void ShaderState::StripFailedVariants()
{
    if (m_FailedVariants.empty())
        return;
    for (Program* program : m_Programs)
    {
        if (program == nullptr)
            continue;
        // The list pools the failures of all the programs set so far, so a keyword set that failed
        // in one slot is stripped from the others as well.
        program->StripFailed(m_FailedVariants);
        // A program left without variants stays in its slot, but the state now counts as
        // unsupported.
        if (program->GetVariants().empty())
            m_Unsupported = true;
    }
}

void ShaderState::CollectReferencedProperties(const ShaderPropertySheet* defaults, std::vector<int32_t>& stateDriving)
{
    m_Referenced.clear();
    m_ComputesOwnKey = false;
    // These are the values that go into the cached state objects. The stencil reference is absent
    // because ResolveStencilRef reads it separately. A value newly added to a cached state must be
    // listed here too, or a change to its property would not change the key.
    const ShaderFloatValue* values[] = {
        &m_SrcBlend,
        &m_DstBlend,
        &m_SrcBlendAlpha,
        &m_DstBlendAlpha,
        &m_ColorMask,
        &m_AlphaToMask,
        &m_BlendOp,
        &m_BlendOpAlpha,
        &m_DepthWrite,
        &m_DepthTest,
        &m_Cull,
        &m_DepthBias,
        &m_SlopeDepthBias,
        &m_StencilReadMask,
        &m_StencilWriteMask,
        &m_Stencil.m_Compare,
        &m_Stencil.m_Pass,
        &m_Stencil.m_Fail,
        &m_Stencil.m_ZFail,
        &m_StencilFront.m_Compare,
        &m_StencilFront.m_Pass,
        &m_StencilFront.m_Fail,
        &m_StencilFront.m_ZFail,
        &m_StencilBack.m_Compare,
        &m_StencilBack.m_Pass,
        &m_StencilBack.m_Fail,
        &m_StencilBack.m_ZFail,
    };
    for (const ShaderFloatValue* value : values)
    {
        const int32_t id = value->m_PropertyID;
        if (id < 0 || id >= kFirstBuiltinPropertyID)
            continue;
        if (std::find(m_Referenced.begin(), m_Referenced.end(), id) != m_Referenced.end())
            continue;
        m_Referenced.push_back(id);
        // One referenced property without a default value is enough to set the flag for the whole
        // state.
        if (defaults == nullptr || defaults->FindFloat(id) < 0)
            m_ComputesOwnKey = true;
        // Unlike m_Referenced, this list is not cleared here, so it can gather ids over several
        // states; hence its own duplicate check.
        if (std::find(stateDriving.begin(), stateDriving.end(), id) == stateDriving.end())
            stateDriving.push_back(id);
    }
}

// Hashes the values in the order of m_Referenced, so keys are comparable only while that list is
// unchanged. Two ids holding 1 and 2 give eight bytes to hash, and swapping the values gives
// different input.
uint32_t ShaderState::ComputeStateKey(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const
{
    std::vector<float> values;
    values.reserve(m_Referenced.size());
    for (const int32_t id : m_Referenced)
    {
        PropertySource source = kPropertySourceMissing;
        values.push_back(GetShaderFloat(local, global, id, source));
    }
    return MurmurHash2A(values.data(), values.size() * sizeof(float), kMurmurHashSeed);
}

uint32_t ShaderState::ComputeShadowCasterHash(const void* passIdentity, const ShaderKeywordSet& keywords,
                                              const ShaderPropertySheet* local,
                                              const ShaderPropertySheet* global) const
{
    // The fixed head is 24 bytes: 8 for the pass identity, widened to 64 bits whatever the pointer
    // size, then 16 for the two keyword words.
    std::vector<uint8_t> bytes(24, 0);
    const uint64_t identity = reinterpret_cast<uintptr_t>(passIdentity);
    const uint64_t words[2] = {keywords.GetWord(0), keywords.GetWord(1)};
    std::memcpy(bytes.data(), &identity, sizeof(identity));
    std::memcpy(bytes.data() + 8, words, sizeof(words));
    for (Program* program : m_Programs)
    {
        if (program == nullptr)
            continue;
        // Only the variant is of interest; the matched set and status are discarded. A program
        // with no variant for these keywords adds nothing to the hash input.
        ShaderKeywordSet matched;
        int32_t status = 0;
        if (SubProgram* variant = program->GetSubProgram(keywords, matched, status))
            variant->m_Parameters.PrepareValues(local, global, bytes, bytes.size(), nullptr, nullptr);
    }
    return MurmurHash2A(bytes.data(), bytes.size(), kMurmurHashSeed);
}

GfxBlendState ShaderState::ResolveBlend(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const
{
    GfxBlendState blend;
    blend.m_RenderTargetWriteMask = static_cast<uint8_t>(ResolveInt(m_ColorMask, local, global, 0, 15));
    blend.m_SourceBlend = static_cast<uint8_t>(ResolveInt(m_SrcBlend, local, global, 0, 10));
    blend.m_DestinationBlend = static_cast<uint8_t>(ResolveInt(m_DstBlend, local, global, 0, 10));
    blend.m_SourceBlendAlpha = static_cast<uint8_t>(ResolveInt(m_SrcBlendAlpha, local, global, 0, 10));
    blend.m_DestinationBlendAlpha = static_cast<uint8_t>(ResolveInt(m_DstBlendAlpha, local, global, 0, 10));
    blend.m_BlendOperation = static_cast<uint8_t>(ResolveInt(m_BlendOp, local, global, 0, 35));
    blend.m_BlendOperationAlpha = static_cast<uint8_t>(ResolveInt(m_BlendOpAlpha, local, global, 0, 35));
    // Tested as a float, so 0.5 turns it on, with no rounding to an integer first.
    blend.m_AlphaToMask = Resolve(m_AlphaToMask, local, global) != 0.0f;
    return blend;
}

GfxDepthState ShaderState::ResolveDepth(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const
{
    GfxDepthState depth;
    depth.m_DepthWrite = Resolve(m_DepthWrite, local, global) != 0.0f;
    depth.m_DepthFunction = static_cast<int8_t>(ResolveInt(m_DepthTest, local, global, 0, 8));
    return depth;
}

GfxRasterState ShaderState::ResolveRaster(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const
{
    GfxRasterState raster;
    raster.m_CullMode = ResolveInt(m_Cull, local, global, 0, 2);
    // The constant bias becomes a whole number, while the slope bias below keeps its fraction.
    raster.m_DepthBias = SaturateToInt(Resolve(m_DepthBias, local, global));
    raster.m_SlopeScaledDepthBias = Resolve(m_SlopeDepthBias, local, global);
    return raster;
}

GfxStencilState ShaderState::ResolveStencil(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const
{
    GfxStencilState stencil;
    // The masks are not clamped: the cast keeps the low eight bits, so 255 stays 255 and 256
    // becomes 0.
    stencil.m_ReadMask = static_cast<uint8_t>(SaturateToInt(Resolve(m_StencilReadMask, local, global)));
    stencil.m_WriteMask = static_cast<uint8_t>(SaturateToInt(Resolve(m_StencilWriteMask, local, global)));

    const StencilOperationSet* front = &m_StencilFront;
    const StencilOperationSet* back = &m_StencilBack;
    // A shared set that is not unset takes precedence over the per-face sets, on the faces chosen
    // by the cull mode: both for 0, back for 1, front for 2. The other face keeps its own set.
    if (!IsUnset(m_Stencil))
    {
        switch (ResolveInt(m_Cull, local, global, 0, 2))
        {
        case 0:
            front = back = &m_Stencil;
            break;
        case 1:
            back = &m_Stencil;
            break;
        default:
            front = &m_Stencil;
            break;
        }
    }
    const auto fill = [&](const StencilOperationSet& set, uint8_t& compare, uint8_t& pass, uint8_t& fail,
                          uint8_t& zfail)
    {
        compare = static_cast<uint8_t>(ResolveInt(set.m_Compare, local, global, 0, 8));
        pass = static_cast<uint8_t>(ResolveInt(set.m_Pass, local, global, 0, 7));
        fail = static_cast<uint8_t>(ResolveInt(set.m_Fail, local, global, 0, 7));
        zfail = static_cast<uint8_t>(ResolveInt(set.m_ZFail, local, global, 0, 7));
    };
    // Tested after the override above, so a shared set alone can enable stencil. A face that is
    // still unset is not filled and keeps the defaults of GfxStencilState.
    const bool frontSet = !IsUnset(*front);
    const bool backSet = !IsUnset(*back);
    stencil.m_StencilEnable = frontSet || backSet;
    if (frontSet)
        fill(*front, stencil.m_FrontFunction, stencil.m_FrontPass, stencil.m_FrontFail, stencil.m_FrontDepthFail);
    if (backSet)
        fill(*back, stencil.m_BackFunction, stencil.m_BackPass, stencil.m_BackFail, stencil.m_BackDepthFail);
    return stencil;
}

int32_t ShaderState::ResolveStencilRef(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const
{
    return SaturateToInt(Resolve(m_StencilRef, local, global));
}

// A known key returns at once without comparing values, so the caller must use a different key
// whenever a referenced property changes. Without a device nothing is cached, and a later call can
// still build the entry.
void ShaderState::PrepareStates(int32_t key, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
{
    for (const CacheEntry& entry : m_Cache)
    {
        if (entry.m_Key == key)
            return;
    }
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    CacheEntry entry;
    entry.m_Key = key;
    entry.m_Blend = device.CreateBlendState(ResolveBlend(local, global));
    entry.m_Depth = device.CreateDepthState(ResolveDepth(local, global));
    entry.m_Raster = device.CreateRasterState(ResolveRaster(local, global));
    entry.m_Stencil = device.CreateStencilState(ResolveStencil(local, global));
    m_Cache.push_back(entry);
}

// An unknown key gets the first entry made, normally the one for key 0, and null comes back only
// when the cache is empty. The pointer refers into m_Cache, so it does not outlive a call to Init.
const ShaderState::CacheEntry* ShaderState::FindEntry(int32_t key) const
{
    for (const CacheEntry& entry : m_Cache)
    {
        if (entry.m_Key == key)
            return &entry;
    }
    return m_Cache.empty() ? nullptr : &m_Cache.front();
}

bool ShaderState::IsSupported() const
{
    if (m_Unsupported)
        return false;
    // With no resolved states there is no blend mode to check, so the state passes.
    if (m_Cache.empty())
        return true;
    // Judged on the first entry alone, whose blend operations are already resolved and clamped.
    const GfxBlendState& blend = m_Cache.front().m_Blend->m_SourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Min and max need their capability; advanced modes need theirs and
    // the same mode on both colour and alpha.
    const auto isMinMax = [](int op) { return op == 3 || op == 4; };
    const auto isAdvanced = [](int op) { return op >= 21 && op <= 35; };
    const int op = blend.m_BlendOperation, alphaOp = blend.m_BlendOperationAlpha;
    if ((isMinMax(op) || isMinMax(alphaOp)) && !caps.hasBlendMinMax)
        return false;
    if (isAdvanced(op) && (!caps.hasAdvancedBlend || alphaOp != op))
        return false;
    // Catches an advanced mode on alpha alone, such as colour 0 with alpha 21. When both are 21,
    // the test above has already checked the capability.
    if (isAdvanced(alphaOp) && alphaOp != op)
        return false;
    return true;
}
} // namespace Nuvra::Vornish
