/*
 * Runs a script's OnGUI for one event and holds the GUI module's object between start-up and
 * shut-down. A call enters at CallOnGUI, which turns the instance ID into a behaviour;
 * DoBehaviourGUI then wraps the script call in the native clip and state outside and the managed
 * begin and end helpers inside. Start publishes the module object before it creates the manager,
 * and stop withdraws it only after the manager is gone.
 */
#include "Runtime/IMGUI/IMGUIModuleObject.h"

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIDrawingService.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIScriptingClasses.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace Nuvra
{
namespace
{
// The result GetGUITargetAttrValue gives when the class names no display.
constexpr int32_t kNoTargetDisplays = -1;
constexpr int32_t kDefaultTargetDisplays = 1; // display 0 only

IMGUIModuleObject* s_ModuleObject = nullptr;
// Stays true across a stop, so a later start does not register the same callbacks a second time.
bool s_ClassCacheRegistered = false;

void NothingToDo() {}
// Whether start-up put the engine's windows in place (a test may have put its own first).
bool s_InstalledWindows = false;
} // namespace

Vorpex::ScriptingClass* IMGUIModuleObject::GetGUIStyleClass()
{
    return GetGUIScriptingClasses().m_GUIStyle;
}

void* IMGUIModuleObject::CreateGUIState()
{
    return NUVRA_NEW(ControlIDList, kMemEditorGui)();
}

// The list must come from CreateGUIState: the cast and the memory label have to match that
// allocation.
void IMGUIModuleObject::DestroyGUIState(void* list)
{
    NUVRA_DELETE(static_cast<ControlIDList*>(list), kMemEditorGui);
}

// Layout, skin mode and display reach DoBehaviourGUI in a different order, and all are plain
// integers, so the compiler would not catch a mix-up. An instance ID that finds no behaviour
// answers false.
bool IMGUIModuleObject::CallOnGUI(int32_t layout, void* list, int32_t skinMode, int32_t display, void* onGUIMethod,
                                  int32_t instanceID)
{
    if (list == nullptr)
        return false;
    ScriptBehaviour* behaviour = FindGUIBehaviour(instanceID);
    if (behaviour == nullptr)
        return false;
    return DoBehaviourGUI(display, *static_cast<ControlIDList*>(list), layout, skinMode, onGUIMethod,
                          behaviour->GetInstance(), instanceID);
}

void IMGUIModuleObject::AddGUIBehaviour(BehaviourListNode& node)
{
    if (GUIManager* manager = GUIManager::Get())
        manager->AddBehaviour(node);
}

int32_t IMGUIModuleObject::GetGUITargetDisplays(ScriptingObjectPtr scriptClassType)
{
    ScriptingInvocation invocation(GetGUIScriptingClasses().m_GetGUITargetAttrValue);
    if (scriptClassType == nullptr || !invocation.HasMethod())
        return kDefaultTargetDisplays;
    invocation.m_Arguments.AddObject(scriptClassType);
    invocation.m_Arguments.AddString("OnGUI");
    ScriptingObjectPtr exception = nullptr;
    const int32_t displays = invocation.InvokeReturningInt(exception);
    // In a display mask -1 would have every bit set, so it is turned into 1 here instead of being
    // returned. An exception ends in the same default.
    if (exception != nullptr || displays == kNoTargetDisplays)
        return kDefaultTargetDisplays;
    return displays;
}

bool DoBehaviourGUI(int32_t display, ControlIDList& list, int32_t layoutType, int32_t skinMode, void* onGUIMethod,
                    ScriptingObjectPtr instance, int32_t instanceID)
{
    GUIState* statePointer = GetGUIState(display);
    if (statePointer == nullptr || onGUIMethod == nullptr || instance == nullptr)
        return false;
    GUIState& state = *statePointer;
    // Opened in the order clip, state, managed GUI; the normal path below closes them in reverse.
    GUIClip::Begin(state);
    state.BeginOnGUI(list);
    const GUIScriptingClasses& classes = GetGUIScriptingClasses();
    InvokeGUIHelper(classes.m_BeginGUI, {skinMode, instanceID, layoutType});

    ScriptingInvocation onGUI(static_cast<ScriptingMethodPtr>(onGUIMethod));
    onGUI.m_Object = instance;
    onGUI.m_ContextInstanceId = instanceID;
    // The exception goes to the managed GUI first; it is logged here only
    // when that does not take it.
    onGUI.m_LogException = false;
    ScriptingObjectPtr exception = nullptr;
    onGUI.Invoke(exception);
    if (exception != nullptr)
    {
        // The managed recovery takes the place of the EndGUI helper on this path. The clips are
        // cleared rather than ended, since OnGUI may have stopped with some still open.
        const bool accepted = InvokeEndGUIFromException(exception);
        GUIClip::Clear(state);
        state.EndOnGUI();
        if (!accepted)
        {
            LogManagedException(exception, instanceID, "");
            return false;
        }
        return state.IsEventUsed();
    }
    InvokeGUIHelper(classes.m_EndGUI, {layoutType});
    state.EndOnGUI();
    GUIClip::End(state);
    return state.IsEventUsed();
}

void StartIMGUIModule()
{
    if (s_ModuleObject != nullptr)
        return;
    if (!s_ClassCacheRegistered)
    {
        // The looked-up methods go with the script classes they belong to.
        RegisterScriptingClassCacheCallbacks(&ReleaseGUIScriptingClasses, &ReleaseGUIScriptingClasses);
        s_ClassCacheRegistered = true;
    }
    s_ModuleObject = NUVRA_NEW(IMGUIModuleObject, kMemEditorGui)();
    SetIMGUIModule(s_ModuleObject);
    // Installing is how earlier windows are found: a non-null answer is put back at once and the
    // flag stays false, so stop leaves them in place too.
    GUIWindows* previousWindows = SetGUIWindows(&GetGUIWindowManager());
    s_InstalledWindows = previousWindows == nullptr;
    if (!s_InstalledWindows)
        SetGUIWindows(previousWindows);
    InstallGUIDrawing();
    GUIManager::Create();
}

void StopIMGUIModule()
{
    if (s_ModuleObject == nullptr)
        return;
    GUIManager::Destroy();
    if (s_InstalledWindows)
        SetGUIWindows(nullptr);
    s_InstalledWindows = false;
    UninstallGUIDrawing();
    ReleaseGUIScriptingClasses();
    // Withdrawn before the delete, so GetIMGUIModule cannot answer a freed object. Clearing the
    // pointer afterwards lets a later start build a new one.
    SetIMGUIModule(nullptr);
    NUVRA_DELETE(s_ModuleObject, kMemEditorGui);
    s_ModuleObject = nullptr;
}

void RegisterIMGUIModule(ModuleCallbackRegistry& registry)
{
    registry.m_ModuleHook.Register(&NothingToDo);
    registry.m_Initialize.Register(&StartIMGUIModule);
    registry.m_Cleanup.Register(&StopIMGUIModule);
}
} // namespace Nuvra
