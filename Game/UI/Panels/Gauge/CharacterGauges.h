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
// object. The label reads "value/capacity". Back on the floor's card map
// after a drop, the flight icon flies from the current card to the gauge
// (FlyIconRoutine) and the map deals a parameter card, once per level: a
// drop and a return on the same level fly without dealing. An interrupted
// flight (the gauge disabled mid-way) goes on from where it was on Resume.
// The pending drop and its level ride in the run snapshot.
//
// UpgradeResourceGauge shows the power resource (kind 2) against the cap of
// the power-scaled damage upgrade while that upgrade is active (or always).

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class Coroutine;
class GameObject;
class Behaviour;
class Renderer;
} // namespace NuvraEngine

namespace Kite
{
class KiteProgressBar;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class RoomCardMap;
class RunSnapshot;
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
    // The flight icon from the current card's place on screen to the
    // target's place in the UI camera, then the drop effect under the target.
    Nuvra::Vorpex::ManagedEnumerator FlyIconRoutine(NuvraEngine::GameObject* target);
    // An interrupted flight started again, then both bars at the current
    // meter at once (the gauge shown again).
    void Resume();
    // The drop effect back to the pool.
    void DespawnDropEffect();
    // The pending drop and its level into and out of the run snapshot; a
    // restored pending drop shows the drop object.
    void SaveState(RunSnapshot* snapshot);
    void RestoreState(RunSnapshot* snapshot);

    // The floor's card map while the flow is on a floor, or null.
    static RoomCardMap* CurrentMap();
    // Cards dealt, nothing moving or opening: the map takes the player again.
    static bool MapReady(RoomCardMap* map);

    Kite::KiteProgressBar* secondBar;
    Kite::KiteProgressBar* mainBar;
    UILabel* valueLabel;
    Kite::ToolkitWidget* flashWidget;
    NuvraEngine::GameObject* dropEffectPrefab;
    NuvraEngine::GameObject* dropEffectInstance;
    NuvraEngine::GameObject* dropObject;
    float flightDuration;
    NuvraEngine::GameObject* flightIcon;
    NuvraEngine::GameObject* iconCompanionObject;
    NuvraEngine::Behaviour* iconCompanionBehaviour;
    // Zero keeps the icon's scale during the flight.
    NuvraEngine::Vector3 endScale;
    float startDelay;
    float catchUpDelay;
    float catchUpDuration;
    bool visible;
    int32_t lastValue;
    bool dropPending;
    int32_t dropLevel;
    NuvraEngine::Coroutine* catchUpHandle;
    NuvraEngine::Coroutine* flashHandle;
    NuvraEngine::Coroutine* flightHandle;
    // 1 = no flight under way.
    float flightProgress;
    float flightSpeed;
    NuvraEngine::Vector3 flightStartPosition;
    NuvraEngine::Vector3 screenStartPoint;
    NuvraEngine::Vector3 screenEndPoint;
    NuvraEngine::Vector3 startScale;

private:
    // Hides or shows the current card's marker while its icon flies.
    static void SetMarkerShown(RoomCardMap* map, bool shown);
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
