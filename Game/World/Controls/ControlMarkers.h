#pragma once
// GizmoMarker: marks an object for the editor: while no game flow runs it
// draws a red sphere at the object and an icon above it. The two name
// tables give the control modes' and input devices' numbers by name.
//
//   InputDeviceNames::IndexOf("Touch");   // 2; -1 for a name not listed

#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string_view>

namespace Game
{
class GizmoMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GizmoMarker, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kSphereRadius = 0.4f;
    static constexpr float kIconHeight = 1.5f;
    static constexpr const char* kIcon = "GizmoMarker.png";

    void OnDrawGizmos();
    // Marks are for laying out scenes: a running game flow hides them.
    static bool ShouldDraw();
};

struct NamedIndex
{
    const char* name;
    int32_t index;
};

struct ControlModeNames
{
    static constexpr NamedIndex kTable[] = {{"Keyboard", 0}, {"Gamepad", 1}};
    static int32_t IndexOf(std::string_view name);
};

struct InputDeviceNames
{
    static constexpr NamedIndex kTable[] = {{"Keyboard", 0}, {"Gamepad", 1}, {"Touch", 2}};
    static int32_t IndexOf(std::string_view name);
};
} // namespace Game
