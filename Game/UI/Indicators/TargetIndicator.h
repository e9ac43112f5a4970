#pragma once
// TargetIndicator: one pooled edge widget. While tracking it projects its
// target every frame and, when the target lies away from the screen
// centre, shows its arrow on the manager's ring pointing at it with the
// kind's icon kept upright; two marks (an enemy behaviour's and a timed
// effect's) can be switched on it. A group binds it to a target; the
// manager's pool hands it out and takes it back.
//
//   indicator->Attach(0, enemyObject);   // the kind-0 icon, tracking
//   indicator->Bind(otherEnemy);         // marks as stored for the new target

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class TargetIndicator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TargetIndicator, NuvraEngine::ScriptBehaviour)
public:
    // Kinds run 0..20; each has its own icon field.
    static constexpr int32_t kKindCount = 21;

    void Update() { UpdatePlacement(); }

    // Shows the kind's icon unless it is already the kind shown.
    void SetKind(int32_t value);
    // Deactivates the current icon and activates the given one (none: the
    // old one stays referenced, inactive).
    void ShowIcon(NuvraEngine::GameObject* icon);
    // The arrow and the icons, on or off together.
    void SetPartsActive(bool active);
    void SetTracking(bool value);
    void Detach() { SetTracking(false); }
    void HideMarks();
    void PrepareForKind(int32_t value);
    void Attach(int32_t value, NuvraEngine::GameObject* object);
    // Points the widget at the target; a new target shows the marks the
    // manager stored for it, the same target keeps its marks as they are.
    void Bind(NuvraEngine::GameObject* object);
    void SetBehaviourMark(bool on);
    void SetEffectMark(bool on);
    // The world point projected for a target position (see IndicatorProjectionPoint).
    NuvraEngine::Vector3 GetProjectionPoint(NuvraEngine::Vector3 worldPosition);
    // Places the widget on the ring for its target, every frame while tracking.
    void UpdatePlacement();
    // The icon field of a kind (none outside 0..20).
    NuvraEngine::GameObject* IconForKind(int32_t value);

    NuvraEngine::GameObject* get_Target() { return target; }
    int32_t get_Kind() { return kind; }
    bool get_Tracking() { return tracking; }

    // Serialized, in this order.
    NuvraEngine::GameObject* framePart;
    NuvraEngine::GameObject* iconHolder;
    NuvraEngine::GameObject* currentIcon;
    // One icon per kind, in the prefab's order.
    NuvraEngine::GameObject* icon0;
    NuvraEngine::GameObject* icon1;
    NuvraEngine::GameObject* icon2;
    NuvraEngine::GameObject* icon3;
    NuvraEngine::GameObject* icon4;
    NuvraEngine::GameObject* icon12;
    NuvraEngine::GameObject* icon11;
    NuvraEngine::GameObject* icon5;
    NuvraEngine::GameObject* icon6;
    NuvraEngine::GameObject* icon7;
    NuvraEngine::GameObject* icon8;
    NuvraEngine::GameObject* icon10;
    NuvraEngine::GameObject* icon13;
    NuvraEngine::GameObject* icon9;
    NuvraEngine::GameObject* icon14;
    NuvraEngine::GameObject* icon15;
    NuvraEngine::GameObject* icon16;
    NuvraEngine::GameObject* icon18;
    NuvraEngine::GameObject* icon17;
    NuvraEngine::GameObject* icon19;
    NuvraEngine::GameObject* icon20;
    NuvraEngine::GameObject* target;
    int32_t kind;
    NuvraEngine::GameObject* behaviourMark;
    NuvraEngine::GameObject* effectMark;
    bool tracking;
    bool kindSet;
};
} // namespace Game
