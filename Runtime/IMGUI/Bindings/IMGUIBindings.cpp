#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
bool s_Installed = false;
} // namespace

void RaiseGUIGetRef()
{
    Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), "GetRef");
}

void InstallIMGUIBindings()
{
    if (s_Installed)
        return;
    AddInternalCallRegistrar(&RegisterEventBindings);
    AddInternalCallRegistrar(&RegisterGUIUtilityBindings);
    AddInternalCallRegistrar(&RegisterGUIClipBindings);
    AddInternalCallRegistrar(&RegisterGUIStyleBindings);
    AddInternalCallRegistrar(&RegisterGUIStyleStateBindings);
    AddInternalCallRegistrar(&RegisterGUISettingsBindings);
    AddInternalCallRegistrar(&RegisterRectOffsetBindings);
    AddInternalCallRegistrar(&RegisterGUIBindings);
    AddInternalCallRegistrar(&RegisterGUILayoutUtilityBindings);
    s_Installed = true;
}
} // namespace Nuvra
