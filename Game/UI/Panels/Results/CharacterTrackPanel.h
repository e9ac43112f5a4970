#pragma once
// CharacterTrackPanel: one character's reward track, a row of slots lit up
// to the character's level and a points label. On the results screen it
// counts the run's points up from the points it was shown with, lights
// each slot the count reaches and, at the end, tells the results panel.
//
//   track->ShowCharacter(character, false, false);   // the points before the run
//   ...the run's points are added...
//   StartCoroutine(track->PlayRevealSequence(card));  // counts up, then done

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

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

    void ManagedConstructor() override;
    void AttachToResults(RunResultsPanel* panel) { results = panel; }
    // The character's shown points and level; the same arguments a second
    // time change nothing.
    void ShowCharacter(int32_t characterIndex, bool animate, bool force);
    // Counts from the shown points to the character's points now, lighting
    // each slot reached on the way; the results panel hears the last one.
    Nuvra::Vorpex::ManagedEnumerator PlayRevealSequence(RewardCard* card);
    void HideCharacterModels() {}

    // How many slots a stored level lights: none below 0, all of them past
    // the list's end (the level comes from the save).
    static int32_t ReachedSlots(int32_t level, int32_t slotCount);
    static int32_t ShownPoints(int32_t points) { return points > kShownPointsCap ? kShownPointsCap : points; }

    bool get_IsAnimating() { return animating; }
    bool get_IsDone() { return done; }
    void MarkDone() { done = true; }
    int32_t get_Points() { return points; }
    int32_t get_Level() { return level; }

    // Serialized.
    System::Collections::Generic::List<CharacterTrackSlot*>* slots;
    UILabel* pointsLabel;
    float stepSeconds;
    float slotEndDelay;
    // State.
    RunResultsPanel* results;
    int32_t character;
    int32_t points;
    int32_t level;
    bool shown;
    bool animating;
    bool done;

private:
    void ShowSlots(int32_t reached);
    void ShowPoints(int32_t value);
    // The points of the slot's level (none past the threshold list).
    static int32_t Threshold(int32_t slot);
    void RevealSlot(int32_t index);
};
} // namespace Game
