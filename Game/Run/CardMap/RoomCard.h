#pragma once
// RoomCard: the 3-D card that shows one room of the floor on the card map.
// It turns the room's record into what the player sees: its slot on the
// triangular board (or in the extra row) with a small random tilt and
// offset, its depth, the face and back pictures chosen from the record,
// the content icons, the flip from face-down to face-up, the lift while
// highlighted and the fly-in when it is dealt.
//
//   GameObject* object = Object::Instantiate(cardPrefab);   // Awake has run
//   RoomCard* card = object->GetComponent<RoomCard>();
//   card->Setup(room);                                      // laid out and textured
//   card->Flip(false);                                      // face-up once
//
// The pick and the room entry (OnClick, TryUnlock, PlayUnlockEffect and
// what they start) are the card's selection half (RoomCardSelection.cpp):
// the UI event camera's click on the card's collider decides whether the
// pick is allowed, spends a key for a locked card, and enters the room.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Coroutine;
class GameObject;
class Shader;
class Texture;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class CardFlipper;
class CardIconSet;
class RoomCardMap;
class RoomData;
class RunGenerator;
class UILabel;

class RoomCard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomCard, NuvraEngine::ScriptBehaviour)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;

    // --- Board geometry --------------------------------------------------------
    static constexpr float kSlotWidth = 130.0f;
    static constexpr float kRowHeight = 104.0f;
    static constexpr float kCardScale = 80.0f;
    // Indices from here on are extra-row cards; negative ones the bonus card.
    static constexpr int32_t kExtraRowStart = 1000;
    static constexpr int32_t kBonusIndex = -1;

    // The slot of a board index before jitter (row r holds r cards centred
    // on x = 0); the 1-based row of a board index.
    static NuvraEngine::Vector3 SlotPosition(int32_t index);
    static int32_t BoardRow(int32_t index);
    // The fixed tilt of an index outside game mode 0.
    static float FixedTilt(int32_t index);
    // The resting z of a card in row `row`.
    static float RestingDepth(int32_t row, bool hidden, int32_t floorLevel);
    // How far a highlighted or opened card in `row` comes forward.
    static float LiftDistance(int32_t row, float minLift);

    // --- Texture names (the texture assets carry them) ----------------------------
    static constexpr const char* kFloorPrefix = "CardFloor";
    static constexpr const char* kTrackedFloor = "CardFloorTracked";
    static constexpr const char* kBackPrefix = "CardBack";
    static constexpr const char* kTrackedBackPrefix = "CardBackTracked";
    static constexpr const char* kMarkedPrefix = "CardMarked";
    static constexpr const char* kScriptedMarked = "CardMarkedScripted";
    static constexpr const char* kPendingCombat = "CardCombatPending";
    static constexpr const char* kMarkerPrefix = "CardMarker";
    static constexpr const char* kScriptedMarker = "Scripted";
    static constexpr const char* kMarkedTier = "CardTierMarked";
    static constexpr const char* kLock = "CardLock";
    // The two tutorial rooms whose cards show the pending-combat picture.
    static constexpr const char* kTutorialPathA = "Rooms/Tutorial/TutorialCombatA";
    static constexpr const char* kTutorialPathB = "Rooms/Tutorial/TutorialCombatB";
    // Localisation keys of the label: prefix + category name, and the two
    // combat variants.
    static constexpr const char* kLabelPrefix = "card_";
    static constexpr const char* kPendingLabel = "card_Pending";
    static constexpr const char* kMarkedLabel = "card_Marked";
    // The room-reveal popup of the info panel.
    static constexpr const char* kInfoPanelName = "RoomRevealPopup";
    // Entries of the game's sound set.
    static constexpr const char* kFlipSound = "CardFlipSound";
    static constexpr const char* kFlySound = "CardFlySound";
    static constexpr const char* kModifierSound = "ModifierRevealSound";

    // The picture names a record asks for (null: no texture; the blank
    // name: BlankTexture), for the game mode and level shown.
    static const char* KindTextureName(RoomData* data, int32_t gameMode, int32_t level, char* buffer, int32_t size);
    static const char* TierTextureName(RoomData* data, int32_t gameMode);
    static constexpr const char* kBlankName = "<blank>";

    // --- Messages and operations ------------------------------------------------
    void ManagedConstructor() override;
    void Awake();
    void Start();
    void OnEnable();

    void Setup(RoomData* data);
    void RefreshState();
    void ApplyDataChange();
    void Flip(bool force);
    void FlipIfHidden() { Flip(false); }
    void ApplyConcealment();
    void RefreshContentIcons(bool show);
    void ApplyTextures();
    void MarkVisited();
    void SetHighlighted(bool on);
    void ResetPlacement();
    System::Collections::IEnumerator* FlyIn(RoomCard* card, NuvraEngine::Vector3 from, float speed);
    System::Collections::IEnumerator* DropBack(float duration);
    System::Collections::IEnumerator* ShowEffectFor(NuvraEngine::GameObject* target, float seconds);
    System::Collections::IEnumerator* FlashFor(bool on, float delay);
    void FlashObject(NuvraEngine::GameObject* target);
    void PlayModifierReveal();
    void SetRevealFlagA(bool value);
    void ForceReveal();
    void QueueChildren();
    bool IsOverlayShown();
    bool CanSeeSecond();
    void ShowContentHint(bool force);
    void ShowSecondHint();
    void ShowMarkerVariant(bool first);
    void ApplyEnteredLook();
    void HideContentHint();
    void ShowInfoPanel();
    // The lift over `duration` seconds (0: at once).
    System::Collections::IEnumerator* Lift(float duration);
    // The blink of the content hint (game time) and of the second hint
    // (unscaled time).
    System::Collections::IEnumerator* ContentHintBlink();
    System::Collections::IEnumerator* SecondHintBlink();

    // --- The pick and the room entry ----------------------------------------------
    // Delays of the pick: the open after an unlock effect, the lock picture
    // cleared under the effect, and the effects' lives.
    static constexpr float kUnlockOpenDelay = 1.5f;
    static constexpr float kLockClearDelay = 0.35f;
    static constexpr float kUnlockEffectLife = 2.0f;
    static constexpr float kOpenEffectLife = 0.2f;
    static constexpr float kOpenLift = 0.15f;
    static constexpr float kInfoPanelDelay = 0.1f;
    static constexpr const char* kConfirmPanel = "Panel_Confirm";
    // The UI toolkit's click notification.
    void OnClick();
    // Page the map's extra-row panel when it is open.
    void PanelPageBack();
    void PanelPageForward();
    bool CanUnlock();
    virtual bool TryUnlock();
    virtual void PlayUnlockEffect();
    void ClearLockTexture();
    void OpenStep();
    void EnterRoom();
    void ZoomIn();
    void ShowExitConfirm();
    void ConfirmExit();
    void CancelExit();
    void DisableCard();
    // Whether the room of the record is played in a UI panel.
    static bool IsPanelRoom(RoomData* data);

    // --- The operations only engine events and named calls reach -------------
    void RefreshAndBlink();
    void StartContentBlink();
    void RefreshVisitedMarker();
    void EnableContents() { ShowContents = true; }
    void DisableContents() { ShowContents = false; }
    void ApplyFaceTextures();
    void QueueChildrenNow() { QueueChildren(); }
    bool SecondSightReady() { return SecondHintShown && CanSeeSecond(); }

    // --- Accessors ----------------------------------------------------------------
    RoomData* get_Data() { return Data; }
    void set_Data(RoomData* value) { Data = value; }
    int32_t get_Row() { return Row; }
    void set_Row(int32_t value) { Row = value; }
    bool get_IsOnPath() { return IsOnPath; }
    void set_IsOnPath(bool value) { IsOnPath = value; }
    int32_t get_IconCount() { return IconCount; }
    void set_IconCount(int32_t value) { IconCount = value; }
    NuvraEngine::Transform* get_CachedTransform() { return CachedTransform; }
    void set_CachedTransform(NuvraEngine::Transform* value) { CachedTransform = value; }
    bool get_AnimateDrop() { return AnimateDrop; }
    void set_AnimateDrop(bool value) { AnimateDrop = value; }
    NuvraEngine::Texture* get_BlankTexture() { return BlankTexture; }

    // --- Fields, in their stored order ------------------------------------------
    bool IsHighlighted;
    bool IsPreviewCopy;
    bool IsBonusCard;
    bool MarkedAtSetup;
    List<NuvraEngine::Texture*>* FloorTextures;
    List<NuvraEngine::Texture*>* KindTextures;
    List<NuvraEngine::Texture*>* DetailTextures;
    NuvraEngine::Texture* BlankTexture;
    NuvraEngine::GameObject* CardBody;
    NuvraEngine::GameObject* CardBack;
    NuvraEngine::GameObject* CardOverlay;
    int32_t MaxTilt;
    float MaxJitter;
    float MinLift;
    float EnterDelay;
    float TrackedStepTime;
    float TrackedEndTime;
    NuvraEngine::GameObject* ContentRoot;
    CardFlipper* Flipper;
    NuvraEngine::GameObject* OpenEffectPrefab;
    NuvraEngine::GameObject* OpenEffect;
    NuvraEngine::GameObject* UnlockEffectPrefab;
    NuvraEngine::GameObject* EffectBackdropA;
    NuvraEngine::GameObject* EffectBackdropB;
    NuvraEngine::GameObject* VisitedMarker;
    float HintHideTime;
    NuvraEngine::GameObject* ContentHint;
    NuvraEngine::GameObject* SecondHint;
    NuvraEngine::GameObject* TrackedStepObject;
    NuvraEngine::GameObject* FlashOn;
    NuvraEngine::GameObject* FlashOff;
    NuvraEngine::GameObject* PulseObject;
    NuvraEngine::GameObject* TrackedMarker;
    NuvraEngine::GameObject* ChosenObject;
    NuvraEngine::GameObject* StateObjectA;
    NuvraEngine::GameObject* StateObjectB;
    NuvraEngine::GameObject* StateObjectC;
    NuvraEngine::GameObject* ModifierEffectObject;
    NuvraEngine::GameObject* StateObjectD;
    NuvraEngine::GameObject* HighlightObject;
    NuvraEngine::GameObject* MarkerVariantA;
    NuvraEngine::GameObject* MarkerVariantB;
    NuvraEngine::Shader* EnteredShader;
    NuvraEngine::Shader* DefaultShader;
    CardIconSet* Icons;
    UILabel* KindLabel;
    NuvraEngine::GameObject* PickFlash;
    NuvraEngine::GameObject* DenyFlash;
    RoomCardMap* Map;
    RunGenerator* Floor;
    bool ShowContents;
    bool IsUsed;
    bool ConcealedShown;
    bool SecondHintShown;
    bool ContentHintShown;
    float Depth;
    bool UnlockEffectPending;
    bool IsCurrentRevealed;
    NuvraEngine::GameObject* SpecialCardPrefab;
    NuvraEngine::Component* SpecialCardView;
    RoomData* Data;
    int32_t Row;
    bool IsOnPath;
    int32_t IconCount;
    NuvraEngine::Transform* CachedTransform;
    bool AnimateDrop;
    // Where Setup laid the card out (its slot with the jitter), and the
    // running lift, stopped when the highlight goes.
    NuvraEngine::Vector3 slotPosition;
    NuvraEngine::Coroutine* liftRoutine;

private:
    Nuvra::Vorpex::ManagedEnumerator FlyInBody(RoomCard* card, NuvraEngine::Vector3 from, float speed);
    Nuvra::Vorpex::ManagedEnumerator DropBackBody(float duration);
    Nuvra::Vorpex::ManagedEnumerator LiftBody(float duration);
    Nuvra::Vorpex::ManagedEnumerator ShowEffectBody(NuvraEngine::GameObject* target, float seconds);
    Nuvra::Vorpex::ManagedEnumerator FlashBody(bool on, float delay);
    Nuvra::Vorpex::ManagedEnumerator FlashObjectBody(NuvraEngine::GameObject* target);
    Nuvra::Vorpex::ManagedEnumerator FlipWaitBody();
    Nuvra::Vorpex::ManagedEnumerator ContentBlinkBody();
    Nuvra::Vorpex::ManagedEnumerator SecondBlinkBody();
    Nuvra::Vorpex::ManagedEnumerator ZoomInBody();
    Nuvra::Vorpex::ManagedEnumerator TrackedRevealBody();
    Nuvra::Vorpex::ManagedEnumerator SpecialUnlockBody();
    Nuvra::Vorpex::ManagedEnumerator ConfirmExitBody();
    // The bound record; before Setup the null-reference exception.
    RoomData* Record();
    void StartFlipAnimation();
    void ApplyRestingDepth();
    void SetLabel(bool atSetup);
    NuvraEngine::Texture* FindTexture(List<NuvraEngine::Texture*>* list, const char* name);
};
} // namespace Game
