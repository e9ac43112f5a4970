#pragma once
// The value types the game's event audio hands across: an event's 16-byte
// ID (parsed from its braced text form), the 3D attributes of an instance
// or the listener, a parameter's description and the system's usage
// figures. Managed namespace "EventAudio" of the content image.

#include "Kits/EventAudio/EventAudio.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace EventAudio
{
// The kit's ID; `data4` holds its last eight bytes in order, lowest byte first.
struct ID
{
    VORPEX_VALUE_TYPE(ID)
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint64_t data4;

    static ID FromNative(const Nuvra::EventAudio::ID& id);
    Nuvra::EventAudio::ID ToNative() const;
};

struct Attributes3D
{
    VORPEX_VALUE_TYPE(Attributes3D)
    NuvraEngine::Vector3 position;
    NuvraEngine::Vector3 velocity;
    NuvraEngine::Vector3 forward;
    NuvraEngine::Vector3 up;

    Nuvra::EventAudio::Attributes3D ToNative() const;
};

struct ParameterDescription
{
    VORPEX_VALUE_TYPE(ParameterDescription)
    System::String* name;
    float minimum;
    float maximum;
    float defaultValue;
};

struct BufferInfo
{
    VORPEX_VALUE_TYPE(BufferInfo)
    int32_t currentUsage;
    int32_t peakUsage;
    int32_t capacity;
    int32_t stallCount;
    float stallTime;
};

struct BufferUsage
{
    VORPEX_VALUE_TYPE(BufferUsage)
    BufferInfo studioCommandQueue;
    BufferInfo studioHandle;
};

struct CPUUsage
{
    VORPEX_VALUE_TYPE(CPUUsage)
    float dspUsage;
    float streamUsage;
    float geometryUsage;
    float updateUsage;
    float studioUsage;
};
VORPEX_MANAGED_NAME(ID, "EventAudio.ID")
VORPEX_MANAGED_NAME(Attributes3D, "EventAudio.Attributes3D")
VORPEX_MANAGED_NAME(ParameterDescription, "EventAudio.ParameterDescription")
VORPEX_MANAGED_NAME(BufferInfo, "EventAudio.BufferInfo")
VORPEX_MANAGED_NAME(BufferUsage, "EventAudio.BufferUsage")
VORPEX_MANAGED_NAME(CPUUsage, "EventAudio.CPUUsage")
} // namespace EventAudio
