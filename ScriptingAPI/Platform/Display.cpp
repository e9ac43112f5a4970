/*
 * Keeps the script-side list of displays and the main display in static fields. Both getters first
 * make sure a placeholder exists; the engine later swaps in a rebuilt list through
 * RecreateDisplayList and announces it separately through FireDisplaysUpdated.
 */
#include "ScriptingAPI/Platform/Display.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"

namespace NuvraEngine
{
// Static storage, which the collector scans; written on the main thread only.
System::ArrayOf<Display*>* Display::s_DisplayList = nullptr;
Display* Display::s_MainDisplay = nullptr;
Display::DisplaysUpdatedHandler* Display::displaysUpdated = nullptr;

void Display::DisplaysUpdatedHandler::Invoke()
{
    DynamicInvoke(nullptr);
}

// The handle is only stored, never released: Display has no finaliser.
Display* Display::New(void* handle)
{
    Display* display = Nuvra::Vorpex::New<Display>();
    display->nativeHandle = handle;
    return display;
}

// What the class's static constructor does, on first use: one placeholder
// display.
void Display::EnsureClassConstructed()
{
    // The list pointer doubles as the "already done" flag.
    if (s_DisplayList != nullptr)
        return;
    System::ArrayOf<Display*>* list = Nuvra::Vorpex::NewArray<Display*>(1);
    (*list)[0] = New(nullptr);
    // Published only once filled, so if an allocation raises, the next call starts afresh.
    s_DisplayList = list;
    s_MainDisplay = (*list)[0];
}

System::ArrayOf<Display*>* Display::GetDisplayList()
{
    EnsureClassConstructed();
    return s_DisplayList;
}

Display* Display::GetMainDisplay()
{
    EnsureClassConstructed();
    return s_MainDisplay;
}

void Display::RecreateDisplayList(System::ArrayOf<void*>* handles)
{
    // Without this, a first rebuild from an empty array would leave the main display null, because
    // the stored list stops later construction.
    EnsureClassConstructed();
    if (handles == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    const int32_t count = handles->GetLength();
    System::ArrayOf<Display*>* list = Nuvra::Vorpex::NewArray<Display*>(count);
    for (int32_t index = 0; index < count; ++index)
        (*list)[index] = New((*handles)[index]);
    // Stored before the count is tested; a null array has raised earlier and changed nothing.
    s_DisplayList = list;
    if (count == 0)
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), nullptr);
    s_MainDisplay = (*list)[0];
}

void Display::FireDisplaysUpdated()
{
    // No subscribers means a null field, and the call does nothing.
    if (DisplaysUpdatedHandler* handler = displaysUpdated)
        handler->Invoke();
}

VORPEX_BEGIN_CLASS(Display::DisplaysUpdatedHandler, "", "DisplaysUpdatedHandler", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(Display)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Display, "NuvraEngine", "Display", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(nativeHandle, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD_EX("RecreateDisplayList", &Self::RecreateDisplayList, kMethodPrivate)
    VORPEX_METHOD_EX("FireDisplaysUpdated", &Self::FireDisplaysUpdated, kMethodPrivate)
VORPEX_END_CLASS()
} // namespace NuvraEngine
