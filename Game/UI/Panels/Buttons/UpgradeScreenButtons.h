#pragma once
// The HUD's upgrade-screen button and the screen's close button. The HUD
// button shows only while the player cannot act in the room; a guarded
// press stops the run (time scale 0 at the end of the frame, sounds paused,
// pausing forbidden) and opens the upgrade station on the player's current
// upgrade. It also shows a timed notice when an upgrade is gained and, when
// the notice ends, drops a reward object under a parent.
//
//   UpgradeScreenButton::ShowNotice(hudButton, NewString("dash"), 2);   // the notice, then the reward
//   hudButton->Press();                                               // refused while the player can act

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class ToolkitWidget;
}

namespace Game
{
class UILabel;

class UpgradeScreenButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeScreenButton, NuvraEngine::ScriptBehaviour)
public:
    // Outside game mode 0 the button's own object goes; Begin also closes a
    // running notice.
    void Begin();
    void OnEnabled();
    // Shown while the player cannot act in the room; when the player can
    // again, the notice closes, the reward goes and the button hides.
    void Tick();
    // The button shown and tinted by the current level.
    void Colourize();
    void Press();
    void OpenNow();
    void CloseNotice();
    void DestroyReward();
    void EnablePress();
    void DisablePress();
    void set_PlayerCanAct(bool value) { playerCanAct = value; }

    static void HideRunPanels();
    // Outside game mode 0 only while time runs.
    static void SetControlsHidden(bool hidden);
    static Nuvra::Vorpex::ManagedEnumerator PauseAtEndOfFrame(bool pause);
    static void ShowNotice(UpgradeScreenButton* button, System::String* upgradeId, int32_t level);

    // The HUD's colour of a level: 0 and 1 share the first, 2 to 8 one
    // each, anything else white.
    static NuvraEngine::Color LevelColour(int32_t levelKind);

    // Serialized, in this order.
    Kite::ToolkitWidget* buttonWidget;
    NuvraEngine::GameObject* noticeObject;
    float noticeDuration;
    UILabel* noticeLabel;
    NuvraEngine::GameObject* rewardPrefab;
    NuvraEngine::GameObject* rewardParent;
    NuvraEngine::Collider* pressCollider;
    int32_t levelKind;
    bool playerCanAct;
    NuvraEngine::GameObject* spawnedReward;
    bool noticeShown;

private:
    // True when a guard refuses the press (logged by name for the developer).
    bool Refused();
    void FinishNotice();
    Nuvra::Vorpex::ManagedEnumerator OpenRoutine();
    Nuvra::Vorpex::ManagedEnumerator NoticeRoutine(System::String* upgradeId, int32_t level);
};

class UpgradeScreenCloseButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeScreenCloseButton, NuvraEngine::ScriptBehaviour)
public:
    void OnClick();
    System::Object* get_Owner() { return owner; }
    void set_Owner(System::Object* value) { owner = value; }

    // Set by the upgrade screen.
    System::Object* owner;

private:
    Nuvra::Vorpex::ManagedEnumerator CloseRoutine();
};
} // namespace Game
