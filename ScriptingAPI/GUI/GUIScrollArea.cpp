// GUI's scroll areas: a larger content rectangle shown through a smaller one
// with the scrollbars it needs; the begin call pushes a clip entry offset by
// the scroll position, the end call pops it and applies the wheel, whose
// move the next begin of the area answers.

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/CustomAttributes.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUILayoutHooks.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace NuvraEngine
{
namespace
{
// Wheel units per notch.
constexpr float kWheelStep = 20.0f;

// Made on first use, so an end call without any begin finds an empty stack and not a null pointer.
ObjectStack* ScrollViewStates()
{
    if (GUI::s_ScrollViewStates == nullptr)
        GUI::s_ScrollViewStates = Nuvra::Vorpex::New<ObjectStack>();
    return GUI::s_ScrollViewStates;
}


// The IDs a scrollbar takes in the other passes, so later controls keep theirs.
void RequestScrollbarIDs()
{
    // One slider and two step buttons, in the order DoScroller asks for them. A change to the
    // controls of a scrollbar has to be matched here, or the IDs of later controls shift between
    // events.
    GUIUtility::GetControlID(GUI::SliderHint(), FocusType::Passive);
    GUIUtility::GetControlID(GUI::RepeatButtonHint(), FocusType::Passive);
    GUIUtility::GetControlID(GUI::RepeatButtonHint(), FocusType::Passive);
}

// Halves to the even integer.
float RoundToEven(float v) { return std::nearbyint(v); }

} // namespace

// Returns the scroll position after wheel, bars and limits; the caller keeps it and passes it in
// again next time. Each call needs its EndScrollArea, whatever the event type, because a state and
// a clip are pushed in all of them.
Vector2 GUI::BeginScrollArea(Rect position, Vector2 scroll, Rect contentRect, bool alwaysShowHorizontal,
                             bool alwaysShowVertical, GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                             GUIStyle* background)
{
    GUIUtility::EnsureInsideGUIPass();
    const int32_t id = GUIUtility::GetControlID(ScrollViewHint(), FocusType::Passive);
    auto* state = static_cast<ScrollViewData*>(
        GUIUtility::GetStateObject(Nuvra::Vorpex::TypeOf<ScrollViewData>(), id));
    // A wheel move made in EndScrollArea could not be returned there, so it replaces the caller's
    // value once: the caller passes 0, the wheel stored 60, and 60 is used. With the flag cleared,
    // the caller's value counts again.
    if (state->applyScroll)
    {
        scroll = state->scroll;
        state->applyScroll = false;
    }
    state->position = position;
    state->scroll = scroll;
    state->contentRect = contentRect;
    // In content coordinates and as large as the whole area; the bars take their share off below.
    state->visibleArea =
        Rect(contentRect.get_x(), contentRect.get_y(), position.get_width(), position.get_height());
    ScrollViewStates()->Push(state);
    Rect clip = position;

    Event* current = Event::get_current();
    const EventType type = current->get_type();
    // The layout event draws no bars but takes the IDs of both, three for each.
    if (type == EventType::Layout)
    {
        RequestScrollbarIDs();
        RequestScrollbarIDs();
    }
    else if (type != EventType::Used)
    {
        // The clip is still the full area here, so a bar needed only because the other one takes
        // room is found further down.
        bool needH = alwaysShowHorizontal || contentRect.get_width() > clip.get_width();
        auto applyHorizontal = [&] {
            const float fixedHeight = horizontalScrollbar->get_fixedHeight();
            const float top = static_cast<float>(horizontalScrollbar->get_margin()->get_top());
            // Plus the margin, not minus: the visible area keeps what the bar's margin overlaps.
            state->visibleArea.set_height(position.get_height() - fixedHeight + top);
            clip.set_height(clip.get_height() - (fixedHeight + top));
        };
        if (needH)
            applyHorizontal();
        // Compares with the height left by a horizontal bar: content 90 high fits an area of 100,
        // but not the 84 left by a bar of 15 with a margin of 1.
        const bool needV = alwaysShowVertical || contentRect.get_height() > clip.get_height();
        if (needV)
        {
            const float fixedWidth = verticalScrollbar->get_fixedWidth();
            const float left = static_cast<float>(verticalScrollbar->get_margin()->get_left());
            state->visibleArea.set_width(position.get_width() - fixedWidth + left);
            clip.set_width(clip.get_width() - (fixedWidth + left));
            // The vertical bar may make the horizontal one necessary. In an area of 200 by 100,
            // content of 195 by 300 fits in width at first; a vertical bar of 15 with a margin of
            // 1 leaves 184, so the horizontal bar comes in too. needV is true already and needs no
            // second look.
            if (!needH && contentRect.get_width() > clip.get_width())
            {
                applyHorizontal();
                needH = true;
            }
        }
        // Drawn over the full area and before the bars, which would otherwise be covered by it.
        if (type == EventType::Repaint && background != GUIStyle::get_none())
            background->Draw(position, position.Contains(current->get_mousePosition()), false, needH && needV,
                             false);

        GUIStyle* none = GUIStyle::get_none();
        if (needH && horizontalScrollbar != none)
        {
            const float fixedHeight = horizontalScrollbar->get_fixedHeight();
            // Lies along the bottom edge but is only as wide as the clip, leaving the corner free
            // for the vertical bar. The thumb size is the visible part, so content of 195 in a
            // clip of 184 scrolls from 0 to 11.
            scroll.x = HorizontalScrollbar(Rect(position.get_x(), position.get_y() + position.get_height() - fixedHeight,
                                                clip.get_width(), fixedHeight),
                                           scroll.x, std::min(clip.get_width(), contentRect.get_width()), 0.0f,
                                           contentRect.get_width(), horizontalScrollbar);
        }
        else
        {
            // A bar that is not drawn still uses up its three IDs.
            RequestScrollbarIDs();
            // Without need for a bar the position goes back to 0. With the none style the area
            // scrolls without a visible bar, so the value is kept within limits: content of 500 in
            // an area of 200 allows 0 to 300, and smaller content allows only 0.
            scroll.x = horizontalScrollbar != none
                           ? 0.0f
                           : Mathf::Clamp(scroll.x, 0.0f,
                                             std::max(contentRect.get_width() - position.get_width(), 0.0f));
        }
        if (needV && verticalScrollbar != none)
        {
            const float left = static_cast<float>(verticalScrollbar->get_margin()->get_left());
            // Stands to the right of the clip, past the margin that was taken off the clip's width
            // together with the bar.
            scroll.y = VerticalScrollbar(Rect(clip.get_x() + clip.get_width() + left, clip.get_y(),
                                              verticalScrollbar->get_fixedWidth(), clip.get_height()),
                                         scroll.y, std::min(clip.get_height(), contentRect.get_height()), 0.0f,
                                         contentRect.get_height(), verticalScrollbar);
        }
        else
        {
            RequestScrollbarIDs();
            scroll.y = verticalScrollbar != none
                           ? 0.0f
                           : Mathf::Clamp(scroll.y, 0.0f,
                                             std::max(contentRect.get_height() - position.get_height(), 0.0f));
        }
    }
    // Moves the content so that its scrolled-to point meets the clip's corner: a scroll of 30 with
    // content starting at 10 gives -40. Whole offsets keep the content from sitting between two
    // units; -2.5 becomes -2 and -3.5 becomes -4.
    GUIClip::Push(clip,
                  Vector2(RoundToEven(-scroll.x - contentRect.get_x()), RoundToEven(-scroll.y - contentRect.get_y())),
                  Vector2(0.0f, 0.0f), false);
    return scroll;
}

void GUI::EndScrollArea(bool handleScrollWheel)
{
    GUIUtility::EnsureInsideGUIPass();
    // An empty stack raises its own error before anything is popped.
    auto* state = static_cast<ScrollViewData*>(ScrollViewStates()->Peek());
    // Comes before the pointer test, because the stored position was given in the coordinates
    // outside this clip.
    GUIClip::Pop();
    ScrollViewStates()->Pop();
    Event* current = Event::get_current();
    if (!handleScrollWheel || current->get_type() != EventType::ScrollWheel ||
        !state->position.Contains(current->get_mousePosition()))
        return;
    const Vector2 delta = current->get_mouseDelta();
    // A wheel delta of 3 moves by 60. The limit is the content less the visible area: 300 high
    // with 86 visible stops at 214.
    state->scroll.x = Mathf::Clamp(state->scroll.x + delta.x * kWheelStep, 0.0f,
                                      state->contentRect.get_width() - state->visibleArea.get_width());
    state->scroll.y = Mathf::Clamp(state->scroll.y + delta.y * kWheelStep, 0.0f,
                                      state->contentRect.get_height() - state->visibleArea.get_height());
    state->applyScroll = true;
    // A used event no longer reads as ScrollWheel, so with nested areas the inner one, which ends
    // first, takes the wheel and the outer one stays put.
    current->Use();
}
} // namespace NuvraEngine
