#pragma once
// UpgradePanel: the upgrade choice panel a cleared combat room offers. It
// fills its cards (UpgradeChoiceCard) with the upgrades on offer (state 4),
// in the order of the upgrade manager's collections, clears the cards'
// choice guard, and closes when a card is taken (Finish) or the player
// leaves the room. While it is up the taps and keys go to its cards.
//
//   UpgradePanel::OfferForRoom(room);   // opens "UpgradeChoice" in a normal run
//   panel->Finish();                    // the taken card's last step

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class Room;
class SoundEvent;
class UILabel;
class UpgradeChoiceCard;

class UpgradePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradePanel, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kPanelName = "UpgradeChoice";
    static constexpr int32_t kOfferedState = 4;

    void ManagedConstructor() override;
    void OnEnable();
    void OnDisable();
    void Update();

    // Opens the panel for a first-cleared combat room of a normal run.
    static void OfferForRoom(Room* room);
    // The offered upgrades into the cards; the cards left over are hidden.
    // The number of cards filled.
    int32_t FillCards();
    // Moves the run's stage on while it is below the level, else completes
    // the current room when roomFlag is set; then closes the panel.
    void Finish();
    // The sound of a card type (2, 3, 4); null otherwise.
    SoundEvent* GetCardSound(int32_t cardType);

    // Serialized, in this order.
    System::Collections::Generic::List<UpgradeChoiceCard*>* cards;
    System::Collections::Generic::List<UILabel*>* nameLabels;
    SoundEvent* typeTwoSound;
    SoundEvent* typeThreeSound;
    SoundEvent* typeFourSound;
    bool roomFlag;
    // State.
    Room* openedFor;
    bool finished;

private:
    void Close();
};
} // namespace Game
