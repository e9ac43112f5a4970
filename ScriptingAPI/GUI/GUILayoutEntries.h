#pragma once
// The layout tree of automatic GUI layout: an entry is one rectangle to be
// placed (size limits, stretch weights, a style whose margins keep it apart
// from its neighbours, and the rectangle it finally gets); an option
// overrides an entry's limits or weights; a group holds entries stacked
// vertically or horizontally and is itself an entry, so groups nest.
// Groups are measured (CalcWidth), placed (SetHorizontal), then measured and
// placed in height, in that order, so a height may depend on a placed width.
//
//   GUILayoutContainer* row = Vorpex::New<GUILayoutContainer>();
//   row->isVertical = false;
//   row->Add(GUILayoutItem::New(50, 50, 20, 20, style));
//   row->CalcWidth(); row->SetHorizontal(0, 400); row->CalcHeight(); row->SetVertical(0, 300);
//
// Errors raise managed exceptions (null reference, invalid cast, argument);
// entries visited before an error keep what they were given.
// Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class GUIStyle;
class RectOffset;

class GUILayoutHint : public System::Object
{
    VORPEX_CLASS(GUILayoutHint, System::Object)

    enum Kind : int32_t
    {
        FixedWidth = 0,
        FixedHeight = 1,
        MinWidth = 2,
        MaxWidth = 3,
        MinHeight = 4,
        MaxHeight = 5,
        StretchWidth = 6,
        StretchHeight = 7,
        // 8 to 12 are reserved: accepted and ignored.
        Spacing = 13,
    };

    static GUILayoutHint* New(int32_t kind, System::Object* value);
    // The value as a boxed float or a boxed int: a null value raises
    // NullReferenceException, another boxed type InvalidCastException.
    float FloatValue();
    int32_t IntValue();

    int32_t kind;
    System::Object* value;
};
VORPEX_MANAGED_NAME(GUILayoutHint, "NuvraEngine.GUILayoutHint")

using GUILayoutHints = System::ArrayOf<GUILayoutHint*>;

// Halves to even, through double precision.
float RoundLayout(float value);
// Below lo gives lo, else above hi gives hi.
float ClampLayout(float value, float lo, float hi);
// Raises NullReferenceException for a null pointer.
template <class T>
T* LayoutChecked(T* pointer);
[[noreturn]] void RaiseLayoutNullReference();
template <class T>
T* LayoutChecked(T* pointer)
{
    if (pointer == nullptr)
        RaiseLayoutNullReference();
    return pointer;
}

class GUILayoutItem : public System::Object
{
    VORPEX_CLASS(GUILayoutItem, System::Object)

    void ManagedConstructor() override;
    static GUILayoutItem* New(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style);
    static GUILayoutItem* New(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                              GUILayoutHints* options);
    // The constructor's steps, for derived classes.
    void Construct(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style);

    GUIStyle* get_style() { return m_Style; }
    void set_style(GUIStyle* value);

    // The offsets that separate this entry from its neighbours.
    virtual RectOffset* get_margin();
    virtual void CalcWidth() {}
    virtual void CalcHeight() {}
    virtual void SetHorizontal(float x, float width);
    virtual void SetVertical(float y, float height);
    virtual void ApplyStyleSettings(GUIStyle* style);
    virtual void ApplyOptions(GUILayoutHints* options);
    virtual System::String* ToString();

    float minWidth;
    float maxWidth;
    float minHeight;
    float maxHeight;
    Rect rect;
    int32_t stretchWidth;
    int32_t stretchHeight;
    GUIStyle* m_Style;

    static int32_t s_Indent;
};
VORPEX_MANAGED_NAME(GUILayoutItem, "NuvraEngine.GUILayoutItem")

class GUILayoutContainer : public GUILayoutItem
{
    VORPEX_CLASS(GUILayoutContainer, GUILayoutItem)

    void ManagedConstructor() override;

    void Add(GUILayoutItem* item) { m_Items->Add(item); }
    void ResetCursor() { m_Cursor = 0; }
    // The next child handed out; past the last one an argument error naming
    // the cursor, the count and the event's raw type (the controls of a
    // later event differ from those recorded in the layout event).
    GUILayoutItem* GetNext();
    int32_t GetCount() { return m_Items->GetCount(); }
    GUILayoutItem* GetItem(int32_t index) { return (*m_Items)[index]; }

    RectOffset* get_margin() override { return m_Margin; }
    void ApplyOptions(GUILayoutHints* options) override;
    void ApplyStyleSettings(GUIStyle* style) override;
    void CalcWidth() override;
    void CalcHeight() override;
    void SetHorizontal(float x, float width) override;
    void SetVertical(float y, float height) override;
    System::String* ToString() override;

    System::Collections::Generic::List<GUILayoutItem*>* m_Items;
    bool isVertical;
    bool resetCoords;
    float spacing;
    bool isWindow;
    int32_t windowID;
    int32_t m_Cursor;
    int32_t m_StretchableCountX;
    int32_t m_StretchableCountY;
    bool m_PadWidth;
    bool m_PadHeight;
    float m_ChildMinWidth;
    float m_ChildMaxWidth;
    float m_ChildMinHeight;
    float m_ChildMaxHeight;
    RectOffset* m_Margin;

private:
    // One pass along one axis; the two axes differ only in which fields they
    // read and in the cross direction of height, which adds no margins. The
    // axis is fixed at compile time: the passes run for every group of every
    // layout event, and a chosen axis leaves no per-entry branches on it.
    template <bool Width>
    void Measure();
    template <bool Width>
    void Place(float position, float size);
};
VORPEX_MANAGED_NAME(GUILayoutContainer, "NuvraEngine.GUILayoutContainer")

// The checked cast of the runtime: InvalidCastException for another class.
GUILayoutContainer* AsLayoutContainer(System::Object* object);
} // namespace NuvraEngine
