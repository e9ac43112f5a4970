/*
 * Builds runtime programs from parsed sub-program records and picks the variant that best fits a
 * requested keyword set. BuildProgram turns records into sub-programs, compiles the first one at
 * once and gives them to a Program, which owns them. The others are compiled when FindSubProgram
 * first chooses them. Settled choices are cached by requested set, while keyword sets that failed
 * to compile go on a list that later searches skip. StripFailed removes variants by such a list
 * and empties the cache.
 */
#include "Runtime/Shaders/VornishProgram.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/SubProgramRecord.h"
#include "Runtime/Shaders/VornishParser.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Nuvra::Vornish
{
namespace
{
// Keyword indices with fixed meanings (the keyword map registers them first).
constexpr int kKeywordShadowsDepth = 6;
constexpr int kKeywordShadowsScreen = 7;
constexpr int kKeywordShadowsCube = 8;
// BuildProgram drops records with this keyword when the device lacks native shadow maps.
constexpr int kKeywordShadowsNative = 11;
// Matrix parameters of records carry rows; every one has four columns.
constexpr int32_t kMatrixColumns = 4;

// True when no real compilation can take place, so an unsupported program isn't counted as a
// failure.
bool OnNullDevice()
{
    return !HasGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNull;
}

const char* AssetName(const ShaderSubProgramSource* asset)
{
    return asset != nullptr ? asset->GetShaderAssetName() : "<unknown shader>";
}

int32_t AssetInstanceID(const ShaderSubProgramSource* asset)
{
    return asset != nullptr ? asset->GetShaderInstanceID() : 0;
}

void WarnAboutAsset(const char* format, const ShaderSubProgramSource* asset)
{
    LogMessage(FormatString(format, AssetName(asset)).c_str(), 0, __FILE__, __LINE__, kLogModeWarning,
               AssetInstanceID(asset), 0, 0);
}

int Score(const ShaderKeywordSet& variant, const ShaderKeywordSet& requested)
{
    int score = 0;
    for (int word = 0; word < 2; ++word)
    {
        const uint64_t bits = variant.GetWord(word);
        const uint64_t wanted = requested.GetWord(word);
        // A requested keyword the variant has adds 1, one it has without being asked costs 16, and
        // a requested one it lacks costs nothing. For a request of A and B, the variant A B scores
        // 2, the empty one 0, and A C scores 1 - 16 = -15.
        score += std::popcount(bits & wanted) - 16 * std::popcount(bits & ~wanted);
    }
    return score;
}

bool Contains(const std::vector<ShaderKeywordSet>& sets, const ShaderKeywordSet& set)
{
    return std::find(sets.begin(), sets.end(), set) != sets.end();
}

void DestroyWithDevice(SubProgram* subProgram)
{
    // The device releases the sub-program while there is one; after it is gone, the memory is
    // freed directly.
    if (HasGfxDevice())
        GetGfxDevice().DestroySubProgram(subProgram);
    else
        DeleteSubProgram(subProgram);
}

void RegisterParameters(GpuProgramParameters& parameters,
                        const std::vector<ParserSubProgram::VectorParam>& vectors,
                        const std::vector<ParserSubProgram::MatrixParam>& matrices, int32_t constantBuffer,
                        UsedPropertyIDs* used)
{
    for (const ParserSubProgram::VectorParam& vector : vectors)
        parameters.AddValueParam(vector.m_Name.c_str(), vector.m_Index, vector.m_Type, vector.m_Dimension,
                                 constantBuffer, used);
    for (const ParserSubProgram::MatrixParam& matrix : matrices)
        parameters.AddMatrixParam(matrix.m_Name.c_str(), matrix.m_Index, matrix.m_Type, matrix.m_Rows,
                                  kMatrixColumns, constantBuffer, used);
}
} // namespace

// --- SubProgram --------------------------------------------------------------

SubProgram::~SubProgram()
{
    if (m_GpuProgram == nullptr)
        return;
    if (HasGfxDevice())
        GetGfxDevice().DestroyGpuProgram(m_GpuProgram);
    else
        delete m_GpuProgram;
}

void DeleteSubProgram(SubProgram* subProgram)
{
    NUVRA_DELETE(subProgram, kMemShader);
}

void SubProgram::CreateGpuProgram()
{
    // Repeated calls do nothing once a program exists. If creation returned null, the code is
    // still held and a later call tries again.
    if (m_GpuProgram != nullptr || !HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    GpuProgramCreateOutput output;
    m_GpuProgram = device.CreateGpuProgram(m_StageType, m_Code.data(), m_Code.size(), &output);
    if (m_GpuProgram != nullptr && m_GpuProgram->IsSupported())
        device.SetGpuProgramName(m_GpuProgram, m_ShaderName.c_str());
    // What the device reports after compiling replaces the parameters and channels taken from the
    // record.
    if (output.m_HasParameters)
        m_Parameters.CopyFrom(output.m_Parameters);
    if (output.m_HasChannels)
    {
        m_TargetsMask = output.m_TargetsMask;
        m_SourcesMask = output.m_SourcesMask;
        // The byte count is that of the destination, so the source array must have the same
        // element type and at least the same length.
        std::memcpy(m_ChannelSources, output.m_ChannelSources, sizeof(m_ChannelSources));
        m_HasChannels = true;
    }
    if (m_GpuProgram != nullptr)
    {
        // Swapping with an empty temporary releases the memory, which clear() would not promise.
        // This also happens for an unsupported program, so it isn't compiled again.
        std::vector<uint8_t>().swap(m_Code);
        std::string().swap(m_ShaderName);
    }
}

SubProgram* CreateSubProgram(const ParserSubProgram& record, UsedPropertyIDs* used,
                             const ShaderSubProgramSource* asset)
{
    // An index of 0 or more refers to binary data held by the asset. If that data is missing or
    // can't be decoded, a warning is logged and the record's own fields are used below.
    if (record.m_ProgramIndex >= 0)
    {
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (asset == nullptr || !asset->GetSubProgramData(record.m_ProgramIndex, data, size))
        {
            WarnAboutAsset("Failed to find expected binary shader data in '%s'.", asset);
        }
        else
        {
            // The type is read from the raw data first, so a program to be skipped is never
            // decoded. Type 0 is not skipped here and goes on to decoding.
            const uint32_t type = GetGpuProgramTypeFromBlob(data, data + size);
            if (type != 0 && ShouldSkipProgramType(static_cast<int32_t>(type)))
                return nullptr;
            ParserSubProgram decoded;
            // The decoded record takes the place of the original one. The recursion ends there as
            // long as its m_ProgramIndex is still the default -1.
            if (DecodeSubProgramRecord(data, size, AssetName(asset), decoded))
                return CreateSubProgram(decoded, used, asset);
            WarnAboutAsset("Failed to load GpuProgram from binary shader data in '%s'.", asset);
        }
    }
    // A null result means the record was skipped, so callers must test for it.
    if (ShouldSkipProgramType(record.m_StageType))
        return nullptr;

    SubProgram* subProgram = NUVRA_NEW(SubProgram, kMemShader)();
    subProgram->m_StageType = record.m_StageType;
    subProgram->m_Code = record.m_Code;
    subProgram->m_UsedProperties = used;
    // Taken from the parser's process-wide name, so sub-programs must be built before another
    // parse changes it.
    subProgram->m_ShaderName = GetCurrentShaderName();
    subProgram->m_Keywords = record.m_Keywords;

    // Channel assignments; a record that binds nothing feeds the vertex
    // position to input 0.
    if (!subProgram->m_HasChannels)
    {
        // Narrowing loses nothing for sources set through BindChannel, which admits -1 to 7.
        for (int target = 0; target < ParserSubProgram::kChannelTargetCount; ++target)
            subProgram->m_ChannelSources[target] = static_cast<int8_t>(record.m_ChannelSources[target]);
        subProgram->m_SourcesMask = record.m_SourcesMask;
        subProgram->m_TargetsMask = record.m_TargetsMask;
        if (record.m_TargetsMask == 0)
        {
            subProgram->m_ChannelSources[0] = 0;
            subProgram->m_SourcesMask |= 1u;
            subProgram->m_TargetsMask |= 1u;
        }
        subProgram->m_HasChannels = true;
    }

    GpuProgramParameters& parameters = subProgram->m_Parameters;
    // Buffer index -1 stands for parameters outside any constant buffer.
    RegisterParameters(parameters, record.m_Vectors, record.m_Matrices, -1, used);
    for (const ParserSubProgram::ConstantBuffer& buffer : record.m_ConstantBuffers)
    {
        const int32_t nameID = GetShaderPropertyId(buffer.m_Name.c_str());
        int32_t bindIndex = -1;
        // The first binding of that name wins, and a buffer without one keeps -1.
        for (const ParserSubProgram::ConstantBufferBinding& binding : record.m_ConstantBufferBindings)
            if (binding.m_Name == buffer.m_Name)
            {
                bindIndex = binding.m_BindIndex;
                break;
            }
        const int32_t index = parameters.AddConstantBuffer(nameID, buffer.m_Size, bindIndex);
        if (HasGfxDevice())
            GetGfxDevice().RegisterConstantBuffer(nameID, parameters.GetConstantBuffers()[index].m_Size);
        RegisterParameters(parameters, buffer.m_Vectors, buffer.m_Matrices, index, used);
    }
    parameters.MakeReady();
    for (const ParserSubProgram::TextureParam& texture : record.m_Textures)
        parameters.AddTextureParam(texture.m_Name.c_str(), texture.m_Index, texture.m_Sampler,
                                   texture.m_Dimension, used);
    for (const ParserSubProgram::BufferParam& buffer : record.m_Buffers)
        parameters.AddBufferParam(buffer.m_Name.c_str(), buffer.m_Index, used);
    return subProgram;
}

// --- Program -----------------------------------------------------------------

Program::Program(MemLabel label, int32_t stage, int32_t programID)
    : m_Label(label), m_ProgramID(programID), m_Stage(stage)
{
}

Program::~Program()
{
    for (SubProgram* subProgram : m_Variants)
        DestroyWithDevice(subProgram);
}

// Takes ownership. The sub-program may already be destroyed on return, so the caller must not use
// the pointer afterwards.
void Program::AddSubProgram(SubProgram* subProgram)
{
    m_Offered = true;
    const GpuProgram* gpuProgram = subProgram->m_GpuProgram;
    // A null program here usually means not compiled yet, so the variant is kept and
    // FindSubProgram judges it later.
    if (gpuProgram == nullptr || gpuProgram->IsSupported() || OnNullDevice())
    {
        const ShaderKeywordSet& keywords = subProgram->m_Keywords;
        if (keywords.IsEnabled(kKeywordShadowsDepth) || keywords.IsEnabled(kKeywordShadowsScreen) ||
            keywords.IsEnabled(kKeywordShadowsCube))
            m_UsesShadowKeywords = true;
        // The two vectors run in parallel: index i must mean the same variant in both, so they
        // grow and shrink together.
        m_Variants.push_back(subProgram);
        m_VariantKeywords.push_back(keywords);
        return;
    }
    AddFailedSet(subProgram->m_Keywords);
    DestroyWithDevice(subProgram);
}

int Program::FindBestVariant(const ShaderKeywordSet& requested,
                             const std::vector<ShaderKeywordSet>& failed) const
{
    int best = -1;
    int bestScore = 0;
    for (size_t i = 0; i < m_VariantKeywords.size(); ++i)
    {
        if (Contains(failed, m_VariantKeywords[i]))
            continue;
        const int score = Score(m_VariantKeywords[i], requested);
        // The test on best lets the first candidate win even with a negative score. The strict
        // comparison gives ties to the earlier variant, and -1 comes back when every variant is on
        // the failed list or there are none.
        if (best < 0 || score > bestScore)
        {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

SubProgram* Program::FindSubProgram(const ShaderKeywordSet& requested, ShaderKeywordSet& matched,
                                    int32_t& status)
{
    status = 0;
    matched = requested;
    // This early return leaves the cache alone, unlike a search that finds nothing further down,
    // which stores null.
    if (m_Variants.empty() && m_ProgramID == -1)
        return nullptr;
    const auto cached = m_Cache.find(requested);
    if (cached != m_Cache.end())
    {
        // A cached null is a valid answer, and matched then stays equal to the request.
        if (cached->second != nullptr)
            matched = cached->second->m_Keywords;
        RememberLast(requested, cached->second);
        return cached->second;
    }

    SubProgram* result = nullptr;
    const int best = FindBestVariant(requested, m_FailedSets);
    if (best >= 0)
    {
        result = m_Variants[static_cast<size_t>(best)];
        matched = result->m_Keywords;
        // Variants after the first are usually compiled here, when a request first selects them.
        result->CreateGpuProgram();
        const bool failed = result->m_GpuProgram == nullptr || !result->m_GpuProgram->IsSupported();
        if (failed && !OnNullDevice())
        {
            // The failed variant stays in m_Variants, but its keywords now exclude it and any
            // other variant with the same set from later searches. The failed sub-program is still
            // returned, so callers need to check status.
            AddFailedSet(requested);
            AddFailedSet(matched);
            m_Offered = true;
            status = kStatusFailed;
        }
    }
    // A failure isn't cached, so the next identical request searches again and can reach the next
    // best variant.
    if (status != kStatusFailed)
    {
        m_Cache[requested] = result;
        RememberLast(requested, result);
    }
    return result;
}

void Program::AddFailedSet(const ShaderKeywordSet& set)
{
    if (!Contains(m_FailedSets, set))
        m_FailedSets.push_back(set);
}

void Program::RememberLast(const ShaderKeywordSet& requested, SubProgram* result)
{
    m_LastRequested = requested;
    m_LastResult = result;
    m_HasLast = true;
}

void Program::StripFailed(const std::vector<ShaderKeywordSet>& list)
{
    // The cache and the last result may point at variants about to be destroyed, so they are
    // emptied first.
    m_Cache.clear();
    m_HasLast = false;
    for (size_t i = 0; i < m_Variants.size();)
    {
        if (!Contains(list, m_VariantKeywords[i]))
        {
            ++i;
            continue;
        }
        DestroyWithDevice(m_Variants[i]);
        // The last variant fills the gap and i stays put, so the moved one is tested too.
        // Stripping A from A, B, C leaves C, B; the new order can change which variant wins a tie.
        m_Variants[i] = m_Variants.back();
        m_VariantKeywords[i] = m_VariantKeywords.back();
        m_Variants.pop_back();
        m_VariantKeywords.pop_back();
    }
}

Program* BuildProgram(const ParserProgramList& records, int32_t stage, int32_t programID,
                      UsedPropertyIDs* used, const ShaderSubProgramSource* asset, MemLabel label)
{
    Program* program = NUVRA_NEW(Program, label)(label, stage, programID);
    const bool nativeShadowsUsable = OnNullDevice() || GetGraphicsCaps().hasNativeShadowMaps;
    bool first = true;
    for (const ParserSubProgram& record : records)
    {
        // Skipped before creation, so such a record doesn't use up the early compile meant for the
        // first variant.
        if (record.m_Keywords.IsEnabled(kKeywordShadowsNative) && !nativeShadowsUsable)
            continue;
        SubProgram* subProgram = CreateSubProgram(record, used, asset);
        if (subProgram == nullptr)
            continue;
        // Compiling comes before AddSubProgram, which can then reject an unsupported first variant
        // at once and note its keywords as failed.
        if (first)
            subProgram->CreateGpuProgram();
        first = false;
        program->AddSubProgram(subProgram);
    }
    // The caller owns the program, which may hold no variants if the records were empty or
    // skipped.
    return program;
}
} // namespace Nuvra::Vornish
