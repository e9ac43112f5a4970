// Buses and VCAs. A bus is a channel group of the low-level mixer, linked
// under its parent bus by ID (whichever bank brought the parent, whenever it
// was loaded) or under the mixer's master. A bus's group volume is its own
// fader times the level of every VCA that lists it.

#include "Kits/EventAudio/EventInternal.h"

#include <cmath>

namespace Nuvra::EventAudio
{
namespace
{
// The finite test keeps out infinity, which would pass the comparison alone. There is no upper
// limit: 2.0 is accepted as a boost, 0 silences, -0.1 is refused.
bool ValidLevel(float level)
{
    return std::isfinite(level) && level >= 0.0f;
}
} // namespace

// Searches the banks in list order, so if two of them carry the same ID the first one answers. The
// zero ID means no bus and is turned away before the search. The result points into the bank's own
// array, not at a copy.
BusData* SystemImpl::FindBus(const ID& id)
{
    if (IsZeroID(id))
        return nullptr;
    for (BankImpl* bank = m_Banks; bank; bank = bank->m_Next)
        for (uint32_t i = 0; i < bank->m_Image.m_BusCount; ++i)
            if (bank->m_Buses[i].m_Record->m_ID == id)
                return &bank->m_Buses[i];
    return nullptr;
}

// An ID that no loaded bank holds gives the master group, so the caller still has somewhere to
// play into.
AudioKit::ChannelGroup* SystemImpl::BusGroup(const ID& id)
{
    if (BusData* bus = FindBus(id))
        return bus->m_Group;
    AudioKit::ChannelGroup* master = nullptr;
    m_LowLevel->getMasterChannelGroup(&master);
    return master;
}

// Goes over every bus of every bank, not just new ones: a bus linked earlier may sit under the
// master because its parent's bank was not there yet.
void SystemImpl::LinkBuses()
{
    AudioKit::ChannelGroup* master = nullptr;
    m_LowLevel->getMasterChannelGroup(&master);
    for (BankImpl* bank = m_Banks; bank; bank = bank->m_Next)
    {
        for (uint32_t i = 0; i < bank->m_Image.m_BusCount; ++i)
        {
            BusData& bus = bank->m_Buses[i];
            // Null for a zero or unknown parent ID; the test below then short-circuits past
            // addGroup to the master.
            BusData* parent = FindBus(bus.m_Record->m_Parent);
            // A cycle between banks' buses is refused by the mixer; the bus
            // then stays under the master rather than going unheard.
            if (!parent || parent->m_Group->addGroup(bus.m_Group) != AudioKit::kResultOK)
                master->addGroup(bus.m_Group);
        }
    }
}

// Builds each volume anew from its factors instead of adjusting the current one, so repeated calls
// do not accumulate. A recorded volume of 0.5, a fader of 0.8 and one VCA at 0.5 give 0.5 * 0.8 *
// 0.5 = 0.2. The parent bus's level is not a factor here.
void SystemImpl::ApplyBusVolumes()
{
    for (BankImpl* bank = m_Banks; bank; bank = bank->m_Next)
    {
        for (uint32_t i = 0; i < bank->m_Image.m_BusCount; ++i)
        {
            BusData& bus = bank->m_Buses[i];
            float volume = bus.m_Record->m_Volume * bus.m_Fader;
            // Members are matched by ID across all banks, so a VCA in one bank can control a bus
            // in another.
            for (BankImpl* other = m_Banks; other; other = other->m_Next)
                for (uint32_t v = 0; v < other->m_Image.m_VCACount; ++v)
                {
                    const VCAData& vca = other->m_VCAs[v];
                    for (uint32_t m = 0; m < vca.m_Record->m_MemberCount; ++m)
                        if (vca.m_Record->m_Members[m] == bus.m_Record->m_ID)
                            volume *= vca.m_Fader;
                }
            bus.m_Group->setVolume(volume);
        }
    }
}

Result Bus::getID(ID* id) const
{
    if (!id)
        return AudioKit::kResultInvalidParam;
    *id = static_cast<const BusData*>(this)->m_Record->m_ID;
    return AudioKit::kResultOK;
}

// Hands out the record's own pointer, not a copy, so the caller must not free it.
Result Bus::getPath(const char** path) const
{
    if (!path)
        return AudioKit::kResultInvalidParam;
    *path = static_cast<const BusData*>(this)->m_Record->m_Path;
    return AudioKit::kResultOK;
}

// Reports the fader alone, without the recorded volume or the VCA levels, so it can differ from
// the group's volume.
Result Bus::getFaderLevel(float* level) const
{
    if (!level)
        return AudioKit::kResultInvalidParam;
    *level = static_cast<const BusData*>(this)->m_Fader;
    return AudioKit::kResultOK;
}

Result Bus::setFaderLevel(float level)
{
    if (!ValidLevel(level))
        return AudioKit::kResultInvalidParam;
    BusData* self = static_cast<BusData*>(this);
    // Stored before the recompute, which reads the fader back from the bus data.
    self->m_Fader = level;
    self->m_Bank->m_System->ApplyBusVolumes();
    return AudioKit::kResultOK;
}

Result Bus::getChannelGroup(AudioKit::ChannelGroup** group) const
{
    if (!group)
        return AudioKit::kResultInvalidParam;
    *group = static_cast<const BusData*>(this)->m_Group;
    return AudioKit::kResultOK;
}

Result VCA::getID(ID* id) const
{
    if (!id)
        return AudioKit::kResultInvalidParam;
    *id = static_cast<const VCAData*>(this)->m_Record->m_ID;
    return AudioKit::kResultOK;
}

Result VCA::getPath(const char** path) const
{
    if (!path)
        return AudioKit::kResultInvalidParam;
    *path = static_cast<const VCAData*>(this)->m_Record->m_Path;
    return AudioKit::kResultOK;
}

Result VCA::getFaderLevel(float* level) const
{
    if (!level)
        return AudioKit::kResultInvalidParam;
    *level = static_cast<const VCAData*>(this)->m_Fader;
    return AudioKit::kResultOK;
}

Result VCA::setFaderLevel(float level)
{
    if (!ValidLevel(level))
        return AudioKit::kResultInvalidParam;
    VCAData* self = static_cast<VCAData*>(this);
    self->m_Fader = level;
    // A VCA has no group of its own here and acts only through its member buses, so a new level
    // takes effect by recomputing them.
    self->m_Bank->m_System->ApplyBusVolumes();
    return AudioKit::kResultOK;
}
} // namespace Nuvra::EventAudio
