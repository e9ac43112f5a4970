#pragma once
// The immediate-mode GUI module's interface object: what the rest of the
// engine reaches through GetIMGUIModule() once the module has started. It
// runs one behaviour's OnGUI for the current event of a display, links
// behaviours into the GUI manager, makes their control-ID lists and answers
// the display mask of a script class.
//
//   RegisterIMGUIModule(GetModuleCallbackRegistry());   // by the player's module list
//   ModuleCallbackRegistry::RunModuleStartup();          // module object, manager, hooks
//
// Main thread only.

#include "Runtime/IMGUI/IMGUIModule.h"

#include <cstdint>

namespace Nuvra
{
struct ControlIDList;
struct ModuleCallbackRegistry;

class IMGUIModuleObject final : public IMGUIModule
{
public:
    void ClearDevelopmentConsole() override {}
    Vorpex::ScriptingClass* GetGUIStyleClass() override;
    // The behaviour's control-ID list.
    void* CreateGUIState() override;
    void DestroyGUIState(void* list) override;
    // layout, list, skin mode, display, OnGUI, instance ID.
    bool CallOnGUI(int32_t layout, void* list, int32_t skinMode, int32_t display, void* onGUIMethod,
                   int32_t instanceID) override;
    void AddGUIBehaviour(BehaviourListNode& node) override;
    int32_t GetGUITargetDisplays(ScriptingObjectPtr scriptClassType) override;

    virtual ~IMGUIModuleObject() = default;
};

// Runs one behaviour's OnGUI for the current event of the display; true when
// the event ended up used. An exception OnGUI throws is handed to the managed
// GUI's recovery and logged against the behaviour unless that accepts it.
bool DoBehaviourGUI(int32_t display, ControlIDList& list, int32_t layoutType, int32_t skinMode,
                    void* onGUIMethod, ScriptingObjectPtr instance, int32_t instanceID);

// Module start-up: the interface object, then the manager with its hooks
// and the states of displays 0-7. Shut-down takes them down in reverse.
void StartIMGUIModule();
void StopIMGUIModule();
// Puts the module's start-up and shut-down into the module registry.
void RegisterIMGUIModule(ModuleCallbackRegistry& registry);
} // namespace Nuvra
