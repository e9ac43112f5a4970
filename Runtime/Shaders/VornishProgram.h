#pragma once
// Programs and their variants. One program slot of a pass (vertex,
// fragment, geometry, hull, domain) is a Program: the compiled variants of
// that stage, one SubProgram per keyword combination. A draw asks for the
// variant that best fits the enabled keywords; answers are cached per
// requested set, and GPU programs are created on first use.
//
//   Vornish::Program* program = Vornish::BuildProgram(records, kProgramSlotVertex, -1, &used, asset,
//   kMemShader); ShaderKeywordSet matched; int32_t status = 0; Vornish::SubProgram* variant =
//   program->GetSubProgram(enabled, matched, status); program->Release(kMemShader);

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/VornishParseTree.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Nuvra
{
class GpuProgram;

// What a device's program creation may hand back in place of what the
// record said: parameters found by introspection, and channel assignments.
struct GpuProgramCreateOutput
{
    bool m_HasParameters = false;
    GpuProgramParameters m_Parameters;
    bool m_HasChannels = false;
    uint32_t m_TargetsMask = 0;
    uint32_t m_SourcesMask = 0;
    int8_t m_ChannelSources[Vornish::ParserSubProgram::kChannelTargetCount] = {};
};

// What a shader asset offers its programs: the rows of its sub-program
// blob, and its name for messages.
class ShaderSubProgramSource
{
public:
    virtual ~ShaderSubProgramSource() = default;
    // The blob row of a program index; false when the asset has none.
    virtual bool GetSubProgramData(int32_t index, const uint8_t*& data, size_t& size) const = 0;
    virtual const char* GetShaderAssetName() const = 0;
    virtual int32_t GetShaderInstanceID() const = 0;
};
} // namespace Nuvra

namespace Nuvra::Vornish
{
class SubProgram
{
public:
    SubProgram() = default;
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Has the device create the GPU program (once).
    void CreateGpuProgram();

    GpuProgramParameters m_Parameters;
    uint32_t m_TargetsMask = 0;
    uint32_t m_SourcesMask = 0;
    int8_t m_ChannelSources[ParserSubProgram::kChannelTargetCount];
    bool m_HasChannels = false;
    GpuProgram* m_GpuProgram = nullptr;
    ShaderKeywordSet m_Keywords;
    int32_t m_StageType = 0;
    std::vector<uint8_t> m_Code; // freed once the GPU program exists
    // The parameter buffer last packed for a pass applied with this
    // sub-program; kept so that applying a pass allocates nothing.
    std::vector<uint8_t> m_PackedValues;
    std::string m_ShaderName;
    UsedPropertyIDs* m_UsedProperties = nullptr;
};

// Frees a sub-program; what a device's DestroySubProgram ends with.
void DeleteSubProgram(SubProgram* subProgram);

struct ShaderKeywordSetHash
{
    size_t operator()(const ShaderKeywordSet& set) const
    {
        const uint64_t mixed = set.GetWord(0) * 0x9E3779B97F4A7C15ull ^ set.GetWord(1);
        return static_cast<size_t>(mixed ^ (mixed >> 29));
    }
};

class Program : public ThreadSharedObject
{
public:
    // GetSubProgram's status when the chosen variant's GPU program failed.
    static constexpr int32_t kStatusFailed = 2;

    Program(MemLabel label, int32_t stage, int32_t programID);

    // Takes the sub-program: appended as a variant, or, when its GPU program
    // exists and is unsupported (not on the null device), its keyword set
    // joins the failed sets and it is destroyed.
    void AddSubProgram(SubProgram* subProgram);
    bool IsUsable() const { return m_Offered && !m_Variants.empty(); }
    SubProgram* GetSubProgram(const ShaderKeywordSet& requested, ShaderKeywordSet& matched, int32_t& status)
    {
        // The same keywords as last time: the answer the cache gave then.
        if (m_HasLast && m_LastRequested == requested)
        {
            status = 0;
            matched = m_LastResult != nullptr ? m_LastResult->m_Keywords : requested;
            return m_LastResult;
        }
        return FindSubProgram(requested, matched, status);
    }
    // The index of the best-scoring variant outside failed, or -1.
    int FindBestVariant(const ShaderKeywordSet& requested, const std::vector<ShaderKeywordSet>& failed) const;
    void AddFailedSet(const ShaderKeywordSet& set);
    // Removes the variants whose keyword sets are in list (order not kept).
    void StripFailed(const std::vector<ShaderKeywordSet>& list);

    const std::vector<SubProgram*>& GetVariants() const { return m_Variants; }
    const std::vector<ShaderKeywordSet>& GetFailedSets() const { return m_FailedSets; }
    int32_t GetProgramID() const { return m_ProgramID; }
    int32_t GetStage() const { return m_Stage; }
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }

protected:
    ~Program() override;

private:
    SubProgram* FindSubProgram(const ShaderKeywordSet& requested, ShaderKeywordSet& matched, int32_t& status);
    void RememberLast(const ShaderKeywordSet& requested, SubProgram* result);

    MemLabel m_Label;
    std::vector<SubProgram*> m_Variants;
    std::vector<ShaderKeywordSet> m_VariantKeywords;
    std::unordered_map<ShaderKeywordSet, SubProgram*, ShaderKeywordSetHash> m_Cache;
    // The cache's last answer, found again without hashing: a pass is applied
    // with the same keywords draw after draw. Valid while its entry is cached.
    ShaderKeywordSet m_LastRequested;
    SubProgram* m_LastResult = nullptr;
    bool m_HasLast = false;
    int32_t m_ProgramID;
    int32_t m_Stage;
    std::vector<ShaderKeywordSet> m_FailedSets;
    bool m_Offered = false;
    bool m_UsesShadowKeywords = false;
};

// The sub-program of a record, or null when its type is not for this device.
SubProgram* CreateSubProgram(const ParserSubProgram& record, UsedPropertyIDs* used,
                             const ShaderSubProgramSource* asset);
// A program (reference count 1) offered every record's sub-program in order.
Program* BuildProgram(const ParserProgramList& records, int32_t stage, int32_t programID,
                      UsedPropertyIDs* used, const ShaderSubProgramSource* asset, MemLabel label);
} // namespace Nuvra::Vornish
