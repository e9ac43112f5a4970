// The bank reader. A bank comes from outside (the Data folder, an archive,
// a download), so the whole file is checked against its own header before
// one byte is allocated from what it claims; only then are the records
// built, in one labelled block.

#include "Platform/AudioKit/SoundContainer.h"
#include "Kits/EventAudio/BankFormat.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/MemoryManager.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Nuvra::EventAudio
{
namespace
{
// Built byte by byte, so the result does not depend on the machine's byte order and p needs no
// alignment: bytes 01 02 00 00 give 513.
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
float GetFloat(const uint8_t* p)
{
    const uint32_t bits = Get32(p);
    float value;
    // The bits are copied, not converted; any pattern can come out, NaN and infinity included, so
    // callers test with Finite.
    std::memcpy(&value, &bits, 4);
    return value;
}
// The first three fields are little-endian numbers, while the last eight bytes are taken as they
// stand.
ID GetID(const uint8_t* p)
{
    ID id;
    id.data1 = Get32(p);
    id.data2 = uint16_t(p[4] | p[5] << 8);
    id.data3 = uint16_t(p[6] | p[7] << 8);
    std::memcpy(id.data4, p + 8, 8);
    return id;
}
bool Finite(float value) { return std::isfinite(value); }

// Element counts (bytes for the strings and sounds) as the header gives them, and the offset from
// the start of the file at which each section begins. CheckHeader fills it, and the offsets can be
// used only after it returns null.
struct Layout
{
    uint32_t m_StringSize, m_Events, m_Parameters, m_Points, m_Buses, m_VCAs, m_Members, m_SoundSize;
    uint64_t m_StringsAt, m_EventsAt, m_ParametersAt, m_PointsAt, m_BusesAt, m_VCAsAt, m_MembersAt, m_SoundAt;
};

// A string of the table: in range, not empty, ended by its 0 byte and with
// no 0 byte inside.
bool CheckString(const uint8_t* strings, uint32_t stringSize, uint32_t offset, uint32_t length)
{
    // The length must be strictly below what is left, which keeps a place for the 0 byte. In a
    // 3-byte table, offset 0 with length 2 reads its terminator at index 2; length 3 is refused
    // before that read.
    if (length == 0 || offset >= stringSize || length >= stringSize - offset)
        return false;
    return strings[offset + length] == 0 && std::memchr(strings + offset, 0, length) == nullptr;
}

// True when count entries from first lie within total. Subtracting avoids the wrap that first +
// count could have: for a total of 6, 4 and 2 pass, 5 and 2 fail. An empty range may start at
// total itself.
bool Range(uint32_t first, uint32_t count, uint32_t total)
{
    return first <= total && count <= total - first;
}

// The header against the file's size: magic, version, ID, counts within
// their limits and sections that add up to the size exactly.
const char* CheckHeader(const uint8_t* data, size_t size, Layout& layout)
{
    // The size is tested before any byte is looked at. Everything below reads the first 64 bytes
    // only, so CheckBankHeader can pass just those together with the size of the whole file.
    if (size < kBankHeaderSize)
        return "shorter than its header";
    if (size > kMaxBankBytes)
        return "larger than any bank may be";
    if (std::memcmp(data, kBankMagic, 4) != 0)
        return "not a bank";
    if (Get32(data + 4) != kBankVersion)
        return "unknown version";
    if (IsZeroID(GetID(data + 12)))
        return "bank without an ID";
    layout.m_StringSize = Get32(data + 28);
    layout.m_Events = Get32(data + 32);
    layout.m_Parameters = Get32(data + 36);
    layout.m_Points = Get32(data + 40);
    layout.m_Buses = Get32(data + 44);
    layout.m_VCAs = Get32(data + 48);
    layout.m_Members = Get32(data + 52);
    layout.m_SoundSize = Get32(data + 56);
    // Limiting the counts first keeps every product below small.
    if (layout.m_Events > kMaxBankEvents || layout.m_Parameters > kMaxBankParameters ||
        layout.m_Points > kMaxBankPoints || layout.m_Buses > kMaxBankBuses || layout.m_VCAs > kMaxBankVCAs ||
        layout.m_Members > kMaxBankMembers)
        return "counts beyond the limits";
    // Each section starts where the one before it ends, in 64-bit arithmetic so that large 32-bit
    // sizes cannot wrap. With 10 string bytes and one event, the events begin at 74 and the
    // parameters at 150; if all else is empty, the file must be exactly 150 bytes.
    layout.m_StringsAt = kBankHeaderSize;
    layout.m_EventsAt = layout.m_StringsAt + layout.m_StringSize;
    layout.m_ParametersAt = layout.m_EventsAt + uint64_t(layout.m_Events) * kBankEventSize;
    layout.m_PointsAt = layout.m_ParametersAt + uint64_t(layout.m_Parameters) * kBankParameterSize;
    layout.m_BusesAt = layout.m_PointsAt + uint64_t(layout.m_Points) * kBankPointSize;
    layout.m_VCAsAt = layout.m_BusesAt + uint64_t(layout.m_Buses) * kBankBusSize;
    layout.m_MembersAt = layout.m_VCAsAt + uint64_t(layout.m_VCAs) * kBankVCASize;
    layout.m_SoundAt = layout.m_MembersAt + uint64_t(layout.m_Members) * kBankMemberSize;
    if (layout.m_SoundAt + layout.m_SoundSize != size)
        return "sections do not add up to the file size";

    return nullptr;
}

// Everything a record claims, against the header and the other sections.
// Answers null when the bank is sound, else what is wrong.
const char* Validate(const uint8_t* data, size_t size, Layout& layout)
{
    // The header goes first because every offset used below comes from the layout it fills.
    if (const char* fault = CheckHeader(data, size, layout))
        return fault;

    // The sound container: its entry table and every payload inside it.
    uint32_t soundEntries = 0;
    // Without a container soundEntries stays 0. As each event must have at least one sound, a bank
    // with events but no container is refused further down.
    if (layout.m_SoundSize > 0)
    {
        const uint8_t* sound = data + layout.m_SoundAt;
        // The size test stands first so that the magic and version are not read past the section.
        if (layout.m_SoundSize < AudioKit::kContainerHeaderSize ||
            std::memcmp(sound, AudioKit::kContainerMagic, 4) != 0 || Get32(sound + 4) != AudioKit::kContainerVersion)
            return "sound container header";
        soundEntries = Get32(sound + 8);
        // The entry table must fit before the loop walks it; the product is 64-bit, so a large
        // count cannot wrap to a small one.
        if (soundEntries == 0 || soundEntries > AudioKit::kContainerMaxEntries ||
            AudioKit::kContainerHeaderSize + uint64_t(soundEntries) * AudioKit::kContainerEntrySize > layout.m_SoundSize)
            return "sound container entry count";
        for (uint32_t i = 0; i < soundEntries; ++i)
        {
            const uint8_t* entry = sound + AudioKit::kContainerHeaderSize + size_t(i) * AudioKit::kContainerEntrySize;
            const uint32_t offset = Get32(entry + 24), payload = Get32(entry + 28);
            // Payload offsets are measured from the start of the container, not of the bank.
            if (!Range(offset, payload, layout.m_SoundSize))
                return "sound size beyond the container";
        }
    }

    const uint8_t* strings = data + layout.m_StringsAt;
    for (uint32_t i = 0; i < layout.m_Events; ++i)
    {
        const uint8_t* record = data + layout.m_EventsAt + size_t(i) * kBankEventSize;
        if (IsZeroID(GetID(record)))
            return "event without an ID";
        // Comparing with the earlier records only is enough to test each pair once.
        for (uint32_t j = 0; j < i; ++j)
            if (GetID(data + layout.m_EventsAt + size_t(j) * kBankEventSize) == GetID(record))
                return "two events with one ID";
        if (!CheckString(strings, layout.m_StringSize, Get32(record + 16), Get32(record + 20)))
            return "event path";
        const uint32_t soundCount = Get32(record + 28);
        if (soundCount == 0 || !Range(Get32(record + 24), soundCount, soundEntries))
            return "event sounds beyond the container";
        const float fade = GetFloat(record + 36), sustain = GetFloat(record + 40);
        const float minDistance = GetFloat(record + 44), maxDistance = GetFloat(record + 48);
        // Sustain only has to be finite, as a negative value means there is no sustain point.
        // Equal minimum and maximum distances pass.
        if (!Finite(fade) || fade < 0 || !Finite(sustain) || !Finite(minDistance) || !Finite(maxDistance) ||
            minDistance < 0 || maxDistance < minDistance)
            return "event times or distances";
        const uint32_t parameterCount = Get32(record + 72);
        if (parameterCount > kMaxEventParameters || !Range(Get32(record + 68), parameterCount, layout.m_Parameters))
            return "event parameters";
    }
    for (uint32_t i = 0; i < layout.m_Parameters; ++i)
    {
        const uint8_t* record = data + layout.m_ParametersAt + size_t(i) * kBankParameterSize;
        if (!CheckString(strings, layout.m_StringSize, Get32(record), Get32(record + 4)))
            return "parameter name";
        const float minimum = GetFloat(record + 8), maximum = GetFloat(record + 12), initial = GetFloat(record + 16);
        // The minimum must lie strictly below the maximum, while the default may equal either end.
        if (!Finite(minimum) || !Finite(maximum) || !Finite(initial) || !(minimum < maximum) || initial < minimum ||
            initial > maximum)
            return "parameter range";
        // The value is unsigned, so one upper bound covers it and the later cast to
        // ParameterTarget gets a checked number.
        if (Get32(record + 20) > kParameterTargetSoundChoice)
            return "parameter target";
        const uint32_t first = Get32(record + 24), count = Get32(record + 28);
        // A curve with no points passes; EvaluateCurve answers such a curve with its neutral
        // value.
        if (!Range(first, count, layout.m_Points))
            return "parameter curve";
        for (uint32_t p = 0; p < count; ++p)
        {
            const uint8_t* point = data + layout.m_PointsAt + size_t(first + p) * kBankPointSize;
            if (!Finite(GetFloat(point)) || !Finite(GetFloat(point + 4)))
                return "curve point";
            // Equal x values are allowed and form a jump in the curve. The p > 0 test keeps the
            // look back within this parameter's own points.
            if (p > 0 && GetFloat(point) < GetFloat(point - kBankPointSize))
                return "curve goes backwards";
        }
    }
    for (uint32_t i = 0; i < layout.m_Buses; ++i)
    {
        const uint8_t* record = data + layout.m_BusesAt + size_t(i) * kBankBusSize;
        // A bus may not be its own parent. Whether the parent exists is not tested here, because
        // it can come from a bank loaded at another time.
        if (IsZeroID(GetID(record)) || GetID(record) == GetID(record + 24))
            return "bus ID";
        for (uint32_t j = 0; j < i; ++j)
            if (GetID(data + layout.m_BusesAt + size_t(j) * kBankBusSize) == GetID(record))
                return "two buses with one ID";
        if (!CheckString(strings, layout.m_StringSize, Get32(record + 16), Get32(record + 20)))
            return "bus path";
        const float volume = GetFloat(record + 40);
        if (!Finite(volume) || volume < 0)
            return "bus volume";
    }
    for (uint32_t i = 0; i < layout.m_VCAs; ++i)
    {
        const uint8_t* record = data + layout.m_VCAsAt + size_t(i) * kBankVCASize;
        if (IsZeroID(GetID(record)))
            return "VCA without an ID";
        if (!CheckString(strings, layout.m_StringSize, Get32(record + 16), Get32(record + 20)))
            return "VCA path";
        // Only the range of members is checked, not whether their IDs name buses of this bank.
        if (!Range(Get32(record + 24), Get32(record + 28), layout.m_Members))
            return "VCA members";
    }
    return nullptr;
}

// Constructs count default records at the cursor and moves it past them, without padding. The
// caller must supply a cursor aligned for T and set it again before the next section.
template <typename T>
T* Carve(uint8_t*& cursor, uint32_t count)
{
    T* first = reinterpret_cast<T*>(cursor);
    for (uint32_t i = 0; i < count; ++i)
        new (first + i) T();
    cursor += sizeof(T) * size_t(count);
    return first;
}

constexpr size_t kRecordAlignment = 16;
// Rounds up to a multiple of 16: 76 becomes 80, while 16 and 0 stay as they are. The mask works
// only while kRecordAlignment is a power of two.
size_t Aligned(size_t size) { return (size + kRecordAlignment - 1) & ~(kRecordAlignment - 1); }
} // namespace

Result CheckBankHeader(const uint8_t* header, size_t fileSize, const char** error)
{
    if (!header)
        return AudioKit::kResultInvalidParam;
    Layout layout{};
    // Only the header's own bytes are read: a size below it fails first.
    if (const char* fault = fileSize < kBankHeaderSize ? "shorter than its header" : CheckHeader(header, fileSize, layout))
    {
        // The error text is written only on a fault, so a caller's earlier text survives success.
        if (error)
            *error = fault;
        return AudioKit::kResultBadFile;
    }
    return AudioKit::kResultOK;
}

// Validates everything, allocates once, then fills the records without further checks. The image
// is assigned only at the end, so a failure leaves it as it was. Any block it already held is not
// freed here; call FreeBankImage first when reusing one.
Result ReadBankImage(const uint8_t* data, size_t size, BankImage* image, const char** error)
{
    // Null data with size 0 is let through and fails validation as shorter than its header.
    if (!image || (!data && size > 0))
        return AudioKit::kResultInvalidParam;
    Layout layout{};
    if (const char* fault = Validate(data, size, layout))
    {
        if (error)
            *error = fault;
        return AudioKit::kResultBadFile;
    }

    // One block: records, then a copy of the string table (so names live
    // as long as the image, not as long as the caller's bytes).
    const size_t eventsBytes = Aligned(sizeof(EventRecord) * layout.m_Events);
    const size_t parametersBytes = Aligned(sizeof(ParameterRecord) * layout.m_Parameters);
    const size_t pointsBytes = Aligned(sizeof(CurvePoint) * layout.m_Points);
    const size_t busesBytes = Aligned(sizeof(BusRecord) * layout.m_Buses);
    const size_t vcasBytes = Aligned(sizeof(VCARecord) * layout.m_VCAs);
    const size_t membersBytes = Aligned(sizeof(ID) * layout.m_Members);
    // The byte added at the end is for the 0 written after the string table.
    const size_t total =
        eventsBytes + parametersBytes + pointsBytes + busesBytes + vcasBytes + membersBytes + layout.m_StringSize + 1;
    uint8_t* block = static_cast<uint8_t*>(LabelledAlloc(total, int(kRecordAlignment), kMemFMOD,
                                                         kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (!block)
        return AudioKit::kResultMemory;
    uint8_t* cursor = block;
    EventRecord* events = Carve<EventRecord>(cursor, layout.m_Events);
    // The cursor is set from the padded sizes, since Carve stops right after the last record,
    // which need not be a multiple of 16.
    cursor = block + eventsBytes;
    ParameterRecord* parameters = Carve<ParameterRecord>(cursor, layout.m_Parameters);
    cursor = block + eventsBytes + parametersBytes;
    CurvePoint* points = Carve<CurvePoint>(cursor, layout.m_Points);
    cursor = block + eventsBytes + parametersBytes + pointsBytes;
    BusRecord* buses = Carve<BusRecord>(cursor, layout.m_Buses);
    cursor = block + eventsBytes + parametersBytes + pointsBytes + busesBytes;
    VCARecord* vcas = Carve<VCARecord>(cursor, layout.m_VCAs);
    cursor = block + eventsBytes + parametersBytes + pointsBytes + busesBytes + vcasBytes;
    ID* members = Carve<ID>(cursor, layout.m_Members);
    // The table takes the end of the block, straight after the members; characters need no
    // alignment.
    char* strings = reinterpret_cast<char*>(block + total - layout.m_StringSize - 1);
    std::memcpy(strings, data + layout.m_StringsAt, layout.m_StringSize);
    strings[layout.m_StringSize] = 0;

    for (uint32_t i = 0; i < layout.m_Points; ++i)
    {
        const uint8_t* record = data + layout.m_PointsAt + size_t(i) * kBankPointSize;
        points[i].x = GetFloat(record);
        points[i].y = GetFloat(record + 4);
    }
    for (uint32_t i = 0; i < layout.m_Parameters; ++i)
    {
        const uint8_t* record = data + layout.m_ParametersAt + size_t(i) * kBankParameterSize;
        ParameterRecord& parameter = parameters[i];
        // The table is copied whole, so offsets from the file work unchanged in the copy.
        parameter.m_Name = strings + Get32(record);
        parameter.m_Minimum = GetFloat(record + 8);
        parameter.m_Maximum = GetFloat(record + 12);
        parameter.m_Default = GetFloat(record + 16);
        parameter.m_Target = ParameterTarget(Get32(record + 20));
        // With a count of 0 this may point one past the last point, so read it only as far as
        // m_PointCount.
        parameter.m_Points = points + Get32(record + 24);
        parameter.m_PointCount = Get32(record + 28);
    }
    for (uint32_t i = 0; i < layout.m_Events; ++i)
    {
        const uint8_t* record = data + layout.m_EventsAt + size_t(i) * kBankEventSize;
        EventRecord& event = events[i];
        event.m_ID = GetID(record);
        event.m_Path = strings + Get32(record + 16);
        event.m_FirstSound = Get32(record + 24);
        event.m_SoundCount = Get32(record + 28);
        event.m_Flags = Get32(record + 32);
        event.m_FadeOutMs = GetFloat(record + 36);
        event.m_SustainMs = GetFloat(record + 40);
        event.m_MinDistance = GetFloat(record + 44);
        event.m_MaxDistance = GetFloat(record + 48);
        event.m_Bus = GetID(record + 52);
        // Points into the shared parameter array, so two events may name overlapping ranges and
        // then share those records.
        event.m_Parameters = parameters + Get32(record + 68);
        event.m_ParameterCount = Get32(record + 72);
    }
    for (uint32_t i = 0; i < layout.m_Buses; ++i)
    {
        const uint8_t* record = data + layout.m_BusesAt + size_t(i) * kBankBusSize;
        buses[i].m_ID = GetID(record);
        buses[i].m_Path = strings + Get32(record + 16);
        buses[i].m_Parent = GetID(record + 24);
        buses[i].m_Volume = GetFloat(record + 40);
    }
    for (uint32_t i = 0; i < layout.m_Members; ++i)
        members[i] = GetID(data + layout.m_MembersAt + size_t(i) * kBankMemberSize);
    for (uint32_t i = 0; i < layout.m_VCAs; ++i)
    {
        const uint8_t* record = data + layout.m_VCAsAt + size_t(i) * kBankVCASize;
        vcas[i].m_ID = GetID(record);
        vcas[i].m_Path = strings + Get32(record + 16);
        // The members were copied into the block as IDs, so this does not reach into the caller's
        // bytes.
        vcas[i].m_Members = members + Get32(record + 24);
        vcas[i].m_MemberCount = Get32(record + 28);
    }

    image->m_ID = GetID(data + 12);
    image->m_Master = (Get32(data + 8) & kBankFlagMaster) != 0;
    image->m_Events = events;
    image->m_EventCount = layout.m_Events;
    image->m_Buses = buses;
    image->m_BusCount = layout.m_Buses;
    image->m_VCAs = vcas;
    image->m_VCACount = layout.m_VCAs;
    // The offset is at most the file size, which is capped at 512 MiB, so 32 bits hold it.
    image->m_SoundOffset = static_cast<uint32_t>(layout.m_SoundAt);
    image->m_SoundSize = layout.m_SoundSize;
    image->m_Block = block;
    return AudioKit::kResultOK;
}

// Every record, name and member list goes with the one block. No record destructors run, so the
// record types must not own anything themselves. The image is reset to empty, which makes a second
// call harmless.
void FreeBankImage(BankImage* image)
{
    if (!image)
        return;
    if (image->m_Block)
        LabelledFree(image->m_Block, kMemFMOD);
    *image = BankImage();
}

float EvaluateCurve(const CurvePoint* points, uint32_t count, float x, float neutral)
{
    if (count == 0)
        return neutral;
    // Also settles x equal to the first point, so past here x lies beyond it.
    if (x <= points[0].x)
        return points[0].y;
    for (uint32_t i = 1; i < count; ++i)
    {
        // The first point strictly above x ends the segment, so a.x <= x < b.x holds and the
        // division cannot be by zero, even where two points share an x. At such a jump after the
        // first point, the later point's y applies.
        if (x < points[i].x)
        {
            const CurvePoint& a = points[i - 1];
            const CurvePoint& b = points[i];
            // Between (0, 0) and (10, 1), x = 2.5 is a quarter of the way and gives 0.25.
            return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
        }
    }
    // Reached when x is at or beyond the last point, and for a NaN x, which fails every comparison
    // above.
    return points[count - 1].y;
}
} // namespace Nuvra::EventAudio
