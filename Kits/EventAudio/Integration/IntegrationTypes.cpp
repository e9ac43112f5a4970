/*
 * Carries the event audio's small data types between game scripts and the kit. An ID or a set of
 * 3D attributes is rebuilt field by field in the receiving side's layout, so neither side depends
 * on the other's memory layout. The remaining types have no conversion here and are only described
 * by the registration blocks at the end, which name the fields scripts can see.
 */
#include "Kits/EventAudio/Integration/IntegrationTypes.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstring>

namespace EventAudio
{
namespace
{
Nuvra::AudioKit::Vector ToKit(const NuvraEngine::Vector3& v)
{
    return Nuvra::AudioKit::Vector{v.x, v.y, v.z};
}
} // namespace

ID ID::FromNative(const Nuvra::EventAudio::ID& id)
{
    ID managed{};
    managed.data1 = id.data1;
    managed.data2 = id.data2;
    managed.data3 = id.data3;
    managed.data4 = 0;
    // The widening to 64 bits must come before the shift: a byte alone promotes to int, too narrow
    // for shifts up to 56. Bytes 01 02 03 04 05 06 07 08 give 0x0807060504030201.
    for (int i = 0; i < 8; ++i)
        managed.data4 |= uint64_t(id.data4[i]) << (8 * i);
    return managed;
}

Nuvra::EventAudio::ID ID::ToNative() const
{
    Nuvra::EventAudio::ID id;
    id.data1 = data1;
    id.data2 = data2;
    id.data3 = data3;
    // Exact inverse of the packing in FromNative: byte i is bits 8*i to 8*i+7, and the narrowing
    // cast drops everything above. An ID therefore survives a round trip unchanged on a machine of
    // either byte order.
    for (int i = 0; i < 8; ++i)
        id.data4[i] = uint8_t(data4 >> (8 * i));
    return id;
}

Nuvra::EventAudio::Attributes3D Attributes3D::ToNative() const
{
    Nuvra::EventAudio::Attributes3D native;
    native.position = ToKit(position);
    native.velocity = ToKit(velocity);
    native.forward = ToKit(forward);
    native.up = ToKit(up);
    return native;
}
} // namespace EventAudio

using NuvraEngine::kGameScriptImageName;

// Each field name listed in these blocks must match a member of the struct, so a renamed or added
// member has to be changed here too.
VORPEX_BEGIN_VALUE_TYPE(EventAudio::ID, "EventAudio", "ID", kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(data1, kFieldPublic)
    VORPEX_FIELD(data2, kFieldPublic)
    VORPEX_FIELD(data3, kFieldPublic)
    VORPEX_FIELD(data4, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(EventAudio::Attributes3D, "EventAudio", "Attributes3D", kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(velocity, kFieldPublic)
    VORPEX_FIELD(forward, kFieldPublic)
    VORPEX_FIELD(up, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(EventAudio::ParameterDescription, "EventAudio", "ParameterDescription",
                        kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(minimum, kFieldPublic)
    VORPEX_FIELD(maximum, kFieldPublic)
    VORPEX_FIELD(defaultValue, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(EventAudio::BufferInfo, "EventAudio", "BufferInfo", kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(currentUsage, kFieldPublic)
    VORPEX_FIELD(peakUsage, kFieldPublic)
    VORPEX_FIELD(capacity, kFieldPublic)
    VORPEX_FIELD(stallCount, kFieldPublic)
    VORPEX_FIELD(stallTime, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(EventAudio::BufferUsage, "EventAudio", "BufferUsage", kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(studioCommandQueue, kFieldPublic)
    VORPEX_FIELD(studioHandle, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(EventAudio::CPUUsage, "EventAudio", "CPUUsage", kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(dspUsage, kFieldPublic)
    VORPEX_FIELD(streamUsage, kFieldPublic)
    VORPEX_FIELD(geometryUsage, kFieldPublic)
    VORPEX_FIELD(updateUsage, kFieldPublic)
    VORPEX_FIELD(studioUsage, kFieldPublic)
VORPEX_END_CLASS()
