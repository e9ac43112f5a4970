#pragma once
// The HUD gauges of two playable characters' own resources.
//
// ChargeFlash belongs to character 2 (its shield charges): a rise shows the
// gain object, a fall replays the loss object and fades a coloured flash
// over unscaled time. For any other character it hides itself.
//
// MeterGauge belongs to character 3 (its experience towards the next
// level): the main bar follows the meter at once, the second bar follows a
// rise after a delay and stays above after a fall; a rise flashes the flash
// widget, a drop records the level it happened on and shows the drop
// object. The label reads "value/capacity".
//
// UpgradeResourceGauge shows the power resource (kind 2) against the cap of
// the power-scaled damage upgrade while that upgrade is active (or always).

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class Coroutine;
class GameObject;
class Renderer;
} // namespace NuvraEngine

namespace Kite
{
class KiteProgressBar;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class UILabel;

class ChargeFlash : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ChargeFlash, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kCharacter = 2;
    static constexpr const char* kColourProperty = "_Color";

    void Update() { CheckCharges(); }
    void CheckCharges();
    void ShowFlash();
    void HideAll();
    void ShowGain();
    void RestartLoss();
    void StartFade();
    Nuvra::Vorpex::ManagedEnumerator FadeRoutine();

    NuvraEngine::GameObject* gainObject;
    NuvraEngine::GameObject* lossObject;
    NuvraEngine::Renderer* flashRenderer;
    NuvraEngine::Color flashColour;
    NuvraEngine::AnimationCurve* alphaCurve;
    float duration;
    int32_t currentCount;
    int32_t previousCount;

private:
    void SetFlashColour(NuvraEngine::Color colour);
};

class MeterGauge : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MeterGauge, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kCharacter = 3;

    void ManagedConstructor() override;
    void Update() { Refresh(); }
    void Refresh();
    Nuvra::Vorpex::ManagedEnumerator CatchUpRoutine();
    Nuvra::Vorpex::ManagedEnumerator FlashRoutine();
    // Both bars at the current meter at once (the gauge shown again).
    void Resume();
    // The drop effect back to the pool.
    void DespawnDropEffect();

    Kite::KiteProgressBar* secondBar;
    Kite::KiteProgressBar* mainBar;
    UILabel* valueLabel;
    Kite::ToolkitWidget* flashWidget;
    NuvraEngine::GameObject* dropObject;
    NuvraEngine::GameObject* dropEffectInstance;
    float catchUpDelay;
    float catchUpDuration;
    bool visible;
    int32_t lastValue;
    bool dropPending;
    int32_t dropLevel;
    NuvraEngine::Coroutine* catchUpHandle;
    NuvraEngine::Coroutine* flashHandle;
};

class UpgradeResourceGauge : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeResourceGauge, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kResourceKind = 2;

    void Start();
    void Update();
    void Refresh();

    bool alwaysShow;
    Kite::KiteProgressBar* bar;
    bool shown;
    int32_t lastAmount;

private:
    // Whether the watched upgrade is active now.
    bool WatchedActive();
};
} // namespace Game
