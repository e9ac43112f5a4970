#pragma once
// The touch layout the player chose in the options: loaded from the save
// store when the input layer and the interface start, written back when the
// options change it, reset to defaults, and handed to the input layer and
// the two sticks. One instance lives for the whole application; the copies
// that later scenes bring destroy themselves.
//
//   TouchControlsConfig* config = TouchControlsConfig::get_Instance();
//   config->get_CurrentLayout()->homeHeight = -250.0f;
//   config->SaveCurrentLayout();

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
class InputController;
class TouchLayout;

class TouchControlsConfig : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TouchControlsConfig, NuvraEngine::ScriptBehaviour)
public:
    // Null once the application is quitting.
    static TouchControlsConfig* get_Instance() { return unavailable ? nullptr : instance; }
    // Runs on application quit only: a duplicate destroying itself in Awake
    // must leave the first instance reachable.
    void MarkUnavailable() { unavailable = true; }
    void OnApplicationQuit() { MarkUnavailable(); }

    void Awake();
    void Start();

    TouchLayout* get_CurrentLayout() { return currentLayout; }
    void set_CurrentLayout(TouchLayout* layout) { currentLayout = layout; }
    void SetCurrentLayout(TouchLayout* layout) { currentLayout = layout; }
    void ToggleControlsLock();

    // Loading and saving only happen while the console's persistence switch
    // is set; without it the layout lives for this run only.
    void LoadLayout();
    void SaveLayout(TouchLayout* layout);
    void SaveCurrentLayout() { SaveLayout(currentLayout); }
    void ApplyLayout(TouchLayout* layout, bool keepSticks);
    void ApplyLayoutAndReturnSticks(TouchLayout* layout) { ApplyLayout(layout, false); }
    void ApplyCurrentLayout(bool keepSticks);
    void ResetLayout(bool useFixedDefaults);
    // Once per save, with the overlay's alternative-defaults switch set and
    // in game mode 0: the fixed defaults replace whatever was loaded.
    void ApplyNewDefaultsOnce();

    InputController* input;
    bool controlsLocked;
    TouchLayout* currentLayout;

    static inline TouchControlsConfig* instance = nullptr;
    static inline bool unavailable = false;

private:
    static bool PersistenceEnabled();
    InputController* LiveInput();
};
} // namespace Game
