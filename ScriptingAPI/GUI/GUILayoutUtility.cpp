/*
 * Records the controls of a GUI pass as a tree of entries, places them and hands their rectangles
 * back. A begin call picks the layout stored under an ID and points one shared working layout at
 * its groups and stack; the layout event then replaces the tree, while other events reuse the
 * recorded one. Reserving a rectangle or opening a group appends to the innermost open group in
 * the layout event and steps through that group's entries later, so the calls must come in the
 * same order in both. Placement settles widths before heights and treats areas apart from the
 * tree. The GUI pass gets here through the hooks object installed at registration.
 */
#include "ScriptingAPI/GUI/GUILayoutUtility.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutHooks.h"
#include "ScriptingAPI/GUI/GUILayoutScrollContainer.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <algorithm>
#include <string>

namespace NuvraEngine
{
using GUILayoutState = GUILayoutUtility::GUILayoutState;

// The stored layouts of one kind, by ID: managed, so the collector sees them.
class GUILayoutStateTable : public System::Object
{
    VORPEX_CLASS(GUILayoutStateTable, System::Object)

    void ManagedConstructor() override
    {
        System::Object::ManagedConstructor();
        m_IDs = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
        m_States = Nuvra::Vorpex::New<System::Collections::Generic::List<System::Object*>>();
    }

    // A linear search that makes the layout on the first request for an ID; later requests get the
    // same object, which is how a tree recorded in the layout event is found again in the events
    // after it.
    GUILayoutState* FindOrAdd(int32_t id)
    {
        for (int32_t i = 0; i < m_IDs->GetCount(); ++i)
            if ((*m_IDs)[i] == id)
                return static_cast<GUILayoutState*>((*m_States)[i]);
        GUILayoutState* made = Nuvra::Vorpex::New<GUILayoutState>();
        // Both lists grow together, so the ID at index i belongs to the state at index i. Adding
        // to one alone would hand out another ID's layout.
        m_IDs->Add(id);
        m_States->Add(made);
        return made;
    }

    System::Collections::Generic::List<int32_t>* m_IDs;
    // Held as plain objects; FindOrAdd adds nothing but GUILayoutState, which is what its
    // static_cast relies on.
    System::Collections::Generic::List<System::Object*>* m_States;
};

VORPEX_MANAGED_NAME(GUILayoutStateTable, "NuvraEngine.GUILayoutStateTable")

namespace
{
// Reached from the data segment, which the collector scans.
GUILayoutStateTable* s_LayoutStates = nullptr;
// Windows have a table of their own, so a window and a component with the same ID number do not
// share a tree.
GUILayoutStateTable* s_WindowLayoutStates = nullptr;
// The working layout is one object whose fields are repointed at the selected layout; the object
// itself is not swapped.
GUILayoutState* s_Current = nullptr;
// The stored layout last selected: the one an error's clean-up restores.
GUILayoutState* s_Selected = nullptr;
GUIStyle* s_SpacerStyle = nullptr;

// Made on first use. Its constructor gives it a root group and a stack holding that root, so
// callers find a usable layout even before one has been selected.
GUILayoutState& Current()
{
    if (s_Current == nullptr)
        s_Current = Nuvra::Vorpex::New<GUILayoutState>();
    return *s_Current;
}

EventType CurrentEventType()
{
    return LayoutChecked(Event::get_current())->get_type();
}

// A recorded entry handed out where a group is opened must be a group.
GUILayoutContainer* NextContainer(GUILayoutContainer* from)
{
    GUILayoutItem* next = from->GetNext();
    // Checked before the cast below: if the calls differ from those of the layout event, the next
    // entry may be a plain control, which must not be used as a group.
    if (!next->GetScriptingClass()->DerivesFrom(GUILayoutContainer::VorpexClass()))
    {
        const std::string message = "A layout group was opened where a control was recorded in the layout event: event " +
                                    std::to_string(static_cast<int32_t>(CurrentEventType()));
        Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), message.c_str());
    }
    GUILayoutContainer* group = static_cast<GUILayoutContainer*>(next);
    // An earlier event may have walked this group already; its entries have to be handed out from
    // the first one again.
    group->ResetCursor();
    return group;
}

// Keeps the rule that topLevel is the group on top of the stack. EndContainer undoes both steps
// together.
GUILayoutContainer* OpenContainer(GUILayoutContainer* group)
{
    GUILayoutState& current = Current();
    current.openContainers->Push(group);
    current.topLevel = group;
    return group;
}

// Expects the layout to be selected already: the stack cleared here is then the stored layout's
// own stack, shared through the working layout.
void StartTree(GUILayoutState* layout)
{
    GUILayoutState& current = Current();
    GUILayoutContainer* top = Nuvra::Vorpex::New<GUILayoutContainer>();
    // The new root goes into the stored and the working layout alike. Set in the working one
    // alone, it would be lost when the next event takes the stored groups.
    layout->topLevel = top;
    current.topLevel = top;
    current.openContainers->Clear();
    // The root lies at the bottom of the stack, so closing the last open group still leaves a
    // parent for EndContainer to peek at.
    current.openContainers->Push(top);
    // A new holder drops the areas recorded by the previous layout event.
    GUILayoutContainer* free = Nuvra::Vorpex::New<GUILayoutContainer>();
    layout->freeContainers = free;
    current.freeContainers = free;
}

// Copies pointers, not contents: what is pushed or added through the working layout lands in the
// stored one. It also brings topLevel back to the outermost group.
void TakeStored(GUILayoutState* layout)
{
    GUILayoutState& current = Current();
    current.topLevel = layout->topLevel;
    current.openContainers = layout->openContainers;
    current.freeContainers = layout->freeContainers;
}

// Layout counts in points, the screen in pixels: 1920 pixels at 2 pixels per point give 960.
float ScreenPoints(int32_t pixels)
{
    return static_cast<float>(pixels) / GUIUtility::get_pixelsPerPoint();
}

System::Object* BoxedFloat(float value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<float>(), &value);
}

// The seam's real side: the GUI pass and the windows lay out through it.
class AutomaticLayoutHooks final : public GUILayoutHooks
{
public:
    void SelectIDList(int32_t instanceID, bool isWindow) override
    {
        GUILayoutUtility::SelectLayoutState(instanceID, isWindow);
    }
    void Begin(int32_t instanceID) override { GUILayoutUtility::BeginLayout(instanceID); }
    void Layout() override { GUILayoutUtility::PerformLayout(); }
    void LayoutFromEditorWindow() override { GUILayoutUtility::PerformLayoutToScreen(); }
    void BeginWindow(int32_t windowID, GUIStyle* style, bool forceRect, float width, float height) override
    {
        // Stays null without a forced rectangle, and BeginWindowLayout then applies no options.
        // With one, the two fixed-size hints go to the window's root group.
        GUILayoutHints* options = nullptr;
        if (forceRect)
        {
            options = Nuvra::Vorpex::NewArray<GUILayoutHint*>(2);
            (*options)[0] = GUILayoutHint::New(GUILayoutHint::FixedWidth, BoxedFloat(width));
            (*options)[1] = GUILayoutHint::New(GUILayoutHint::FixedHeight, BoxedFloat(height));
        }
        GUILayoutUtility::BeginWindowLayout(windowID, style, options);
    }
    void EndFromError() override { GUILayoutUtility::CloseOpenContainers(); }
};
// Static storage, because the hooks are installed by address and that address has to stay valid
// after InstallGUILayout returns.
AutomaticLayoutHooks s_AutomaticLayout;
} // namespace

const Rect GUILayoutUtility::kDummyRect(0.0f, 0.0f, 1.0f, 1.0f);

// Leaves the layout in the state StartTree also sets up: an empty root that is both topLevel and
// the one entry of the stack.
void GUILayoutState::ManagedConstructor()
{
    topLevel = Nuvra::Vorpex::New<GUILayoutContainer>();
    openContainers = Nuvra::Vorpex::New<ObjectStack>();
    freeContainers = Nuvra::Vorpex::New<GUILayoutContainer>();
    System::Object::ManagedConstructor();
    openContainers->Push(topLevel);
}

GUILayoutState* GUILayoutUtility::get_current()
{
    return &Current();
}

GUILayoutState* GUILayoutUtility::SelectLayoutState(int32_t id, bool isWindow)
{
    // A reference to the static pointer itself, so the table made below is stored in the right one
    // of the two.
    GUILayoutStateTable*& table = isWindow ? s_WindowLayoutStates : s_LayoutStates;
    if (table == nullptr)
        table = Nuvra::Vorpex::New<GUILayoutStateTable>();
    GUILayoutState* layout = table->FindOrAdd(id);
    TakeStored(layout);
    // Remembered for CloseOpenContainers, which gets no ID and has to know whose groups to
    // restore.
    s_Selected = layout;
    return layout;
}

// Has to run before the first control of the pass. The layout event gets an empty tree; other
// events keep the tree recorded there, with its placed rectangles.
void GUILayoutUtility::BeginLayout(int32_t instanceID)
{
    GUILayoutState* layout = SelectLayoutState(instanceID, false);
    if (CurrentEventType() == EventType::Layout)
        StartTree(layout);
    else
        TakeStored(layout);
}

// The window counterpart of BeginLayout. Its root group also carries the style, the window ID and
// the options, so the tree is built here and not by StartTree.
void GUILayoutUtility::BeginWindowLayout(int32_t windowID, GUIStyle* style, GUILayoutHints* options)
{
    GUILayoutState* layout = SelectLayoutState(windowID, true);
    if (CurrentEventType() != EventType::Layout)
    {
        TakeStored(layout);
        return;
    }
    GUILayoutContainer* top = Nuvra::Vorpex::New<GUILayoutContainer>();
    layout->topLevel = top;
    Current().topLevel = top;
    top->set_style(style);
    // An ID other than -1 is what makes PerformLayout size the root by its window and not by the
    // screen.
    top->windowID = windowID;
    if (options != nullptr)
        top->ApplyOptions(options);
    GUILayoutState& current = Current();
    // This is the selected layout's own stack, shared since SelectLayoutState; groups left on it
    // from an earlier pass go here.
    current.openContainers->Clear();
    current.openContainers->Push(top);
    GUILayoutContainer* free = Nuvra::Vorpex::New<GUILayoutContainer>();
    layout->freeContainers = free;
    current.freeContainers = free;
}

// Runs at the end of the layout event, once the entries are recorded and the groups closed, so
// that topLevel is the root again.
void GUILayoutUtility::PerformLayout()
{
    GUILayoutContainer* top = Current().topLevel;
    if (top->windowID == -1)
    {
        // Widths are measured and set before heights are measured, because a wrapped text's height
        // is known only once its width is.
        top->CalcWidth();
        // The root fills the screen up to its own maximum: with 960 points of screen and a
        // maxWidth of 600 it gets 600.
        top->SetHorizontal(0.0f, std::min(ScreenPoints(Screen::get_width()), top->maxWidth));
        top->CalcHeight();
        top->SetVertical(0.0f, std::min(ScreenPoints(Screen::get_height()), top->maxHeight));
    }
    else
    {
        LayoutContainer(top);
    }
    LayoutFreeContainers(Current().freeContainers);
}

// Unlike PerformLayout, this gives the root the full screen size whatever its maximum is: 960
// points of screen stay 960 with a maxWidth of 600. It has no window case either.
void GUILayoutUtility::PerformLayoutToScreen()
{
    GUILayoutContainer* top = Current().topLevel;
    top->CalcWidth();
    top->SetHorizontal(0.0f, ScreenPoints(Screen::get_width()));
    top->CalcHeight();
    top->SetVertical(0.0f, ScreenPoints(Screen::get_height()));
    LayoutFreeContainers(Current().freeContainers);
}

void GUILayoutUtility::LayoutFreeContainers(GUILayoutContainer* holder)
{
    for (int32_t i = 0; i < holder->GetCount(); ++i)
        LayoutContainer(AsLayoutContainer(holder->GetItem(i)));
    // Lets the next event's BeginAreaContainer start from the first area again.
    holder->ResetCursor();
}

// Sizes a group that has a rectangle of its own. An area keeps the position in its rect, while a
// window's position and size are asked from the window manager.
void GUILayoutUtility::LayoutContainer(GUILayoutContainer* c)
{
    if (!c->isWindow)
    {
        // An area's limits are its given size: the measured maximum is held to them.
        const float oldMinWidth = c->minWidth;
        // The limits are saved before CalcWidth, which puts measured values in their place.
        const float oldMaxWidth = c->maxWidth;
        c->CalcWidth();
        // With limits of 200 to 200 and a measured maximum of 350, the area stays 200 wide.
        c->SetHorizontal(c->rect.get_x(), ClampLayout(c->maxWidth, oldMinWidth, oldMaxWidth));
        const float oldMinHeight = c->minHeight;
        const float oldMaxHeight = c->maxHeight;
        c->CalcHeight();
        c->SetVertical(c->rect.get_y(), ClampLayout(c->maxHeight, oldMinHeight, oldMaxHeight));
        return;
    }
    c->CalcWidth();
    const Rect window = Internal_GetWindowRect(c->windowID);
    // Here the measured limits bound the window's size: a window 150 wide whose content needs 200
    // to 400 becomes 200 wide, and one of 300 keeps its width.
    c->SetHorizontal(window.get_x(), ClampLayout(window.get_width(), c->minWidth, c->maxWidth));
    c->CalcHeight();
    c->SetVertical(window.get_y(), ClampLayout(window.get_height(), c->minHeight, c->maxHeight));
    // The window keeps its place, takes the size its content needs and the
    // window manager learns it.
    Internal_MoveWindow(c->windowID, c->rect);
}

void GUILayoutUtility::CloseOpenContainers()
{
    // No layout has been selected yet, so there is nothing to restore.
    if (s_Selected == nullptr)
        return;
    GUILayoutState& current = Current();
    // Puts topLevel back to the root as well; clearing the stack alone would leave new entries
    // going to a group the failed pass had open.
    TakeStored(s_Selected);
    current.openContainers->Clear();
    current.openContainers->Push(s_Selected->topLevel);
}

// A null type becomes a null class, which the other overload turns into the argument error.
GUILayoutContainer* GUILayoutUtility::CreateContainer(System::Type* type)
{
    return CreateContainer(type != nullptr ? type->GetRepresentedClass() : nullptr);
}

GUILayoutContainer* GUILayoutUtility::CreateContainer(Nuvra::Vorpex::ScriptingClass* klass)
{
    // The null test comes first, since the class is asked for its base right after. Passing this
    // check is what makes the cast at the end valid.
    if (klass == nullptr || !klass->DerivesFrom(GUILayoutContainer::VorpexClass()))
        Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(),
                                      "A layout group can only be made of a layout group type.");
    System::Object* made = Nuvra::Vorpex::AllocateObjectOrRaise(klass);
    // The constructor is virtual, so a derived group sets up its own fields too.
    made->ManagedConstructor();
    return static_cast<GUILayoutContainer*>(made);
}

// Opens a group inside the innermost open one and makes it the target of the entries that follow,
// until the matching EndContainer.
GUILayoutContainer* GUILayoutUtility::BeginContainer(GUIStyle* style, GUILayoutHints* options,
                                                     Nuvra::Vorpex::ScriptingClass* klass)
{
    const EventType type = CurrentEventType();
    GUILayoutContainer* group;
    // A used event makes a new group as well: DoReserveRect returns without stepping the cursor
    // then, so the next recorded entry need not be this group. The group made is appended to the
    // recorded tree and stays until the next layout event rebuilds it.
    if (type == EventType::Layout || type == EventType::Used)
    {
        group = CreateContainer(klass);
        group->set_style(style);
        if (options != nullptr)
            group->ApplyOptions(options);
        Current().topLevel->Add(group);
    }
    else
    {
        group = NextContainer(Current().topLevel);
    }
    return OpenContainer(group);
}

// Closes groups opened by BeginContainer and BeginAreaContainer alike, one call for each. One call
// too many would pop the root and leave the stack without a parent to peek at.
void GUILayoutUtility::EndContainer()
{
    CurrentEventType();
    GUILayoutState& current = Current();
    current.openContainers->Pop();
    current.topLevel = AsLayoutContainer(current.openContainers->Peek());
}

// The group is recorded in the holder of areas, so it takes no room in the group around it, yet it
// is opened on the same stack and closed in the same way.
GUILayoutContainer* GUILayoutUtility::BeginAreaContainer(GUIStyle* style, Nuvra::Vorpex::ScriptingClass* klass)
{
    const EventType type = CurrentEventType();
    GUILayoutContainer* group;
    if (type == EventType::Layout || type == EventType::Used)
    {
        group = CreateContainer(klass);
        group->set_style(style);
        Current().freeContainers->Add(group);
    }
    else
    {
        group = NextContainer(Current().freeContainers);
    }
    return OpenContainer(group);
}

// While recording, or once the event is used, the caller gets the dummy rectangle; in other events
// it gets the placed rectangle of the next entry.
Rect GUILayoutUtility::DoReserveRect(GUIContent* content, GUIStyle* style, GUILayoutHints* options)
{
    GUIUtility::EnsureInsideGUIPass();
    const EventType type = CurrentEventType();
    LayoutChecked(style);
    if (type == EventType::Layout)
    {
        // Such a height cannot be measured before the width is settled, so the entry keeps the
        // content and is measured during placement.
        if (style->get_heightDependsOnWidth())
        {
            Current().topLevel->Add(GUILayoutWrapItem::New(style, content, options));
            return kDummyRect;
        }
        // Stays 0 in a direction for which no maximum hint is given. With two hints of one kind
        // the later wins: MaxWidth 100, then MaxWidth 80, gives 80.
        Vector2 limits(0.0f, 0.0f);
        if (options != nullptr)
        {
            for (int32_t i = 0; i < options->GetLength(); ++i)
            {
                GUILayoutHint* option = LayoutChecked((*options)[i]);
                if (option->kind == GUILayoutHint::MaxWidth)
                    limits.x = option->FloatValue();
                else if (option->kind == GUILayoutHint::MaxHeight)
                    limits.y = option->FloatValue();
            }
        }
        const Vector2 size = style->CalcSizeWithConstraints(content, limits);
        // The measured size serves as minimum and maximum: 80 by 20 is recorded as 80 to 80 and 20
        // to 20, before the options are taken into account.
        Current().topLevel->Add(GUILayoutItem::New(size.x, size.x, size.y, size.y, style, options));
        return kDummyRect;
    }
    if (type == EventType::Used)
        return kDummyRect;
    return Current().topLevel->GetNext()->rect;
}

// For callers that know their size: the range is recorded as given and no content is measured.
Rect GUILayoutUtility::DoReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                     GUIStyle* style, GUILayoutHints* options)
{
    const EventType type = CurrentEventType();
    if (type == EventType::Used)
        return kDummyRect;
    if (type == EventType::Layout)
    {
        Current().topLevel->Add(GUILayoutItem::New(minWidth, maxWidth, minHeight, maxHeight, style, options));
        return kDummyRect;
    }
    return Current().topLevel->GetNext()->rect;
}

GUIStyle* GUILayoutUtility::get_spacerStyle()
{
    if (s_SpacerStyle == nullptr)
        s_SpacerStyle = Nuvra::Vorpex::New<GUIStyle>();
    // Set again at each call, so a stretch switched on in the shared object by other code does not
    // last.
    s_SpacerStyle->set_stretchWidth(false);
    return s_SpacerStyle;
}

GUIStyle* GUILayoutUtility::SpacerStyleIdentity()
{
    // Goes through the getter only to make the object; after that the style is returned without a
    // write.
    return s_SpacerStyle != nullptr ? s_SpacerStyle : get_spacerStyle();
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    Rect rect;
    INTERNAL_CALL_Internal_GetWindowRect(windowID, rect);
    return rect;
}

void GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect(int32_t windowID, Rect& rect)
{
    Nuvra::Vorpex::InternalCall<"NuvraEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect",
                                void(int32_t, Rect&)>::Invoke(windowID, rect);
}

void GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, Rect& rect)
{
    // The rectangle is the by-value parameter of Internal_MoveWindow, so whatever the engine
    // writes to it does not reach the group's own rect.
    Nuvra::Vorpex::InternalCall<"NuvraEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
                                void(int32_t, Rect&)>::Invoke(windowID, rect);
}

void InstallGUILayout()
{
    SetGUILayoutHooks(&s_AutomaticLayout);
}

VORPEX_BEGIN_CLASS(GUILayoutStateTable, "NuvraEngine", "GUILayoutStateTable", kEngineImageName, kTypeAttributeSealed)
    VORPEX_FIELD(m_IDs, kFieldPrivate)
    VORPEX_FIELD(m_States, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUILayoutState, "NuvraEngine", "GUILayoutState", kEngineImageName, kTypeAttributeSealed)
    VORPEX_DECLARED_IN(GUILayoutUtility)
    VORPEX_FIELD(topLevel, kFieldPublic)
    VORPEX_FIELD(openContainers, kFieldPublic)
    VORPEX_FIELD(freeContainers, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUILayoutUtility, "NuvraEngine", "GUILayoutUtility", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(PerformLayout)
    VORPEX_METHOD(get_spacerStyle)
VORPEX_END_CLASS()

void RegisterGUILayoutApiClasses()
{
    // The classes are touched first and the hooks installed last, so layout is not reachable
    // through the seam before its types are registered.
    GUILayoutHint::VorpexClass();
    GUILayoutItem::VorpexClass();
    GUILayoutContainer::VorpexClass();
    GUILayoutScrollContainer::VorpexClass();
    GUILayoutWrapItem::VorpexClass();
    GUILayoutStateTable::VorpexClass();
    GUILayoutState::VorpexClass();
    GUILayoutUtility::VorpexClass();
    InstallGUILayout();
}
} // namespace NuvraEngine
