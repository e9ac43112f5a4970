#pragma once
// Small scene and interface helpers: a component that removes itself when
// it starts (so a placed object can drop a setup-only part), a descending
// comparison for sorts, the date text screens show, the interface root's
// size in pixels, and an envelope widget sized around other widgets.
//
//   list->Sort(&DescendingOrder::Compare);                 // largest first
//   DateText::Format(System::DateTime::get_Now());          // "2026-12-31 14:59"
//   NuvraEngine::Vector2 size = InterfaceScreenSize::GetRootSize();

#include "Platform/Vorpex/ManagedDateTime.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class RemoveOnStart : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RemoveOnStart, NuvraEngine::ScriptBehaviour)
public:
    void Start();
};

class DescendingOrder : public System::Object
{
    VORPEX_CLASS(DescendingOrder, System::Object)
public:
    // The default comparison of b against a: positive when a is the smaller.
    static int32_t Compare(int32_t a, int32_t b) { return a < b ? 1 : a > b ? -1 : 0; }
    // NaN sorts as the smallest value, as the default comparison has it.
    static int32_t CompareFloats(float a, float b);
};

class DateText : public System::Object
{
    VORPEX_CLASS(DateText, System::Object)
public:
    static constexpr const char* kFormat = "yyyy-MM-dd HH:mm";
    static System::String* Format(System::DateTime date);
};

class InterfaceScreenSize : public System::Object
{
    VORPEX_CLASS(InterfaceScreenSize, System::Object)
public:
    // The interface root's active height h over the screen: (ceil(h x width
    // / height), ceil(h x height / height)); zero without a root.
    static NuvraEngine::Vector2 GetRootSize();
};

// Sizes the widget on its own object around every widget under
// `targetRoot`, padded, and refreshes the anchors below it.
class WidgetEnvelope : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WidgetEnvelope, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kAnchorMessage = "UpdateAnchors";

    void Start();
    void OnEnable();
    void Execute();

    NuvraEngine::Transform* targetRoot;
    int32_t padLeft;
    int32_t padRight;
    int32_t padBottom;
    int32_t padTop;
    bool started;
};
} // namespace Game
