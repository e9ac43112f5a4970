#pragma once
// NuvraEngine.Display: the connected displays as scripts see them. Pure
// managed state: the engine's display manager rebuilds the list by calling
// RecreateDisplayList by name when screens come or go, and on the next
// frame calls FireDisplaysUpdated, which raises displaysUpdated.
//
//   System::ArrayOf<Display*>* displays = Display::GetDisplayList();
//   Display* main = Display::GetMainDisplay();   // element 0 of the last list
//
// Before any rebuild the list holds one placeholder display of handle 0.
// A rebuilt list holds new objects; objects of an older list keep their
// handles. Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace System
{
template <class T>
class ArrayOf;
}

namespace NuvraEngine
{
class Display : public System::Object
{
    VORPEX_CLASS(Display, System::Object)

    // No arguments, no result.
    class DisplaysUpdatedHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(DisplaysUpdatedHandler, System::MulticastDelegate)
    public:
        // Every subscriber in the order of addition; an exception ends the chain.
        void Invoke();
    };

    // A display of the engine's screen handle (0: the placeholder).
    static Display* New(void* handle);

    // All displays, the main one first; never null.
    static System::ArrayOf<Display*>* GetDisplayList();
    // Element 0 of the list as it was last rebuilt.
    static Display* GetMainDisplay();

    // Called by the engine. Replaces the list by new displays of the
    // handles; then the first becomes the main display. An empty array is
    // stored and then raises IndexOutOfRangeException, leaving the main
    // display as it was.
    static void RecreateDisplayList(System::ArrayOf<void*>* handles);
    // Called by the engine: invokes displaysUpdated once when it is set.
    static void FireDisplaysUpdated();

    // The subscribers; no member adds or removes them, the engine only reads it.
    static DisplaysUpdatedHandler* displaysUpdated;

    void* nativeHandle;

private:
    static void EnsureClassConstructed();
    static System::ArrayOf<Display*>* s_DisplayList;
    static Display* s_MainDisplay;
};
VORPEX_MANAGED_NAME(Display, "NuvraEngine.Display")
VORPEX_MANAGED_NAME(Display::DisplaysUpdatedHandler, "NuvraEngine.Display/DisplaysUpdatedHandler")
} // namespace NuvraEngine
