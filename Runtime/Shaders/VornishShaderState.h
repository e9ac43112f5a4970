#pragma once
// The render state of a pass: every blend, depth, raster and stencil value
// as a literal or a float property, the pass's programs, and a small cache
// of device state objects keyed by a hash of the property values the state
// refers to. Property values become enum indices through one saturating
// conversion and are clamped to their ranges.
//
//   state.ConvertFromParser(parserPass.m_State, parserPass.m_Tags, used);
//   uint32_t key = state.ComputeStateKey(&material, &global);
//   state.PrepareStates(key, &material, &global);

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/VornishParseTree.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
class ShaderPropertySheet;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;
} // namespace Nuvra

namespace Nuvra::Vornish
{
class Program;

class ShaderState
{
public:
    struct CacheEntry
    {
        int32_t m_Key = 0;
        const DeviceBlendState* m_Blend = nullptr;
        const DeviceDepthState* m_Depth = nullptr;
        const DeviceRasterState* m_Raster = nullptr;
        const DeviceStencilState* m_Stencil = nullptr;
    };

    ShaderState() { Init(); }
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    void Init();
    // The pass's values from the parser state; a stencil reference naming a
    // user property joins used. Prepares key 0 from the global sheet.
    void ConvertFromParser(const ParserState& parser, const ShaderTagMap& passTags, UsedPropertyIDs& used);
    // Takes a reference to a usable program; an unusable one marks the state unsupported.
    void SetProgram(int slot, Program* program);
    void StripFailedVariants();
    void CollectReferencedProperties(const ShaderPropertySheet* defaults, std::vector<int32_t>& stateDriving);
    uint32_t ComputeStateKey(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const;
    // A hash of what the pass's programs would be given for these keywords
    // and sheets, after the pass's identity and the keywords (shadow batching).
    uint32_t ComputeShadowCasterHash(const void* passIdentity, const ShaderKeywordSet& keywords,
                                     const ShaderPropertySheet* local, const ShaderPropertySheet* global) const;
    void PrepareStates(int32_t key, const ShaderPropertySheet* local, const ShaderPropertySheet* global);
    bool IsSupported() const;

    // Resolved descriptions (clamped) for a pair of sheets.
    GfxBlendState ResolveBlend(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const;
    GfxDepthState ResolveDepth(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const;
    GfxRasterState ResolveRaster(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const;
    GfxStencilState ResolveStencil(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const;
    int32_t ResolveStencilRef(const ShaderPropertySheet* local, const ShaderPropertySheet* global) const;

    // The entry of a key, the first entry when none matches, null when empty.
    const CacheEntry* FindEntry(int32_t key) const;
    const std::vector<CacheEntry>& GetCache() const { return m_Cache; }
    Program* GetProgram(int slot) const { return m_Programs[slot]; }
    std::vector<ShaderKeywordSet>& GetFailedVariants() { return m_FailedVariants; }
    bool IsMarkedUnsupported() const { return m_Unsupported; }
    void MarkUnsupported() { m_Unsupported = true; }
    bool ComputesOwnKey() const { return m_ComputesOwnKey; }
    const std::vector<int32_t>& GetReferencedProperties() const { return m_Referenced; }
    int32_t GetProgramID() const { return m_ProgramID; }

    // Value fields, in the order their kinds are listed.
    ShaderFloatValue m_StencilRef;
    ShaderFloatValue m_SrcBlend, m_DstBlend, m_SrcBlendAlpha, m_DstBlendAlpha, m_BlendOp, m_BlendOpAlpha, m_ColorMask,
        m_AlphaToMask;
    ShaderFloatValue m_DepthWrite, m_DepthTest;
    ShaderFloatValue m_Cull, m_DepthBias, m_SlopeDepthBias;
    ShaderFloatValue m_StencilReadMask, m_StencilWriteMask;
    StencilOperationSet m_Stencil, m_StencilFront, m_StencilBack;

private:
    std::vector<CacheEntry> m_Cache;
    Program* m_Programs[kProgramSlotCount] = {};
    std::vector<ShaderKeywordSet> m_FailedVariants;
    bool m_Unsupported = false;
    std::vector<int32_t> m_Referenced;
    bool m_ComputesOwnKey = false;
    int32_t m_ProgramID = -1;
};
} // namespace Nuvra::Vornish
