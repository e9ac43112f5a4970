// Parameter handles: an instance handle and an index. Values are kept per
// instance and reach the voice at the next update.

#include "Kits/EventAudio/EventInternal.h"

#include <cmath>

namespace Nuvra::EventAudio
{
namespace
{
// Shared gate of the handle's methods: the system must still be found, the instance must resolve
// for this slot and generation, and the index must lie within the event's parameter count.
// Negative indices are refused before the unsigned cast, which would turn them into huge values. A
// non-null result means m_Index can be used on the slot's values and the event's parameter
// records.
InstanceSlot* ResolveParameter(uint32_t serial, uint32_t slot, uint32_t generation, int index)
{
    SystemImpl* system = FindSystem(serial);
    InstanceSlot* found = system ? system->Resolve(serial, slot, generation) : nullptr;
    if (!found || index < 0 || uint32_t(index) >= found->m_Event->m_Record->m_ParameterCount)
        return nullptr;
    return found;
}
} // namespace

bool ParameterInstance::isValid() const
{
    return ResolveParameter(m_System, m_Slot, m_Generation, m_Index) != nullptr;
}

Result ParameterInstance::getValue(float* value) const
{
    // The handle is checked before the pointer, so a stale handle given a null pointer answers
    // kResultInvalidHandle.
    InstanceSlot* slot = ResolveParameter(m_System, m_Slot, m_Generation, m_Index);
    if (!slot)
        return AudioKit::kResultInvalidHandle;
    if (!value)
        return AudioKit::kResultInvalidParam;
    *value = slot->m_Values[m_Index];
    return AudioKit::kResultOK;
}

Result ParameterInstance::setValue(float value)
{
    InstanceSlot* slot = ResolveParameter(m_System, m_Slot, m_Generation, m_Index);
    if (!slot)
        return AudioKit::kResultInvalidHandle;
    // NaN compares false with both limits below and would otherwise be stored as it is.
    if (std::isnan(value))
        return AudioKit::kResultInvalidParam;
    const ParameterRecord& parameter = slot->m_Event->m_Record->m_Parameters[m_Index];
    // Out-of-range values are clamped, not refused: with limits 0 and 10, 12 stores 10 and
    // negative infinity stores 0.
    slot->m_Values[m_Index] = value < parameter.m_Minimum   ? parameter.m_Minimum
                              : value > parameter.m_Maximum ? parameter.m_Maximum
                                                            : value;
    return AudioKit::kResultOK;
}

Result ParameterInstance::getDescription(ParameterDescription* description) const
{
    InstanceSlot* slot = ResolveParameter(m_System, m_Slot, m_Generation, m_Index);
    if (!slot)
        return AudioKit::kResultInvalidHandle;
    if (!description)
        return AudioKit::kResultInvalidParam;
    const ParameterRecord& parameter = slot->m_Event->m_Record->m_Parameters[m_Index];
    description->name = parameter.m_Name;
    description->minimum = parameter.m_Minimum;
    description->maximum = parameter.m_Maximum;
    description->defaultValue = parameter.m_Default;
    return AudioKit::kResultOK;
}
} // namespace Nuvra::EventAudio
