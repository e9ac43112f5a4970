#pragma once
// ItemCell: one cell of the character items panel: the item's name and
// description, the progress of the achievement that unlocks it, a locked
// or unlocked look. Clicking an unlocked cell asks the panel to replay the
// item's video and clears the new-item badge.

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteButton;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class CharacterItemsPanel;
class ItemDefinition;
class UILabel;

class ItemCell : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ItemCell, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Setup(CharacterItemsPanel* owner, ItemDefinition* record, int32_t character);
    void SetUnlocked(bool value);
    void PlayVideoIfUnlocked();
    void OnClickPlay() { PlayVideoIfUnlocked(); }
    void OnClickSound();

    CharacterItemsPanel* get_Panel() { return panel; }
    void set_Panel(CharacterItemsPanel* value) { panel = value; }
    ItemDefinition* get_Item() { return item; }
    void set_Item(ItemDefinition* value) { item = value; }

    // The number an identifier ends with; 0, with a warning, when it
    // does not end in a digit.
    static int32_t ItemNumber(System::String* identifier);

    // Serialized, in this order.
    Kite::ToolkitWidget* background;
    NuvraEngine::GameObject* lockedView;
    NuvraEngine::GameObject* unlockedView;
    Kite::KiteButton* mainButton;
    Kite::KiteButton* secondButton;
    UILabel* nameLabel;
    UILabel* descriptionLabel;
    UILabel* progressLabel;
    NuvraEngine::GameObject* newBadge;
    NuvraEngine::Color unlockedTextColour;
    NuvraEngine::Color lockedTextColour;
    NuvraEngine::Color lockedButtonColour;
    System::ArrayOf<NuvraEngine::Color>* palette;
    float videoDelay;
    // Run time.
    int32_t characterIndex;
    bool unlocked;
    CharacterItemsPanel* panel;
    ItemDefinition* item;
};
} // namespace Game
