#pragma once
// The receiver rule every engine-object internal call follows: a null
// reference or a wrapper whose native object is gone raises
// NullReferenceException with an empty message before anything else.
//
//   Transform& transform = NativeReceiver<Transform>(self);

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace Nuvra
{
// The native object behind a wrapper, or null for a null or dead reference.
inline Object* NativeOrNull(ScriptingObjectPtr wrapper)
{
    return static_cast<Object*>(GetCachedNativePointer(wrapper));
}

template <class T>
T& NativeReceiver(ScriptingObjectPtr self)
{
    Object* object = NativeOrNull(self);
    if (object == nullptr)
        RaiseNullReferenceForObject(self);
    return *static_cast<T*>(object);
}

// A managed string as UTF-8; null reads as empty.
inline EngineString ToEngineString(System::String* text)
{
    return text != nullptr ? Vorpex::StringToUtf8(text) : EngineString();
}
} // namespace Nuvra
