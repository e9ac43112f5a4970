// DSP units: a read callback that turns a block of its input into its
// output, in a group's chain below the group's head, or played as a channel.
// Inputs and outputs follow the chain: a unit's input is the next unit down,
// its output the one above (or the head).

#include "Platform/AudioKit/KitInternal.h"

#include <cstring>

namespace Nuvra::AudioKit
{
namespace
{
int IndexInChain(const DSPImpl& dsp)
{
    if (!dsp.m_Group)
        return -2;
    if (dsp.m_IsHead)
        return -1;
    for (int i = 0; i < dsp.m_Group->m_ChainLength; ++i)
        if (dsp.m_Group->m_Chain[i] == &dsp)
            return i;
    return -2;
}

void UnlinkDSP(SystemImpl& system, DSPImpl& dsp)
{
    if (dsp.m_PrevAll)
        dsp.m_PrevAll->m_NextAll = dsp.m_NextAll;
    else if (system.m_AllDSPs == &dsp)
        system.m_AllDSPs = dsp.m_NextAll;
    if (dsp.m_NextAll)
        dsp.m_NextAll->m_PrevAll = dsp.m_PrevAll;
    dsp.m_PrevAll = dsp.m_NextAll = nullptr;
}
} // namespace

Result DSP::release()
{
    DSPImpl* self = Impl(this);
    if (self->m_IsHead)
        return kResultInvalidParam; // heads go with their group
    SystemImpl& system = *self->m_System;
    RemoveFromChain(*self);
    if (self->m_PlayingChannel)
    {
        // The channel ends in a later update; it must not reach back then.
        self->m_PlayingChannel->m_SourceDSPReleased = true;
        self->m_PlayingChannel->Handle()->stop();
    }
    self->m_PlayingChannel = nullptr;
    UnlinkDSP(system, *self);
    system.DeferFree(PendingFree::kDSP, self);
    return kResultOK;
}

Result DSP::remove()
{
    DSPImpl* self = Impl(this);
    if (self->m_IsHead)
        return kResultInvalidParam;
    RemoveFromChain(*self);
    return kResultOK;
}

Result DSP::addInput(DSP* target, void*)
{
    DSPImpl* self = Impl(this);
    if (!target || target == this)
        return kResultInvalidParam;
    const int index = IndexInChain(*self);
    if (index == -2 || self == self->m_System->m_OutputUnit)
        return kResultUnsupported; // a unit outside any chain has no inputs to wire
    return InsertIntoChain(*self->m_Group, *Impl(target), index + 1);
}

Result DSP::disconnectAll(bool inputs, bool outputs)
{
    DSPImpl* self = Impl(this);
    if (self->m_IsHead)
    {
        // A head's inputs are the whole chain.
        if (inputs && self->m_Group)
        {
            GroupImpl& group = *self->m_Group;
            for (int i = 0; i < group.m_ChainLength; ++i)
                group.m_Chain[i]->m_Group = nullptr;
            group.m_ChainLength = 0;
            SendChain(group);
        }
        return kResultOK;
    }
    if (inputs || outputs)
        RemoveFromChain(*self);
    return kResultOK;
}

// The graph as callers walk it: each unit's input is the unit below it in
// its group's chain; the lowest unit (the head when the chain is empty)
// takes the heads of the group's child groups as its inputs; a head's
// output is its parent's lowest unit, and the master's head feeds the
// system's output unit.
namespace
{
DSPImpl* Lowest(GroupImpl& group)
{
    return group.m_ChainLength > 0 ? group.m_Chain[group.m_ChainLength - 1] : group.m_Head;
}

// The index-th input of a unit, or null.
DSPImpl* InputOf(DSPImpl& dsp, int index)
{
    SystemImpl& system = *dsp.m_System;
    if (&dsp == system.m_OutputUnit)
        return index == 0 && system.m_Master ? system.m_Master->m_Head : nullptr;
    const int at = IndexInChain(dsp);
    if (at == -2 || index < 0)
        return nullptr;
    GroupImpl& group = *dsp.m_Group;
    if (&dsp != Lowest(group))
        return index == 0 ? group.m_Chain[at + 1] : nullptr;
    for (GroupImpl* child = system.m_AllGroups; child; child = child->m_NextAll)
        if (child->m_Parent == &group && index-- == 0)
            return child->m_Head;
    return nullptr;
}

DSPImpl* OutputOf(DSPImpl& dsp)
{
    const int at = IndexInChain(dsp);
    if (at == -2 || &dsp == dsp.m_System->m_OutputUnit)
        return nullptr;
    GroupImpl& group = *dsp.m_Group;
    if (at >= 0)
        return at == 0 ? group.m_Head : group.m_Chain[at - 1];
    return group.m_Parent ? Lowest(*group.m_Parent) : dsp.m_System->m_OutputUnit;
}
} // namespace

Result DSP::getNumInputs(int* count)
{
    if (!count)
        return kResultInvalidParam;
    *count = 0;
    while (InputOf(*Impl(this), *count))
        ++*count;
    return kResultOK;
}

Result DSP::getNumOutputs(int* count)
{
    if (!count)
        return kResultInvalidParam;
    *count = OutputOf(*Impl(this)) ? 1 : 0;
    return kResultOK;
}

Result DSP::getInput(int index, DSP** input, void*)
{
    if (!input)
        return kResultInvalidParam;
    *input = InputOf(*Impl(this), index);
    return *input ? kResultOK : kResultInvalidParam;
}

Result DSP::getOutput(int index, DSP** output, void*)
{
    if (!output)
        return kResultInvalidParam;
    *output = index == 0 ? OutputOf(*Impl(this)) : nullptr;
    return *output ? kResultOK : kResultInvalidParam;
}

Result DSP::setBypass(bool bypass)
{
    Impl(this)->m_Bypass.store(bypass, std::memory_order_relaxed);
    return kResultOK;
}
Result DSP::getBypass(bool* bypass)
{
    if (!bypass)
        return kResultInvalidParam;
    *bypass = Impl(this)->m_Bypass.load(std::memory_order_relaxed);
    return kResultOK;
}

Result DSP::setActive(bool active)
{
    Impl(this)->m_Active.store(active, std::memory_order_relaxed);
    return kResultOK;
}
Result DSP::getActive(bool* active)
{
    if (!active)
        return kResultInvalidParam;
    *active = Impl(this)->m_Active.load(std::memory_order_relaxed);
    return kResultOK;
}

Result DSP::setParameter(int index, float value)
{
    DSPImpl* self = Impl(this);
    if (index < 0 || index >= self->m_Description.numParameters)
        return kResultInvalidParam;
    if (!self->m_Description.setParameter)
        return kResultUnsupported;
    return self->m_Description.setParameter(&self->m_State, index, value);
}

Result DSP::getParameter(int index, float* value, char* valueText, int valueTextLength)
{
    DSPImpl* self = Impl(this);
    if (index < 0 || index >= self->m_Description.numParameters)
        return kResultInvalidParam;
    if (!self->m_Description.getParameter)
        return kResultUnsupported;
    // The unit writes at most this much text; the caller gets what fits.
    char text[32] = {};
    float got = 0.0f;
    const Result result = self->m_Description.getParameter(&self->m_State, index, &got, text);
    if (value)
        *value = got;
    if (valueText && valueTextLength > 0)
    {
        text[sizeof(text) - 1] = 0;
        std::strncpy(valueText, text, size_t(valueTextLength) - 1);
        valueText[valueTextLength - 1] = 0;
    }
    return result;
}

Result DSP::getInfo(char* name, unsigned int* version, int* channels, int* configWidth, int* configHeight)
{
    DSPImpl* self = Impl(this);
    if (name)
    {
        std::memcpy(name, self->m_Description.name, sizeof(self->m_Description.name));
        name[sizeof(self->m_Description.name) - 1] = 0;
    }
    if (version)
        *version = self->m_Description.version;
    if (channels)
        *channels = self->m_Description.channels;
    if (configWidth)
        *configWidth = 0;
    if (configHeight)
        *configHeight = 0;
    return kResultOK;
}

Result DSP::setUserData(void* userData)
{
    Impl(this)->m_UserData.store(userData, std::memory_order_release);
    return kResultOK;
}
Result DSP::getUserData(void** userData)
{
    if (!userData)
        return kResultInvalidParam;
    // Acquire: a callback on the mixer thread sees what the pointer points to.
    *userData = Impl(this)->m_UserData.load(std::memory_order_acquire);
    return kResultOK;
}

Result DSP::getSystemObject(System** system)
{
    if (!system)
        return kResultInvalidParam;
    *system = Impl(this)->m_System;
    return kResultOK;
}
} // namespace Nuvra::AudioKit
