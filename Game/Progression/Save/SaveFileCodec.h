#pragma once
// The save file's bytes: the store's entries (int, float or text under a
// text key) in our own tagged format.
//
//   "NVSAVE\0\0" magic, format number (u32), entry count (u32), then per
//   entry: kind (u8: 0 int, 1 float, 2 text), key length (u32) and key
//   (UTF-8), the value (i32, f32 bits, or length u32 and UTF-8 text); last
//   the CRC-32 of everything before it (u32). Little-endian throughout.
//
// The reader checks the size, the checksum, the magic, the format, every
// count and length against the bytes left and every text's UTF-8 before it
// builds anything, so damaged or hostile bytes give a reason, never a
// partial store.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
enum class SaveValueKind : uint8_t
{
    Int = 0,
    Float = 1,
    Text = 2,
};

struct SaveFileEntry
{
    std::u16string m_Key;
    SaveValueKind m_Kind = SaveValueKind::Int;
    int32_t m_Int = 0;
    float m_Float = 0.0f;
    std::u16string m_Text;
};

// The largest save file read; more is a damaged or foreign file.
inline constexpr size_t kMaxSaveFileBytes = 64u * 1024u * 1024u;

// Writes the file's bytes entry by entry, straight from the caller's texts.
//
//   SaveFileWriter writer(count);
//   writer.AddInt(key, keyLength, 9);
//   std::vector<uint8_t> bytes = writer.Finish();
class SaveFileWriter
{
public:
    explicit SaveFileWriter(uint32_t entryCount);
    void AddInt(const char16_t* key, size_t keyLength, int32_t value);
    void AddFloat(const char16_t* key, size_t keyLength, float value);
    void AddText(const char16_t* key, size_t keyLength, const char16_t* text, size_t textLength);
    // The bytes with their checksum; the writer is empty afterwards.
    std::vector<uint8_t> Finish();

private:
    // Room for count more bytes after those written so far.
    uint8_t* Extend(size_t count);
    void Grow(size_t count);
    void PutU32(uint32_t value);
    void PutText(const char16_t* units, size_t count);
    // Grown in large zeroed steps, so an entry's bytes are written in place
    // with no per-entry growth; the first m_Size of them are the file's.
    std::vector<uint8_t> m_Bytes;
    size_t m_Size = 0;
};

// A length (u32) and the UTF-8 of the code units: pairs as one four-byte
// sequence, a lone surrogate as its own three-byte sequence, so any managed
// text comes back unit for unit.
void AppendText(std::vector<uint8_t>& bytes, const char16_t* units, size_t count);
// Reads what AppendText writes within [at, end) and moves past it; false
// for a length past the end or anything but that UTF-8.
bool ReadText(const uint8_t*& at, const uint8_t* end, std::u16string& text);

std::vector<uint8_t> EncodeSaveFile(const std::vector<SaveFileEntry>& entries);
// False with the reason (and no entries) when the bytes are not a save file.
bool DecodeSaveFile(const uint8_t* bytes, size_t count, std::vector<SaveFileEntry>& entries, std::string& error);
} // namespace Game
