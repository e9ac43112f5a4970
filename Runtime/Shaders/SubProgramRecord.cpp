/*
 * Turns the bytes of one compiled shader variant into a ParserSubProgram. DecodeSubProgramRecord
 * clears the output, takes the stage type from the header and hands a bounds-checked Reader to
 * Decode, which consumes the sections strictly in stored order. The format has no section offsets,
 * so a field that is skipped or read with the wrong size misplaces everything after it. The first
 * failed read ends decoding, and the partly filled record is thrown away.
 */
#include "Runtime/Shaders/SubProgramRecord.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <cstring>
#include <string>

namespace Nuvra::Vornish
{
namespace
{
// The smallest encodings, for checking counts before reserving.
constexpr size_t kWord = 4;
constexpr size_t kMinString = kWord;
constexpr size_t kBindingPairBytes = 2 * kWord;
// Reader::Count divides the bytes left by these minimums, which avoids an overflowing
// multiplication. A scope needs 4 + 8 = 12 bytes, a parameter 4 + 24 = 28 and a resource 4 + 12 =
// 16, so with 100 bytes left a parameter count of 3 passes and 4 fails. A field added to the
// format must be added here too.
constexpr size_t kMinScopeBytes = kMinString + 2 * kWord;
constexpr size_t kMinParameterBytes = kMinString + 6 * kWord;
constexpr size_t kMinResourceBindingBytes = kMinString + 3 * kWord;
// Compared with the upper 24 bits of a texture's extra word, so it is a 24-bit value and not
// 0xFFFFFFFF.
constexpr uint32_t kNoSampler = 0xFFFFFF;
// The largest constant buffer a record may declare (what OpenGL ES devices
// offer for a uniform block at most): the size sizes a zero-filled shadow
// copy, so a corrupt one must not ask for gigabytes.
constexpr int32_t kMaxConstantBufferBytes = 64 * 1024;

// A forward-only cursor over memory it does not own, so the input must outlive the reader and the
// pointers Bytes returns. Each read returns false when too few bytes are left, and its output is
// then not to be used.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Cursor(data), m_End(data + size) {}

    size_t Left() const { return static_cast<size_t>(m_End - m_Cursor); }
    bool Word(uint32_t& value)
    {
        if (Left() < kWord)
            return false;
        // Built from single bytes, so the result depends on neither the host's byte order nor the
        // alignment of the cursor: 78 56 34 12 gives 0x12345678.
        value = uint32_t{m_Cursor[0]} | uint32_t{m_Cursor[1]} << 8 | uint32_t{m_Cursor[2]} << 16 |
                uint32_t{m_Cursor[3]} << 24;
        m_Cursor += kWord;
        return true;
    }
    bool Int(int32_t& value)
    {
        uint32_t word;
        if (!Word(word))
            return false;
        value = static_cast<int32_t>(word);
        return true;
    }
    // A length and that many bytes, padded to a multiple of 4.
    bool Bytes(const uint8_t*& bytes, uint32_t& length)
    {
        if (!Word(length))
            return false;
        // The length is widened before 3 is added, so with a 64-bit size_t a length near the
        // 32-bit maximum can't wrap to a small number. Length 5 advances the cursor by 8, while
        // the caller still gets 5.
        const size_t padded = (size_t{length} + 3) & ~size_t{3};
        if (padded > Left())
            return false;
        bytes = m_Cursor;
        m_Cursor += padded;
        return true;
    }
    bool String(std::string& text)
    {
        const uint8_t* bytes;
        uint32_t length;
        if (!Bytes(bytes, length))
            return false;
        text.assign(reinterpret_cast<const char*>(bytes), length);
        return true;
    }
    // A count of entries of at least minBytes each, which must fit.
    bool Count(uint32_t& count, size_t minBytes) { return Word(count) && count <= Left() / minBytes; }

private:
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
};

// Serves both the record's own parameters and those of a constant buffer. All seven fields are
// read whatever the kind, but a matrix keeps only its row count and a vector only its column
// count.
bool ReadParameters(Reader& reader, uint32_t count, std::vector<ParserSubProgram::VectorParam>& vectors,
                    std::vector<ParserSubProgram::MatrixParam>& matrices)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        int32_t type, rows, columns, isMatrix, unused, index;
        if (!reader.String(name) || !reader.Int(type) || !reader.Int(rows) || !reader.Int(columns) ||
            !reader.Int(isMatrix) || !reader.Int(unused) || !reader.Int(index))
            return false;
        if (isMatrix != 0)
            matrices.push_back({std::move(name), type, index, rows});
        else
            vectors.push_back({std::move(name), type, index, columns});
    }
    return true;
}

// Fills the record as it reads, so on false it holds whatever was decoded up to then; the caller
// has to clear it.
bool Decode(Reader& reader, const char* shaderName, ParserSubProgram& record)
{
    // The header (magic and stage type) has its one reader; here it is only stepped over.
    uint32_t magic, stageType, unused;
    if (!reader.Word(magic) || magic != kGpuProgramBlobMagic || !reader.Word(stageType))
        return false;
    for (int i = 0; i < 3; ++i)
        if (!reader.Word(unused))
            return false;

    uint32_t keywordCount;
    if (!reader.Count(keywordCount, kMinString))
        return false;
    for (uint32_t i = 0; i < keywordCount; ++i)
    {
        std::string keyword;
        if (!reader.String(keyword))
            return false;
        record.m_Keywords.Enable(ShaderKeywordMap::Create(keyword.c_str()));
    }

    const uint8_t* code;
    uint32_t codeLength;
    if (!reader.Bytes(code, codeLength))
        return false;
    // Copied, so the record does not depend on the input buffer after decoding.
    record.m_Code.assign(code, code + codeLength);

    uint32_t extraSources, bindingCount;
    if (!reader.Word(extraSources) || !reader.Count(bindingCount, kBindingPairBytes))
        return false;
    for (uint32_t i = 0; i < bindingCount; ++i)
    {
        int32_t source, target;
        if (!reader.Int(source) || !reader.Int(target))
            return false;
        // The pair indexes a table of 28 inputs by target: out-of-range
        // pairs are dropped rather than written past it.
        if (!record.BindChannel(source, target))
            WarningString(FormatString("Shader '%s': channel binding (%d to %d) is out of range and skipped",
                                       shaderName, source, target)
                              .c_str());
    }
    // Merged with OR, so bits already in the mask are kept; assignment would drop them.
    record.m_SourcesMask |= extraSources;

    uint32_t scopeCount;
    if (!reader.Count(scopeCount, kMinScopeBytes))
        return false;
    for (uint32_t scope = 0; scope < scopeCount; ++scope)
    {
        std::string name;
        int32_t size;
        uint32_t parameterCount;
        if (!reader.String(name) || !reader.Int(size) || !reader.Count(parameterCount, kMinParameterBytes))
            return false;
        // Scope 0 puts its parameters into the record itself. Its name and size are read only to
        // move past them, and the size limit below does not apply to it.
        if (scope == 0)
        {
            if (!ReadParameters(reader, parameterCount, record.m_Vectors, record.m_Matrices))
                return false;
            continue;
        }
        // Sizes 0 and 65536 are accepted; 65537 or a negative size rejects the whole record, not
        // just this buffer.
        if (size < 0 || size > kMaxConstantBufferBytes)
            return false;
        record.m_ConstantBuffers.push_back({std::move(name), size, {}, {}});
        // A reference into the vector stays valid only until the next push_back, so the buffer's
        // parameters are read before the next scope adds one.
        ParserSubProgram::ConstantBuffer& buffer = record.m_ConstantBuffers.back();
        if (!ReadParameters(reader, parameterCount, buffer.m_Vectors, buffer.m_Matrices))
            return false;
    }

    uint32_t resourceCount;
    if (!reader.Count(resourceCount, kMinResourceBindingBytes))
        return false;
    for (uint32_t i = 0; i < resourceCount; ++i)
    {
        std::string name;
        uint32_t kind, extra;
        int32_t index;
        if (!reader.String(name) || !reader.Word(kind) || !reader.Int(index) || !reader.Word(extra))
            return false;
        switch (kind)
        {
        case 0:
        {
            // The low byte and the upper 24 bits of extra are separate fields: 0x00000302 gives
            // sampler 3 and low byte 2, and 0xFFFFFF02 gives sampler -1 and low byte 2.
            const int32_t sampler = (extra >> 8) == kNoSampler ? -1 : static_cast<int32_t>(extra >> 8);
            record.m_Textures.push_back(
                {std::move(name), index, sampler, static_cast<int32_t>(extra & 0xFF)});
            break;
        }
        case 1:
            record.m_ConstantBufferBindings.push_back({std::move(name), index});
            break;
        case 2:
            record.m_Buffers.push_back({std::move(name), index});
            break;
        // An unknown kind is dropped without failing. Its fields were already read above, so the
        // next entry still starts in the right place.
        default:
            break;
        }
    }
    // Bytes left over after the last resource are not treated as an error.
    return true;
}
} // namespace

bool DecodeSubProgramRecord(const uint8_t* data, size_t size, const char* shaderName,
                            ParserSubProgram& record)
{
    // Cleared first, so a reused record carries nothing over and null data leaves it empty.
    record = ParserSubProgram();
    if (data == nullptr)
        return false;
    Reader reader(data, size);
    // Runs before Decode has checked the magic; if that check fails, the reset below discards this
    // value too.
    record.m_StageType = static_cast<int32_t>(GetGpuProgramTypeFromBlob(data, data + size));
    // A null name becomes an empty string, because Decode formats it with %s in its warning.
    if (!Decode(reader, shaderName != nullptr ? shaderName : "", record))
    {
        record = ParserSubProgram();
        return false;
    }
    return true;
}
} // namespace Nuvra::Vornish
