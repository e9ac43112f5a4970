#pragma once
// Vertex channel names and the record of which channel feeds which shader
// input slot (program binding, the shader text's channel bindings and
// immediate mode use it).

#include <cstdint>

namespace Nuvra
{
// The channel index 0-7 of a name, compared without ASCII case ("VERTEX",
// "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1" to "TEXCOORD3", "TANGENT"), or -1.
int GetChannelIndexByName(const char* name);

class ChannelAssigns
{
public:
    static constexpr int kSlotCount = 32;

    ChannelAssigns() { Reset(); }
    void Reset();
    // Records the channel as used and, unless slot is -1, feeds it into slot.
    void Bind(int channel, int slot);

    uint32_t GetSlotMask() const { return m_SlotMask; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    // The channel fed into slot, -1 when none.
    int GetChannelForSlot(int slot) const { return m_Channels[slot]; }

private:
    uint32_t m_SlotMask;
    uint32_t m_ChannelMask;
    int8_t m_Channels[kSlotCount];
};
} // namespace Nuvra
