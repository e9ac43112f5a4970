#pragma once
// ChallengeHud: the HUD element of a room's kill challenge. The HUD
// presenter drives it: the offer (with a reward text shown once), the
// banner that fades out, a counter popup per rise of the count (a new one
// removes the old at once; each lives 1.5 s of game time), and the success
// and failure sequences.
//
// InRunDialog: an in-run panel that hides the target indicators while it
// is open and, when it closes, either gives control back or finishes the
// current room and restores the HUD; its extra object shows only once the
// failed-challenge count exceeds its threshold.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KiteTweener;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class ChallengeRecord;
class UILabel;

class ChallengeHud : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ChallengeHud, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    Nuvra::Vorpex::ManagedEnumerator FadeBannerRoutine();
    void HideWhileUiBusy();
    void RestoreHudSection();
    void Begin(ChallengeRecord* record);
    void ShowOffer();
    void ShowReward();
    void Accept();
    void Succeed();
    void Fail();
    void ShowCounterPopup();
    void ShowBonusPopup();
    void DestroyPopups();
    void PlayTweens(bool forward);
    Nuvra::Vorpex::ManagedEnumerator OfferRoutine();
    Nuvra::Vorpex::ManagedEnumerator PromptRoutine();
    Nuvra::Vorpex::ManagedEnumerator FailureRoutine();
    Nuvra::Vorpex::ManagedEnumerator AutoDestroyRoutine(NuvraEngine::GameObject* popup);
    Nuvra::Vorpex::ManagedEnumerator UnlockControlsRoutine();

    NuvraEngine::GameObject* resultObject;
    UILabel* rewardLabel;
    NuvraEngine::Component* successObject;
    NuvraEngine::Component* counterPopupParent;
    NuvraEngine::Component* bonusPopupParent;
    NuvraEngine::GameObject* counterPopupPrefab;
    NuvraEngine::GameObject* bonusPopupPrefab;
    NuvraEngine::GameObject* counterPopup;
    NuvraEngine::GameObject* bonusPopup;
    NuvraEngine::Component* offerObject;
    NuvraEngine::GameObject* promptObject;
    Kite::KiteTweener* tween1;
    Kite::KiteTweener* tween2;
    bool rewardPending;
    float failureDelay;
    Kite::ToolkitWidget* banner;
    float bannerDelay;
    float bannerFadeRate;
    ChallengeRecord* challengeRecord;
    bool accepted;

private:
    NuvraEngine::GameObject* AddPopup(NuvraEngine::Component* parent, NuvraEngine::GameObject* prefab);
    void EndWithSection(bool succeeded);
};

class InRunDialog : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(InRunDialog, NuvraEngine::ScriptBehaviour)
public:
    void Start() { OnOpen(); }
    void Update() { UpdateExtraButton(); }
    void OnOpen();
    void UpdateExtraButton();
    void Close();
    // The room completed from the dialog: the dialog's panel goes, the
    // presenter learns the room is finished and the flow controller runs
    // the HUD restore (the sliding panel out and back, control handed back).
    void FinishRoom();
    static Nuvra::Vorpex::ManagedEnumerator RestoreHudRoutine();

    NuvraEngine::GameObject* closeObject;
    NuvraEngine::GameObject* extraObject;
    int32_t extraThreshold;
};
} // namespace Game
