#pragma once
// UpgradeStation: the upgrade-station screen of station rooms and of the
// progression menu. It sets up its three offer panels (one per grid of the
// upgrade pool), enters with a station room's visit record, opens the
// sections the visit's kind allows, picks and details an offer, sells it
// for coins (hearts for character 3), fills the teaser slots of a
// display-only visit and runs the section intros, the purchase with its
// reward prompt and the return to the run as coroutines.
//
//   UpgradeStation* station = panel->GetComponent<UpgradeStation>();
//   station->Enter(StationVisit::New(6));   // all three sections
//   station->OpenSection(1);                // section 2's offers
//   station->BuySelected();
//
// purchaseBusy and machineBusy lock the station while a routine runs; a
// routine that ends early (an exception, its host destroyed) clears the
// flag it set, so no visit stays locked.
//
// The leveled-upgrade display opens the machine on one of the player's
// leveled upgrades, shows its texts, level look and model, steps through
// the owned ones and equips the shown one:
//
//   station->OpenIfIdle();          // the slot table's current upgrade
//   station->NextUpgrade();         // the next owned one (the first after the last)
//   station->EquipShownUpgrade();

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Material;
} // namespace NuvraEngine

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class LeveledUpgrade;
class OfferDetails;
class OfferPanelRig;
class StationDisplayRig;
class StationMachine;
class StationParts;
class StationVisit;
class TeaserSlots;
class UILabel;
class UpgradeDisplay;
class UpgradeNode;
class UpgradeOfferPanel;
class UpgradeOfferView;
class UpgradeSlotTable;
template <class K, class V>
class OrderedMap;

class UpgradeStation : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeStation, NuvraEngine::ScriptBehaviour)
public:
    using ViewList = System::Collections::Generic::List<UpgradeOfferView*>;
    using NodeMap = OrderedMap<int32_t, UpgradeNode*>;

    void ManagedConstructor() override;
    void Start();

    // --- Set-up, entering and the section layout --------------------------------------
    void Initialise();
    void Activate();
    void ResetVisuals();
    void RefreshPlayerRefs();
    void Enter(StationVisit* visit);
    void EnterFromMenu(int32_t section);
    void EnterPlain();
    void CompleteVisit();
    void ApplyStationKind(int32_t kind, bool displayOnly);
    void CloseAllSections();
    void OpenAllSections();
    void SetSection1Open(bool open);
    void SetSection2Open(bool open);
    void SetSection3Open(bool open);
    void SetSectionOpen(int32_t k, bool open);
    void SetExtraOpen(bool open);
    void ChooseSign1();
    void ChooseSign2();
    void ChooseSign3();
    bool HasAvailableOffer(int32_t kind);

    // --- Looks --------------------------------------------------------------------------
    void SetStationLightShown(bool shown);
    void HideStationLight() { SetStationLightShown(false); }
    void SetClosedObjectShown(bool shown);
    void SetShopHintShown(bool shown);
    void SetIdleHintShown(bool shown);
    void SetTeaserHintShown(bool shown);
    void SetSectionsInteractive(bool interactive);
    void ApplyPanelInput();
    void SetLightColour(float r, float g, float b, float a);
    void HideSectionObjects();
    void Reactivate();
    void SendCloseMessage();
    void SendOpenMessageA();
    void SendOpenMessageB();
    void SendSectionMessageA1();
    void SendSectionMessageA2();
    void SendSectionMessageA3();
    void SendSectionMessageB1();
    void SendSectionMessageB2();
    void SendSectionMessageB3();

    // --- Closing, leaving and the coroutine starters -----------------------------------
    void Close();
    // The back key leaves a room's visit that is not busy.
    void Update();
    void Leave();
    void ReturnToRun();
    void OpenSection(int32_t section);
    void OpenSection1();
    void OpenSection2();
    void OpenSection3();
    void OpenIfIdle();
    void Open(LeveledUpgrade* upgrade);
    void OpenWithUpgrade(LeveledUpgrade* upgrade);

    // --- The leveled-upgrade display ---------------------------------------------------
    void NextUpgrade();
    void PreviousUpgrade();
    void StepUpgrade(bool forward);
    void ShowUpgrade(LeveledUpgrade* upgrade);
    void ApplyUpgradeVisuals(LeveledUpgrade* upgrade);
    // The display look without a level; a missing array is made as long as
    // the rig renderer's.
    void ApplyDisplayMaterials(System::ArrayOf<NuvraEngine::Material*>* array);
    // The idle look of a reset, and the look left after the display closes.
    void ApplyIdleMaterials();
    void ApplyClosedMaterials();
    void SpawnModel(NuvraEngine::GameObject* prefab);
    void ApplyModelMaterials(int32_t level);
    // The position of the first owned upgrade with that id; 0 when none.
    int32_t IndexOfUpgrade(System::String* id);
    void EquipShownUpgrade();
    void StartProgress(int32_t section);
    void SetBusy() { machineBusy = true; }
    void ClearBusy() { machineBusy = false; }
    bool get_IsBusy() { return machineBusy; }
    static void PlayRefusedSound();
    static void StartUiSequence(UpgradeStation* station);
    static void StartUiSequenceAgain(UpgradeStation* station) { StartUiSequence(station); }

    // --- Offers, details, buying and the teaser -------------------------------------------
    void ShowOfferDetails(UpgradeOfferView* offer);
    void SelectDefaultOffer1();
    void SelectDefaultOffer2();
    void SelectDefaultOffer3();
    static UpgradeOfferView* PickDefaultOffer(UpgradeOfferPanel* panel);
    void BuySelected() { Buy(true); }
    void Buy(bool claim);
    void ClearPurchaseBusy() { purchaseBusy = false; }
    void AutoPickOffer();
    static UpgradeOfferView* PickRandomOffer(UpgradeOfferPanel* panel);
    void ShowTeaser();
    void PickTeaser();
    void FillTeaser();
    void CollectTeaserCandidates(UpgradeOfferPanel* panel, ViewList* list);
    void RaiseOtherPanelsRarity(UpgradeOfferPanel* panel);
    static bool IsLowRarityOpen(NodeMap* entries, UpgradeNode* entry);
    void HideOfferDetails();
    void ShowReward();
    void PlayRewardPanel();
    void MarkRewardShown() { rewardShown = true; }

    // --- Coroutines ---------------------------------------------------------------------
    Nuvra::Vorpex::ManagedEnumerator SectionRoutine0() { return SectionRoutine(0); }
    Nuvra::Vorpex::ManagedEnumerator SectionRoutine1() { return SectionRoutine(1); }
    Nuvra::Vorpex::ManagedEnumerator SectionRoutine2() { return SectionRoutine(2); }
    Nuvra::Vorpex::ManagedEnumerator SectionRoutine(int32_t k);
    Nuvra::Vorpex::ManagedEnumerator ProgressRoutine(int32_t k);
    Nuvra::Vorpex::ManagedEnumerator PurchaseRoutine();
    static Nuvra::Vorpex::ManagedEnumerator UiSequenceRoutine(UpgradeStation* station);
    static Nuvra::Vorpex::ManagedEnumerator CloseMenuRoutine();
    static Nuvra::Vorpex::ManagedEnumerator TimeScaleRoutine(int32_t paused);
    Nuvra::Vorpex::ManagedEnumerator LevelUpExitRoutine();
    Nuvra::Vorpex::ManagedEnumerator OpenWithUpgradeRoutine(LeveledUpgrade* upgrade);
    Nuvra::Vorpex::ManagedEnumerator RefreshUpgradeRoutine(System::Object* unused);
    static Nuvra::Vorpex::ManagedEnumerator EmptyRoutine();

    UpgradeOfferPanel* PanelOfSection(int32_t k);

    // Serialized, in this order.
    StationMachine* machine;
    StationParts* parts;
    OfferDetails* details;
    TeaserSlots* teaser;
    UpgradeDisplay* upgradeDisplay;
    OfferPanelRig* panelRig;
    StationDisplayRig* displayRig;
    NuvraEngine::GameObject* offerPanelPrefab1;
    NuvraEngine::GameObject* offerPanelPrefab2;
    NuvraEngine::GameObject* offerPanelPrefab3;
    NuvraEngine::GameObject* promptPrefabKind3;
    NuvraEngine::GameObject* promptPrefabKind4;
    NuvraEngine::GameObject* promptPrefabKind2;
    float rewardDelay;
    NuvraEngine::GameObject* rewardPanel;
    NuvraEngine::GameObject* leaveHideObject;
    Kite::KiteSprite* rewardIcon;
    UILabel* rewardTitle;
    UILabel* rewardDescription;
    UILabel* rewardDetail;
    Kite::KiteSprite* rewardKindSprite;
    NuvraEngine::GameObject* rewardExtraObject;
    NuvraEngine::GameObject* shopHintObject;
    NuvraEngine::GameObject* shopHintObject2;
    // Run time.
    UpgradeOfferView* selectedOffer;
    StationVisit* visit;
    System::Collections::Generic::List<LeveledUpgrade*>* ownedUpgrades;
    LeveledUpgrade* currentUpgrade;
    int32_t shownIndex;
    UpgradeSlotTable* slotTable;
    LeveledUpgrade* shownUpgrade;
    NuvraEngine::GameObject* modelInstance;
    UpgradeOfferPanel* offerPanel3;
    UpgradeOfferPanel* offerPanel2;
    UpgradeOfferPanel* offerPanel1;
    bool purchaseBusy;
    bool rewardShown;
    bool machineBusy;
    bool signChosen;
    bool initialised;
};
} // namespace Game
