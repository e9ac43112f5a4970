/*
 * Maps vertex channel names to numbers and records which channel feeds which shader slot, with one
 * bit mask for the slots and one for the channels.
 */
#include "Runtime/GfxDevice/ChannelAssigns.h"

#include <cstring>

namespace Nuvra
{
namespace
{
const char* const kChannelNames[8] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD",
                                      "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};
}

int GetChannelIndexByName(const char* name)
{
    if (name == nullptr)
        return -1;
    // Longer than any channel name: cannot match.
    char upper[16];
    size_t length = std::strlen(name);
    if (length >= sizeof(upper))
        return -1;
    // Runs up to and including the terminator, which strcmp needs. Letters are raised by hand, so
    // the locale has no influence.
    for (size_t i = 0; i <= length; ++i)
        upper[i] = (name[i] >= 'a' && name[i] <= 'z') ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    for (int channel = 0; channel < 8; ++channel)
    {
        if (std::strcmp(upper, kChannelNames[channel]) == 0)
            return channel;
    }
    return -1;
}

void ChannelAssigns::Reset()
{
    m_SlotMask = 0;
    m_ChannelMask = 0;
    // Filling the bytes with -1 makes each int8_t entry -1, meaning no channel.
    std::memset(m_Channels, -1, sizeof(m_Channels));
}

void ChannelAssigns::Bind(int channel, int slot)
{
    if (channel < 0 || channel >= 32)
        return;
    // Recorded before the slot is checked: Bind(3, -1) sets channel mask 8 and feeds no slot.
    m_ChannelMask |= 1u << channel;
    if (slot < 0 || slot >= kSlotCount)
        return;
    m_Channels[slot] = static_cast<int8_t>(channel);
    m_SlotMask |= 1u << slot;
}
} // namespace Nuvra
