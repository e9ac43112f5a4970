#pragma once
// CharacterTrackPanel: one character's reward track, a row of 13 slots lit
// up to the character's level, a points label and an info box about the
// focused slot. Browsing, the first Joyline player's stick and a tap move
// the focus between the slots; on the results screen (AttachToResults) the
// slots are inert and the reveal counts the run's points up, lighting and
// showing a reward card for each slot reached, then tells the results
// panel.
//
//   track->ShowCharacter(character, false, false);   // the points before the run
//   ...the run's points are added...
//   StartCoroutine(track->PlayRevealSequence(card));  // counts up, then done

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace Kite
{
class KiteTweener;
}

namespace Game
{
class CharacterTrackSlot;
class RewardCard;
class RunResultsPanel;
class UILabel;

class CharacterTrackPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CharacterTrackPanel, NuvraEngine::ScriptBehaviour)
public:
    // The points label never reads above this.
    static constexpr int32_t kShownPointsCap = 30;
    static constexpr int32_t kSlotCount = 13;
    // Slots from this index on are bonus slots, hidden for a character
    // that is not available.
    static constexpr int32_t kNormalLevelCount = 10;
    static constexpr const char* kHorizontalAction = "MenuCursorHorizontal";
    static constexpr const char* kVerticalAction = "MenuCursorVertical";
    static constexpr float kDeadZone = 0.3f;
    static constexpr float kStepInterval = 0.2f;
    static constexpr float kTurnDegrees = 10.0f;
    static constexpr const char* kTickSound = "ui_tab";
    static constexpr const char* kRewardSound = "ui_unlock3";
    static constexpr const char* kHeaderCurrentKey = "track_info_current";
    static constexpr const char* kHeaderReachedKey = "track_info_reached";
    static constexpr const char* kHeaderWaitingKey = "track_info_waiting";
    static constexpr const char* kRemainingOneKey = "results_remaining_one";
    static constexpr const char* kRemainingManyKey = "results_remaining_many";

    void ManagedConstructor() override;
    void Update();
    void AttachToResults(RunResultsPanel* panel)
    {
        results = panel;
        resultsMode = true;
    }
    // The character's shown points and level; the same arguments a second
    // time (without force) change nothing.
    void ShowCharacter(int32_t characterIndex, bool locked, bool force);
    void EnsureSlots();
    void RefreshSlots();
    // Counts from the shown points to the character's points now, lighting
    // and showing a card for each slot reached on the way; the results
    // panel hears the last one.
    Nuvra::Vorpex::ManagedEnumerator PlayRevealSequence(RewardCard* card);
    Nuvra::Vorpex::ManagedEnumerator CountUpRoutine(int32_t target);
    void HideCharacterModels();
    void DeselectAll();
    void set_FocusIndex(int32_t value) { focusIndex = value; }
    int32_t get_FocusIndex() { return focusIndex; }

    // Info box.
    void SetInfo(System::String* title, System::String* text, bool reached, bool isCurrent, int32_t requiredPoints);
    void ClearInfo();
    bool GetInfo(System::String*& title, System::String*& text, System::String*& header, System::String*& remaining);

    // Stick navigation: reads the first player's axes once a frame.
    void HandleStickNavigation();
    // One evaluation of the stick at unscaled time `now`; returns whether
    // the focus stepped.
    bool NavigateWith(NuvraEngine::Vector2 stick, float now);
    // The step (+1, -1 or 0) from focused slot `focus` for stick angle h
    // (degrees, counter-clockwise from the left).
    static int32_t StepDirection(int32_t focus, float h);
    // The slot a step leads to: wraps between 0 and the highest slot (the
    // last bonus slot, or the last normal one for a character that is not
    // available).
    static int32_t WrapTarget(int32_t focus, int32_t direction, bool available);

    // How many slots a stored level lights: none below 0, all of them past
    // the list's end (the level comes from the save).
    static int32_t ReachedSlots(int32_t level, int32_t slotCount);
    static int32_t ShownPoints(int32_t points) { return points > kShownPointsCap ? kShownPointsCap : points; }

    bool get_IsAnimating() { return animating; }
    bool get_RevealDone() { return revealDone; }
    void MarkDone() { revealDone = true; }
    int32_t get_Points() { return points; }
    int32_t get_Level() { return level; }
    float get_LevelFraction() { return static_cast<float>(level) * 0.0625f; }

    // Serialized.
    bool useShownPoints;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* characterModels;
    UILabel* pointsLabel;
    Kite::KiteTweener* pointsPunch;
    float revealFirstDelay;
    float countStepDelay;
    float revealStartDelay;
    float slotRevealDelay;
    float slotEndDelay;
    NuvraEngine::Transform* slotParent;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* slotPrefabs;
    System::Collections::Generic::List<CharacterTrackSlot*>* slots;
    System::Collections::Generic::List<NuvraEngine::Color>* slotColours;
    NuvraEngine::GameObject* infoReceiver;
    // State.
    bool resultsMode;
    bool lockedDisplay;
    RunResultsPanel* results;
    int32_t selectedCharacter;
    int32_t focusIndex;
    float holdStart;
    float lastStepTime;
    int32_t lastDirection;
    float lastAngle;
    int32_t revealedCount;
    int32_t points;
    int32_t level;
    bool animating;
    bool revealDone;
    bool infoShown;
    System::String* infoHeader;
    System::String* infoTitle;
    System::String* infoText;
    System::String* infoRemaining;

private:
    void Recompute(bool skipLabel);
    void ShowPoints(int32_t value);
    int32_t SlotCount() { return slots != nullptr ? slots->GetCount() : 0; }
    CharacterTrackSlot* SlotAt(int32_t index);
    // The points of the slot's level (none past the threshold list).
    static int32_t Threshold(int32_t slot);
    void SendInfoChanged();
};
} // namespace Game
