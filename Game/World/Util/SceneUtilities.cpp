/*
 * Independent helpers for scene setup, sorting, date text and interface layout. The envelope alone
 * keeps state: a flag links its Start and OnEnable, so the first fit runs at Start and later
 * enables repeat it. A fit measures the target in the parent's space, adds the pads, resizes the
 * widget and then has the anchors refreshed.
 */
#include "Game/World/Util/SceneUtilities.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstdio>

namespace Game
{
using Nuvra::Vorpex::NewString;

// Destroys the component alone; the object and its other components stay.
void RemoveOnStart::Start() { NuvraEngine::Object::Destroy(this); }

int32_t DescendingOrder::CompareFloats(float a, float b)
{
    const auto ascending = [](float x, float y) {
        if (x < y)
            return -1;
        if (x > y)
            return 1;
        if (x == y)
            return 0;
        // All three comparisons above are false when a side is NaN, so this line sees at least
        // one: two NaNs are equal, x alone gives -1, y alone gives 1. A sort needs such a
        // consistent order.
        return std::isnan(x) ? (std::isnan(y) ? 0 : -1) : 1;
    };
    // CompareFloats(3, 1) is -1, which puts 3 first. CompareFloats(NaN, 1) is 1, so NaN goes to
    // the end of a descending list.
    return -ascending(a, b);
}

System::String* DateText::Format(System::DateTime date)
{
    // GetParts hands out all six parts, but the seconds are dropped and not rounded: 14:59:59
    // reads as 14:59.
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    date.GetParts(year, month, day, hour, minute, second);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", year, month, day, hour, minute);
    return NewString(text);
}

NuvraEngine::Vector2 InterfaceScreenSize::GetRootSize()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    NuvraEngine::GameObject* uiObject = registry != nullptr ? registry->get_UiCameraObject() : nullptr;
    // The root is searched upwards from the UI camera's object. A missing registry, camera object
    // or root ends in the zero size below.
    Kite::ToolkitRoot* root = NuvraEngine::Object::op_Implicit(uiObject)
                                  ? Kite::KiteTools::FindInParents<Kite::ToolkitRoot>(uiObject->get_transform())
                                  : nullptr;
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    if (root == nullptr || height <= 0.0f)
        return NuvraEngine::Vector2(0, 0);
    // Multiplied before the one division, so that a whole result stays whole
    // (h / height x height is h + a rounding error in floats, rounded up to h + 1).
    const double active = root->get_ActiveHeight();
    // With an active height of 720, a 1920 x 1080 screen gives exactly (1280, 720), while 1000 x
    // 768 gives 937.5, rounded up to 938.
    return NuvraEngine::Vector2(static_cast<float>(std::ceil(active * NuvraEngine::Screen::get_width() / height)),
                                static_cast<float>(std::ceil(active * height / height)));
}

void WidgetEnvelope::Start()
{
    started = true;
    Execute();
}

void WidgetEnvelope::OnEnable()
{
    // Skips an enable that comes before Start, which does the first fit itself.
    if (started)
        Execute();
}

void WidgetEnvelope::Execute()
{
    NuvraEngine::Transform* own = get_transform();
    // Measuring itself would take the envelope's current rectangle into the bounds, so each run
    // would build on the last one.
    if (targetRoot == own)
    {
        NuvraEngine::Debug::LogError(NewString("Widget envelope: the target root is the envelope itself"), this);
        return;
    }
    // The ancestor is the first argument. An envelope below its target would be measured along
    // with it, the same feedback as above.
    if (Kite::KiteTools::IsChild(targetRoot, own))
    {
        NuvraEngine::Debug::LogError(NewString("Widget envelope: the envelope lies inside its target root"), this);
        return;
    }
    // Taken relative to the envelope's parent so that the numbers can go to SetRect as they are.
    const NuvraEngine::Bounds bounds = Kite::KiteTools::CalculateRelativeWidgetBounds(own->get_parent(), targetRoot);
    const NuvraEngine::Vector3 min = bounds.get_min();
    const NuvraEngine::Vector3 max = bounds.get_max();
    // Pads are signed offsets added to each edge, so growing the box to the left or downwards
    // takes negative values. Edges at -50 and 50 with padLeft -10 and padRight 10 give x0 = -60
    // and a width of 120.
    const float x0 = min.x + static_cast<float>(padLeft);
    const float y0 = min.y + static_cast<float>(padBottom);
    const float x1 = max.x + static_cast<float>(padRight);
    const float y1 = max.y + static_cast<float>(padTop);
    if (Kite::ToolkitWidget* widget = get_gameObject()->GetComponent<Kite::ToolkitWidget>())
        widget->SetRect(x0, y0, x1 - x0, y1 - y0);
    // Sent after the resize, so that anchors depending on this widget see its new rectangle. It
    // goes out even when the object has no widget.
    get_gameObject()->BroadcastMessage(NewString(kAnchorMessage), nullptr,
                                       NuvraEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RemoveOnStart, "Game", "RemoveOnStart", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DescendingOrder, "Game", "DescendingOrder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("Compare", &Self::Compare, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("CompareFloats", &Self::CompareFloats, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DateText, "Game", "DateText", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("Format", &Self::Format, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::InterfaceScreenSize, "Game", "InterfaceScreenSize", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("GetRootSize", &Self::GetRootSize, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::WidgetEnvelope, "Game", "WidgetEnvelope", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(targetRoot, kFieldPublic)
    VORPEX_FIELD(padLeft, kFieldPublic)
    VORPEX_FIELD(padRight, kFieldPublic)
    VORPEX_FIELD(padBottom, kFieldPublic)
    VORPEX_FIELD(padTop, kFieldPublic)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Execute)
VORPEX_END_CLASS()
