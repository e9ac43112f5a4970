#pragma once
// NuvraEngine.Object: the managed reference to an engine object, the base of
// every managed class that stands for one (game objects, components,
// assets). The engine binds one wrapper to each native object it hands out:
// the wrapper carries the native object's instance ID and a cached pointer
// to it; both read 0 once the native object is destroyed.
//
// Only the engine writes the two fields, through the scripting bridge
// (GetManagedInstanceID, GetCachedNativePointer and their setters).

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class Object : public System::Object
{
    VORPEX_CLASS(Object, System::Object)
    int32_t m_NativeInstanceID;
    void* m_NativeObject;
};
VORPEX_MANAGED_NAME(Object, "NuvraEngine.Object")
} // namespace NuvraEngine
