#pragma once
// ResourceCounter: a number on a label, for one resource of the level
// database or for a value other code sets (kind 6). A decrease shows at
// once; an increase first counts up on a separate delta label in
// accelerating steps, holds, flies into the counter and is then added to
// the shown number. Everything runs on unscaled time, so the counter
// counts while the game is paused.
//
//   counter->SetValueNow(12);   // shown and target 12, label "12", no animation
//   counter->SetTarget(20);     // the next frames count "+8" up and fly it in
//
// Values kept in hundredths (times) use the two-part display.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <string>

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class UILabel;

class ResourceCounter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ResourceCounter, NuvraEngine::ScriptBehaviour)
public:
    // The kind whose value only outside code sets.
    static constexpr int32_t kExternalKind = 6;
    // Changes within this many frames after enabling show without animation.
    static constexpr int32_t kSettleFrames = 5;
    static constexpr const char* kGainPrefix = "+";
    static constexpr float kEffectLifetime = 0.5f;

    void ManagedConstructor() override;
    void Awake();
    void OnEnable();
    void Update();
    void SetValue(int32_t value);
    // The landed name of SetValue, kept for the panels that call it.
    void SetValueNow(int32_t value) { SetValue(value); }
    void SetTarget(int32_t value);
    int32_t GetPendingDelta() { return Target - Shown; }
    // The label shows the shown value.
    void Refresh();
    void ShowDelta(int32_t delta);
    Nuvra::Vorpex::ManagedEnumerator DeltaRoutine();

    // The counting step after c steps: 1, 3, 5, 7, then 63.
    static int32_t StepFor(int32_t counter) { return (counter / 8 * 2 + 1) * (counter / 32 * 6 + 1); }
    // The two-part text of a value in hundredths: "h.rr".
    static std::string TwoPartText(int32_t hundreds, int32_t rest);

    int32_t Kind;
    UILabel* ValueLabel;
    NuvraEngine::GameObject* DeltaIndicator;
    UILabel* DeltaLabel;
    NuvraEngine::Vector3 DeltaHome;
    NuvraEngine::GameObject* EffectPrefab;
    NuvraEngine::Transform* EffectAnchor;
    int32_t Target;
    int32_t Shown;
    float HoldTime;
    float FlyTime;
    bool TwoPart;
    bool IsAnimating;
    int32_t EnableFrame;

private:
    void SpawnLandingEffect();
    void HideIndicator();
};
} // namespace Game
