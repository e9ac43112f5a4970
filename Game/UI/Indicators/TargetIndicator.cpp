/*
 * Holds one widget's target, kind and tracking flag, and turns them into a position and rotation
 * on each Update. A group calls PrepareForKind and later Bind, while Attach sets kind, target and
 * tracking in one call; Detach ends tracking. UpdatePlacement takes the target's position through
 * GetProjectionPoint, the game camera's lens and the manager's ring, in that order. Mark states
 * are either pushed in through the two mark setters or read back from the manager when Bind meets
 * a different target.
 */
#include "Game/UI/Indicators/TargetIndicator.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/UI/Indicators/IndicatorRing.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

namespace
{
constexpr float kRadiansToDegrees = 57.29578f;

bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

void SetActive(GameObject* object, bool active)
{
    if (Live(object))
        object->SetActive(active);
}

// The game camera's lens: the rig's camera component, none while the rig
// or its camera is missing.
NuvraEngine::Camera* GameLens(EntityRegistry* registry)
{
    GameCamera* rig = registry->get_GameCamera();
    if (!Live(rig) || !Live(rig->get_Camera()))
        return nullptr;
    return NuvraEngine::CheckedCastTo<NuvraEngine::Camera>(rig->get_Camera());
}
} // namespace

// The number in the field's name is the kind, whatever order the fields are declared in. An
// unknown kind gives null, which ShowIcon takes as "no icon".
GameObject* TargetIndicator::IconForKind(int32_t value)
{
    switch (value)
    {
    case 0: return icon0;
    case 1: return icon1;
    case 2: return icon2;
    case 3: return icon3;
    case 4: return icon4;
    case 5: return icon5;
    case 6: return icon6;
    case 7: return icon7;
    case 8: return icon8;
    case 9: return icon9;
    case 10: return icon10;
    case 11: return icon11;
    case 12: return icon12;
    case 13: return icon13;
    case 14: return icon14;
    case 15: return icon15;
    case 16: return icon16;
    case 17: return icon17;
    case 18: return icon18;
    case 19: return icon19;
    case 20: return icon20;
    default: return nullptr;
    }
}

void TargetIndicator::SetKind(int32_t value)
{
    // The kind alone cannot tell a widget that was never given one from a widget of kind 0, so
    // kindSet makes sure the first SetKind(0) still shows icon0.
    if (kindSet && value == kind)
        return;
    kindSet = true;
    kind = value;
    ShowIcon(IconForKind(value));
}

void TargetIndicator::ShowIcon(GameObject* icon)
{
    // The old icon goes off before the new one comes on, so passing the current icon again still
    // ends with it active.
    SetActive(currentIcon, false);
    if (!Live(icon))
        return;
    currentIcon = icon;
    icon->SetActive(true);
}

// Leaves tracking alone. That lets UpdatePlacement hide the parts of a target in the central box
// and show them again once it leaves.
void TargetIndicator::SetPartsActive(bool active)
{
    SetActive(framePart, active);
    SetActive(iconHolder, active);
}

// Turning tracking on shows the parts at once, at the widget's last position, until the next
// UpdatePlacement moves or hides them. Turning it off keeps the target, so get_Target still
// returns it.
void TargetIndicator::SetTracking(bool value)
{
    tracking = value;
    SetPartsActive(value);
}

void TargetIndicator::HideMarks()
{
    SetActive(behaviourMark, false);
    SetActive(effectMark, false);
}

// Clears what an earlier user of a pooled widget left on it, its icon and marks, without touching
// target or tracking.
void TargetIndicator::PrepareForKind(int32_t value)
{
    SetKind(value);
    HideMarks();
}

void TargetIndicator::Attach(int32_t value, GameObject* object)
{
    target = object;
    SetKind(value);
    HideMarks();
    SetTracking(true);
}

void TargetIndicator::Bind(GameObject* object)
{
    if (object != target)
    {
        // Both marks go off first because the manager's maps may have no entry for the new target,
        // and then nothing below would switch off the old target's marks.
        HideMarks();
        if (TargetIndicatorManager* manager = TargetIndicatorManager::get_Instance())
        {
            bool on = false;
            // TryGetValue reports whether an entry exists and puts its value in on; a stored false
            // therefore also reaches SetActive.
            if (manager->get_BehaviourMarks()->TryGetValue(object, on))
                SetActive(behaviourMark, on);
            if (manager->get_EffectMarks()->TryGetValue(object, on))
                SetActive(effectMark, on);
        }
    }
    // Assigned after the comparison above, which needs the previous target to tell a change from a
    // repeated Bind.
    target = object;
    SetTracking(true);
}

void TargetIndicator::SetBehaviourMark(bool on) { SetActive(behaviourMark, on); }

void TargetIndicator::SetEffectMark(bool on) { SetActive(effectMark, on); }

Vector3 TargetIndicator::GetProjectionPoint(Vector3 worldPosition)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* cameraObject = registry != nullptr ? registry->FindCameraObject() : nullptr;
    TargetIndicatorManager* manager = TargetIndicatorManager::get_Instance();
    // Without a camera object or a manager there is no look point to measure from, so the position
    // is used unchanged.
    if (!Live(cameraObject) || manager == nullptr)
        return worldPosition;
    return IndicatorProjectionPoint(worldPosition, cameraObject->get_transform()->get_position(),
                                    manager->get_LookOffset());
}

void TargetIndicator::UpdatePlacement()
{
    // A target that has gone leaves the widget where it is; the owning group drops it and rebinds
    // or releases the widget at its next refresh.
    if (!tracking || !Live(target))
        return;
    TargetIndicatorManager* manager = TargetIndicatorManager::get_Instance();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (manager == nullptr || registry == nullptr)
        return;
    // Without a game camera there is nothing to project with; the widget
    // keeps its last placement until one exists.
    NuvraEngine::Camera* lens = GameLens(registry);
    if (lens == nullptr)
        return;
    const Vector3 screen = lens->WorldToScreenPoint(GetProjectionPoint(target->get_transform()->get_position()));
    // Moves the origin from the screen's corner to its centre. On a 1920 by 1080 screen, the point
    // (1860, 540) becomes (900, 0), with the depth kept in z.
    const Vector3 offset(screen.x - static_cast<float>(NuvraEngine::Screen::get_width()) * 0.5f,
                         screen.y - static_cast<float>(NuvraEngine::Screen::get_height()) * 0.5f, screen.z);
    const IndicatorPlacement placement = manager->GetRing().Place(offset);
    if (!placement.m_Shown)
    {
        // Hides the parts but keeps tracking on, so the test is repeated next frame.
        SetPartsActive(false);
        return;
    }
    SetPartsActive(true);
    NuvraEngine::Transform* transform = get_transform();
    transform->set_localPosition(placement.m_LocalPosition);
    const float degrees = placement.m_Angle * kRadiansToDegrees;
    // The ring's angle is in radians and Euler takes degrees: a target straight to the right has
    // -pi/2, so the widget turns by -90.
    transform->set_localRotation(NuvraEngine::Quaternion::Euler(0.0f, 0.0f, degrees));
    // The holder gets the opposite turn, +90 in that case, which cancels the rotation it inherits
    // when it is a child of this widget.
    if (Live(iconHolder))
        iconHolder->get_transform()->set_localRotation(NuvraEngine::Quaternion::Euler(0.0f, 0.0f, -degrees));
}
} // namespace Game

// The fields follow the header's declaration order, with icon12 and icon11 between icon4 and
// icon5. Keep the two lists in step; IconForKind goes by name and does not depend on them.
VORPEX_BEGIN_CLASS(Game::TargetIndicator, "Game", "TargetIndicator", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(framePart, kFieldPublic)
    VORPEX_FIELD(iconHolder, kFieldPublic)
    VORPEX_FIELD(currentIcon, kFieldPublic)
    VORPEX_FIELD(icon0, kFieldPublic)
    VORPEX_FIELD(icon1, kFieldPublic)
    VORPEX_FIELD(icon2, kFieldPublic)
    VORPEX_FIELD(icon3, kFieldPublic)
    VORPEX_FIELD(icon4, kFieldPublic)
    VORPEX_FIELD(icon12, kFieldPublic)
    VORPEX_FIELD(icon11, kFieldPublic)
    VORPEX_FIELD(icon5, kFieldPublic)
    VORPEX_FIELD(icon6, kFieldPublic)
    VORPEX_FIELD(icon7, kFieldPublic)
    VORPEX_FIELD(icon8, kFieldPublic)
    VORPEX_FIELD(icon10, kFieldPublic)
    VORPEX_FIELD(icon13, kFieldPublic)
    VORPEX_FIELD(icon9, kFieldPublic)
    VORPEX_FIELD(icon14, kFieldPublic)
    VORPEX_FIELD(icon15, kFieldPublic)
    VORPEX_FIELD(icon16, kFieldPublic)
    VORPEX_FIELD(icon18, kFieldPublic)
    VORPEX_FIELD(icon17, kFieldPublic)
    VORPEX_FIELD(icon19, kFieldPublic)
    VORPEX_FIELD(icon20, kFieldPublic)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(kind, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(behaviourMark, kFieldPublic)
    VORPEX_FIELD(effectMark, kFieldPublic)
    VORPEX_FIELD(tracking, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(kindSet, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetKind)
    VORPEX_METHOD(ShowIcon)
    VORPEX_METHOD(SetPartsActive)
    VORPEX_METHOD(SetTracking)
    VORPEX_METHOD(Detach)
    VORPEX_METHOD(HideMarks)
    VORPEX_METHOD(PrepareForKind)
    VORPEX_METHOD(Attach)
    VORPEX_METHOD(Bind)
    VORPEX_METHOD(SetBehaviourMark)
    VORPEX_METHOD(SetEffectMark)
    VORPEX_METHOD(GetProjectionPoint)
    VORPEX_METHOD(UpdatePlacement)
    VORPEX_METHOD(get_Target)
    VORPEX_METHOD(get_Kind)
    VORPEX_METHOD(get_Tracking)
VORPEX_END_CLASS()
