// GUI's sliders and scrollbars: the slider hands its arguments to a slider
// handler; a scrollbar is a slider between two step buttons that step once
// at the press, then after 250 ms every 30 ms while held, on the engine's
// clock.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/SliderHandler.h"
#include "ScriptingAPI/Math/Mathf.h"

#include <string>

namespace NuvraEngine
{
namespace
{
// In seconds, like the clock they are added to.
constexpr double kFirstStepDelay = 0.25;
constexpr double kStepInterval = 0.03;

// The scrollbar part styles are the skin's styles named after the bar's style.
GUIStyle* PartStyle(GUIStyle* style, const char* suffix)
{
    // A bar style named "bar" has its thumb in "barthumb", so a skin with a custom scrollbar style
    // needs the part styles under matching names.
    const Nuvra::EngineString name = Nuvra::Vorpex::StringToUtf8(style->get_name());
    return GUI::Skin()->GetStyle(Nuvra::Vorpex::NewString((std::string(name.c_str()) + suffix).c_str()));
}
} // namespace

// Takes the control ID from the caller, which lets DoScroller use one ID for the slider and for
// its step buttons.
float GUI::Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider, GUIStyle* thumb,
                  bool horizontal, int32_t id)
{
    GUIUtility::EnsureInsideGUIPass();
    SliderHandler handler(position, value, size, start, end, slider, thumb, horizontal, id);
    return handler.Handle();
}

float GUI::HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                               GUIStyle* style)
{
    return DoScroller(position, value, size, leftValue, rightValue, style, PartStyle(style, "thumb"),
                      PartStyle(style, "leftbutton"), PartStyle(style, "rightbutton"), true);
}

float GUI::VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                             GUIStyle* style)
{
    // The up and down buttons go in as left and right; the last argument makes DoScroller lay them
    // out vertically.
    return DoScroller(position, value, size, topValue, bottomValue, style, PartStyle(style, "thumb"),
                      PartStyle(style, "upbutton"), PartStyle(style, "downbutton"), false);
}

float GUI::DoScroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* slider,
                      GUIStyle* thumb, GUIStyle* leftButton, GUIStyle* rightButton, bool horizontal)
{
    GUIUtility::EnsureInsideGUIPass();
    // Asked for before the buttons take theirs, the order RequestScrollbarIDs repeats.
    const int32_t id = GUIUtility::GetControlID(SliderHint(), FocusType::Passive, position);
    Rect sliderRect;
    Rect leftRect;
    Rect rightRect;
    if (horizontal)
    {
        const float leftWidth = leftButton->get_fixedWidth();
        const float rightWidth = rightButton->get_fixedWidth();
        // The slider gets what the buttons leave: a bar at 10, 200 wide, with buttons of 15 has
        // its slider from 25 to 195.
        sliderRect = Rect(position.get_x() + leftWidth, position.get_y(),
                          position.get_width() - leftWidth - rightWidth, position.get_height());
        leftRect = Rect(position.get_x(), position.get_y(), leftWidth, position.get_height());
        rightRect = Rect(position.get_x() + position.get_width() - rightWidth, position.get_y(), rightWidth,
                         position.get_height());
    }
    else
    {
        // Along the vertical axis the buttons' fixed heights count, and their widths follow the
        // bar.
        const float upHeight = leftButton->get_fixedHeight();
        const float downHeight = rightButton->get_fixedHeight();
        sliderRect = Rect(position.get_x(), position.get_y() + upHeight, position.get_width(),
                          position.get_height() - upHeight - downHeight);
        leftRect = Rect(position.get_x(), position.get_y(), position.get_width(), upHeight);
        rightRect = Rect(position.get_x(), position.get_y() + position.get_height() - downHeight,
                         position.get_width(), downHeight);
    }
    value = Slider(sliderRect, value, size, leftValue, rightValue, slider, thumb, horizontal, id);

    Event* current = Event::get_current();
    // Read after the slider and before the buttons, so a release the slider has already used does
    // not count as one over a button.
    const bool wasMouseUp = current->get_type() == EventType::MouseUp;
    // Gives the direction of the range. From 10 on the left to 0 on the right it is -1, so the
    // left button raises the value towards 10.
    const float step = leftValue < rightValue ? 1.0f : -1.0f;
    if (ScrollerStepButton(id, leftRect, leftButton))
        value -= s_ScrollStepSize * step;
    if (ScrollerStepButton(id, rightRect, rightButton))
        value += s_ScrollStepSize * step;
    // A button used the release, so the hold is over; with the ID cleared, the next press steps at
    // once.
    if (wasMouseUp && current->get_type() == EventType::Used)
        s_ScrollControlId = 0;
    // The value is the near edge of the thumb, so the thumb's size comes off the far end: 0 to 100
    // with a size of 20 allows 0 to 80. A reversed range swaps the bounds and gives the same
    // limits.
    if (leftValue < rightValue)
        return Mathf::Clamp(value, leftValue, rightValue - size);
    return Mathf::Clamp(value, rightValue, leftValue - size);
}

bool GUI::ScrollerStepButton(int32_t scrollerID, Rect position, GUIStyle* style)
{
    if (!DoRepeatButton(position, GUIContent::get_none(), style, FocusType::Passive))
        return false;
    // The first call of a hold is told by the stored ID, which both buttons of one scroller share.
    const bool first = s_ScrollControlId != scrollerID;
    s_ScrollControlId = scrollerID;
    const double now = Nuvra::GetTimeSinceStartup();
    bool result = false;
    if (first)
    {
        result = true;
        s_NextScrollStepTime = now + kFirstStepDelay;
    }
    else if (now >= s_NextScrollStepTime)
    {
        result = true;
        // Counted from now and not from the time that was due, so a late event gives one step and
        // no burst to catch up. Pressed at 10.00, it steps then, at 10.25 and at 10.28 at the
        // earliest.
        s_NextScrollStepTime = now + kStepInterval;
    }
    // Asks for a further repaint while the button is held, so the timed steps go on with the mouse
    // at rest.
    if (Event::get_current()->get_type() == EventType::Repaint)
        InternalRepaintEditorWindow();
    return result;
}
} // namespace NuvraEngine
