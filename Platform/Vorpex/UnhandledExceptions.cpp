#include "Platform/Vorpex/UnhandledExceptions.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Runtime/Core/Callbacks/ConcurrentCallbackArray.h"


namespace Nuvra::Vorpex
{
namespace
{
// Subscribed on the main thread, run on whichever thread an exception
// escapes: the array lets both happen at once.
constinit ConcurrentCallbackArray<void(System::Object*, System::UnhandledExceptionEventArgs*)> s_Handlers;
} // namespace

void AddUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    if (handler != nullptr && !s_Handlers.Contains(handler))
        s_Handlers.Register(handler);
}

void RemoveUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    s_Handlers.Unregister(handler);
}

void NotifyUnhandledException(System::Object* exception, bool isTerminating)
{
    auto* args = static_cast<System::UnhandledExceptionEventArgs*>(
        AllocateObject(System::UnhandledExceptionEventArgs::VorpexClass()));
    if (args == nullptr)
        return;
    args->m_ExceptionObject = exception;
    args->m_IsTerminating = isTerminating;
    try
    {
        s_Handlers.Invoke(nullptr, args);
    }
    catch (const ManagedException&)
    {
        // Nothing is left to report an exception of a reporter to.
    }
}
} // namespace Nuvra::Vorpex

namespace System
{
VORPEX_BEGIN_CLASS(UnhandledExceptionEventArgs, "System", "UnhandledExceptionEventArgs", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(m_ExceptionObject, kFieldPrivate)
    VORPEX_FIELD(m_IsTerminating, kFieldPrivate)
    VORPEX_METHOD(get_ExceptionObject)
    VORPEX_METHOD(get_IsTerminating)
VORPEX_END_CLASS()
} // namespace System
