#pragma once
// CharacterItemsPanel: the sliding panel listing a character's items of the
// item pool, one ItemCell each (locked or unlocked, a new-item badge the
// first time an unlocked item is seen), under a header with the character's
// icon and a video button that replays the character's video through the
// cutscene launcher once it was watched in play.
//
//   items->Open(character, forward);   // cells rebuilt, badges announced once

#include "Game/UI/CharacterMenu/IndexedSlidingPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteButton;
class KiteGrid;
class KiteSprite;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class FlowEvent;
class ItemCell;
class ItemDefinition;

// A video the header's button replays: the save key stem (and analytics
// id), the cut-scene number and whether playing it marks it watched.
class ItemVideoEntry : public System::Object
{
    VORPEX_CLASS(ItemVideoEntry, System::Object)
public:
    System::String* id;
    int32_t videoNumber;
    bool markWatched;
};

class ItemsPanelHeader : public System::Object
{
    VORPEX_CLASS(ItemsPanelHeader, System::Object)
public:
    void ManagedConstructor() override;
    static System::String* GetIconName(int32_t character);
    // Null when the array has no entry for the character.
    ItemVideoEntry* GetVideo(int32_t character);

    Kite::KiteSprite* icon;
    NuvraEngine::GameObject* lockedObject;
    NuvraEngine::GameObject* unlockedObject;
    Kite::KiteButton* videoButton;
    Kite::ToolkitWidget* videoButtonArt;
    NuvraEngine::Color lockedColour;
    float videoDelay;
    System::ArrayOf<ItemVideoEntry*>* videos;
};

class CharacterItemsPanel : public IndexedSlidingPanel
{
    VORPEX_CLASS(CharacterItemsPanel, IndexedSlidingPanel)
public:
    using ItemList = System::Collections::Generic::List<ItemDefinition*>;

    void ManagedConstructor() override;
    void Open(int32_t newIndex, bool direction) override;
    void SetIndex(int32_t newIndex) override;
    void Refresh() override;

    void Update();
    void Populate();
    void ClearCells();
    void RefreshUnlocks();
    void SetVideoState(bool unlocked);
    void RefreshNewBadges();
    void DebugUnlock();

    void OnVideoButtonSound();
    void OnVideoButtonPlay();
    void PlayVideoIfUnlocked();
    void TryPlayVideo(ItemVideoEntry* entry, float delay);
    // An item cell's request: the item's cut-scene, marked watched under its id.
    void TryPlayVideo(ItemDefinition* item, float delay);
    void PlayVideo(int32_t videoNumber, System::String* id, bool markWatched, float delay);
    void OnVideoFinished();
    static void PlayClickSound();
    static System::String* BadgeKey(int32_t character, System::String* itemName);

    // Serialized, in this order.
    ItemsPanelHeader* header;
    Kite::KiteGrid* grid;
    NuvraEngine::GameObject* firstCellPrefab;
    NuvraEngine::GameObject* cellPrefab;
    // Run time.
    System::Collections::Generic::List<ItemList*>* itemLists;
    System::Collections::Generic::List<ItemCell*>* cells;
    bool videoUnlocked;
    FlowEvent* videoFinished;

private:
    FlowEvent* VideoFinishedHandler();
};
} // namespace Game
