#pragma once
// The tutorial's hint triggers: each shows and hides its own hint panel
// as the player walks in and out (some only in one guided step), and a
// destroyed trigger drops its panel with it.
//
//   HintZoneA: shown inside the zone during guided step 3 only.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
// The panel a hint trigger owns: shown, hidden and dropped by name.
class HintPanelOwner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HintPanelOwner, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kPanelName = "HintPanelOwner";

    void OnDestroy();

protected:
    // The fixed panel of this trigger.
    virtual const char* PanelName() { return kPanelName; }
    void ShowPanel();
    void HidePanel();
};

class HintZoneA : public HintPanelOwner
{
    VORPEX_CLASS(HintZoneA, HintPanelOwner)
public:
    static constexpr const char* kPanelName = "HintZoneA";
    static constexpr int32_t kGuidedStep = 3;

    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);

protected:
    const char* PanelName() override { return kPanelName; }
};

class HintZoneB : public HintPanelOwner
{
    VORPEX_CLASS(HintZoneB, HintPanelOwner)
public:
    static constexpr const char* kPanelName = "HintZoneB";
    static constexpr int32_t kGuidedStep = 1;

    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);

    bool shown;

protected:
    const char* PanelName() override { return kPanelName; }
};

class HintZoneC : public HintPanelOwner
{
    VORPEX_CLASS(HintZoneC, HintPanelOwner)
public:
    static constexpr const char* kPanelName = "HintZoneC";

    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);

protected:
    const char* PanelName() override { return kPanelName; }
};

class HintZoneD : public HintPanelOwner
{
    VORPEX_CLASS(HintZoneD, HintPanelOwner)
public:
    static constexpr const char* kPanelName = "HintZoneD";
    // Past this much guided progress the hint is no longer needed.
    static constexpr int32_t kDismissProgress = 10;

    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);
    void Update();

    bool dismissed;
    bool autoDismiss;

protected:
    const char* PanelName() override { return kPanelName; }
};
} // namespace Game
