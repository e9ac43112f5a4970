#pragma once
// RoomCardMap: the board that shows the current floor's rooms as cards.
// It deals one card per room record of the floor state onto a triangular
// board (row r holds r cards, see BoardGeometry.h), keeps a row of extra
// cards beside it, spawns a bonus card on demand, reveals cards one after
// another, answers the card queries of the rest of the game and writes the
// board into the suspended-run snapshot. Its transitions (the zoom into a
// card and back out, the extra row's slides, the dim overlay and the
// message line) run as coroutines of the same component.
//
//   floor->CardMap->Open(floor->RowCount);       // deals after DealStartDelay
//   RoomCard* exit = map->FindCard(&IsExitRoom);
//   map->ZoomIntoCard(exit);
//
// Every reference field is set on the map object in the scene; a missing
// one raises NullReferenceException where it is used.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <limits>

namespace NuvraEngine
{
class Coroutine;
class GameObject;
class Renderer;
class Texture;
class Transform;
} // namespace NuvraEngine

namespace Kite
{
class ToolkitWidget;
}

namespace Game
{
class CardAction;
class ExtraRowButton;
class ExtraRowPanel;
class InputRelease;
class RoomCard;
class RoomData;
class RunSnapshot;
class UILabel;

class RoomCardMap : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomCardMap, NuvraEngine::ScriptBehaviour)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;
    using RoomPredicate = bool (*)(RoomData*);

    // Extra-card kinds AddExtraCard knows.
    static constexpr int32_t kSpecialCard = 0;
    static constexpr int32_t kKindSixCard = 1;
    static constexpr int32_t kParameterCard = 2;
    static constexpr int32_t kChallengeCard = 3;
    static constexpr int32_t kTrackedParameterCard = 4;
    static constexpr int32_t kKindThirteenCard = 5;

    void ManagedConstructor() override;
    void Awake();
    void Update();

    // --- Opening and dealing ------------------------------------------------------------
    virtual void Open(int32_t rowCount);
    // BoardScale from the row count; BoardRoot's local scale follows.
    void SetBoardScale(int32_t rowCount);
    // Seconds between two dealt cards for a room list of that many records.
    float DealWait(int32_t roomCount);

    // --- Queries --------------------------------------------------------------------
    RoomCard* FindCardByIndex(int32_t index);
    RoomCard* FindCardByIndexEnumerated(int32_t index);
    RoomCard* FindCurrentCard();
    RoomCard* FindStateDCard();
    RoomCard* FindCard(RoomPredicate predicate);
    bool CanInteract();
    // The floor state's per-card steps: whether cards are dealt, and the
    // leave routine's release (each card's own routines end with the run).
    bool HasCards();
    void ReleaseCards();

    // --- Cards and rooms --------------------------------------------------------------
    RoomCard* SpawnCard(RoomData* record, NuvraEngine::Transform* parent);
    static void PlaceRoom(RoomData* record, NuvraEngine::Vector3 position);
    static void RebuildRoom(RoomData* record);
    RoomCard* SpawnCardAt(RoomData* record, NuvraEngine::Transform* parent, float x, float y, float z);
    // Virtual: the gauges deal through it, and tests record it.
    virtual void AddExtraCard(int32_t kind, bool flagA, bool pulse, bool waitForRow, float delay);
    void SpawnBonusCard();

    // --- Targeting --------------------------------------------------------------------
    bool BeginSelection();
    void EndSelection();
    void CancelAction();
    bool OnCardClicked(RoomCard* card);
    void ClearHighlights();

    // --- Path -------------------------------------------------------------------------
    void UpdatePath();
    bool IsReachable(RoomCard* card);
    static bool IsPassable(RoomCard* card);

    // --- Reveals ------------------------------------------------------------------------
    void RevealCurrentCard();
    // Virtual: the cards call these three, and tests record them.
    virtual void OpenCard(int32_t index);
    void OpenAllCards();
    // Logs an error and changes nothing when no card has the index.
    void RefreshCardByIndex(int32_t index);
    void RevealEligible(float step);
    virtual void QueueCard(int32_t index);
    void QueueFlaggedCards();
    virtual void RevealQueued(int32_t value);
    static System::Collections::IEnumerator* PlayLockEffects(List<RoomCard*>* cards);

    // --- Developer tools (cheat keys on) -----------------------------------------------
    // The developer step: open all, then queue and reveal every hidden
    // card, then the lock effects (repeated from then on); DevStep counts
    // the steps taken.
    void AdvanceDevStep();
    void DevAddExtraCards();
    void DevAddExtraCard();
    // The test-floor reveal: after a mouse press, the first card and the
    // cards of four fixed indices, the console's reveal step apart.
    System::Collections::IEnumerator* DevRevealRoutine();
    // The seconds between the developer reveals of `queued` cards.
    float DevRevealSpacing(int32_t queued);

    // --- Snapshot and resume ----------------------------------------------------------
    void SaveToSnapshot(RunSnapshot* snapshot);
    void ResumeAfterRoom();

    // --- Transitions ------------------------------------------------------------------
    void ZoomIntoCard(RoomCard* card);
    System::Collections::IEnumerator* ZoomOutOfCard();
    void SlideExtraRowIn(int32_t from, int32_t to, bool alt);
    void SlideExtraRowOut(int32_t from, int32_t to, bool alt);
    bool ToggleExtraRow(bool show);
    void ResetExtraCards();
    void SetDimmed(bool on);
    void ShowMessage(System::String* text, float delay);
    void HideMessage();

    // --- Accessors ----------------------------------------------------------------------
    List<RoomCard*>* get_Cards() { return Cards; }
    List<RoomCard*>* get_ExtraCards() { return ExtraCards; }
    List<RoomCard*>* get_RevealQueue() { return RevealQueue; }
    RoomCard* get_BonusCard() { return BonusCard; }
    void set_BonusCard(RoomCard* value) { BonusCard = value; }
    CardAction* get_ActiveAction() { return ActiveAction; }
    void set_ActiveAction(CardAction* value) { ActiveAction = value; }
    bool get_IsBusy() { return IsBusy; }
    void set_IsBusy(bool value) { IsBusy = value; }
    bool get_IsDealt() { return IsDealt; }
    void set_IsDealt(bool value) { IsDealt = value; }
    bool get_IsOpening() { return IsOpening; }
    void set_IsOpening(bool value) { IsOpening = value; }
    int32_t get_RevealCount() { return RevealCount; }
    void set_RevealCount(int32_t value) { RevealCount = value; }

    // --- Fields, in their stored order ----------------------------------------------------
    NuvraEngine::GameObject* CardPrefab;
    NuvraEngine::GameObject* BoardRoot;
    NuvraEngine::GameObject* ExtraRowRoot;
    NuvraEngine::GameObject* BonusCardRoot;
    NuvraEngine::GameObject* DealTarget;
    NuvraEngine::GameObject* ExtraRowAnchorAlt;
    NuvraEngine::GameObject* ExtraRowAnchor;
    float ExtraSlideBaseDelay;
    NuvraEngine::GameObject* EventBanner;
    NuvraEngine::GameObject* EffectAnchor;
    NuvraEngine::GameObject* EventFlash;
    NuvraEngine::GameObject* IntroAnimator;
    // One visual per board event kind 0..10.
    List<NuvraEngine::GameObject*>* BoardEventVisuals;
    UILabel* MessageLabel;
    Kite::ToolkitWidget* DimOverlay;
    NuvraEngine::Renderer* BoardRenderer;
    NuvraEngine::Texture* BoardTextureAlt;
    NuvraEngine::Texture* BoardTexture;
    List<NuvraEngine::GameObject*>* ActionSlotAnchors;
    class ExtraRowButton* ExtraRowButton;
    class ExtraRowPanel* ExtraRowPanel;
    float BoardScale;
    float DealStartDelay;
    float DealFlySpeed;
    float DealInterval;
    float RevealInterval;
    float InputLockAfterReveal;
    float InputLockTimer;
    float ExtraSlideDuration;
    float ExtraSlideCooldown;
    float ZoomInDuration;
    float ZoomOutDuration;
    bool ExtraRowShown;
    int32_t DevStep;
    bool IsSelecting;
    bool ExtraRowClosePending;
    InputRelease* ZoomInputRelease;
    NuvraEngine::Coroutine* DimRoutine;
    int32_t ChallengeCardsMade;
    RoomCard* ZoomedCard;
    List<RoomCard*>* Cards;
    List<RoomCard*>* ExtraCards;
    RoomCard* BonusCard;
    List<RoomCard*>* RevealQueue;
    CardAction* ActiveAction;
    bool IsBusy;
    bool IsDealt;
    bool IsOpening;
    int32_t RevealCount;

private:
    Nuvra::Vorpex::ManagedEnumerator OpeningRoutine();
    Nuvra::Vorpex::ManagedEnumerator DealRoutine();
    Nuvra::Vorpex::ManagedEnumerator DelayedExtraCard(int32_t kind, bool flagA, bool pulse, bool waitForRow, float delay);
    Nuvra::Vorpex::ManagedEnumerator EligibleRevealRoutine(RoomCard* card, float delay);
    Nuvra::Vorpex::ManagedEnumerator RevealRoutine(RoomCard* card, int32_t value, float delay);
    Nuvra::Vorpex::ManagedEnumerator DevRevealBody();
    Nuvra::Vorpex::ManagedEnumerator ResumeRoutine();
    Nuvra::Vorpex::ManagedEnumerator ZoomInRoutine(RoomCard* card);
    Nuvra::Vorpex::ManagedEnumerator ZoomOutRoutine();
    Nuvra::Vorpex::ManagedEnumerator SlideRoutine(NuvraEngine::GameObject* card, NuvraEngine::Vector3 target,
                                                  float duration, float delay);
    static Nuvra::Vorpex::ManagedEnumerator FadeRoutine(Kite::ToolkitWidget* overlay, float target);
    static Nuvra::Vorpex::ManagedEnumerator LockEffectsRoutine(List<RoomCard*>* cards);
    RoomCard* Instantiate(RoomData* record, NuvraEngine::GameObject* root);
    void SetupExtraRecord(RoomData* record, int32_t kind, bool flagA);
    void SetupChallenge(RoomData* record, bool flagA);
    // The walk over the extra row that both slides share; false for an
    // empty row.
    bool ClampedRange(int32_t& from, int32_t& to, int32_t& step);

public:
    // The name ShowMessage's delayed call reaches.
    void HideMessageLater() { HideMessage(); }
};
} // namespace Game
