/*
 * Turns a RecordNode tree into checksummed bytes and back. EncodeRecord writes the header, walks
 * the tree through PutNode and PutField, which call each other for nested records, and appends a
 * CRC-32. DecodeRecord checks size, checksum, magic and format, then lets a Reader walk the same
 * layout. The layout is spelled out twice, in PutField and in ReadField, so a change to one switch
 * needs its match in the other. Callers fill a tree with the Add methods and look values up by
 * name with Find and the Get methods.
 */
#include "Game/Progression/Save/RecordCodec.h"

#include "Game/Progression/Save/SaveFileCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace Game
{
namespace
{
constexpr uint8_t kMagic[6] = {'N', 'V', 'R', 'E', 'C', 0};
constexpr uint16_t kFormat = 1;
// The 2 is the format number: 6 + 2 = 8 bytes, with the format at offsets 6 and 7, where
// DecodeRecord reads it.
constexpr size_t kHeaderBytes = sizeof(kMagic) + 2;
constexpr size_t kChecksumBytes = 4;
// The longest field name accepted; names are the code's own short literals.
constexpr uint32_t kMaxNameBytes = 256;

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Does no bounds check: the caller must know that four bytes follow. Each byte is widened before
// its shift, since 0x80 or more moved up by 24 as a plain int would reach the sign bit.
uint32_t GetU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void PutText(std::vector<uint8_t>& out, const std::u16string& text)
{
    AppendText(out, text.data(), text.size());
}

// Records are written by the game's own code, a few levels deep; the
// reader bounds the depth of what it accepts.
void PutNode(std::vector<uint8_t>& out, const RecordNode& node);

// The value carries no total size of its own, so a reader has to understand the kind to find where
// the next field begins.
void PutField(std::vector<uint8_t>& out, const RecordField& field)
{
    out.push_back(static_cast<uint8_t>(field.m_Kind));
    PutU32(out, static_cast<uint32_t>(field.m_Name.size()));
    out.insert(out.end(), field.m_Name.begin(), field.m_Name.end());
    switch (field.m_Kind)
    {
    case RecordKind::Int:
        PutU32(out, static_cast<uint32_t>(field.m_Int));
        break;
    case RecordKind::Float:
    {
        uint32_t bits;
        // Copying the bits keeps negative zero and NaN as they are; 1.0f is stored as 0x3F800000.
        std::memcpy(&bits, &field.m_Float, sizeof(bits));
        PutU32(out, bits);
        break;
    }
    case RecordKind::Double:
    {
        uint64_t bits;
        std::memcpy(&bits, &field.m_Double, sizeof(bits));
        // Low half first, the order in which ReadField fetches them: 1.0 gives 0, then 0x3FF00000.
        PutU32(out, static_cast<uint32_t>(bits));
        PutU32(out, static_cast<uint32_t>(bits >> 32));
        break;
    }
    case RecordKind::Bool:
        out.push_back(field.m_Int != 0 ? 1 : 0);
        break;
    case RecordKind::Bytes:
        PutU32(out, static_cast<uint32_t>(field.m_Bytes.size()));
        out.insert(out.end(), field.m_Bytes.begin(), field.m_Bytes.end());
        break;
    case RecordKind::Text:
        PutText(out, field.m_Text);
        break;
    case RecordKind::IntList:
        PutU32(out, static_cast<uint32_t>(field.m_Ints.size()));
        for (int32_t value : field.m_Ints)
            PutU32(out, static_cast<uint32_t>(value));
        break;
    case RecordKind::TextList:
        PutU32(out, static_cast<uint32_t>(field.m_Texts.size()));
        for (const std::u16string& text : field.m_Texts)
            PutText(out, text);
        break;
    case RecordKind::Record:
        // Relies on the one entry that AddRecord makes; front() on an empty list is undefined
        // behaviour.
        PutNode(out, *field.m_Records.front().second);
        break;
    case RecordKind::RecordMap:
        PutU32(out, static_cast<uint32_t>(field.m_Records.size()));
        for (const auto& [key, record] : field.m_Records)
        {
            PutText(out, key);
            PutNode(out, *record);
        }
        break;
    }
}

void PutNode(std::vector<uint8_t>& out, const RecordNode& node)
{
    PutU32(out, static_cast<uint32_t>(node.m_Fields.size()));
    for (const RecordField& field : node.m_Fields)
        PutField(out, field);
}

// The most elements a stored count reserves ahead of reading them.
constexpr uint32_t kMaxReservedCount = 16;

// Walks a byte range it does not own, which must outlive it. m_At must not pass m_End, because
// Left() casts the difference to unsigned, so steps are measured against Left() first. After a
// false return the node may be half filled.
class Reader
{
public:
    Reader(const uint8_t* at, const uint8_t* end) : m_At(at), m_End(end) {}

    bool ReadNode(RecordNode& node, int depth)
    {
        // The top record has depth 0 and depth 16 is still accepted, so at most 17 levels nest.
        // This limits how far stored bytes can drive the recursion.
        if (depth > kMaxRecordDepth)
            return Fail("records nested too deeply");
        uint32_t count;
        if (!ReadU32(count))
            return false;
        // The smallest field is a kind, an empty name and a bool.
        if (count > Left() / 6)
            return Fail("field count past the end");
        // A stored count reserves at most a few fields: each read field is far
        // larger in memory than its bytes, so the rest grows as it is read.
        node.m_Fields.reserve(std::min<uint32_t>(count, kMaxReservedCount));
        for (uint32_t i = 0; i < count; ++i)
        {
            // The reference holds during ReadField, which adds to nested nodes but not to this
            // node's list.
            RecordField& field = node.m_Fields.emplace_back();
            if (!ReadField(field, depth))
                return false;
        }
        return true;
    }

    const std::string& GetError() const { return m_Error; }
    bool AtEnd() const { return m_At == m_End; }

private:
    size_t Left() const { return static_cast<size_t>(m_End - m_At); }

    // Keeps the first reason and returns false, so a check can record and leave in one statement.
    bool Fail(const char* reason)
    {
        if (m_Error.empty())
            m_Error = reason;
        return false;
    }

    bool ReadU32(uint32_t& value)
    {
        if (Left() < 4)
            return Fail("truncated");
        value = GetU32(m_At);
        m_At += 4;
        return true;
    }

    bool ReadText(std::u16string& text)
    {
        // Qualified because this method hides the namespace's function of the same name.
        return Game::ReadText(m_At, m_End, text) || Fail("bad text");
    }

    bool ReadField(RecordField& field, int depth)
    {
        if (Left() < 1)
            return Fail("truncated");
        const uint8_t kind = *m_At++;
        // Double has the highest value, 9, so this bound covers the whole enum. A kind added after
        // it needs the bound moved and a case in both switches.
        if (kind > static_cast<uint8_t>(RecordKind::Double))
            return Fail("unknown field kind");
        field.m_Kind = static_cast<RecordKind>(kind);
        uint32_t nameLength;
        if (!ReadU32(nameLength))
            return false;
        if (nameLength > kMaxNameBytes || nameLength > Left())
            return Fail("bad field name");
        field.m_Name.assign(reinterpret_cast<const char*>(m_At), nameLength);
        m_At += nameLength;
        uint32_t value;
        switch (field.m_Kind)
        {
        case RecordKind::Int:
            if (!ReadU32(value))
                return false;
            field.m_Int = static_cast<int32_t>(value);
            return true;
        case RecordKind::Float:
            if (!ReadU32(value))
                return false;
            std::memcpy(&field.m_Float, &value, sizeof(value));
            return true;
        case RecordKind::Double:
        {
            uint32_t high;
            if (!ReadU32(value) || !ReadU32(high))
                return false;
            const uint64_t bits = static_cast<uint64_t>(high) << 32 | value;
            std::memcpy(&field.m_Double, &bits, sizeof(bits));
            return true;
        }
        case RecordKind::Bool:
            if (Left() < 1)
                return Fail("truncated");
            if (*m_At > 1)
                return Fail("bad bool");
            field.m_Int = *m_At++;
            return true;
        case RecordKind::Bytes:
            if (!ReadU32(value))
                return false;
            // Compared with what is left rather than added to m_At first, so a huge length never
            // forms a pointer outside the buffer.
            if (value > Left())
                return Fail("bytes past the end");
            field.m_Bytes.assign(m_At, m_At + value);
            m_At += value;
            return true;
        case RecordKind::Text:
            return ReadText(field.m_Text);
        case RecordKind::IntList:
            if (!ReadU32(value))
                return false;
            // Dividing avoids the 32-bit wrap that value * 4 could have: with 12 bytes left, 3
            // items pass and 4 fail. The loop below then needs no check per item.
            if (value > Left() / 4)
                return Fail("list past the end");
            field.m_Ints.resize(value);
            for (int32_t& item : field.m_Ints)
            {
                item = static_cast<int32_t>(GetU32(m_At));
                m_At += 4;
            }
            return true;
        case RecordKind::TextList:
            if (!ReadU32(value))
                return false;
            // A text takes at least the four bytes of its length, so this turns away only counts
            // that cannot fit.
            if (value > Left() / 4)
                return Fail("list past the end");
            field.m_Texts.reserve(std::min<uint32_t>(value, kMaxReservedCount));
            for (uint32_t i = 0; i < value; ++i)
                if (!ReadText(field.m_Texts.emplace_back()))
                    return false;
            return true;
        case RecordKind::Record:
            // The same single entry with an empty key that AddRecord makes, so a decoded field can
            // be encoded again.
            field.m_Records.emplace_back(std::u16string(), std::make_unique<RecordNode>());
            return ReadNode(*field.m_Records.back().second, depth + 1);
        case RecordKind::RecordMap:
            if (!ReadU32(value))
                return false;
            // A key length and a field count at least.
            if (value > Left() / 8)
                return Fail("map past the end");
            field.m_Records.reserve(std::min<uint32_t>(value, kMaxReservedCount));
            for (uint32_t i = 0; i < value; ++i)
            {
                auto& entry = field.m_Records.emplace_back(std::u16string(), std::make_unique<RecordNode>());
                if (!ReadText(entry.first) || !ReadNode(*entry.second, depth + 1))
                    return false;
            }
            return true;
        }
        return Fail("unknown field kind");
    }

    const uint8_t* m_At;
    const uint8_t* m_End;
    std::string m_Error;
};

// Appends without looking for a field of the same name. The reference lasts until the node gets
// another field, which may move the list's storage.
RecordField& AddField(RecordNode& node, const char* name, RecordKind kind)
{
    RecordField& field = node.m_Fields.emplace_back();
    field.m_Name = name;
    field.m_Kind = kind;
    return field;
}
} // namespace

void RecordNode::AddInt(const char* name, int32_t value)
{
    AddField(*this, name, RecordKind::Int).m_Int = value;
}

void RecordNode::AddFloat(const char* name, float value)
{
    AddField(*this, name, RecordKind::Float).m_Float = value;
}

void RecordNode::AddDouble(const char* name, double value)
{
    AddField(*this, name, RecordKind::Double).m_Double = value;
}

void RecordNode::AddBool(const char* name, bool value)
{
    AddField(*this, name, RecordKind::Bool).m_Int = value ? 1 : 0;
}

void RecordNode::AddBytes(const char* name, std::vector<uint8_t> value)
{
    AddField(*this, name, RecordKind::Bytes).m_Bytes = std::move(value);
}

void RecordNode::AddText(const char* name, std::u16string value)
{
    AddField(*this, name, RecordKind::Text).m_Text = std::move(value);
}

void RecordNode::AddInts(const char* name, std::vector<int32_t> values)
{
    AddField(*this, name, RecordKind::IntList).m_Ints = std::move(values);
}

void RecordNode::AddTexts(const char* name, std::vector<std::u16string> values)
{
    AddField(*this, name, RecordKind::TextList).m_Texts = std::move(values);
}

// Returns the heap node behind the entry, so unlike a field reference it stays valid while the
// parent gains more fields.
RecordNode& RecordNode::AddRecord(const char* name)
{
    RecordField& field = AddField(*this, name, RecordKind::Record);
    field.m_Records.emplace_back(std::u16string(), std::make_unique<RecordNode>());
    return *field.m_Records.back().second;
}

// Add the entries before giving this node another field, which may leave the returned reference
// dangling.
RecordField& RecordNode::AddMap(const char* name)
{
    return AddField(*this, name, RecordKind::RecordMap);
}

// Keys are not compared, so adding one twice gives two entries, kept in the order added.
RecordNode& RecordNode::AddMapEntry(RecordField& map, std::u16string key)
{
    map.m_Records.emplace_back(std::move(key), std::make_unique<RecordNode>());
    return *map.m_Records.back().second;
}

// The first field of that name decides: if its kind differs the result is null, even when a later
// field of the same name would match.
const RecordField* RecordNode::Find(const char* name, RecordKind kind) const
{
    for (const RecordField& field : m_Fields)
        if (field.m_Name == name)
            return field.m_Kind == kind ? &field : nullptr;
    return nullptr;
}

// Kinds are not converted, here or in the other Get methods: GetInt on a field stored as Bool
// gives the fallback.
int32_t RecordNode::GetInt(const char* name, int32_t fallback) const
{
    const RecordField* field = Find(name, RecordKind::Int);
    return field != nullptr ? field->m_Int : fallback;
}

float RecordNode::GetFloat(const char* name, float fallback) const
{
    const RecordField* field = Find(name, RecordKind::Float);
    return field != nullptr ? field->m_Float : fallback;
}

double RecordNode::GetDouble(const char* name, double fallback) const
{
    const RecordField* field = Find(name, RecordKind::Double);
    return field != nullptr ? field->m_Double : fallback;
}

bool RecordNode::GetBool(const char* name, bool fallback) const
{
    const RecordField* field = Find(name, RecordKind::Bool);
    return field != nullptr ? field->m_Int != 0 : fallback;
}

// An empty node gives 16 bytes: 8 of header, 4 of field count and 4 of checksum.
std::vector<uint8_t> EncodeRecord(const RecordNode& node)
{
    std::vector<uint8_t> out(kMagic, kMagic + sizeof(kMagic));
    out.push_back(static_cast<uint8_t>(kFormat));
    out.push_back(static_cast<uint8_t>(kFormat >> 8));
    PutNode(out, node);
    PutU32(out, static_cast<uint32_t>(crc32(0L, out.data(), static_cast<uInt>(out.size()))));
    return out;
}

bool DecodeRecord(const uint8_t* bytes, size_t count, RecordNode& node, std::string& error)
{
    // Cleared first because ReadNode appends, and so that the early returns leave an empty node.
    node.m_Fields.clear();
    if (count < kHeaderBytes + kChecksumBytes)
    {
        error = "too short";
        return false;
    }
    if (count > kMaxRecordFileBytes)
    {
        error = "too large";
        return false;
    }
    // The limits above matter here: count is at least 12, so this cannot wrap, and at most 16 MiB,
    // so the cast to uInt loses nothing.
    const size_t body = count - kChecksumBytes;
    if (crc32(0L, bytes, static_cast<uInt>(body)) != GetU32(bytes + body))
    {
        error = "checksum mismatch";
        return false;
    }
    // Reached only with a matching checksum, so a foreign file is normally reported as a checksum
    // mismatch instead.
    if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0)
    {
        error = "not a record";
        return false;
    }
    if ((bytes[6] | bytes[7] << 8) != kFormat)
    {
        error = "unknown record format";
        return false;
    }
    Reader reader(bytes + kHeaderBytes, bytes + body);
    // A read that succeeds but stops short of the checksum is refused too; it leaves no reason in
    // the reader, hence the separate message.
    if (!reader.ReadNode(node, 0) || !reader.AtEnd())
    {
        error = reader.GetError().empty() ? "bytes after the record" : reader.GetError();
        node.m_Fields.clear();
        return false;
    }
    return true;
}
} // namespace Game
