#pragma once
// ResourceCounterLabel: a HUD label showing one resource of the level
// database. A change does not jump: the font pops, the text counts toward
// the new amount (in accelerating integer steps, or over a fixed time), the
// font pops back, and a highlight stays up while gains are being counted.
// It runs on unscaled time, so it counts during pauses too.
//
//   counter->resourceKind = LevelDatabase::kMoney;   // then Update follows it
//   counter->Reset();                                // show the amount at once

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class UILabel;

class ResourceCounterLabel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ResourceCounterLabel, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Start();
    void Update();
    // Called when the HUD is shown again: back to rest unless frozen.
    void OnEnable() { ResetUnlessFrozen(); }
    void ResetUnlessFrozen();

    bool get_AllowUpdate() { return allowUpdate; }
    void set_AllowUpdate(bool value) { allowUpdate = value; }
    bool get_Busy() { return busy; }
    void set_Busy(bool value) { busy = value; }
    void AddPop() { ++pendingPops; }
    void ClearPops() { pendingPops = 0; }
    void Freeze() { frozen = true; }
    // Every routine stopped, the rest font, the amount shown, no highlight.
    void Reset();
    void ShowHighlight();
    void HideHighlight();

    // The stepped count's step at its n-th step (1 for 1..7, 3 for 8..15, ...).
    static int32_t StepSize(int32_t n) { return (n / 8 * 2 + 1) * (n / 32 * 6 + 1); }
    // The number a label's text shows; a text that is no number counts as 0.
    static int32_t ParseShown(const char* text);

    Nuvra::Vorpex::ManagedEnumerator CountSequenceRoutine();
    Nuvra::Vorpex::ManagedEnumerator SteppedCountRoutine();
    Nuvra::Vorpex::ManagedEnumerator TimedCountRoutine();
    Nuvra::Vorpex::ManagedEnumerator FontPopRoutine(bool big);
    Nuvra::Vorpex::ManagedEnumerator HighlightRoutine();

    int32_t resourceKind;
    float stepInterval = 1.0f;
    int32_t normalFontSize;
    int32_t popFontSize;
    int32_t countingFontSize;
    NuvraEngine::GameObject* highlight;
    float highlightCheckInterval = 0.5f;
    int32_t pendingPops;
    int32_t shown;
    bool highlightShown;
    UILabel* label;
    bool instant;
    bool gated;
    bool timedCount;
    float countDuration;
    bool frozen;
    bool allowUpdate;
    bool busy;

private:
    int32_t Amount() const;
    void Display();
    void SetFont(int32_t size);
};
} // namespace Game
