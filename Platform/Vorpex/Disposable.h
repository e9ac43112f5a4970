#pragma once
// System.IDisposable: an object that owns something to give back before the
// collector finds it unreachable (the engine calls Dispose by name through
// the class-library cache).

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

namespace System
{
class IDisposable
{
    VORPEX_INTERFACE(IDisposable)
    virtual void Dispose() = 0;

protected:
    ~IDisposable() = default;
};
VORPEX_MANAGED_NAME(IDisposable, "System.IDisposable")
} // namespace System
