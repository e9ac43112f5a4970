/*
 * Sizes and places a scrolling group and an entry whose height follows its width. The group lets
 * the base container measure the children, keeps that result in the calc fields, and then reports
 * smaller limits on the axes that may scroll. When placed, it compares the room it gets with the
 * kept result and lays the children out at whichever size is larger. The width passes must come
 * first, because the height passes read the scrollbar flag and the width they leave behind.
 */
#include "ScriptingAPI/GUI/GUILayoutScrollContainer.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

namespace NuvraEngine
{
namespace
{
// A scrollable axis asks for at most this much unless an option gave a minimum.
constexpr float kScrollableMinimum = 32.0f;
} // namespace

void GUILayoutScrollContainer::ManagedConstructor()
{
    calcMinWidth = calcMaxWidth = calcMinHeight = calcMaxHeight = 0.0f;
    clientWidth = clientHeight = 0.0f;
    allowHorizontalScroll = allowVerticalScroll = true;
    needsHorizontalScrollbar = needsVerticalScrollbar = false;
    // Both styles must be assigned before room for their scrollbar is computed; a null one raises
    // a null reference there.
    horizontalScrollbar = verticalScrollbar = nullptr;
    GUILayoutContainer::ManagedConstructor();
}

float GUILayoutScrollContainer::VerticalScrollbarRoom()
{
    GUIStyle* style = LayoutChecked(verticalScrollbar);
    // A fixed width of 15 and a left margin of 1 take 16 from the content.
    return style->get_fixedWidth() + static_cast<float>(style->get_margin()->get_left());
}

float GUILayoutScrollContainer::HorizontalScrollbarRoom()
{
    GUIStyle* style = LayoutChecked(horizontalScrollbar);
    return style->get_fixedHeight() + static_cast<float>(style->get_margin()->get_top());
}

void GUILayoutScrollContainer::CalcWidth()
{
    const float minBefore = minWidth;
    const float maxBefore = maxWidth;
    // Limits set earlier are saved above and cleared here, so the base measures the children
    // without them and calcMinWidth holds what the content needs.
    if (allowHorizontalScroll)
        minWidth = maxWidth = 0.0f;
    GUILayoutContainer::CalcWidth();
    calcMinWidth = minWidth;
    calcMaxWidth = maxWidth;
    if (!allowHorizontalScroll)
        return;
    // Zero means no limit was set. Children needing 300 then give a minimum of 32, and children
    // needing 20 keep 20; an earlier minimum of 100 gives 100 in both cases.
    if (minBefore != 0.0f)
        minWidth = minBefore;
    else if (minWidth > kScrollableMinimum)
        minWidth = kScrollableMinimum;
    if (maxBefore != 0.0f)
    {
        maxWidth = maxBefore;
        stretchWidth = 0;
    }
}

void GUILayoutScrollContainer::SetHorizontal(float x, float width)
{
    float contentWidth = width;
    if (needsVerticalScrollbar)
        contentWidth = width - VerticalScrollbarRoom();
    // With a width of 200 and children needing 300, the children are placed across 300 and
    // clientWidth becomes 300, while rect is set back to the visible 200.
    if (allowHorizontalScroll && contentWidth < calcMinWidth)
    {
        // The content does not fit: it keeps its width and scrolls.
        needsHorizontalScrollbar = true;
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
        GUILayoutContainer::SetHorizontal(x, calcMinWidth);
        rect.set_width(width);
        clientWidth = calcMinWidth;
        return;
    }
    needsHorizontalScrollbar = false;
    if (allowHorizontalScroll)
    {
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
    }
    GUILayoutContainer::SetHorizontal(x, contentWidth);
    rect.set_width(width);
    clientWidth = contentWidth;
}

void GUILayoutScrollContainer::CalcHeight()
{
    const float minBefore = minHeight;
    const float maxBefore = maxHeight;
    if (allowVerticalScroll)
        minHeight = maxHeight = 0.0f;
    GUILayoutContainer::CalcHeight();
    calcMinHeight = minHeight;
    calcMaxHeight = maxHeight;
    // SetHorizontal has already decided this flag. The room is added to the limits but not to
    // calcMinHeight, because SetVertical subtracts it from the height it is given: 100 less a room
    // of 16 leaves 84 to compare with the content.
    if (needsHorizontalScrollbar)
    {
        const float room = HorizontalScrollbarRoom();
        minHeight += room;
        maxHeight += room;
    }
    if (!allowVerticalScroll)
        return;
    // The cap applies after the scrollbar's room is added: content of 20 plus 16 gives 36 and is
    // cut to 32. An earlier minimum replaces the sum altogether.
    if (minBefore != 0.0f)
        minHeight = minBefore;
    else if (minHeight > kScrollableMinimum)
        minHeight = kScrollableMinimum;
    if (maxBefore != 0.0f)
    {
        maxHeight = maxBefore;
        stretchHeight = 0;
    }
}

void GUILayoutScrollContainer::SetVertical(float y, float height)
{
    float contentHeight = height;
    if (needsHorizontalScrollbar)
        contentHeight = height - HorizontalScrollbarRoom();
    if (allowVerticalScroll && contentHeight < calcMinHeight)
    {
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
        {
            // A vertical scrollbar now takes width: lay the width out again
            // so entries whose height follows their width are measured anew.
            clientWidth = rect.get_width() - VerticalScrollbarRoom();
            // Keeps the repeated SetHorizontal out of its overflow branch, so no horizontal
            // scrollbar appears at this stage. A width of 200 less 16 gives 184, but content
            // needing 190 is laid out at 190.
            if (clientWidth < calcMinWidth)
                clientWidth = calcMinWidth;
            // Read before SetHorizontal, which overwrites the rectangle with the narrower width;
            // it is put back after the heights are measured.
            const float outerWidth = rect.get_width();
            SetHorizontal(rect.get_x(), clientWidth);
            CalcHeight();
            rect.set_width(outerWidth);
        }
        // The content's own limits apply only during the base placement; the limits reported by
        // CalcHeight are then restored.
        const float keptMin = minHeight;
        const float keptMax = maxHeight;
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        GUILayoutContainer::SetVertical(y, calcMinHeight);
        minHeight = keptMin;
        maxHeight = keptMax;
        rect.set_height(height);
        clientHeight = calcMinHeight;
        return;
    }
    if (allowVerticalScroll)
    {
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
    }
    GUILayoutContainer::SetVertical(y, contentHeight);
    rect.set_height(height);
    clientHeight = contentHeight;
}

GUILayoutWrapItem* GUILayoutWrapItem::New(GUIStyle* style, GUIContent* content, GUILayoutHints* options)
{
    GUILayoutWrapItem* item = static_cast<GUILayoutWrapItem*>(Nuvra::Vorpex::AllocateObjectOrRaise(VorpexClass()));
    item->Construct(0.0f, 0.0f, 0.0f, 0.0f, style);
    item->m_Content = GUIContent::New(content);
    item->ApplyOptions(options);
    // CalcHeight overwrites minHeight and maxHeight, so the values left by the options are kept
    // apart. A second measurement at another width, as a scrolling group may request, can then
    // still tell a forced height from a measured one.
    item->m_ForcedMinHeight = item->minHeight;
    item->m_ForcedMaxHeight = item->maxHeight;
    return item;
}

void GUILayoutWrapItem::CalcWidth()
{
    // Zero means not yet known. Non-zero results of an earlier call are therefore kept, and the
    // style is not asked again once both are set.
    if (minWidth != 0.0f && maxWidth != 0.0f)
        return;
    float minimum = 0.0f;
    float maximum = 0.0f;
    LayoutChecked(m_Style)->CalcMinMaxWidth(m_Content, minimum, maximum);
    if (minWidth == 0.0f)
        minWidth = minimum;
    if (maxWidth == 0.0f)
        maxWidth = maximum;
}

void GUILayoutWrapItem::CalcHeight()
{
    if (m_ForcedMinHeight != 0.0f && m_ForcedMaxHeight != 0.0f)
        return;
    // Needs the width from SetHorizontal. With a forced minimum of 40, no forced maximum and a
    // measured height of 60, the limits become 40 and 60.
    const float height = LayoutChecked(m_Style)->CalcHeight(m_Content, rect.get_width());
    minHeight = m_ForcedMinHeight != 0.0f ? m_ForcedMinHeight : height;
    maxHeight = m_ForcedMaxHeight != 0.0f ? m_ForcedMaxHeight : height;
}

VORPEX_BEGIN_CLASS(GUILayoutScrollContainer, "NuvraEngine", "GUILayoutScrollContainer", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(clientWidth, kFieldPublic)
    VORPEX_FIELD(clientHeight, kFieldPublic)
    VORPEX_FIELD(needsHorizontalScrollbar, kFieldPublic)
    VORPEX_FIELD(needsVerticalScrollbar, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUILayoutWrapItem, "NuvraEngine", "GUILayoutWrapItem", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_Content, kFieldPrivate)
VORPEX_END_CLASS()
} // namespace NuvraEngine
