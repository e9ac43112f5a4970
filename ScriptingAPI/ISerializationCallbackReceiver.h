#pragma once
// NuvraEngine.ISerializationCallbackReceiver: a script class that implements
// it is told before its fields are written and after they are read, so that
// it can move data between fields the engine stores and fields it cannot.

#include "Platform/Vorpex/ClassRegistration.h"

namespace NuvraEngine
{
class ISerializationCallbackReceiver
{
    VORPEX_INTERFACE(ISerializationCallbackReceiver)
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;

protected:
    ~ISerializationCallbackReceiver() = default;
};
} // namespace NuvraEngine
