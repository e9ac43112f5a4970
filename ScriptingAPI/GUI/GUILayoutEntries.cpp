#include "ScriptingAPI/GUI/GUILayoutEntries.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace NuvraEngine
{
namespace
{
System::Object* Boxed(float value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<float>(), &value);
}

// One axis of a rectangle offset: left and right across, top and bottom down.
struct OffsetAxis
{
    int32_t nearEdge;
    int32_t farEdge;
    int32_t Sum() const { return nearEdge + farEdge; }
};

OffsetAxis AxisOf(RectOffset* offset, bool width)
{
    LayoutChecked(offset);
    // The passes read every entry's margins several times: straight from the
    // record (left, right, top, bottom as 32-bit ints); a missing record
    // goes through the accessors, which raise.
    if (const int32_t* record = static_cast<const int32_t*>(offset->m_NativeHandle))
        return width ? OffsetAxis{record[0], record[1]} : OffsetAxis{record[2], record[3]};
    return width ? OffsetAxis{offset->get_left(), offset->get_right()}
                 : OffsetAxis{offset->get_top(), offset->get_bottom()};
}

float& MinOf(GUILayoutItem* item, bool width) { return width ? item->minWidth : item->minHeight; }
float& MaxOf(GUILayoutItem* item, bool width) { return width ? item->maxWidth : item->maxHeight; }
int32_t& StretchOf(GUILayoutItem* item, bool width) { return width ? item->stretchWidth : item->stretchHeight; }

void PlaceChild(GUILayoutItem* child, bool width, float position, float size)
{
    if (width)
        child->SetHorizontal(position, size);
    else
        child->SetVertical(position, size);
}
} // namespace

void RaiseLayoutNullReference()
{
    Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
}

float RoundLayout(float value)
{
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<float>(std::nearbyint(static_cast<double>(value)));
}

float ClampLayout(float value, float lo, float hi)
{
    if (value < lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

GUILayoutContainer* AsLayoutContainer(System::Object* object)
{
    if (object != nullptr && !object->GetScriptingClass()->DerivesFrom(GUILayoutContainer::VorpexClass()))
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
    return static_cast<GUILayoutContainer*>(object);
}

// --- GUILayoutHint -----------------------------------------------------------

GUILayoutHint* GUILayoutHint::New(int32_t kind, System::Object* value)
{
    GUILayoutHint* hint = Nuvra::Vorpex::New<GUILayoutHint>();
    hint->kind = kind;
    hint->value = value;
    return hint;
}

float GUILayoutHint::FloatValue()
{
    LayoutChecked(value);
    if (value->GetScriptingClass() != Nuvra::Vorpex::ClassOf<float>())
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
    return *static_cast<float*>(Nuvra::Vorpex::UnboxValue(value));
}

int32_t GUILayoutHint::IntValue()
{
    LayoutChecked(value);
    if (value->GetScriptingClass() != Nuvra::Vorpex::ClassOf<int32_t>())
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
    return *static_cast<int32_t*>(Nuvra::Vorpex::UnboxValue(value));
}

// --- GUILayoutItem -----------------------------------------------------------

int32_t GUILayoutItem::s_Indent = 0;

void GUILayoutItem::ManagedConstructor()
{
    Construct(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::get_none());
}

void GUILayoutItem::Construct(float minW, float maxW, float minH, float maxH, GUIStyle* style)
{
    rect = Rect(0.0f, 0.0f, 0.0f, 0.0f);
    m_Style = GUIStyle::get_none();
    System::Object::ManagedConstructor();
    minWidth = minW;
    maxWidth = maxW;
    minHeight = minH;
    maxHeight = maxH;
    set_style(style != nullptr ? style : GUIStyle::get_none());
}

GUILayoutItem* GUILayoutItem::New(float minW, float maxW, float minH, float maxH, GUIStyle* style)
{
    GUILayoutItem* item = static_cast<GUILayoutItem*>(Nuvra::Vorpex::AllocateObjectOrRaise(VorpexClass()));
    item->Construct(minW, maxW, minH, maxH, style);
    return item;
}

GUILayoutItem* GUILayoutItem::New(float minW, float maxW, float minH, float maxH, GUIStyle* style,
                                  GUILayoutHints* options)
{
    GUILayoutItem* item = New(minW, maxW, minH, maxH, style);
    item->ApplyOptions(options);
    return item;
}

void GUILayoutItem::set_style(GUIStyle* value)
{
    m_Style = value;
    ApplyStyleSettings(value);
}

RectOffset* GUILayoutItem::get_margin()
{
    return LayoutChecked(m_Style)->get_margin();
}

void GUILayoutItem::SetHorizontal(float x, float width)
{
    rect.set_x(x);
    rect.set_width(width);
}

void GUILayoutItem::SetVertical(float y, float height)
{
    rect.set_y(y);
    rect.set_height(height);
}

void GUILayoutItem::ApplyStyleSettings(GUIStyle* style)
{
    LayoutChecked(style);
    stretchWidth = style->get_fixedWidth() == 0.0f && style->get_stretchWidth() ? 1 : 0;
    stretchHeight = style->get_fixedHeight() == 0.0f && style->get_stretchHeight() ? 1 : 0;
    m_Style = style;
}

void GUILayoutItem::ApplyOptions(GUILayoutHints* options)
{
    if (options == nullptr)
        return;
    for (int32_t i = 0; i < options->GetLength(); ++i)
    {
        GUILayoutHint* option = LayoutChecked((*options)[i]);
        switch (option->kind)
        {
        case GUILayoutHint::FixedWidth:
            minWidth = maxWidth = option->FloatValue();
            stretchWidth = 0;
            break;
        case GUILayoutHint::FixedHeight:
            minHeight = maxHeight = option->FloatValue();
            stretchHeight = 0;
            break;
        case GUILayoutHint::MinWidth:
            minWidth = option->FloatValue();
            if (maxWidth < minWidth)
                maxWidth = minWidth;
            break;
        case GUILayoutHint::MaxWidth:
            maxWidth = option->FloatValue();
            if (minWidth > maxWidth)
                minWidth = maxWidth;
            stretchWidth = 0;
            break;
        case GUILayoutHint::MinHeight:
            minHeight = option->FloatValue();
            if (maxHeight < minHeight)
                maxHeight = minHeight;
            break;
        case GUILayoutHint::MaxHeight:
            maxHeight = option->FloatValue();
            if (minHeight > maxHeight)
                minHeight = maxHeight;
            stretchHeight = 0;
            break;
        case GUILayoutHint::StretchWidth:
            stretchWidth = option->IntValue();
            break;
        case GUILayoutHint::StretchHeight:
            stretchHeight = option->IntValue();
            break;
        default:
            break;
        }
    }
    if (maxWidth != 0.0f && maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight != 0.0f && maxHeight < minHeight)
        maxHeight = minHeight;
}

System::String* GUILayoutItem::ToString()
{
    std::string text(static_cast<size_t>(std::max(s_Indent, 0)), ' ');
    System::String* styleName = m_Style != nullptr ? m_Style->get_name() : Nuvra::Vorpex::NewString("NULL");
    System::String* type = Nuvra::Vorpex::NewString(GetScriptingClass()->FullName().c_str());
    System::String* line = FormatBoxed(
        "{0}-{1} ({2},{3}..{4},{5}) width {6}..{7}{8} height {9}..{10}{11}",
        {styleName, type, Boxed(rect.get_x()), Boxed(rect.get_xMax()), Boxed(rect.get_y()), Boxed(rect.get_yMax()),
         Boxed(minWidth), Boxed(maxWidth), Nuvra::Vorpex::NewString(stretchWidth != 0 ? " stretch" : ""),
         Boxed(minHeight), Boxed(maxHeight), Nuvra::Vorpex::NewString(stretchHeight != 0 ? " stretch" : "")});
    return Nuvra::Vorpex::NewString((text + Nuvra::Vorpex::StringToUtf8(line).c_str()).c_str());
}

// --- GUILayoutContainer --------------------------------------------------------

void GUILayoutContainer::ManagedConstructor()
{
    m_Items = Nuvra::Vorpex::New<System::Collections::Generic::List<GUILayoutItem*>>();
    isVertical = true;
    resetCoords = false;
    spacing = 0.0f;
    isWindow = false;
    windowID = -1;
    m_Cursor = 0;
    m_StretchableCountX = m_StretchableCountY = 100;
    m_PadWidth = m_PadHeight = false;
    m_ChildMinWidth = m_ChildMaxWidth = m_ChildMinHeight = m_ChildMaxHeight = 100.0f;
    m_Margin = Nuvra::Vorpex::New<RectOffset>();
    Construct(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::get_none());
}

GUILayoutItem* GUILayoutContainer::GetNext()
{
    if (m_Cursor < m_Items->GetCount())
        return (*m_Items)[m_Cursor++];
    Event* current = LayoutChecked(Event::get_current());
    const std::string message = "Layout entry " + std::to_string(m_Cursor) + " was asked for in a group of only " +
                                std::to_string(m_Items->GetCount()) + " entries during event " +
                                std::to_string(static_cast<int32_t>(current->get_rawType())) +
                                ": a GUI pass must ask for the same controls in every event.";
    Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), message.c_str());
}

void GUILayoutContainer::ApplyOptions(GUILayoutHints* options)
{
    if (options == nullptr)
        return;
    GUILayoutItem::ApplyOptions(options);
    for (int32_t i = 0; i < options->GetLength(); ++i)
    {
        GUILayoutHint* option = (*options)[i];
        switch (option->kind)
        {
        case GUILayoutHint::FixedWidth:
        case GUILayoutHint::MinWidth:
        case GUILayoutHint::MaxWidth:
            m_PadHeight = true;
            break;
        case GUILayoutHint::FixedHeight:
        case GUILayoutHint::MinHeight:
        case GUILayoutHint::MaxHeight:
            m_PadWidth = true;
            break;
        case GUILayoutHint::Spacing:
            spacing = static_cast<float>(option->IntValue());
            break;
        default:
            break;
        }
    }
}

void GUILayoutContainer::ApplyStyleSettings(GUIStyle* style)
{
    GUILayoutItem::ApplyStyleSettings(style);
    RectOffset* margin = style->get_margin();
    m_Margin->set_left(margin->get_left());
    m_Margin->set_right(margin->get_right());
    m_Margin->set_top(margin->get_top());
    m_Margin->set_bottom(margin->get_bottom());
}

void GUILayoutContainer::Measure(bool width)
{
    GUIStyle* style = LayoutChecked(m_Style);
    float& ownMin = MinOf(this, width);
    float& ownMax = MaxOf(this, width);
    int32_t& ownStretch = StretchOf(this, width);
    const int32_t count = m_Items->GetCount();
    if (count == 0)
    {
        ownMin = ownMax = static_cast<float>(AxisOf(style->get_padding(), width).Sum());
        return;
    }
    float& childMin = width ? m_ChildMinWidth : m_ChildMinHeight;
    float& childMax = width ? m_ChildMaxWidth : m_ChildMaxHeight;
    int32_t& stretchable = width ? m_StretchableCountX : m_StretchableCountY;
    childMin = childMax = 0.0f;
    stretchable = 0;
    int32_t nearMargin = 0;
    int32_t farMargin = 0;
    GUIStyle* spacer = GUILayoutUtility::SpacerStyleIdentity();
    const bool stacking = width != isVertical;
    if (!stacking)
    {
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutItem* child = (*m_Items)[i];
            if (width)
                child->CalcWidth();
            else
                child->CalcHeight();
            const OffsetAxis margin = AxisOf(child->get_margin(), width);
            if (child->m_Style != spacer)
            {
                nearMargin = first ? margin.nearEdge : std::min(margin.nearEdge, nearMargin);
                farMargin = first ? margin.farEdge : std::min(margin.farEdge, farMargin);
                // Across a row the heights take no margins; across a column the widths do.
                const float added = width ? static_cast<float>(margin.Sum()) : 0.0f;
                childMin = std::max(MinOf(child, width) + added, childMin);
                childMax = std::max(MaxOf(child, width) + added, childMax);
                first = false;
            }
            stretchable += StretchOf(child, width);
        }
        if (width)
        {
            childMin -= static_cast<float>(nearMargin + farMargin);
            childMax -= static_cast<float>(nearMargin + farMargin);
        }
    }
    else
    {
        int32_t lastMargin = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutItem* child = (*m_Items)[i];
            if (width)
                child->CalcWidth();
            else
                child->CalcHeight();
            const OffsetAxis margin = AxisOf(child->get_margin(), width);
            if (child->m_Style == spacer)
            {
                // Spacers add their size only: no spacing, and margins collapse across them.
                childMin += MinOf(child, width);
                childMax += MaxOf(child, width);
            }
            else
            {
                const int32_t gap = first ? 0 : std::max(lastMargin, margin.nearEdge);
                childMin += static_cast<float>(gap) + (MinOf(child, width) + spacing);
                childMax += static_cast<float>(gap) + (MaxOf(child, width) + spacing);
                lastMargin = margin.farEdge;
                first = false;
            }
            stretchable += StretchOf(child, width);
        }
        childMin -= spacing;
        childMax -= spacing;
        nearMargin = AxisOf((*m_Items)[0]->get_margin(), width).nearEdge;
        farMargin = lastMargin;
    }
    float nearPad = 0.0f;
    float farPad = 0.0f;
    if (style != GUIStyle::get_none() || (width ? m_PadWidth : m_PadHeight))
    {
        const OffsetAxis padding = AxisOf(style->get_padding(), width);
        nearPad = static_cast<float>(std::max(padding.nearEdge, nearMargin));
        farPad = static_cast<float>(std::max(padding.farEdge, farMargin));
    }
    else if (width)
    {
        // Without a look of its own the group passes its children's outer margins on.
        m_Margin->set_left(nearMargin);
        m_Margin->set_right(farMargin);
    }
    else
    {
        m_Margin->set_top(nearMargin);
        m_Margin->set_bottom(farMargin);
    }
    ownMin = std::max(ownMin, nearPad + childMin + farPad);
    if (ownMax == 0.0f)
    {
        const bool styleStretches = width ? style->get_stretchWidth() : style->get_stretchHeight();
        ownStretch = stretchable + ownStretch + (styleStretches ? 1 : 0);
        ownMax = farPad + (nearPad + childMax);
    }
    else
    {
        ownStretch = 0;
    }
    ownMax = std::max(ownMax, ownMin);
    const float fixedSize = width ? style->get_fixedWidth() : style->get_fixedHeight();
    if (fixedSize != 0.0f)
    {
        ownMin = ownMax = fixedSize;
        ownStretch = 0;
    }
}

void GUILayoutContainer::Place(bool width, float position, float size)
{
    if (width)
        GUILayoutItem::SetHorizontal(position, size);
    else
        GUILayoutItem::SetVertical(position, size);
    const int32_t count = m_Items->GetCount();
    if (count == 0)
        return;
    GUIStyle* style = LayoutChecked(m_Style);
    float start = resetCoords ? 0.0f : position;
    const OffsetAxis padding = AxisOf(style->get_padding(), width);
    const bool styled = style != GUIStyle::get_none();
    const bool stacking = width != isVertical;
    if (!stacking)
    {
        const OffsetAxis own = AxisOf(m_Margin, width);
        const float outerStart = start - static_cast<float>(own.nearEdge);
        const float outerSize = size + static_cast<float>(own.Sum());
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutItem* child = (*m_Items)[i];
            const OffsetAxis margin = AxisOf(child->get_margin(), width);
            float childStart;
            float childSize;
            if (styled)
            {
                const int32_t nearEdge = std::max(margin.nearEdge, padding.nearEdge);
                const int32_t farEdge = std::max(margin.farEdge, padding.farEdge);
                childStart = start + static_cast<float>(nearEdge);
                childSize = size - static_cast<float>(farEdge) - static_cast<float>(nearEdge);
            }
            else
            {
                // The group's own margin was taken from its children: give it back.
                childStart = outerStart + static_cast<float>(margin.nearEdge);
                childSize = outerSize - static_cast<float>(margin.Sum());
            }
            if (StretchOf(child, width) == 0)
                childSize = ClampLayout(childSize, MinOf(child, width), MaxOf(child, width));
            PlaceChild(child, width, childStart, childSize);
        }
        return;
    }
    if (styled)
    {
        float nearPad = static_cast<float>(padding.nearEdge);
        float farPad = static_cast<float>(padding.farEdge);
        nearPad = std::max(nearPad, static_cast<float>(AxisOf((*m_Items)[0]->get_margin(), width).nearEdge));
        farPad = std::max(farPad, static_cast<float>(AxisOf((*m_Items)[count - 1]->get_margin(), width).farEdge));
        start += nearPad;
        size -= farPad + nearPad;
    }
    const float available = size - spacing * static_cast<float>(count - 1);
    const float childMin = width ? m_ChildMinWidth : m_ChildMinHeight;
    const float childMax = width ? m_ChildMaxWidth : m_ChildMaxHeight;
    const int32_t stretchable = width ? m_StretchableCountX : m_StretchableCountY;
    float t = 0.0f;
    if (childMin != childMax)
        t = std::min(std::max((available - childMin) / (childMax - childMin), 0.0f), 1.0f);
    float extra = 0.0f;
    if (available > childMax && stretchable > 0)
        extra = (available - childMax) / static_cast<float>(stretchable);
    GUIStyle* spacer = GUILayoutUtility::SpacerStyleIdentity();
    int32_t lastMargin = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i)
    {
        GUILayoutItem* child = (*m_Items)[i];
        float length = Mathf::Lerp(MinOf(child, width), MaxOf(child, width), t);
        if (child->m_Style != spacer)
        {
            const OffsetAxis margin = AxisOf(child->get_margin(), width);
            const int32_t facing = first ? 0 : margin.nearEdge;
            start += static_cast<float>(std::max(lastMargin, facing));
            lastMargin = margin.farEdge;
            first = false;
        }
        length += extra * static_cast<float>(StretchOf(child, width));
        PlaceChild(child, width, RoundLayout(start), RoundLayout(length));
        start += length + spacing;
    }
}

System::String* GUILayoutContainer::ToString()
{
    std::string text = Nuvra::Vorpex::StringToUtf8(GUILayoutItem::ToString()).c_str();
    text += " Margins: " + std::to_string(m_ChildMinHeight) + " {\n";
    s_Indent += 4;
    for (int32_t i = 0; i < m_Items->GetCount(); ++i)
        text += std::string(Nuvra::Vorpex::StringToUtf8((*m_Items)[i]->ToString()).c_str()) + "\n";
    text += std::string(static_cast<size_t>(std::max(s_Indent - 4, 0)), ' ') + "}";
    s_Indent -= 4;
    return Nuvra::Vorpex::NewString(text.c_str());
}

VORPEX_BEGIN_CLASS(GUILayoutHint, "NuvraEngine", "GUILayoutHint", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUILayoutItem, "NuvraEngine", "GUILayoutItem", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(minWidth, kFieldPublic)
    VORPEX_FIELD(maxWidth, kFieldPublic)
    VORPEX_FIELD(minHeight, kFieldPublic)
    VORPEX_FIELD(maxHeight, kFieldPublic)
    VORPEX_FIELD(rect, kFieldPublic)
    VORPEX_FIELD(stretchWidth, kFieldPublic)
    VORPEX_FIELD(stretchHeight, kFieldPublic)
    VORPEX_FIELD(m_Style, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUILayoutContainer, "NuvraEngine", "GUILayoutContainer", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(isVertical, kFieldPublic)
    VORPEX_FIELD(resetCoords, kFieldPublic)
    VORPEX_FIELD(spacing, kFieldPublic)
    VORPEX_FIELD(isWindow, kFieldPublic)
    VORPEX_FIELD(windowID, kFieldPublic)
    VORPEX_FIELD(m_Margin, kFieldPrivate)
VORPEX_END_CLASS()
} // namespace NuvraEngine
