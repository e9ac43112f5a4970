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
#include <typeinfo>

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

// Halves to even, as the default rounding mode does: below 2^23 adding and
// taking away 2^23 leaves the nearest integer (the sum has no bits below
// one); from 2^23 on every float is an integer already. The same result as
// rounding through double for every float, without a library call for each
// placed entry.
[[gnu::always_inline]] inline float RoundLayoutInline(float value)
{
    constexpr float kIntegral = 8388608.0f;
    const float magnitude = std::fabs(value);
    if (!(magnitude < kIntegral))
        return value;
    return std::copysign((magnitude + kIntegral) - kIntegral, value);
}

// The axis is a template argument so that the passes, which fix it, keep
// none of its branches in their loops.
template <bool Width>
[[gnu::noinline]] OffsetAxis AxisThroughAccessors(RectOffset* offset)
{
    LayoutChecked(offset);
    return Width ? OffsetAxis{offset->get_left(), offset->get_right()}
                 : OffsetAxis{offset->get_top(), offset->get_bottom()};
}

template <bool Width>
[[gnu::always_inline]] inline OffsetAxis AxisOf(RectOffset* offset)
{
    // The passes read every entry's margins several times: straight from the
    // record (left, right, top, bottom as 32-bit ints); a null offset or a
    // missing record goes through the accessors, which raise.
    if (offset != nullptr && offset->m_NativeHandle != nullptr) [[likely]]
    {
        const int32_t* record = static_cast<const int32_t*>(offset->m_NativeHandle);
        return Width ? OffsetAxis{record[0], record[1]} : OffsetAxis{record[2], record[3]};
    }
    return AxisThroughAccessors<Width>(offset);
}

template <bool Width>
[[gnu::noinline]] void SetAxisThroughAccessors(RectOffset* offset, OffsetAxis value)
{
    if (Width)
    {
        offset->set_left(value.nearEdge);
        offset->set_right(value.farEdge);
    }
    else
    {
        offset->set_top(value.nearEdge);
        offset->set_bottom(value.farEdge);
    }
}

// The margins a group passes on go into its record the way AxisOf reads them.
template <bool Width>
[[gnu::always_inline]] inline void SetAxisOf(RectOffset* offset, OffsetAxis value)
{
    if (offset != nullptr && offset->m_NativeHandle != nullptr) [[likely]]
    {
        int32_t* record = static_cast<int32_t*>(offset->m_NativeHandle);
        record[Width ? 0 : 2] = value.nearEdge;
        record[Width ? 1 : 3] = value.farEdge;
        return;
    }
    SetAxisThroughAccessors<Width>(offset, value);
}

template <bool Width>
float& MinOf(GUILayoutItem* item)
{
    return Width ? item->minWidth : item->minHeight;
}
template <bool Width>
float& MaxOf(GUILayoutItem* item)
{
    return Width ? item->maxWidth : item->maxHeight;
}
template <bool Width>
int32_t& StretchOf(GUILayoutItem* item)
{
    return Width ? item->stretchWidth : item->stretchHeight;
}

// Plain entries make up most of a tree. An object of exactly the entry class
// has nothing to measure, takes its style's margin and keeps the rectangle it
// is given, so the passes call those members directly rather than through the
// virtual table; groups and derived entries keep their overrides. The type is
// told by its type record's address: one record per type in the program, and
// a miss would only take the virtual call, which gives the same result.
class ChildCalls
{
public:
    template <bool Width>
    static void Measure(GUILayoutItem* child)
    {
        if (IsPlain(child))
            return;
        if (Width)
            child->CalcWidth();
        else
            child->CalcHeight();
    }

    static RectOffset* MarginOf(GUILayoutItem* child)
    {
        return IsPlain(child) ? child->GUILayoutItem::get_margin() : child->get_margin();
    }

    template <bool Width>
    static void Place(GUILayoutItem* child, float position, float size)
    {
        const bool plain = IsPlain(child);
        if (Width)
            plain ? child->GUILayoutItem::SetHorizontal(position, size) : child->SetHorizontal(position, size);
        else
            plain ? child->GUILayoutItem::SetVertical(position, size) : child->SetVertical(position, size);
    }

private:
    static bool IsPlain(GUILayoutItem* child) { return &typeid(*child) == &typeid(GUILayoutItem); }
};
} // namespace

void RaiseLayoutNullReference()
{
    Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
}

float RoundLayout(float value) { return RoundLayoutInline(value); }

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

template <bool Width>
void GUILayoutContainer::Measure()
{
    constexpr bool width = Width;
    GUIStyle* style = LayoutChecked(m_Style);
    float& ownMin = MinOf<Width>(this);
    float& ownMax = MaxOf<Width>(this);
    int32_t& ownStretch = StretchOf<Width>(this);
    const int32_t count = m_Items->GetCount();
    if (count == 0)
    {
        ownMin = ownMax = static_cast<float>(AxisOf<Width>(style->get_padding()).Sum());
        return;
    }
    float& storedMin = width ? m_ChildMinWidth : m_ChildMinHeight;
    float& storedMax = width ? m_ChildMaxWidth : m_ChildMaxHeight;
    int32_t& storedStretchable = width ? m_StretchableCountX : m_StretchableCountY;
    storedMin = storedMax = 0.0f;
    storedStretchable = 0;
    // Summed in locals and stored once: through the fields, every child's
    // write would make the compiler reload them.
    float childMin = 0.0f;
    float childMax = 0.0f;
    int32_t stretchable = 0;
    const float gapSpacing = spacing;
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
            ChildCalls::Measure<Width>(child);
            const OffsetAxis margin = AxisOf<Width>(ChildCalls::MarginOf(child));
            if (child->m_Style != spacer)
            {
                nearMargin = first ? margin.nearEdge : std::min(margin.nearEdge, nearMargin);
                farMargin = first ? margin.farEdge : std::min(margin.farEdge, farMargin);
                // Across a row the heights take no margins; across a column the widths do.
                const float added = width ? static_cast<float>(margin.Sum()) : 0.0f;
                childMin = std::max(MinOf<Width>(child) + added, childMin);
                childMax = std::max(MaxOf<Width>(child) + added, childMax);
                first = false;
            }
            stretchable += StretchOf<Width>(child);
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
            ChildCalls::Measure<Width>(child);
            const OffsetAxis margin = AxisOf<Width>(ChildCalls::MarginOf(child));
            if (child->m_Style == spacer)
            {
                // Spacers add their size only: no spacing, and margins collapse across them.
                childMin += MinOf<Width>(child);
                childMax += MaxOf<Width>(child);
            }
            else
            {
                const int32_t gap = first ? 0 : std::max(lastMargin, margin.nearEdge);
                childMin += static_cast<float>(gap) + (MinOf<Width>(child) + gapSpacing);
                childMax += static_cast<float>(gap) + (MaxOf<Width>(child) + gapSpacing);
                lastMargin = margin.farEdge;
                first = false;
            }
            stretchable += StretchOf<Width>(child);
        }
        childMin -= gapSpacing;
        childMax -= gapSpacing;
        nearMargin = AxisOf<Width>(ChildCalls::MarginOf((*m_Items)[0])).nearEdge;
        farMargin = lastMargin;
    }
    storedMin = childMin;
    storedMax = childMax;
    storedStretchable = stretchable;
    float nearPad = 0.0f;
    float farPad = 0.0f;
    if (style != GUIStyle::get_none() || (width ? m_PadWidth : m_PadHeight))
    {
        const OffsetAxis padding = AxisOf<Width>(style->get_padding());
        nearPad = static_cast<float>(std::max(padding.nearEdge, nearMargin));
        farPad = static_cast<float>(std::max(padding.farEdge, farMargin));
    }
    else
    {
        // Without a look of its own the group passes its children's outer margins on.
        SetAxisOf<Width>(m_Margin, OffsetAxis{nearMargin, farMargin});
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

template <bool Width>
void GUILayoutContainer::Place(float position, float size)
{
    constexpr bool width = Width;
    if (width)
        GUILayoutItem::SetHorizontal(position, size);
    else
        GUILayoutItem::SetVertical(position, size);
    const int32_t count = m_Items->GetCount();
    if (count == 0)
        return;
    GUIStyle* style = LayoutChecked(m_Style);
    float start = resetCoords ? 0.0f : position;
    const OffsetAxis padding = AxisOf<Width>(style->get_padding());
    const bool styled = style != GUIStyle::get_none();
    const bool stacking = width != isVertical;
    if (!stacking)
    {
        const OffsetAxis own = AxisOf<Width>(m_Margin);
        const float outerStart = start - static_cast<float>(own.nearEdge);
        const float outerSize = size + static_cast<float>(own.Sum());
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutItem* child = (*m_Items)[i];
            const OffsetAxis margin = AxisOf<Width>(ChildCalls::MarginOf(child));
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
            if (StretchOf<Width>(child) == 0)
                childSize = ClampLayout(childSize, MinOf<Width>(child), MaxOf<Width>(child));
            ChildCalls::Place<Width>(child, childStart, childSize);
        }
        return;
    }
    if (styled)
    {
        float nearPad = static_cast<float>(padding.nearEdge);
        float farPad = static_cast<float>(padding.farEdge);
        nearPad = std::max(nearPad, static_cast<float>(AxisOf<Width>(ChildCalls::MarginOf((*m_Items)[0])).nearEdge));
        farPad = std::max(farPad, static_cast<float>(AxisOf<Width>(ChildCalls::MarginOf((*m_Items)[count - 1])).farEdge));
        start += nearPad;
        size -= farPad + nearPad;
    }
    const float gapSpacing = spacing;
    const float available = size - gapSpacing * static_cast<float>(count - 1);
    const float childMin = width ? m_ChildMinWidth : m_ChildMinHeight;
    const float childMax = width ? m_ChildMaxWidth : m_ChildMaxHeight;
    const int32_t stretchable = width ? m_StretchableCountX : m_StretchableCountY;
    float t = 0.0f;
    if (childMin != childMax)
        t = std::min(std::max((available - childMin) / (childMax - childMin), 0.0f), 1.0f);
    // Each child's length is the lerp from its minimum to its maximum by t;
    // the clamp of t is the same for all of them.
    const float share = Mathf::Clamp01(t);
    float extra = 0.0f;
    if (available > childMax && stretchable > 0)
        extra = (available - childMax) / static_cast<float>(stretchable);
    GUIStyle* spacer = GUILayoutUtility::SpacerStyleIdentity();
    int32_t lastMargin = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i)
    {
        GUILayoutItem* child = (*m_Items)[i];
        float length = (MaxOf<Width>(child) - MinOf<Width>(child)) * share + MinOf<Width>(child);
        if (child->m_Style != spacer)
        {
            const OffsetAxis margin = AxisOf<Width>(ChildCalls::MarginOf(child));
            const int32_t facing = first ? 0 : margin.nearEdge;
            start += static_cast<float>(std::max(lastMargin, facing));
            lastMargin = margin.farEdge;
            first = false;
        }
        length += extra * static_cast<float>(StretchOf<Width>(child));
        ChildCalls::Place<Width>(child, RoundLayoutInline(start), RoundLayoutInline(length));
        start += length + gapSpacing;
    }
}

void GUILayoutContainer::CalcWidth() { Measure<true>(); }
void GUILayoutContainer::CalcHeight() { Measure<false>(); }
void GUILayoutContainer::SetHorizontal(float x, float width) { Place<true>(x, width); }
void GUILayoutContainer::SetVertical(float y, float height) { Place<false>(y, height); }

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
