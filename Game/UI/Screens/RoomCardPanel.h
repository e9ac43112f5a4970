#pragma once
// RoomCardPanel: the panel that opens over a room card of the run map. The
// card's selection gets it from the UI manager by kPanelName, moves its
// anchor onto the card and calls Show with the card's record; the game
// stops while it is open. An upgrade card offers its two choices after a
// short delay; any other card reveals the reward drawn inside the room's
// seeded section (a revisit shows the same one) with its price, and is
// taken (Accept, paid in coins) or declined. After the choice the panel
// fades out over the last second of its countdown and closes itself.
//
//   auto* panel = ui->GetOrCreatePanel(NewString(RoomCardPanel::kPanelName));
//   panel->GetComponent<RoomCardPanel>()->Show(card->get_Data());
//
// Room objects use the same panel as a display (ShowRewardIcon, SetTimer,
// DrainTimer, SetCounter), and the run modifiers show the current room's
// challenge or modifier card on it (ShowCurrentRoomCard).

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Kite
{
class KiteButton;
class KiteSprite;
class KiteTweener;
class ToolkitRect;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class CardModelPreview;
class RewardRecord;
class RoomData;
class TimerDisplay;
class UILabel;

class RoomCardPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomCardPanel, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kPanelName = "RoomCardPanel";
    // Localisation keys and formats (%s: the kind's name).
    static constexpr const char* kUpgradeTitleKey = "roomCard_UpgradeTitle";
    static constexpr const char* kCardTitleKey = "roomCard_Title";
    static constexpr const char* kUpgradeNameFormat = "roomCard_Upgrade%sName";
    static constexpr const char* kUpgradeDescriptionFormat = "roomCard_Upgrade%sDescription";
    static constexpr const char* kCardNameFormat = "roomCard_%sName";
    static constexpr const char* kCardDescriptionFormat = "roomCard_%sDescription";
    static constexpr const char* kResultFormat = "roomCard_Reward%sResult";
    static constexpr const char* kPriceFormat = "roomCard_Price";
    // Sprite names (%s: the kind's or level's name).
    static constexpr const char* kIconFormat = "CardIcon%s";
    static constexpr const char* kLevelFormat = "CardLevel%s";
    static constexpr const char* kRewardSpriteFormat = "Reward%s";
    static constexpr const char* kModifierSpriteFormat = "Modifier%s";
    static constexpr const char* kChallengeSprite = "CardIconChallenge";
    // How long the run modifiers' card stays up.
    static constexpr float kModifierCardTime = 3.0f;
    // Sounds of the interface sound table.
    static constexpr const char* kOpenSound = "CardFlipSound";
    static constexpr const char* kPanelSound = "ui_panel_open";
    static constexpr const char* kPaidSound = "StationPurchase";
    static constexpr const char* kRefusedSound = "ui_back";
    static constexpr const char* kFinishedSound = "CardConfirmSound";
    static constexpr const char* kFirstChoiceSound = "ui_choice";
    static constexpr const char* kSecondChoiceSound = "ui_select";
    static constexpr const char* kCloseSound = "ui_close";

    // The names of the upgrade kinds (2, 3, 4) and levels (0..3).
    static const char* UpgradeKindName(int32_t kind);
    static const char* LevelName(int32_t level);

    void ManagedConstructor() override;
    void Awake() { CacheRect(); }
    void CacheRect();
    void OnShown();
    void Update();

    void Show(RoomData* card);
    void Take();
    void TakeAlternate();
    void Accept();
    void Decline();
    void Close();
    static void DestroyPanel();

    // Displays for room objects.
    void ShowRewardIcon(bool unused);
    void SetTimer(float seconds);
    void DrainTimer(float seconds);
    void SetCounter(int32_t count, int32_t max);
    // The run modifiers' card: the current room's challenge sprite, or the
    // modifier sprite named after the modifier kind.
    void ShowCurrentRoomCard();

    // The debug cycle (keys J and K while cheats are on): J steps through
    // every upgrade kind and then every card kind, K moves to the next
    // level and reward and shows the same entry again. A preview works on
    // a copy of the card's record, so the run's own card is never changed.
    static constexpr int32_t kDebugNextKey = 106;
    static constexpr int32_t kDebugNextLevelKey = 107;
    static int32_t DebugUpgradeKindCount();
    static int32_t DebugLevelCount();
    void DebugNext();
    void DebugNextLevel();
    void DebugPreviewUpgrade(int32_t kind);
    void DebugPreviewCard(int32_t cardKind);

    System::Collections::IEnumerator* ButtonsDelayRoutine();
    System::Collections::IEnumerator* RevealRoutine(int32_t debugIndex);

    RoomData* get_Card() { return card; }
    System::Object* get_Source() { return source; }
    void set_Source(System::Object* value) { source = value; }
    bool get_TookFirst() { return tookFirst; }
    void set_TookFirst(bool value) { tookFirst = value; }
    bool get_TookSecond() { return tookSecond; }
    void set_TookSecond(bool value) { tookSecond = value; }

    // --- Fields, in their stored order -----------------------------------------------
    NuvraEngine::GameObject* pricedGroup;
    NuvraEngine::GameObject* freeGroup;
    NuvraEngine::GameObject* upgradeGroup;
    NuvraEngine::GameObject* secondResult;
    UILabel* upgradeNameLabel2;
    NuvraEngine::GameObject* firstResult;
    UILabel* upgradeNameLabel3;
    NuvraEngine::GameObject* rewardGroup;
    NuvraEngine::GameObject* kindFourBadge;
    NuvraEngine::GameObject* kindThreeBadge;
    NuvraEngine::GameObject* buttonsRoot;
    Kite::KiteTweener* panelTween;
    UILabel* pricedTitleLabel;
    UILabel* pricedNameLabel;
    UILabel* pricedDescriptionLabel;
    Kite::KiteSprite* pricedIcon;
    UILabel* freeTitleLabel;
    UILabel* freeNameLabel;
    UILabel* freeDescriptionLabel;
    Kite::KiteSprite* freeIcon;
    NuvraEngine::GameObject* revealButtonsRoot;
    Kite::KiteButton* buyButton;
    Kite::KiteSprite* revealSprite;
    UILabel* revealLabel;
    UILabel* priceLabel;
    UILabel* upgradeTitleLabel;
    UILabel* upgradeNameLabel1;
    UILabel* upgradeDescriptionLabel;
    Kite::KiteSprite* upgradeIcon;
    Kite::KiteSprite* upgradeLevelSprite;
    TimerDisplay* timerDisplay;
    TimerDisplay* counterDisplay;
    Kite::KiteSprite* resultIcon;
    Kite::ToolkitWidget* resultFrame;
    UILabel* countLabel;
    UILabel* maxLabel;
    NuvraEngine::Color rewardFrameColour;
    NuvraEngine::Color firstFrameColour;
    NuvraEngine::Color secondFrameColour;
    NuvraEngine::GameObject* firstMarker;
    NuvraEngine::GameObject* secondMarker;
    NuvraEngine::Transform* anchor;
    float firstCountdown;
    float kindThreeCountdown;
    float closeCountdown;
    float revealDelay;
    float elapsed;
    bool choicePending;
    bool destroyOnClose;
    float rewardIconScale;
    float resultIconScale;
    CardModelPreview* modelPreview;
    RoomData* card;
    Kite::ToolkitRect* parentRect;
    int32_t debugEntryIndex;
    int32_t debugLevel;
    int32_t debugRewardIndex;
    System::Object* source;
    bool tookFirst;
    bool tookSecond;
    // Set while the panel holds the game stopped (from Show to Close).
    bool gameStopped;

private:
    Nuvra::Vorpex::ManagedEnumerator ButtonsDelayBody();
    Nuvra::Vorpex::ManagedEnumerator RevealBody(int32_t debugIndex);
    bool IsPriced();
    void SetLabels();
    void SetIcons();
    void FinishChoice();
    void PlayExitTweens();
    void MarkCardView(bool taken);
    void GrantReward(RewardRecord* reward);
    RoomData* DebugCard();
    void ReadDebugKeys();
};
} // namespace Game
