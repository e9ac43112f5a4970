/*
 * Writes and reads the bytes of a save file: a header with magic, format number and entry count,
 * then the entries, then a CRC-32 of all that precedes it. SaveFileWriter's constructor writes the
 * header with a count fixed in advance, the Add methods append, and Finish closes the file, so
 * exactly the announced number of entries has to be added in between. DecodeSaveFile checks the
 * file as a whole before it walks the entries, and fills the caller's list only after the last one
 * was read. Text has one form throughout, a four-byte length followed by UTF-8.
 */
#include "Game/Progression/Save/SaveFileCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Game
{
namespace
{
constexpr uint8_t kMagic[8] = {'N', 'V', 'S', 'A', 'V', 'E', 0, 0};
constexpr uint32_t kFormat = 1;
// 8 + 4 + 4 = 16 bytes; with the checksum, a file without entries has 20.
constexpr size_t kHeaderBytes = sizeof(kMagic) + 4 + 4;
constexpr size_t kChecksumBytes = 4;
// Kind, key length, and the smallest value (four bytes for each kind).
constexpr size_t kSmallestEntryBytes = 1 + 4 + 4;

// Builds the number lowest byte first, whatever the machine's byte order, and needs no alignment.
// The casts come before the shifts because a byte promoted to int could overflow when shifted by
// 24.
uint32_t GetU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void StoreU32(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

// Decodes what PutText writes and refuses everything else: truncated,
// overlong or out-of-range sequences and stray continuation bytes.
bool DecodeText(const uint8_t* bytes, size_t count, std::u16string& text)
{
    text.clear();
    size_t i = 0;
    while (i < count)
    {
        const uint8_t lead = bytes[i];
        size_t extra = 0;
        uint32_t code = 0;
        // The lowest code that needs a sequence of this length. The bytes C0 80 give 0, which is
        // below 0x80, and are refused as overlong.
        uint32_t smallest = 0;
        if (lead < 0x80)
            code = lead;
        else if ((lead & 0xE0) == 0xC0)
            extra = 1, code = lead & 0x1F, smallest = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, code = lead & 0x0F, smallest = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, code = lead & 0x07, smallest = 0x10000;
        else
            return false;
        if (count - i - 1 < extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            // Six bits a step: E2 82 AC starts at 2, becomes 0x82 and ends as 0x20AC.
            code = code << 6 | (bytes[i + k] & 0x3F);
        }
        // Codes from 0xD800 to 0xDFFF pass, unlike in strict UTF-8, because the encoder writes a
        // lone surrogate that way and its text could not be read back otherwise.
        if (code < smallest || code > 0x10FFFF)
            return false;
        i += extra + 1;
        if (code >= 0x10000)
        {
            // 0x1F600 less 0x10000 is 0xF600; its upper ten bits give 0xD83D and its lower ten
            // 0xDE00.
            text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            text.push_back(static_cast<char16_t>(code));
    }
    return true;
}

} // namespace

// Reads a length and that many bytes of UTF-8 text within [at, end).
bool ReadText(const uint8_t*& at, const uint8_t* end, std::u16string& text)
{
    if (end - at < 4)
        return false;
    const uint32_t length = GetU32(at);
    at += 4;
    // Compares lengths instead of forming at + length, which could point past the buffer. On
    // failure at already stands behind the length, so a caller has to give up and not try again
    // from there.
    if (static_cast<size_t>(end - at) < length)
        return false;
    if (!DecodeText(at, length, text))
        return false;
    at += length;
    return true;
}

SaveFileWriter::SaveFileWriter(uint32_t entryCount)
{
    // A first guess of 32 bytes an entry. m_Bytes is sized as room while m_Size counts what is
    // written, so m_Bytes.size() is not the file's length until Finish trims it.
    m_Bytes.resize(kHeaderBytes + kChecksumBytes + static_cast<size_t>(entryCount) * 32);
    std::memcpy(Extend(sizeof(kMagic)), kMagic, sizeof(kMagic));
    PutU32(kFormat);
    PutU32(entryCount);
}

// At least doubling keeps many small additions from copying the buffer each time; the second value
// covers a single text larger than that. Pointers from an earlier Extend do not survive this.
void SaveFileWriter::Grow(size_t count)
{
    m_Bytes.resize(std::max(m_Bytes.size() * 2, m_Size + count));
}

inline uint8_t* SaveFileWriter::Extend(size_t count)
{
    if (m_Bytes.size() - m_Size < count) [[unlikely]]
        Grow(count);
    uint8_t* at = m_Bytes.data() + m_Size;
    m_Size += count;
    return at;
}

void SaveFileWriter::PutU32(uint32_t value)
{
    StoreU32(Extend(4), value);
}

namespace
{
// The UTF-8 of count code units into out (room for three bytes a unit);
// answers the bytes written. Pairs become one four-byte sequence, a lone
// surrogate its own three-byte sequence.
size_t EncodeUnits(const char16_t* units, size_t count, uint8_t* out)
{
    uint8_t* const begin = out;
    for (size_t i = 0; i < count; ++i)
    {
#if defined(__SSE2__)
        // Plain ASCII, the common case, eight units a step.
        while (i + 8 <= count)
        {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const __m128i high = _mm_and_si128(eight, _mm_set1_epi16(static_cast<short>(0xFF80)));
            // A unit of 0x80 or above sends the block to the scalar code below, which encodes one
            // character before the eight-unit step is tried again.
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
                break;
            // The units are below 0x80 here, so the saturating pack changes none of them.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(eight, eight));
            out += 8;
            i += 8;
        }
        // The eight-unit steps can end exactly at count, and units[i] would then lie past the
        // text.
        if (i == count)
            break;
#endif
        uint32_t code = units[i];
        if (code < 0x80)
        {
            *out++ = static_cast<uint8_t>(code);
            continue;
        }
        // A pair uses up two units: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Its four
        // bytes stay within the six reserved for two units.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (code < 0x800)
        {
            *out++ = static_cast<uint8_t>(0xC0 | code >> 6);
            *out++ = static_cast<uint8_t>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            *out++ = static_cast<uint8_t>(0xE0 | code >> 12);
            *out++ = static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<uint8_t>(0x80 | (code & 0x3F));
        }
        else
        {
            *out++ = static_cast<uint8_t>(0xF0 | code >> 18);
            *out++ = static_cast<uint8_t>(0x80 | (code >> 12 & 0x3F));
            *out++ = static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<uint8_t>(0x80 | (code & 0x3F));
        }
    }
    return static_cast<size_t>(out - begin);
}
} // namespace

// UTF-8 of the code units: pairs as one four-byte sequence, a lone
// surrogate as its own three-byte sequence, so any managed text comes back
// unit for unit.
void AppendText(std::vector<uint8_t>& bytes, const char16_t* units, size_t count)
{
    // Keys and most values are short: encoded on the stack and appended in
    // one copy, so the bytes grow by what is written and nothing is zeroed
    // first.
    constexpr size_t kStackUnits = 128;
    if (count <= kStackUnits)
    {
        uint8_t encoded[4 + 3 * kStackUnits];
        const size_t length = EncodeUnits(units, count, encoded + 4);
        StoreU32(encoded, static_cast<uint32_t>(length));
        bytes.insert(bytes.end(), encoded, encoded + 4 + length);
        return;
    }
    // Room for the length and the longest encoding (three bytes a unit),
    // trimmed to what was written.
    const size_t lengthAt = bytes.size();
    bytes.resize(lengthAt + 4 + count * 3);
    // The address is taken after the resize, which may have moved the bytes.
    const size_t length = EncodeUnits(units, count, bytes.data() + lengthAt + 4);
    StoreU32(bytes.data() + lengthAt, static_cast<uint32_t>(length));
    bytes.resize(lengthAt + 4 + length);
}

void SaveFileWriter::PutText(const char16_t* units, size_t count)
{
    // Room for the length and the longest encoding (three bytes a unit);
    // what the text did not use is given back.
    uint8_t* at = Extend(4 + count * 3);
    const size_t length = EncodeUnits(units, count, at + 4);
    StoreU32(at, static_cast<uint32_t>(length));
    // For three ASCII units Extend took 13 bytes and length is 3, so 6 go back and 7 remain.
    m_Size -= count * 3 - length;
}

void SaveFileWriter::AddInt(const char16_t* key, size_t keyLength, int32_t value)
{
    *Extend(1) = static_cast<uint8_t>(SaveValueKind::Int);
    PutText(key, keyLength);
    PutU32(static_cast<uint32_t>(value));
}

void SaveFileWriter::AddFloat(const char16_t* key, size_t keyLength, float value)
{
    *Extend(1) = static_cast<uint8_t>(SaveValueKind::Float);
    PutText(key, keyLength);
    uint32_t bits;
    // The bits are copied, not converted, so the value comes back exactly, negative zero included.
    std::memcpy(&bits, &value, sizeof(bits));
    PutU32(bits);
}

void SaveFileWriter::AddText(const char16_t* key, size_t keyLength, const char16_t* text, size_t textLength)
{
    *Extend(1) = static_cast<uint8_t>(SaveValueKind::Text);
    PutText(key, keyLength);
    PutText(text, textLength);
}

std::vector<uint8_t> SaveFileWriter::Finish()
{
    // The sum is computed before PutU32 extends the buffer, so it covers the header and the
    // entries but not itself.
    PutU32(static_cast<uint32_t>(crc32(0L, m_Bytes.data(), static_cast<uInt>(m_Size))));
    m_Bytes.resize(m_Size);
    m_Size = 0;
    return std::move(m_Bytes);
}

std::vector<uint8_t> EncodeSaveFile(const std::vector<SaveFileEntry>& entries)
{
    SaveFileWriter writer(static_cast<uint32_t>(entries.size()));
    for (const SaveFileEntry& entry : entries)
    {
        switch (entry.m_Kind)
        {
        case SaveValueKind::Int:
            writer.AddInt(entry.m_Key.data(), entry.m_Key.size(), entry.m_Int);
            break;
        case SaveValueKind::Float:
            writer.AddFloat(entry.m_Key.data(), entry.m_Key.size(), entry.m_Float);
            break;
        case SaveValueKind::Text:
            writer.AddText(entry.m_Key.data(), entry.m_Key.size(), entry.m_Text.data(), entry.m_Text.size());
            break;
        }
    }
    return writer.Finish();
}

bool DecodeSaveFile(const uint8_t* bytes, size_t count, std::vector<SaveFileEntry>& entries, std::string& error)
{
    entries.clear();
    if (bytes == nullptr || count < kHeaderBytes + kChecksumBytes)
    {
        error = "the file is too short to be a save file";
        return false;
    }
    if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0)
    {
        error = "the file is not a save file";
        return false;
    }
    const size_t body = count - kChecksumBytes;
    if (static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(body))) != GetU32(bytes + body))
    {
        error = "the file's checksum does not match its contents";
        return false;
    }
    // Read only after the checksum has matched, so a damaged byte is reported as damage and not as
    // an unknown format.
    if (GetU32(bytes + sizeof(kMagic)) != kFormat)
    {
        error = "the file has an unknown format number " + std::to_string(GetU32(bytes + sizeof(kMagic)));
        return false;
    }
    const uint32_t entryCount = GetU32(bytes + sizeof(kMagic) + 4);
    // Dividing keeps a huge count from overflowing a product. A file of 38 bytes leaves 18 for
    // entries and can hold two at most.
    if (entryCount > (body - kHeaderBytes) / kSmallestEntryBytes)
    {
        error = "the file claims more entries than it can hold";
        return false;
    }
    std::vector<SaveFileEntry> read;
    // A bounded reserve: an entry takes far more memory than its bytes.
    read.reserve(std::min<uint32_t>(entryCount, 64));
    const uint8_t* at = bytes + kHeaderBytes;
    const uint8_t* end = bytes + body;
    for (uint32_t index = 0; index < entryCount; ++index)
    {
        SaveFileEntry entry;
        // The end is tested first, so no byte beyond the body is taken for a kind. The comparison
        // treats Text as the highest kind; one added above it would be refused until this line
        // changes.
        if (at == end || *at > static_cast<uint8_t>(SaveValueKind::Text))
        {
            error = "entry " + std::to_string(index) + " has no known kind";
            return false;
        }
        entry.m_Kind = static_cast<SaveValueKind>(*at++);
        if (!ReadText(at, end, entry.m_Key))
        {
            error = "entry " + std::to_string(index) + " has a damaged key";
            return false;
        }
        if (entry.m_Kind == SaveValueKind::Text)
        {
            if (!ReadText(at, end, entry.m_Text))
            {
                error = "entry " + std::to_string(index) + " has a damaged text";
                return false;
            }
        }
        else
        {
            if (end - at < 4)
            {
                error = "entry " + std::to_string(index) + " ends early";
                return false;
            }
            const uint32_t bits = GetU32(at);
            at += 4;
            if (entry.m_Kind == SaveValueKind::Int)
                entry.m_Int = static_cast<int32_t>(bits);
            else
                std::memcpy(&entry.m_Float, &bits, sizeof(bits));
        }
        read.push_back(std::move(entry));
    }
    // Catches a count smaller than the entries present; one that is too large has already failed
    // in the loop.
    if (at != end)
    {
        error = "the file holds bytes after its last entry";
        return false;
    }
    entries = std::move(read);
    return true;
}
} // namespace Game
