// Channel groups: a tree under the master. Each has a volume, a pitch and a
// mute, a head unit with a chain of DSP units below it, and the channels and
// groups that play into it. Chain and tree changes reach the mixer through
// the command queue.

#include "Platform/AudioKit/KitInternal.h"

#include <cmath>
#include <cstring>

namespace Nuvra::AudioKit
{
// Keeps the tree of groups and each group's list of DSP units, and passes changes on to the mixer.
// Calls here work on the plain fields m_Parent, m_Group and m_Chain; the mixer gets the atomics
// m_MixParent and m_MixGroup, and chains as whole copies that this function puts into a command.
// Because of the copy, m_Chain can be edited again at once. Inserting a unit first takes it out of
// its old chain, so it sits in one chain at a time. Releasing a group hands its children and
// channels to the master before the group is unlinked.
void SendChain(GroupImpl& group)
{
    Command command;
    command.m_Type = CommandType::kSetChain;
    command.m_Target = &group;
    command.m_ChainLength = group.m_ChainLength;
    std::memcpy(command.m_Chain, group.m_Chain, sizeof(DSPImpl*) * size_t(group.m_ChainLength));
    group.m_System->PushCommand(command);
}

void RemoveFromChain(DSPImpl& dsp)
{
    GroupImpl* group = dsp.m_Group;
    // A head unit is not an entry of m_Chain, and a unit without a group has nothing to leave;
    // neither case sends a command.
    if (!group || dsp.m_IsHead)
        return;
    for (int i = 0; i < group->m_ChainLength; ++i)
    {
        if (group->m_Chain[i] != &dsp)
            continue;
        // Closes the gap: taking entry 1 out of three moves one pointer down and leaves two. For
        // the last entry nothing is moved.
        std::memmove(&group->m_Chain[i], &group->m_Chain[i + 1], sizeof(DSPImpl*) * size_t(group->m_ChainLength - i - 1));
        --group->m_ChainLength;
        break;
    }
    dsp.m_Group = nullptr;
    SendChain(*group);
}

Result InsertIntoChain(GroupImpl& group, DSPImpl& dsp, int index)
{
    if (dsp.m_IsHead || &dsp == group.m_Head)
        return kResultInvalidParam;
    // A unit cannot be played by a channel and sit in a chain together, so its play is stopped
    // first, and that command is pushed ahead of the new chain.
    if (dsp.m_PlayingChannel)
        dsp.m_PlayingChannel->Handle()->stop();
    // Done before the length is tested, so that a unit can be moved within a full chain: it gives
    // up its own place first.
    RemoveFromChain(dsp);
    if (group.m_ChainLength >= kMaxDSPsPerGroup)
        return kResultMemory;
    // Measured against the chain after the removal. Moving a unit of a three-unit chain to index 3
    // finds two left and appends it; a negative index appends as well.
    if (index < 0 || index > group.m_ChainLength)
        index = group.m_ChainLength;
    std::memmove(&group.m_Chain[index + 1], &group.m_Chain[index], sizeof(DSPImpl*) * size_t(group.m_ChainLength - index));
    group.m_Chain[index] = &dsp;
    ++group.m_ChainLength;
    dsp.m_Group = &group;
    SendChain(group);
    return kResultOK;
}

Result ChannelGroup::release()
{
    GroupImpl* self = Impl(this);
    SystemImpl& system = *self->m_System;
    if (self->m_IsMaster)
        return kResultInvalidParam; // the master goes with the system
    GroupImpl* adopter = system.m_Master;
    // Children and channels move to the master rather than going silent.
    for (GroupImpl* group = system.m_AllGroups; group; group = group->m_NextAll)
    {
        if (group->m_Parent == self)
        {
            group->m_Parent = adopter;
            group->m_MixParent.store(adopter, std::memory_order_relaxed);
        }
    }
    for (int i = 0; i < system.m_NumChannels; ++i)
    {
        ChannelImpl& channel = system.m_Channels[i];
        // Only slots in use are moved; the group noted in a free slot belongs to no current play.
        if (channel.m_InUse && channel.m_Group == self)
        {
            channel.m_Group = adopter;
            channel.m_MixGroup.store(adopter, std::memory_order_relaxed);
        }
    }
    // The units are detached, not released, and can be added to another group. No shorter chain is
    // sent, because the next command removes the group as a whole.
    for (int i = 0; i < self->m_ChainLength; ++i)
        self->m_Chain[i]->m_Group = nullptr;
    self->m_ChainLength = 0;
    Command command;
    command.m_Type = CommandType::kRemoveGroup;
    command.m_Target = self;
    system.PushCommand(command);
    // The first group in the list has no predecessor, so the system's list start has to move
    // instead.
    if (self->m_PrevAll)
        self->m_PrevAll->m_NextAll = self->m_NextAll;
    else
        system.m_AllGroups = self->m_NextAll;
    if (self->m_NextAll)
        self->m_NextAll->m_PrevAll = self->m_PrevAll;
    --system.m_NumGroups;
    // Freed later and not here, because the command just pushed still points to the group. The
    // caller must not use the handle again.
    system.DeferFree(PendingFree::kGroup, self);
    return kResultOK;
}

Result ChannelGroup::setVolume(float volume)
{
    if (std::isnan(volume))
        return kResultInvalidParam;
    Impl(this)->m_Volume.store(volume < 0.0f ? 0.0f : volume, std::memory_order_relaxed);
    return kResultOK;
}
Result ChannelGroup::getVolume(float* volume)
{
    if (!volume)
        return kResultInvalidParam;
    *volume = Impl(this)->m_Volume.load(std::memory_order_relaxed);
    return kResultOK;
}

Result ChannelGroup::setPitch(float pitch)
{
    if (!(pitch >= 0.0f) || std::isinf(pitch))
        return kResultInvalidParam;
    Impl(this)->m_Pitch.store(pitch, std::memory_order_relaxed);
    return kResultOK;
}
Result ChannelGroup::getPitch(float* pitch)
{
    if (!pitch)
        return kResultInvalidParam;
    *pitch = Impl(this)->m_Pitch.load(std::memory_order_relaxed);
    return kResultOK;
}

Result ChannelGroup::setMute(bool mute)
{
    Impl(this)->m_Mute.store(mute, std::memory_order_relaxed);
    return kResultOK;
}
Result ChannelGroup::getMute(bool* mute)
{
    if (!mute)
        return kResultInvalidParam;
    *mute = Impl(this)->m_Mute.load(std::memory_order_relaxed);
    return kResultOK;
}

Result ChannelGroup::addGroup(ChannelGroup* childHandle)
{
    GroupImpl* self = Impl(this);
    if (!childHandle)
        return kResultInvalidParam;
    GroupImpl* child = Impl(childHandle);
    // The master has to stay the root. The climb below also stops longer loops: with A over B over
    // C, adding A to C climbs C, B, A and is refused.
    if (child->m_IsMaster || child == self)
        return kResultInvalidParam;
    // No cycles: the new parent may not sit below the child.
    for (GroupImpl* walk = self; walk; walk = walk->m_Parent)
        if (walk == child)
            return kResultInvalidParam;
    // This is the whole move: parents keep no list of children, so the old parent needs no update.
    child->m_Parent = self;
    child->m_MixParent.store(self, std::memory_order_relaxed);
    return kResultOK;
}

Result ChannelGroup::getParentGroup(ChannelGroup** parent)
{
    if (!parent)
        return kResultInvalidParam;
    *parent = Impl(this)->m_Parent;
    return kResultOK;
}

Result ChannelGroup::getNumGroups(int* count)
{
    if (!count)
        return kResultInvalidParam;
    // Counts direct children only, by going through all the system's groups.
    GroupImpl* self = Impl(this);
    *count = 0;
    for (GroupImpl* group = self->m_System->m_AllGroups; group; group = group->m_NextAll)
        if (group->m_Parent == self)
            ++*count;
    return kResultOK;
}

Result ChannelGroup::getGroup(int index, ChannelGroup** groupOut)
{
    if (!groupOut)
        return kResultInvalidParam;
    *groupOut = nullptr;
    GroupImpl* self = Impl(this);
    for (GroupImpl* group = self->m_System->m_AllGroups; group; group = group->m_NextAll)
    {
        // The index goes down only at a child of this group, because the parent test comes first.
        // Index 1 becomes 0 at the first child and matches the second. A negative or too large
        // index runs off the list and is refused.
        if (group->m_Parent == self && index-- == 0)
        {
            *groupOut = group;
            return kResultOK;
        }
    }
    return kResultInvalidParam;
}

Result ChannelGroup::getNumChannels(int* count)
{
    if (!count)
        return kResultInvalidParam;
    GroupImpl* self = Impl(this);
    SystemImpl& system = *self->m_System;
    *count = 0;
    for (int i = 0; i < system.m_NumChannels; ++i)
        if (system.m_Channels[i].m_InUse && system.m_Channels[i].m_Group == self)
            ++*count;
    return kResultOK;
}

Result ChannelGroup::getName(char* name, int length)
{
    if (!name || length <= 0)
        return kResultInvalidParam;
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
    // A length of 4 turns "music" into "mus".
    std::strncpy(name, Impl(this)->m_Name, size_t(length) - 1);
    name[length - 1] = 0;
    return kResultOK;
}

Result ChannelGroup::getDSPHead(DSP** head)
{
    if (!head)
        return kResultInvalidParam;
    *head = Impl(this)->m_Head;
    return kResultOK;
}

Result ChannelGroup::addDSP(DSP* dsp, void*)
{
    if (!dsp)
        return kResultInvalidParam;
    // Index 0 puts the new unit at the front and moves the others up by one.
    return InsertIntoChain(*Impl(this), *Impl(dsp), 0);
}

Result ChannelGroup::setUserData(void* userData)
{
    Impl(this)->m_UserData = userData;
    return kResultOK;
}
Result ChannelGroup::getUserData(void** userData)
{
    if (!userData)
        return kResultInvalidParam;
    *userData = Impl(this)->m_UserData;
    return kResultOK;
}
} // namespace Nuvra::AudioKit
