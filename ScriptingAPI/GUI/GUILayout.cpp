#include "ScriptingAPI/GUI/GUILayout.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutScrollContainer.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

namespace NuvraEngine
{
namespace
{
constexpr int32_t kFlexibleSpaceWeight = 10000;

System::Object* BoxedFloat(float value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<float>(), &value);
}

System::Object* BoxedInt(int32_t value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &value);
}

GUISkin* Skin()
{
    return LayoutChecked(GUI::get_skin());
}

bool OpenGroupIsVertical()
{
    return GUILayoutUtility::get_current()->topLevel->isVertical;
}

bool InLayoutEvent()
{
    return LayoutChecked(Event::get_current())->get_type() == EventType::Layout;
}
} // namespace

GUILayoutHints* GUILayout::Options(std::initializer_list<GUILayoutHint*> options)
{
    if (options.size() == 0)
        return nullptr;
    GUILayoutHints* array = Nuvra::Vorpex::NewArray<GUILayoutHint*>(static_cast<int32_t>(options.size()));
    int32_t index = 0;
    for (GUILayoutHint* option : options)
        (*array)[index++] = option;
    return array;
}

// --- Controls ------------------------------------------------------------------

void GUILayout::Label(System::String* text, GUILayoutHints* options)
{
    DoLabel(GUIContent::Temporary(text), Skin()->get_label(), options);
}

void GUILayout::Label(System::String* text, GUIStyle* style, GUILayoutHints* options)
{
    DoLabel(GUIContent::Temporary(text), style, options);
}

void GUILayout::Label(GUIContent* content, GUIStyle* style, GUILayoutHints* options)
{
    DoLabel(content, style, options);
}

void GUILayout::DoLabel(GUIContent* content, GUIStyle* style, GUILayoutHints* options)
{
    GUI::Label(GUILayoutUtility::ReserveRect(content, style, options), content, style);
}

void GUILayout::Box(GUIContent* content, GUIStyle* style, GUILayoutHints* options)
{
    DoBox(content, style, options);
}

void GUILayout::DoBox(GUIContent* content, GUIStyle* style, GUILayoutHints* options)
{
    GUI::Box(GUILayoutUtility::ReserveRect(content, style, options), content, style);
}

bool GUILayout::Button(System::String* text, GUILayoutHints* options)
{
    return DoButton(GUIContent::Temporary(text), Skin()->get_button(), options);
}

bool GUILayout::Button(GUIContent* content, GUILayoutHints* options)
{
    return DoButton(content, Skin()->get_button(), options);
}

bool GUILayout::DoButton(GUIContent* content, GUIStyle* style, GUILayoutHints* options)
{
    return GUI::Button(GUILayoutUtility::ReserveRect(content, style, options), content, style);
}

bool GUILayout::Toggle(bool value, System::String* text, GUILayoutHints* options)
{
    return DoToggle(value, GUIContent::Temporary(text), Skin()->get_toggle(), options);
}

bool GUILayout::Toggle(bool value, GUIContent* content, GUILayoutHints* options)
{
    return DoToggle(value, content, Skin()->get_toggle(), options);
}

bool GUILayout::Toggle(bool value, System::String* text, GUIStyle* style, GUILayoutHints* options)
{
    return DoToggle(value, GUIContent::Temporary(text), style, options);
}

bool GUILayout::DoToggle(bool value, GUIContent* content, GUIStyle* style, GUILayoutHints* options)
{
    return GUI::Toggle(GUILayoutUtility::ReserveRect(content, style, options), value, content, style);
}

// --- Spaces ----------------------------------------------------------------------

void GUILayout::Space(float pixels)
{
    GUIUtility::EnsureInsideGUIPass();
    if (OpenGroupIsVertical())
        GUILayoutUtility::ReserveRect(0.0f, pixels, GUILayoutUtility::get_spacerStyle(), Options({Height(pixels)}));
    else
        GUILayoutUtility::ReserveRect(pixels, 0.0f, GUILayoutUtility::get_spacerStyle(), Options({Width(pixels)}));
}

void GUILayout::FlexibleSpace()
{
    GUIUtility::EnsureInsideGUIPass();
    GUILayoutHint* option = OpenGroupIsVertical() ? ExpandHeight(true) : ExpandWidth(true);
    option->value = BoxedInt(kFlexibleSpaceWeight);
    GUILayoutUtility::ReserveRect(0.0f, 0.0f, GUILayoutUtility::get_spacerStyle(), Options({option}));
}

// --- Groups --------------------------------------------------------------------------

void GUILayout::BeginHorizontal(GUILayoutHints* options)
{
    BeginHorizontal(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginHorizontal(GUIContent* content, GUIStyle* style, GUILayoutHints* options)
{
    GUILayoutContainer* group =
        GUILayoutUtility::BeginContainer(style, options, GUILayoutContainer::VorpexClass());
    group->isVertical = false;
    if (style != GUIStyle::get_none() || content != GUIContent::get_none())
        GUI::Box(group->rect, content, style);
}

void GUILayout::EndHorizontal()
{
    GUILayoutUtility::EndContainer();
}

void GUILayout::BeginVertical(GUILayoutHints* options)
{
    BeginVertical(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutHints* options)
{
    GUILayoutContainer* group =
        GUILayoutUtility::BeginContainer(style, options, GUILayoutContainer::VorpexClass());
    group->isVertical = true;
    if (style != GUIStyle::get_none())
        GUI::Box(group->rect, content, style);
}

void GUILayout::EndVertical()
{
    GUILayoutUtility::EndContainer();
}

// --- Areas ---------------------------------------------------------------------------

void GUILayout::BeginArea(Rect screenRect)
{
    BeginArea(screenRect, GUIContent::get_none(), GUIStyle::get_none());
}

void GUILayout::BeginArea(Rect screenRect, GUIContent* content, GUIStyle* style)
{
    GUIUtility::EnsureInsideGUIPass();
    GUILayoutContainer* group = GUILayoutUtility::BeginAreaContainer(style, GUILayoutContainer::VorpexClass());
    if (InLayoutEvent())
    {
        group->resetCoords = true;
        group->minWidth = group->maxWidth = screenRect.get_width();
        group->minHeight = group->maxHeight = screenRect.get_height();
        group->rect = Rect::MinMaxRect(screenRect.get_xMin(), screenRect.get_yMin(), group->rect.get_xMax(),
                                       group->rect.get_yMax());
    }
    GUI::BeginGroup(group->rect, content, style);
}

void GUILayout::EndArea()
{
    GUIUtility::EnsureInsideGUIPass();
    if (LayoutChecked(Event::get_current())->get_type() == EventType::Used)
        return;
    GUILayoutUtility::GUILayoutState* current = GUILayoutUtility::get_current();
    current->openContainers->Pop();
    current->topLevel = AsLayoutContainer(current->openContainers->Peek());
    GUI::EndGroup();
}

// --- Scroll areas ----------------------------------------------------------------------

Vector2 GUILayout::BeginScrollArea(Vector2 scrollPosition, GUILayoutHints* options)
{
    GUISkin* skin = Skin();
    return BeginScrollArea(scrollPosition, false, false, skin->get_horizontalScrollbar(),
                           skin->get_verticalScrollbar(), skin->get_scrollView(), options);
}

Vector2 GUILayout::BeginScrollArea(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                   GUILayoutHints* options)
{
    GUIUtility::EnsureInsideGUIPass();
    GUILayoutContainer* opened =
        GUILayoutUtility::BeginContainer(background, nullptr, GUILayoutScrollContainer::VorpexClass());
    if (!opened->GetScriptingClass()->DerivesFrom(GUILayoutScrollContainer::VorpexClass()))
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
    GUILayoutScrollContainer* group = static_cast<GUILayoutScrollContainer*>(opened);
    if (InLayoutEvent())
    {
        group->resetCoords = true;
        group->isVertical = true;
        group->stretchWidth = group->stretchHeight = 1;
        group->horizontalScrollbar = horizontalScrollbar;
        group->verticalScrollbar = verticalScrollbar;
        group->needsVerticalScrollbar = alwaysShowVertical;
        group->needsHorizontalScrollbar = alwaysShowHorizontal;
        group->ApplyOptions(options);
    }
    return GUI::BeginScrollArea(group->rect, scrollPosition, Rect(0.0f, 0.0f, group->clientWidth, group->clientHeight),
                                alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar,
                                background);
}

void GUILayout::EndScrollArea(bool handleScrollWheel)
{
    GUILayoutUtility::EndContainer();
    GUI::EndScrollArea(handleScrollWheel);
}

// --- Windows ------------------------------------------------------------------------------

Rect GUILayout::Window(int32_t id, Rect screenRect, GUI::WindowFunction* function, System::String* text,
                       GUILayoutHints* options)
{
    return DoWindow(id, screenRect, function, GUIContent::Temporary(text), Skin()->get_window(), options);
}

Rect GUILayout::DoWindow(int32_t id, Rect screenRect, GUI::WindowFunction* function, GUIContent* content,
                         GUIStyle* style, GUILayoutHints* options)
{
    GUIUtility::EnsureInsideGUIPass();
    LayoutWindowCallback* callback = LayoutWindowCallback::New(function, screenRect, content, options, style);
    static Nuvra::Vorpex::ScriptingMethod* invoke = LayoutWindowCallback::VorpexClass()->FindMethod("Invoke", 1, 0);
    auto* bound = static_cast<GUI::WindowFunction*>(
        Nuvra::Vorpex::NewDelegate(GUI::WindowFunction::VorpexClass(), callback, invoke));
    return GUI::Window(id, screenRect, bound, content, style);
}

GUILayout::LayoutWindowCallback* GUILayout::LayoutWindowCallback::New(GUI::WindowFunction* function,
                                                                      Rect screenRect, GUIContent*,
                                                                      GUILayoutHints* options, GUIStyle* style)
{
    LayoutWindowCallback* callback = Nuvra::Vorpex::New<LayoutWindowCallback>();
    callback->m_Function = function;
    callback->m_ScreenRect = screenRect;
    callback->m_Options = options;
    callback->m_WindowStyle = style;
    return callback;
}

void GUILayout::LayoutWindowCallback::Invoke(int32_t windowID)
{
    GUILayoutContainer* top = GUILayoutUtility::get_current()->topLevel;
    if (InLayoutEvent())
    {
        top->resetCoords = true;
        top->rect = m_ScreenRect;
        if (m_Options != nullptr)
            top->ApplyOptions(m_Options);
        top->isWindow = true;
        top->windowID = windowID;
        top->set_style(m_WindowStyle);
    }
    else
    {
        top->ResetCursor();
    }
    LayoutChecked(m_Function)->Invoke(windowID);
}

// --- Options ---------------------------------------------------------------------------------

GUILayoutHint* GUILayout::Width(float width)
{
    return GUILayoutHint::New(GUILayoutHint::FixedWidth, BoxedFloat(width));
}

GUILayoutHint* GUILayout::MinWidth(float minWidth)
{
    return GUILayoutHint::New(GUILayoutHint::MinWidth, BoxedFloat(minWidth));
}

GUILayoutHint* GUILayout::Height(float height)
{
    return GUILayoutHint::New(GUILayoutHint::FixedHeight, BoxedFloat(height));
}

GUILayoutHint* GUILayout::ExpandWidth(bool expand)
{
    return GUILayoutHint::New(GUILayoutHint::StretchWidth, BoxedInt(expand ? 1 : 0));
}

GUILayoutHint* GUILayout::ExpandHeight(bool expand)
{
    return GUILayoutHint::New(GUILayoutHint::StretchHeight, BoxedInt(expand ? 1 : 0));
}

VORPEX_BEGIN_CLASS(GUILayout::LayoutWindowCallback, "NuvraEngine", "LayoutWindowCallback", kEngineImageName,
                   kTypeAttributeSealed)
    VORPEX_DECLARED_IN(GUILayout)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUILayout, "NuvraEngine", "GUILayout", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(Space)
    VORPEX_METHOD(FlexibleSpace)
    VORPEX_METHOD(EndHorizontal)
    VORPEX_METHOD(EndVertical)
    VORPEX_METHOD(EndArea)
    VORPEX_METHOD(Width)
    VORPEX_METHOD(MinWidth)
    VORPEX_METHOD(Height)
    VORPEX_METHOD(ExpandWidth)
    VORPEX_METHOD(ExpandHeight)
VORPEX_END_CLASS()

void RegisterGUILayoutControlsApiClasses()
{
    GUILayout::LayoutWindowCallback::VorpexClass();
    GUILayout::VorpexClass();
}
} // namespace NuvraEngine
