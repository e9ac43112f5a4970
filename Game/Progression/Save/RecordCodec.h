#pragma once
// The record codec: a record's fields tagged by name and kind, so a reader
// of a later or earlier layout keeps a field's initial value when it is
// absent (or of another kind) and skips a field it does not know.
//
//   "NVREC\0" magic, format number (u16), then the top record: field count
//   (u32) and per field its kind (u8), name (u32 length, UTF-8) and value:
//   i32, f32 or f64 bits, u8 bool, bytes or UTF-8 text (u32 length), int list
//   (u32 count, i32 each), text list (u32 count, texts), a nested record, or
//   a keyed record map (u32 count, key text and record each). Last the
//   CRC-32 of everything before it (u32). Little-endian throughout.
//
// The reader checks the checksum, the magic and every count and length
// against the bytes left before it builds a field, and bounds the nesting,
// so damaged or hostile bytes give a reason and no record.
//
//   RecordNode node;
//   node.AddInt("level", 3);
//   std::vector<uint8_t> bytes = EncodeRecord(node);
//   RecordNode read; std::string error;
//   if (DecodeRecord(bytes.data(), bytes.size(), read, error)) read.GetInt("level", 0);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Game
{
enum class RecordKind : uint8_t
{
    Int = 0,
    Float = 1,
    Bool = 2,
    Bytes = 3,
    Text = 4,
    IntList = 5,
    TextList = 6,
    Record = 7,
    RecordMap = 8,
    Double = 9,
};

struct RecordNode;

struct RecordField
{
    std::string m_Name;
    RecordKind m_Kind = RecordKind::Int;
    int32_t m_Int = 0;
    float m_Float = 0.0f;
    double m_Double = 0.0;
    std::vector<uint8_t> m_Bytes;
    std::u16string m_Text;
    std::vector<int32_t> m_Ints;
    std::vector<std::u16string> m_Texts;
    // One entry for a nested record (empty key), one per key for a map.
    std::vector<std::pair<std::u16string, std::unique_ptr<RecordNode>>> m_Records;
};

struct RecordNode
{
    std::vector<RecordField> m_Fields;

    void AddInt(const char* name, int32_t value);
    void AddFloat(const char* name, float value);
    void AddDouble(const char* name, double value);
    void AddBool(const char* name, bool value);
    void AddBytes(const char* name, std::vector<uint8_t> value);
    void AddText(const char* name, std::u16string value);
    void AddInts(const char* name, std::vector<int32_t> values);
    void AddTexts(const char* name, std::vector<std::u16string> values);
    RecordNode& AddRecord(const char* name);
    // The map field; add entries with AddMapEntry.
    RecordField& AddMap(const char* name);
    static RecordNode& AddMapEntry(RecordField& map, std::u16string key);

    // The field of that name and kind; null when absent or of another kind.
    const RecordField* Find(const char* name, RecordKind kind) const;
    int32_t GetInt(const char* name, int32_t fallback) const;
    float GetFloat(const char* name, float fallback) const;
    double GetDouble(const char* name, double fallback) const;
    bool GetBool(const char* name, bool fallback) const;
};

// The deepest nesting of records a reader accepts.
inline constexpr int kMaxRecordDepth = 16;
// The largest snapshot file read; more is a damaged or foreign file.
inline constexpr size_t kMaxRecordFileBytes = 16u * 1024u * 1024u;

std::vector<uint8_t> EncodeRecord(const RecordNode& node);
// False with the reason (and an empty node) when the bytes are not a record.
bool DecodeRecord(const uint8_t* bytes, size_t count, RecordNode& node, std::string& error);
} // namespace Game
