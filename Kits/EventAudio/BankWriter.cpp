// The bank writer: sections in file order, strings gathered first so that
// every record can point into the table.

#include "Kits/EventAudio/BankWriter.h"

#include <cstring>

namespace Nuvra::EventAudio
{
namespace
{
// Lowest byte goes first whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
void PutFloat(std::vector<uint8_t>& out, float value)
{
    // The bit pattern is copied, not the numeric value: 1.0f becomes 0x3F800000 and is written as
    // 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put32(out, bits);
}
// Writes 16 bytes (4 + 2 + 2 + 8) field by field, so neither struct padding nor host byte order
// reaches the bank.
void PutID(std::vector<uint8_t>& out, const ID& id)
{
    Put32(out, id.data1);
    out.push_back(uint8_t(id.data2));
    out.push_back(uint8_t(id.data2 >> 8));
    out.push_back(uint8_t(id.data3));
    out.push_back(uint8_t(id.data3 >> 8));
    for (uint8_t byte : id.data4)
        out.push_back(byte);
}

// Gathers the text of all records. Offsets count from the start of the table, and equal texts are
// stored again rather than shared.
struct StringTable
{
    std::vector<uint8_t> m_Bytes;
    uint32_t Add(const std::string& text)
    {
        // Taken before the text is appended: "event:/hit" added first gets offset 0 and fills 11
        // bytes with its terminator, so the next text gets 11. Records store the length without
        // that terminator.
        const uint32_t offset = uint32_t(m_Bytes.size());
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.push_back(0);
        return offset;
    }
};
} // namespace

uint32_t BankWriter::AddSoundPCM16(const int16_t* samples, uint32_t frames, int channels, int rate)
{
    m_Sounds.AddPCM16(samples, frames, channels, rate);
    return m_SoundCount++;
}

// Builds each section in its own buffer first, because the header in front of them needs their
// final counts and sizes. The previous content of `out` is dropped.
void BankWriter::Finish(std::vector<uint8_t>& out) const
{
    StringTable strings;
    std::vector<uint8_t> events, parameters, points, buses, vcas, members;
    // Running totals over the whole bank; each also serves as the first index of the next owner's
    // range.
    uint32_t parameterCount = 0, pointCount = 0, memberCount = 0;
    for (const Event& event : m_Events)
    {
        PutID(events, event.m_ID);
        Put32(events, strings.Add(event.m_Path));
        Put32(events, uint32_t(event.m_Path.size()));
        Put32(events, event.m_FirstSound);
        Put32(events, event.m_SoundCount);
        Put32(events, (event.m_Loop ? kEventFlagLoop : 0) | (event.m_Is3D ? kEventFlag3D : 0));
        PutFloat(events, event.m_FadeOutMs);
        PutFloat(events, event.m_SustainMs);
        PutFloat(events, event.m_MinDistance);
        PutFloat(events, event.m_MaxDistance);
        PutID(events, event.m_Bus);
        // Must be written before the loop below raises the total. Two events with 2 and 3
        // parameters store the ranges (0, 2) and (2, 3).
        Put32(events, parameterCount);
        Put32(events, uint32_t(event.m_Parameters.size()));
        for (const Parameter& parameter : event.m_Parameters)
        {
            Put32(parameters, strings.Add(parameter.m_Name));
            Put32(parameters, uint32_t(parameter.m_Name.size()));
            PutFloat(parameters, parameter.m_Minimum);
            PutFloat(parameters, parameter.m_Maximum);
            PutFloat(parameters, parameter.m_Default);
            Put32(parameters, parameter.m_Target);
            // Points of all curves share one flat section, so a parameter without a curve stores
            // the current index and a count of 0.
            Put32(parameters, pointCount);
            Put32(parameters, uint32_t(parameter.m_Curve.size()));
            for (const CurvePoint& point : parameter.m_Curve)
            {
                PutFloat(points, point.x);
                PutFloat(points, point.y);
            }
            pointCount += uint32_t(parameter.m_Curve.size());
            ++parameterCount;
        }
    }
    for (const Bus& bus : m_Buses)
    {
        PutID(buses, bus.m_ID);
        Put32(buses, strings.Add(bus.m_Path));
        Put32(buses, uint32_t(bus.m_Path.size()));
        PutID(buses, bus.m_Parent);
        PutFloat(buses, bus.m_Volume);
    }
    for (const VCA& vca : m_VCAs)
    {
        PutID(vcas, vca.m_ID);
        Put32(vcas, strings.Add(vca.m_Path));
        Put32(vcas, uint32_t(vca.m_Path.size()));
        Put32(vcas, memberCount);
        Put32(vcas, uint32_t(vca.m_Members.size()));
        for (const ID& member : vca.m_Members)
            PutID(members, member);
        memberCount += uint32_t(vca.m_Members.size());
    }
    std::vector<uint8_t> sounds;
    // Without sounds the section stays empty and the header gives its size as 0.
    if (m_SoundCount > 0)
        m_Sounds.Finish(sounds);

    out.clear();
    for (char c : kBankMagic)
        out.push_back(uint8_t(c));
    Put32(out, kBankVersion);
    Put32(out, m_Master ? kBankFlagMaster : 0);
    PutID(out, m_ID);
    Put32(out, uint32_t(strings.m_Bytes.size()));
    Put32(out, uint32_t(m_Events.size()));
    Put32(out, parameterCount);
    Put32(out, pointCount);
    Put32(out, uint32_t(m_Buses.size()));
    Put32(out, uint32_t(m_VCAs.size()));
    Put32(out, memberCount);
    Put32(out, uint32_t(sounds.size()));
    Put32(out, 0);
    // Nothing is put between sections, so where one begins follows from the sizes and counts
    // before it. This order has to stay in step with the header fields.
    for (const std::vector<uint8_t>* section : {&strings.m_Bytes, &events, &parameters, &points, &buses, &vcas, &members, &sounds})
        out.insert(out.end(), section->begin(), section->end());
}
} // namespace Nuvra::EventAudio
