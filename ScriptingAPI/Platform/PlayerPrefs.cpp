/*
 * Stores and reads script preferences through the engine's internal calls, and turns a refused
 * write into a managed exception. A setter calls its TrySet partner, which answers a bool, and a
 * false answer leads to RaiseWriteRefused; reads, deletes and saves pass straight through. No
 * entry is held in this code, so the values live in the engine's store alone. The class tables at
 * the end set the names and access under which managed code sees the methods.
 */
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

namespace
{
// Shared by the three setters, so a refused integer, float or text raises the same message, which
// does not name the key. It does not return, so nothing after the call in a setter runs.
[[noreturn]] void RaiseWriteRefused()
{
    Nuvra::Vorpex::RaiseException(
        PlayerPrefsWriteException::New(Nuvra::Vorpex::NewString(PlayerPrefsWriteException::kWriteRefusedMessage)));
}
} // namespace

// Allocates the exception and puts the message pointer straight into the base class field
// m_Message; the text is neither checked nor changed here.
PlayerPrefsWriteException* PlayerPrefsWriteException::New(System::String* message)
{
    auto* exception = Nuvra::Vorpex::New<PlayerPrefsWriteException>();
    exception->m_Message = message;
    return exception;
}

// With key "bestWave" and value 12, a true answer from TrySetInt ends the call quietly and a false
// one raises. Code that must go on after a refused write has to catch PlayerPrefsWriteException.
void PlayerPrefs::SetInt(System::String* key, int32_t value)
{
    if (!TrySetInt(key, value))
        RaiseWriteRefused();
}

void PlayerPrefs::SetFloat(System::String* key, float value)
{
    if (!TrySetFloat(key, value))
        RaiseWriteRefused();
}

void PlayerPrefs::SetString(System::String* key, System::String* value)
{
    if (!TrySetSetString(key, value))
        RaiseWriteRefused();
}

// Goes through the two-argument overload, so both forms share one internal call. The default is a
// managed string made anew on each call, even when the key exists.
System::String* PlayerPrefs::GetString(System::String* key)
{
    return GetString(key, Nuvra::Vorpex::NewString(""));
}

bool PlayerPrefs::TrySetInt(System::String* key, int32_t value)
{
    return InternalCall<"NuvraEngine.PlayerPrefs::TrySetInt", bool(System::String*, int32_t)>::Invoke(key, value);
}

bool PlayerPrefs::TrySetFloat(System::String* key, float value)
{
    return InternalCall<"NuvraEngine.PlayerPrefs::TrySetFloat", bool(System::String*, float)>::Invoke(key, value);
}

// The doubled Set is part of the name: the call string and the class table below spell it the same
// way, so keep them in step.
bool PlayerPrefs::TrySetSetString(System::String* key, System::String* value)
{
    return InternalCall<"NuvraEngine.PlayerPrefs::TrySetSetString", bool(System::String*, System::String*)>::Invoke(
        key, value);
}

int32_t PlayerPrefs::GetInt(System::String* key, int32_t defaultValue)
{
    return InternalCall<"NuvraEngine.PlayerPrefs::GetInt", int32_t(System::String*, int32_t)>::Invoke(key,
                                                                                                    defaultValue);
}

float PlayerPrefs::GetFloat(System::String* key, float defaultValue)
{
    return InternalCall<"NuvraEngine.PlayerPrefs::GetFloat", float(System::String*, float)>::Invoke(key,
                                                                                                  defaultValue);
}

System::String* PlayerPrefs::GetString(System::String* key, System::String* defaultValue)
{
    return InternalCall<"NuvraEngine.PlayerPrefs::GetString", System::String*(System::String*, System::String*)>::Invoke(
        key, defaultValue);
}

bool PlayerPrefs::HasKey(System::String* key)
{
    return InternalCall<"NuvraEngine.PlayerPrefs::HasKey", bool(System::String*)>::Invoke(key);
}

void PlayerPrefs::DeleteKey(System::String* key)
{
    InternalCall<"NuvraEngine.PlayerPrefs::DeleteKey", void(System::String*)>::Invoke(key);
}

void PlayerPrefs::DeleteAll() { InternalCall<"NuvraEngine.PlayerPrefs::DeleteAll", void()>::Invoke(); }

void PlayerPrefs::Save() { InternalCall<"NuvraEngine.PlayerPrefs::Save", void()>::Invoke(); }

VORPEX_BEGIN_CLASS(PlayerPrefsWriteException, "NuvraEngine", "PlayerPrefsWriteException", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(PlayerPrefs, "NuvraEngine", "PlayerPrefs", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("TrySetInt", &Self::TrySetInt, kMethodPrivate)
    VORPEX_METHOD_EX("TrySetFloat", &Self::TrySetFloat, kMethodPrivate)
    VORPEX_METHOD_EX("TrySetSetString", &Self::TrySetSetString, kMethodPrivate)
    VORPEX_METHOD_EX("SetInt", &Self::SetInt, kMethodPublic)
    VORPEX_METHOD_EX("SetFloat", &Self::SetFloat, kMethodPublic)
    VORPEX_METHOD_EX("SetString", &Self::SetString, kMethodPublic)
    VORPEX_METHOD_EX("HasKey", &Self::HasKey, kMethodPublic)
    VORPEX_METHOD_EX("DeleteKey", &Self::DeleteKey, kMethodPublic)
    VORPEX_METHOD_EX("DeleteAll", &Self::DeleteAll, kMethodPublic)
    VORPEX_METHOD_EX("Save", &Self::Save, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
