#pragma once
// Static events of managed classes: a handler list kept in a static field of
// its own delegate type, combined, removed and raised on the main thread.
//
//   static BannerLoadedHandler* bannerLoaded;
//   void add_bannerLoaded(BannerLoadedHandler* value) { CombineHandler(bannerLoaded, value); }
//   RaiseHandler(bannerLoaded);   // every subscriber, none when the list is empty

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"

namespace Nuvra::Vorpex
{
// Combines or removes a handler; the result must still be of the handler's
// own type (a delegate of another type cannot join the list), else
// System.InvalidCastException and the list stays as it was.
template <class Handler>
void CombineHandler(Handler*& list, System::Delegate* value)
{
    System::Delegate* combined = System::Delegate::Combine(list, value);
    if (combined != nullptr && combined->GetScriptingClass() != Handler::VorpexClass())
        RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
    list = static_cast<Handler*>(combined);
}

template <class Handler>
void RemoveHandler(Handler*& list, System::Delegate* value)
{
    System::Delegate* remaining = System::Delegate::Remove(list, value);
    if (remaining != nullptr && remaining->GetScriptingClass() != Handler::VorpexClass())
        RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
    list = static_cast<Handler*>(remaining);
}

// Calls a list of handlers without arguments; an exception from one ends
// the list there.
template <class Handler>
void RaiseHandler(Handler* list)
{
    if (list != nullptr)
        list->Invoke();
}
} // namespace Nuvra::Vorpex
