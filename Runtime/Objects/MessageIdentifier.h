#pragma once
// MessageIdentifier and MessageData: how one engine message is named and
// what it carries.
//
// Every message is one static MessageIdentifier (MessageIdentifiers.h); its
// ID is assigned at start-up in the byte order of the names, so a class's
// handlers and the class-by-message table are arrays indexed by ID.
//
//   MessageData data = MessageData::FromInt(kTransformChangedPosition);
//   gameObject.SendMessageAny(kOnTransformChanged, data);
//
// A sender passes the data; a handler reads the member its message's
// parameter type names.

#include "Runtime/Objects/ObjectScriptingBridge.h"

#include <bit>
#include <cstdint>

namespace Nuvra
{
class Object;

// What a message's data carries. A class ID (a positive value below
// kMessageParameterInt) means a native object of that class.
enum MessageParameterType : int32_t
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001, // an integer; non-zero is true
    kMessageParameterFloat = 100002,
    kMessageParameterManagedObject = 100003,
    kMessageParameterCollision = 100004,
    kMessageParameterVelocityChange = 100005, // native records exchanged between native components only
    kMessageParameterAnimatorMove = 100006,
    kMessageParameterCollision2D = 100007,
    kMessageParameterAudioMixerFloat = 100008,
    kMessageParameterAudioMixerToggle = 100009,
    kMessageParameterCollider2DUpdate = 100010,
};

// Option bits of a message.
enum MessageOptions : int32_t
{
    kMessageNoOptions = 0,
    kMessageSendToScripts = 1,       // script components get it through their general handler
    kMessageUnregistered = 2,        // kept out of the table; never gets an ID
    kMessageDontSendToDisabled = 4,  // a disabled script component does not get it
};

constexpr int32_t kMessageIDUnassigned = -1;

struct MessageIdentifier
{
    const char* m_Name = nullptr;
    // The managed class a script handler receives (null: none stated).
    const char* m_ScriptParameterClass = nullptr;
    int32_t m_MessageID = kMessageIDUnassigned;
    int32_t m_ParameterType = kMessageParameterNone;
    int32_t m_Options = kMessageNoOptions;

    constexpr MessageIdentifier() = default;
    constexpr MessageIdentifier(const char* name, int32_t parameterType, int32_t options,
                                const char* scriptParameterClass)
        : m_Name(name), m_ScriptParameterClass(scriptParameterClass), m_ParameterType(parameterType), m_Options(options)
    {
    }
};

// The data record of one send: the parameter type, a 64-bit value (integer,
// boolean, float bits or a native object pointer) and a managed object.
struct MessageData
{
    int32_t m_Type = kMessageParameterNone;
    uint64_t m_Value = 0;
    ScriptingObjectPtr m_ScriptingObject = nullptr;

    static MessageData FromInt(int32_t value)
    {
        return MessageData{kMessageParameterInt, static_cast<uint64_t>(static_cast<int64_t>(value)), nullptr};
    }
    static MessageData FromBool(bool value) { return MessageData{kMessageParameterBool, value ? 1u : 0u, nullptr}; }
    static MessageData FromFloat(float value)
    {
        return MessageData{kMessageParameterFloat, std::bit_cast<uint32_t>(value), nullptr};
    }
    // A native object; classID is the parameter class the message states.
    static MessageData FromObject(Object* object, int32_t classID)
    {
        return MessageData{classID, reinterpret_cast<uintptr_t>(object), nullptr};
    }
    static MessageData FromManagedObject(ScriptingObjectPtr object)
    {
        return MessageData{kMessageParameterManagedObject, 0, object};
    }

    int32_t GetInt() const { return static_cast<int32_t>(static_cast<int64_t>(m_Value)); }
    bool GetBool() const { return m_Value != 0; }
    float GetFloat() const { return std::bit_cast<float>(static_cast<uint32_t>(m_Value)); }
    Object* GetObject() const { return reinterpret_cast<Object*>(static_cast<uintptr_t>(m_Value)); }
    // A native record of one of the native-only parameter types.
    template <class T> T* GetPointer() const { return reinterpret_cast<T*>(static_cast<uintptr_t>(m_Value)); }
};
} // namespace Nuvra
