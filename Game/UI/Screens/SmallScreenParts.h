#pragma once
// Small parts of menu and HUD screens, each placed on screen objects in
// the scene data:
//
// SharedSwitch       one game-wide switch that a screen's entry point sets
//                    and code reads (SharedSwitch::Get()).
// WidgetStateKeeper  remembers its widget's pivot, depth and local
//                    position on waking (and after a layout places it) and
//                    puts them back, with scale one, on Restore.
// TwoStateSwitch     shows its on object while its state is set and its off
//                    object otherwise, following the state every frame.
// EndOfFrameWaiter   waits for the end of its first frame, then ends.
// FlagPickerItem     one flag of the flag picker: it flies out of the
//                    picker's target to its own place on opening, back while
//                    the picker closes, and a press chooses its code.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class ToolkitWidget;
}

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class FlagPicker;

class SharedSwitch : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SharedSwitch, NuvraEngine::ScriptBehaviour)
public:
    void Set(bool value) { s_Value = value; }
    static bool Get() { return s_Value; }

private:
    static inline bool s_Value = false;
};

class WidgetStateKeeper : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WidgetStateKeeper, NuvraEngine::ScriptBehaviour)
public:
    void Awake() { Capture(); }
    void Capture();
    void Restore();

    Kite::ToolkitWidget* widget;
    NuvraEngine::Vector3 localPosition;
    int32_t pivot;
    int32_t depth;
};

class TwoStateSwitch : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TwoStateSwitch, NuvraEngine::ScriptBehaviour)
public:
    void Start() { Apply(); }
    void Apply();
    void Update();

    bool state;
    NuvraEngine::GameObject* offObject;
    NuvraEngine::GameObject* onObject;
};

class EndOfFrameWaiter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EndOfFrameWaiter, NuvraEngine::ScriptBehaviour)
public:
    void Start() { Begin(); }
    void Begin();
    Nuvra::Vorpex::ManagedEnumerator WaitForFrameEnd();
};

class FlagPickerItem : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FlagPickerItem, NuvraEngine::ScriptBehaviour)
public:
    // The kept flag's item is drawn over the others, a pressed one over all.
    static constexpr int32_t kStoredDepth = 9;
    static constexpr int32_t kChosenDepth = 10;

    void Start();
    void Update();
    void Choose();

    System::String* code;
    NuvraEngine::Transform* target;
    float speed;
    FlagPicker* picker;
    NuvraEngine::Vector3 startPosition;
    Kite::ToolkitWidget* widget;
};
} // namespace Game
