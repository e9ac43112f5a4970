#pragma once
// TestSceneSetup: the set-up aid of test and presentation scenes. It can
// clear the screen of the HUD and both touch-control sets a second after
// start, switches one object on with the H key, and scatters configured
// test drops where a caller asks.
//
//   setup->SpawnTestDrops(true, 0, 0, 0);     // kind 3 first, then 0, 1, 2
//   TestSceneSetup::SpawnTestDrop(7, 1, 0, 0, 0);   // unknown kind: a warning and an empty object

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
// What SpawnTestDrops scatters; all zero unless set in the inspector.
class TestDropSettings : public System::Object
{
    VORPEX_CLASS(TestDropSettings, System::Object)
public:
    bool Enabled;
    bool OnlyWhenForced;
    int32_t SpecialDropCount;
    int32_t DropCountB;
    int32_t DropCountA;
    int32_t DropCountC;
};

class TestSceneSetup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TestSceneSetup, NuvraEngine::ScriptBehaviour)
public:
    // The drop prefabs of kinds 0, 1 and 2, then the special drop of kind 3
    // (the level database's prefab cache knows a prefab by its object name).
    static constexpr const char* kDropPrefabs[] = {"TestDropCoin", "TestDropGem", "TestDropHeart"};
    static constexpr const char* kSpecialDropPrefab = "TestDropSpecial";
    static constexpr int32_t kSpecialKind = 3;
    static constexpr const char* kUnknownKindPrefix = "Unknown test drop kind ";
    static constexpr const char* kEmptyDropName = "Empty Test Drop";
    static constexpr const char* kKeyMessage = "Test scene key pressed";
    static constexpr int32_t kKeyTargetKey = 104;
    static constexpr float kHideDelaySeconds = 1.0f;

    void Start();
    void Update();
    void SpawnTestDrops(bool forced, float x, float y, float z);
    static NuvraEngine::GameObject* SpawnTestDrop(int32_t kind, int32_t value, float x, float y, float z);
    System::Collections::IEnumerator* HideControlsAfterDelay() { return HideControls(); }

    // Serialized, in this order.
    bool HideHudOnStart;
    TestDropSettings* DropSettings;
    NuvraEngine::GameObject* KeyTarget;

private:
    Nuvra::Vorpex::ManagedEnumerator HideControls();
};

// The button that leaves a screen for the main menu. On the mode-two
// panel (its option flag set when the panel shows its result) it leaves
// the run: the transition guard, the back sound, the flow's way back to
// the menus, the mode-two panel gone and the screen faded.
class BackToMenuButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BackToMenuButton, NuvraEngine::ScriptBehaviour)
public:
    // The screen the button sits on.
    static constexpr const char* kOwnPanel = "Test Scene Panel";

    void OnClick();
    bool get_OptionFlag() { return optionFlag; }
    void set_OptionFlag(bool value) { optionFlag = value; }

    bool optionFlag;

private:
    void LeaveRun();
};
} // namespace Game
