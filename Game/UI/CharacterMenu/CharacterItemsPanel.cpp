/*
 * Builds a character's page of item cells, keeps their unlocked state and new badges current, and
 * plays the character's video from the header button. Refresh takes the lists from the item pool,
 * rebuilds the cells and then applies the unlock state; Open adds the badge pass. The base panel's
 * index picks the item list, the icon, the title and the video. Starting a video asks UiManager
 * for a screen transition, and OnVideoFinished brings the character screen back. What was seen or
 * watched is kept in SaveStore under keys built from item ids.
 */
#include "Game/UI/CharacterMenu/CharacterItemsPanel.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/CharacterMenu/ItemCell.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Cutscenes/CutsceneLauncher.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// The sprite name is this prefix, the character's name from CharacterKindUtil and the suffix, so
// the atlas sprites have to follow that pattern.
constexpr const char* kIconPrefix = "CharacterIcon_";
constexpr const char* kIconSuffix = "_Items";
constexpr const char* kTitlePrefix = "CharacterMenu/ItemsTitle";
constexpr const char* kCharacterName = "Character/Name";
// The seen mark the tutorial stores when the character's intro played.
constexpr const char* kWatchedSuffix = "_seen";
constexpr const char* kBadgePrefix = "item_seen_";
constexpr const char* kBadgeSeparator = "_";
constexpr int32_t kDebugUnlockKey = 117; // U

// Null becomes an empty string, so callers can join names and keys without a check of their own.
std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Obj<NuvraEngine::GameObject>(object))
        object->SetActive(active);
}

bool DebugKeysOn()
{
    DevConsole* console = DevConsole::get_Instance();
    return Obj<DevConsole>(console) && console->CheatsEnabled;
}

// The button's event takes a plain function and a context pointer, so these two turn the context
// back into the panel. The cast is unchecked: the context has to be the panel itself, which is
// what SetVideoState passes.
void Sound(System::Object* context) { static_cast<CharacterItemsPanel*>(context)->OnVideoButtonSound(); }
void Play(System::Object* context) { static_cast<CharacterItemsPanel*>(context)->OnVideoButtonPlay(); }
} // namespace

// --- ItemsPanelHeader -------------------------------------------------------------

void ItemsPanelHeader::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Opaque red is the starting value; SetVideoState tints the video button with this colour
    // while the video is locked.
    lockedColour = NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f);
}

System::String* ItemsPanelHeader::GetIconName(int32_t character)
{
    return NewString((kIconPrefix + Utf8(CharacterKindUtil::NameOf(character)) + kIconSuffix).c_str());
}

ItemVideoEntry* ItemsPanelHeader::GetVideo(int32_t character)
{
    // A short array (data from another build) plays nothing.
    if (videos == nullptr || character < 0 || character >= videos->GetLength())
        return nullptr;
    // The entry itself may be null; TryPlayVideo treats that like a missing one.
    return (*videos)[character];
}

// --- CharacterItemsPanel ----------------------------------------------------------

void CharacterItemsPanel::ManagedConstructor()
{
    IndexedSlidingPanel::ManagedConstructor();
    // Both lists start out empty and not null, because the loops below ask for their counts
    // without a check.
    itemLists = Nuvra::Vorpex::New<System::Collections::Generic::List<ItemList*>>();
    cells = Nuvra::Vorpex::New<System::Collections::Generic::List<ItemCell*>>();
}

void CharacterItemsPanel::Open(int32_t newIndex, bool direction)
{
    IndexedSlidingPanel::Open(newIndex, direction);
    // Comes after the base call because it works on the index and the cells. It is kept out of
    // Refresh because it also stores the badges it shows as seen, so a refresh alone does not use
    // them up.
    RefreshNewBadges();
}

void CharacterItemsPanel::SetIndex(int32_t newIndex) { IndexedSlidingPanel::SetIndex(newIndex); }

void CharacterItemsPanel::Refresh()
{
    ItemPool* pool = ItemPool::FindInstance();
    // Without a pool, or without its lists, an empty list stands in: Populate then makes no cells
    // and needs no null check.
    itemLists = Obj<ItemPool>(pool) && pool->get_AllByCategory() != nullptr
                    ? pool->get_AllByCategory()
                    : Nuvra::Vorpex::New<System::Collections::Generic::List<ItemList*>>();
    Populate();
    // Goes through the cells, so Populate has to have built them first.
    RefreshUnlocks();
    // Populate sets the icon only when it meets a header entry; this sets it for lists without one
    // too.
    if (header != nullptr && Obj<Kite::KiteSprite>(header->icon))
        header->icon->set_SpriteName(ItemsPanelHeader::GetIconName(index));
    if (Obj<UILabel>(titleLabel))
    {
        // The title is two localised texts joined with nothing between them, so any space has to
        // be part of the texts. For character 2 they are CharacterMenu/ItemsTitle and
        // Character/Name2.
        std::string title = Utf8(Localization::Get(NewString(kTitlePrefix)));
        title += Utf8(Localization::Get(NewString((kCharacterName + std::to_string(index)).c_str())));
        titleLabel->SetText(NewString(title.c_str()));
    }
}

void CharacterItemsPanel::ClearCells()
{
    // The old cells are destroyed at once, so the grid lays out only the new ones when Populate
    // repositions it.
    for (int32_t i = 0; i < cells->GetCount(); ++i)
        if (ItemCell* cell = (*cells)[i]; Obj<ItemCell>(cell))
            NuvraEngine::Object::DestroyImmediate(cell->get_gameObject());
    cells->Clear();
}

void CharacterItemsPanel::Populate()
{
    ClearCells();
    // The old cells are gone by now, so an index outside the lists or a null list leaves an empty
    // page, not the last character's items.
    if (index >= 0 && index < itemLists->GetCount() && (*itemLists)[index] != nullptr)
    {
        ItemList* items = (*itemLists)[index];
        bool iconSet = false;
        for (int32_t i = 0; i < items->GetCount(); ++i)
        {
            ItemDefinition* item = (*items)[i];
            if (!Obj<ItemDefinition>(item))
                continue;
            // Header entries make no cell. The first one sets the icon, and iconSet goes up even
            // if there was no sprite to set, so later headers do nothing.
            if (item->isHeader)
            {
                if (!iconSet && header != nullptr && Obj<Kite::KiteSprite>(header->icon))
                    header->icon->set_SpriteName(ItemsPanelHeader::GetIconName(index));
                iconSet = true;
                continue;
            }
            // Tested inside the loop and after the header case, so a header entry still sets the
            // icon when there is no grid.
            if (!Obj<Kite::KiteGrid>(grid))
                continue;
            // The number of cells decides here, not i, since headers and unset entries add none:
            // with a header at 0 and an item at 1, that item still gets firstCellPrefab.
            NuvraEngine::GameObject* prefab = cells->GetCount() == 0 ? firstCellPrefab : cellPrefab;
            NuvraEngine::GameObject* child = Kite::KiteTools::AddChild(grid->get_gameObject(), prefab);
            ItemCell* cell = child != nullptr ? child->GetComponent<ItemCell>() : nullptr;
            // Only children that carry an ItemCell go into the list that the unlock and badge
            // passes walk.
            if (!Obj<ItemCell>(cell))
                continue;
            cell->Setup(this, item, index);
            cells->Add(cell);
        }
    }
    // Once, after the last cell has been added, so the layout covers the full set.
    if (Obj<Kite::KiteGrid>(grid))
        grid->Reposition();
}

void CharacterItemsPanel::RefreshUnlocks()
{
    ItemPool* pool = ItemPool::FindInstance();
    bool watched = false;
    // The video is unlocked once the seen mark of the character's featured item is stored.
    // PlayVideo writes its mark with the same suffix, so the two must keep building the key alike.
    // With no pool or no featured item the video stays locked.
    if (Obj<ItemPool>(pool))
        if (ItemDefinition* record = pool->GetFeaturedItem(index); Obj<ItemDefinition>(record))
            watched = SaveStore::GetBool(NewString((Utf8(record->id) + kWatchedSuffix).c_str()), false, false);
    SetVideoState(watched);
    for (int32_t i = 0; i < cells->GetCount(); ++i)
        if (ItemCell* cell = (*cells)[i]; Obj<ItemCell>(cell))
            cell->SetUnlocked(Obj<ItemPool>(pool) && pool->IsAvailable(cell->item));
}

void CharacterItemsPanel::SetVideoState(bool unlocked)
{
    // Stored before the header check, because PlayVideoIfUnlocked decides by this flag.
    videoUnlocked = unlocked;
    if (header == nullptr)
        return;
    SetActive(header->lockedObject, !unlocked);
    SetActive(header->unlockedObject, unlocked);
    const NuvraEngine::Color colour = unlocked ? NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f) : header->lockedColour;
    if (Obj<Kite::ToolkitWidget>(header->videoButtonArt))
        header->videoButtonArt->set_Color(colour);
    Kite::KiteButton* button = header->videoButton;
    if (!Obj<Kite::KiteButton>(button))
        return;
    // The button keeps a default colour of its own, so it is changed along with the art. Setting
    // the current state again makes the button take up the new colour now, not at its next state
    // change.
    button->defaultColor = colour;
    button->SetState(button->state, true);
    // This runs again on each unlock refresh, so the old handlers go first; otherwise Play from an
    // unlocked character would still be on the button when the next one is locked. Handlers added
    // to this button elsewhere are dropped too.
    button->onClick->Clear();
    // The click sound answers in both states; only a watched video plays.
    Kite::EventDelegate::Add(button->onClick, &Sound, this);
    if (unlocked)
        Kite::EventDelegate::Add(button->onClick, &Play, this);
}

System::String* CharacterItemsPanel::BadgeKey(int32_t character, System::String* itemName)
{
    // The key holds the character's name as well as the item id, so an item that two characters
    // share has its badge tracked for each of them.
    return NewString((kBadgePrefix + Utf8(CharacterKindUtil::NameOf(character)) + kBadgeSeparator + Utf8(itemName)).c_str());
}

void CharacterItemsPanel::RefreshNewBadges()
{
    ItemPool* pool = ItemPool::FindInstance();
    for (int32_t i = 0; i < cells->GetCount(); ++i)
    {
        ItemCell* cell = (*cells)[i];
        if (!Obj<ItemCell>(cell))
            continue;
        // Switched off before the test, so a cell whose item is locked or already seen does not
        // keep an old badge.
        SetActive(cell->newBadge, false);
        System::String* key = BadgeKey(index, cell->item->id);
        // A locked item is neither shown as new nor stored, so its badge is still to come at the
        // first opening after it is unlocked.
        if (Obj<ItemPool>(pool) && pool->IsAvailable(cell->item) && !SaveStore::GetBool(key, false, false))
        {
            SetActive(cell->newBadge, true);
            // Stored in the same step as the badge is shown, so the badge lasts for this opening
            // only: the next pass finds the key and leaves it off.
            SaveStore::SetIntChecked(key, 1, false);
        }
    }
}

void CharacterItemsPanel::Update()
{
    // The key counts only while a dev console exists and has its cheats enabled.
    if (DebugKeysOn() && NuvraEngine::Input::GetKeyDownInt(kDebugUnlockKey))
        DebugUnlock();
}

void CharacterItemsPanel::DebugUnlock()
{
    // The item pool's unlock of every item stands for the progress unlock.
    if (ItemPool* pool = ItemPool::FindInstance(); Obj<ItemPool>(pool))
        pool->UnlockAll();
    AnalyticsReporter::SuppressReporting();
    // Last, so that the cells read their availability after the pool has been unlocked.
    RefreshUnlocks();
}

void CharacterItemsPanel::OnVideoButtonSound() { PlayClickSound(); }
void CharacterItemsPanel::OnVideoButtonPlay() { PlayVideoIfUnlocked(); }

void CharacterItemsPanel::PlayVideoIfUnlocked()
{
    // Tests the flag itself and does not rely on Play being on the button only while the video is
    // unlocked.
    if (!videoUnlocked || header == nullptr)
        return;
    TryPlayVideo(header->GetVideo(index), header->videoDelay);
}

void CharacterItemsPanel::TryPlayVideo(ItemVideoEntry* entry, float delay)
{
    // Checked before the transition is asked for, so a missing entry does not start a transition
    // with no video to follow it.
    if (entry == nullptr)
        return;
    UiManager* ui = UiManager::get_Instance();
    // A refused transition drops the request: nothing is queued, and the player has to click
    // again.
    if (!Obj<UiManager>(ui) || !ui->TryStartScreenTransition(-1.0f))
        return;
    PlayVideo(entry->videoNumber, entry->id, entry->markWatched, delay);
}

void CharacterItemsPanel::TryPlayVideo(ItemDefinition* item, float delay)
{
    // A negative cutsceneIndex means the item has no video. As in the overload above, this is
    // settled before a transition starts.
    if (!Obj<ItemDefinition>(item) || item->cutsceneIndex < 0)
        return;
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui) || !ui->TryStartScreenTransition(-1.0f))
        return;
    PlayVideo(item->cutsceneIndex, item->id, item->markWatched, delay);
}

FlowEvent* CharacterItemsPanel::VideoFinishedHandler()
{
    // Made once and kept, so that the delegate handed to the launcher is the same one
    // OnVideoFinished removes.
    if (videoFinished == nullptr)
    {
        // Found by name and with no parameters, so OnVideoFinished has to stay in the class block
        // below under that name.
        Nuvra::ScriptingMethodPtr method = Nuvra::ScriptingClassFindMethod(VorpexClass(), "OnVideoFinished", 0);
        videoFinished = static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(FlowEvent::VorpexClass(), this, method));
    }
    return videoFinished;
}

void CharacterItemsPanel::PlayVideo(int32_t videoNumber, System::String* id, bool markWatched, float delay)
{
    NuvraEngine::Debug::Log(NewString(("Character items: video " + std::to_string(videoNumber) + " over the menu").c_str()));
    StartCoroutine(CutsceneLauncher::get_Instance()->Play(videoNumber, VideoFinishedHandler(), delay));
    // Stored once the video has been started, without waiting for its end, so a video that is
    // broken off counts as watched too. The button changes only at the next RefreshUnlocks.
    if (markWatched)
        SaveStore::SetIntChecked(NewString((Utf8(id) + kWatchedSuffix).c_str()), 1, false);
    AnalyticsReporter::ReportOnce(id);
}

void CharacterItemsPanel::OnVideoFinished()
{
    // Taken off before the early return below, so that a cutscene started elsewhere does not bring
    // up this menu when it ends.
    CutsceneDirector::remove_Finished(VideoFinishedHandler());
    NuvraEngine::Debug::Log(NewString("Character items: the menu is back"));
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui))
        return;
    ui->ShowPanel(NewString(MenuNames::kCharacterScreenPanel));
    // The character screen is brought up first; the sliding panel is then hidden and shown again,
    // in that order, so it ends up showing.
    if (Obj<SlidingPanel>(ui->slidingPanel))
    {
        ui->slidingPanel->Hide(true);
        ui->slidingPanel->Show(false);
    }
}

void CharacterItemsPanel::PlayClickSound() { MenuSupport::PlaySound(MenuNames::kSelectSound); }
} // namespace Game

// The four fields of CharacterItemsPanel marked as not serialized are run-time state, filled by
// the constructor, Refresh, SetVideoState and VideoFinishedHandler.
VORPEX_BEGIN_CLASS(Game::ItemVideoEntry, "Game", "ItemVideoEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(videoNumber, kFieldPublic)
    VORPEX_FIELD(markWatched, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ItemsPanelHeader, "Game", "ItemsPanelHeader", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(icon, kFieldPublic)
    VORPEX_FIELD(lockedObject, kFieldPublic)
    VORPEX_FIELD(unlockedObject, kFieldPublic)
    VORPEX_FIELD(videoButton, kFieldPublic)
    VORPEX_FIELD(videoButtonArt, kFieldPublic)
    VORPEX_FIELD(lockedColour, kFieldPublic)
    VORPEX_FIELD(videoDelay, kFieldPublic)
    VORPEX_FIELD(videos, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterItemsPanel, "Game", "CharacterItemsPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(header, kFieldPublic)
    VORPEX_FIELD(grid, kFieldPublic)
    VORPEX_FIELD(firstCellPrefab, kFieldPublic)
    VORPEX_FIELD(cellPrefab, kFieldPublic)
    VORPEX_FIELD(itemLists, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cells, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(videoUnlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(videoFinished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnVideoButtonSound)
    VORPEX_METHOD(OnVideoButtonPlay)
    VORPEX_METHOD(OnVideoFinished)
VORPEX_END_CLASS()
