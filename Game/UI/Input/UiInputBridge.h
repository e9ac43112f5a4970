#pragma once
// UiInputBridge: lets the input kit drive the menus. It replaces the event
// camera's four key and axis queries so that the kit's submit and cancel
// actions count as the camera's submit and cancel keys and the kit's two
// menu axes add to the engine's axes, and it switches the event camera
// between mouse-and-touch and controller input as the input controller
// changes device, selecting the top panel's starting button when the
// controller takes over.
//
//   {"script": "Game.UiInputBridge", "fields": {"mapping": {"submitAction": "MenuConfirm", ...}}}

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
// The kit action names the event camera's axes and keys stand for.
class KeyActionMapping : public System::Object
{
    VORPEX_CLASS(KeyActionMapping, System::Object)
public:
    void ManagedConstructor() override;

    System::String* horizontalAction;
    System::String* verticalAction;
    System::String* submitAction;
    System::String* cancelAction;
};

class UiInputBridge : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UiInputBridge, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;

    void Awake();
    void Start();
    void Update();

    // The queries the event camera reads through once Start installed them.
    static bool KeyPressedHook(int32_t key);
    static bool KeyHeldHook(int32_t key);
    static bool KeyReleasedHook(int32_t key);
    static float AxisHook(System::String* axis);
    // The kit's side alone: false, or 0, for a key or axis the mapping
    // does not name and while the kit is not ready.
    static bool KitPressed(int32_t key);
    static bool KitHeld(int32_t key);
    static bool KitReleased(int32_t key);
    static float KitAxis(System::String* axis);

    // Serialized.
    KeyActionMapping* mapping;

    // The mapping's names, copied on wake-up.
    static inline System::String* horizontalAction = nullptr;
    static inline System::String* verticalAction = nullptr;
    static inline System::String* submitAction = nullptr;
    static inline System::String* cancelAction = nullptr;

private:
    static System::String* ActionOfKey(int32_t key);
    void SelectTopPanelStart();
};
} // namespace Game
