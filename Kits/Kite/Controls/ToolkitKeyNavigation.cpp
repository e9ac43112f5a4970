/*
 * Finds the control to select next when an arrow key or Tab arrives, and hands it to the event
 * system. OnKey asks one of the four direction getters, each of which goes through Neighbour: an
 * active explicit target wins, then the constraint may stop the search, then Get scans the
 * class-wide list. Enabling and disabling keep that list current, so the search covers only
 * enabled controls. When nothing is found the selection stays where it was.
 */
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"

#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Kite
{
// Null until get_List first makes it, so code here reaches it through get_List.
KiteList<ToolkitKeyNavigation*>* ToolkitKeyNavigation::list;

namespace
{
using NuvraEngine::Vector3;

// A candidate must lie within 45 degrees of the direction.
constexpr float kMinimumAlignment = 0.7071f;
// Distance across the direction counts double, so the control straight
// ahead beats a nearer one off to the side.
constexpr float kAcrossWeight = 2.0f;
} // namespace

KiteList<ToolkitKeyNavigation*>* ToolkitKeyNavigation::get_List()
{
    if (list == nullptr)
        list = KiteList<ToolkitKeyNavigation*>::New();
    return list;
}

Vector3 ToolkitKeyNavigation::get_Center()
{
    ToolkitWidget* widget = GetComponent<ToolkitWidget>();
    if (widget != nullptr && NuvraEngine::Object::op_Implicit(widget))
    {
        System::ArrayOf<Vector3>* corners = widget->get_WorldCorners();
        // The midpoint of two opposite corners: (0, 0) and (4, 2) give (2, 1). This relies on
        // corners 0 and 2 being diagonal to each other.
        return ((*corners)[0] + (*corners)[2]) * 0.5f;
    }
    return get_transform()->get_position();
}

// Picks the lowest weighted squared distance among controls within the 45 degree cone. Going
// right, a control at offset (10, 0) scores 100, while one at (8, 5) scores 64 + 2 * 25 = 114, so
// the first wins although the second is nearer in a straight line.
NuvraEngine::GameObject* ToolkitKeyNavigation::Get(Vector3 direction, bool horizontal)
{
    const Vector3 from = get_Center();
    NuvraEngine::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    KiteList<ToolkitKeyNavigation*>* navigations = get_List();
    for (int32_t i = 0; i < navigations->get_Count(); ++i)
    {
        ToolkitKeyNavigation* other = (*navigations)[i];
        if (other == nullptr || other == this || !KiteTools::GetActive(other))
            continue;
        // Within the same plane of the screen: depth plays no part.
        Vector3 offset = other->get_Center() - from;
        offset.z = 0.0f;
        const float along = Vector3::Dot(offset, direction);
        const float length = offset.get_magnitude();
        // The length test comes first, since a control at the very same spot would divide by zero.
        // With a unit direction the quotient is the cosine of the angle: going right, offset (4,
        // 3) gives 0.8 and stays, (3, 4) gives 0.6 and is dropped. Anything behind gives a
        // negative value and is dropped too.
        if (length <= 0.0f || along / length < kMinimumAlignment)
            continue;
        // The axis comes from the flag and not from the vector, so callers must pass a flag that
        // matches the direction.
        const float across = horizontal ? offset.y : offset.x;
        const float distance = along * along + kAcrossWeight * across * across;
        // The null test lets the first candidate in, as bestDistance starts at 0. On a tie the one
        // earlier in the list is kept.
        if (best == nullptr || distance < bestDistance)
        {
            best = other->get_gameObject();
            bestDistance = distance;
        }
    }
    return best;
}

NuvraEngine::GameObject* ToolkitKeyNavigation::Neighbour(NuvraEngine::GameObject* explicitTarget, Vector3 direction,
                                                         bool horizontal)
{
    // Comes before the constraint, so an explicit target works even across a barred axis. An
    // inactive target does not block the way: the search below takes over, unless the constraint
    // forbids it.
    if (KiteTools::GetActive(explicitTarget))
        return explicitTarget;
    const NavigationConstraint limit = static_cast<NavigationConstraint>(constraint);
    if (limit == NavigationConstraint::Explicit)
        return nullptr;
    if ((limit == NavigationConstraint::Vertical && horizontal) || (limit == NavigationConstraint::Horizontal && !horizontal))
        return nullptr;
    return Get(direction, horizontal);
}

NuvraEngine::GameObject* ToolkitKeyNavigation::GetLeft()
{
    return Neighbour(onLeft, Vector3(-1.0f, 0.0f, 0.0f), true);
}

NuvraEngine::GameObject* ToolkitKeyNavigation::GetRight()
{
    return Neighbour(onRight, Vector3(1.0f, 0.0f, 0.0f), true);
}

// Up is positive y here. The false flag makes Get measure sideways distance along x.
NuvraEngine::GameObject* ToolkitKeyNavigation::GetUp()
{
    return Neighbour(onUp, Vector3(0.0f, 1.0f, 0.0f), false);
}

NuvraEngine::GameObject* ToolkitKeyNavigation::GetDown()
{
    return Neighbour(onDown, Vector3(0.0f, -1.0f, 0.0f), false);
}

void ToolkitKeyNavigation::OnEnable()
{
    KiteList<ToolkitKeyNavigation*>* navigations = get_List();
    if (!navigations->Contains(this))
        navigations->Add(this);
    if (!startsSelected)
        return;
    KiteEventSystem& events = GetKiteEventSystem();
    // Takes the selection only when the present one is not active, so enabling another such
    // control does not pull it away from a control in use.
    if (!KiteTools::GetActive(events.GetSelectedObject()))
        events.SetSelectedObject(get_gameObject(), KiteControlScheme::Controller);
}

void ToolkitKeyNavigation::OnDisable()
{
    get_List()->Remove(this);
}

void ToolkitKeyNavigation::OnKey(NuvraEngine::KeyCode key)
{
    if (!KiteTools::GetActive(this))
        return;
    KiteEventSystem& events = GetKiteEventSystem();
    // Arrow keys move the caret while a text input has the keyboard.
    if (events.GetInputHasFocus())
        return;
    NuvraEngine::GameObject* next = nullptr;
    switch (key)
    {
    case NuvraEngine::KeyCode::LeftArrow:
        next = GetLeft();
        break;
    case NuvraEngine::KeyCode::RightArrow:
        next = GetRight();
        break;
    case NuvraEngine::KeyCode::UpArrow:
        next = GetUp();
        break;
    case NuvraEngine::KeyCode::DownArrow:
        next = GetDown();
        break;
    case NuvraEngine::KeyCode::Tab:
    {
        const bool back = events.GetKey(static_cast<int32_t>(NuvraEngine::KeyCode::LeftShift)) ||
                          events.GetKey(static_cast<int32_t>(NuvraEngine::KeyCode::RightShift));
        next = back ? GetLeft() : GetRight();
        // Tab goes right and then down, with shift left and then up. In a column limited to
        // Vertical and without explicit side targets, GetRight gives null, so Tab steps down.
        if (next == nullptr)
            next = back ? GetUp() : GetDown();
        break;
    }
    default:
        break;
    }
    // Marks the selection as made by the controller scheme, even though the keys came from a
    // keyboard.
    if (next != nullptr)
        events.SetSelectedObject(next, KiteControlScheme::Controller);
}

void ToolkitKeyNavigation::OnClick()
{
    // The target must be active as well, otherwise the click leaves the selection alone.
    if (KiteTools::GetActive(this) && KiteTools::GetActive(onClick))
        GetKiteEventSystem().SetSelectedObject(onClick, KiteControlScheme::Controller);
}
} // namespace Kite

// The fields follow the order the header gives for serialization, so a new serialized field needs
// the same place in both.
VORPEX_BEGIN_CLASS(Kite::ToolkitKeyNavigation, "Kite", "ToolkitKeyNavigation", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(list, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(constraint, kFieldPublic)
    VORPEX_FIELD(onUp, kFieldPublic)
    VORPEX_FIELD(onDown, kFieldPublic)
    VORPEX_FIELD(onLeft, kFieldPublic)
    VORPEX_FIELD(onRight, kFieldPublic)
    VORPEX_FIELD(onClick, kFieldPublic)
    VORPEX_FIELD(startsSelected, kFieldPublic)
    VORPEX_METHOD_EX("OnEnable", &Self::OnEnable, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnDisable", &Self::OnDisable, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnKey", &Self::OnKey, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnClick", &Self::OnClick, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("GetLeft", &Self::GetLeft, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("GetRight", &Self::GetRight, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("GetUp", &Self::GetUp, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("GetDown", &Self::GetDown, kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()
