/*
 * Runs the records screen: RecordsPanel picks a page, its tabs show or hide their content, and
 * EntryListPanel lists the named scores. Opening a page goes through ShowPage, which asks for a
 * screen transition, hides every tab and then shows the chosen one. The statistics page turns the
 * progress tracker's flagged definitions into StatisticsRow copies under a grid, and each row
 * builds its own text in Refresh, called from its Start. A row must therefore have its statistics
 * and character set before it starts. The class blocks at the end register fields and methods with
 * the runtime.
 */
#include "Game/UI/Menus/RecordsPanel.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Score/ScoreEntry.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;

constexpr int32_t kStatisticsPage = 0;
constexpr int32_t kScoresPage = 4;
constexpr int32_t kDirectLaunch = 2;
constexpr int32_t kWrapLayout = 2;
// The joined text of the named scores (one line: the text field takes no line breaks).
constexpr const char* kEntryTextHead = "Scores:";
constexpr const char* kEntryPrefix = " ";
constexpr const char* kEntrySuffix = ";";
constexpr const char* kEntryTextTail = "";

// A copy of prefab at parent's world position and local rotation, under
// parent with unit scale; null when the copy is not a game object.
GameObject* PlaceCopy(GameObject* prefab, Transform* parent)
{
    // Position and rotation are taken from the parent before the copy is attached to it.
    Transform* place = Obj<Transform>(parent).operator->();
    NuvraEngine::Object* copy =
        NuvraEngine::Object::Instantiate(prefab, place->get_position(), place->get_localRotation());
    GameObject* object = NuvraEngine::InstanceAs<GameObject>(copy);
    if (object == nullptr)
        return nullptr;
    object->get_transform()->set_parent(place);
    // Set after the parent, so the copy ends at unit scale whatever attaching it did to the scale.
    object->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    return object;
}

// Whether the tracker keeps the statistic per character: only then does a
// row's character choose the value (every other row reads the one value).
bool KeptPerCharacter(System::String* id)
{
    // The first definition that matches the id decides. No tracker, no definitions or no match all
    // give false, and the row then reads the value with character -1.
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    for (int32_t d = 0; Obj<ProgressTracker>(tracker) && tracker->definitions != nullptr && d < tracker->definitions->GetCount(); ++d)
        if (ProgressStatDefinition* definition = (*tracker->definitions)[d]; definition != nullptr && definition->Matches(id))
            return definition->perCharacter;
    return false;
}

// A missing object is skipped, so callers can pass one that was never made.
void DestroyObject(GameObject* object)
{
    if (Obj<GameObject>(object))
        NuvraEngine::Object::Destroy(object);
}
} // namespace

// --- StatisticsRow ----------------------------------------------------------------------

void StatisticsRow::ManagedConstructor()
{
    // The base constructor runs first; the list is made here so that CreateRow can add an id
    // without testing for null.
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    statistics = Nuvra::Vorpex::New<TextList>();
}

void StatisticsRow::Start()
{
    Refresh();
}

// Sums all the row's statistics into one line. For character 2, a per-character statistic "a" of 5
// and a shared statistic "b" of 7 give "a + b (name): 12", where name is the localised name of
// character 2. Without a label or a list the text stays as it is.
void StatisticsRow::Refresh()
{
    if (!Obj<UILabel>(label) || statistics == nullptr)
        return;
    std::string names;
    int64_t total = 0;
    bool perCharacter = false;
    for (int32_t i = 0; i < statistics->GetCount(); ++i)
    {
        System::String* id = (*statistics)[i];
        names += (names.empty() ? "" : " + ") + Utf8(id);
        const bool kept = KeptPerCharacter(id);
        perCharacter = perCharacter || kept;
        // A statistic that is not kept per character is read with -1 whatever the row's character
        // is, so one row can mix both kinds.
        total += ProgressTracker::GetStatValue(id, 0, kept ? character : -1);
    }
    // The name is added only if at least one statistic depends on the character; a row for -1
    // stands for all of them and shows none.
    if (perCharacter && character >= 0)
        names += " (" + Utf8(Localization::Get(Text(MenuNames::kCharacterNamePrefix + std::to_string(character)))) + ")";
    label->set_text(Text(names + ": " + std::to_string(total)));
}

// --- RecordsTab -------------------------------------------------------------------------

void RecordsTab::SetShown(bool shown)
{
    // A page the screen does not have (this game's pages 1 to 3) holds neither.
    if (Obj<GameObject>(content))
        content->SetActive(shown);
    if (Obj<NuvraEngine::Behaviour>(tabButton))
        tabButton->set_enabled(!shown);
}

// Tabs without a prefab, whose content is already in the scene, skip this. An earlier instance is
// not removed here, so HideAllTabs or DestroyInstance has to run first.
void RecordsTab::OpenPrefab()
{
    if (!Obj<GameObject>(prefab))
        return;
    instance = PlaceCopy(prefab, anchor);
}

void RecordsTab::DestroyInstance()
{
    if (!Obj<GameObject>(prefab))
        return;
    DestroyObject(instance);
    // Cleared so that a later check does not meet the destroyed copy.
    instance = nullptr;
}

// --- StatisticsTab ----------------------------------------------------------------------

void StatisticsTab::FillFromStatistics()
{
    ProgressTracker* tracker = Obj<ProgressTracker>(ProgressTracker::get_Instance()).operator->();
    for (int32_t d = 0; tracker->definitions != nullptr && d < tracker->definitions->GetCount(); ++d)
    {
        ProgressStatDefinition* definition = (*tracker->definitions)[d];
        // Only definitions with the flag set are listed; the others get no row.
        if (definition == nullptr || !definition->flag)
            continue;
        ProgressStatDefinition::TextList* ids = definition->GetIds();
        for (int32_t i = 0; ids != nullptr && i < ids->GetCount(); ++i)
        {
            NuvraEngine::Debug::Log(NewString(("Records: statistic " + Utf8((*ids)[i])).c_str()));
            // Passes false for reposition because many rows follow one another; ShowStatisticsTab
            // lays the grid out once at the end.
            AddStatistic((*ids)[i], definition->perCharacter, false);
        }
    }
}

StatisticsRow* StatisticsTab::PlaceRow()
{
    // The copy is placed under the grid's own transform, which is what lets the grid arrange it.
    GameObject* copy = PlaceCopy(rowPrefab, Obj<Kite::KiteGrid>(grid)->get_transform());
    return Obj<StatisticsRow>(copy != nullptr ? copy->GetComponent<StatisticsRow>() : nullptr).operator->();
}

StatisticsRow* StatisticsTab::CreateRow(System::String* id)
{
    StatisticsRow* row = PlaceRow();
    // Added to whatever the copied row already lists, and Refresh sums all of it.
    row->statistics->Add(id);
    return row;
}

StatisticsRow* StatisticsTab::CreateRowForCharacter(System::String* id, int32_t character)
{
    StatisticsRow* row = CreateRow(id);
    row->character = character;
    return row;
}

void StatisticsTab::AddStatistic(System::String* id, bool perCharacter, bool reposition)
{
    if (!Obj<GameObject>(rowPrefab))
        return;
    // The list is not serialized, so it is made on first use.
    if (rows == nullptr)
        rows = Nuvra::Vorpex::New<RowList>();
    if (perCharacter)
    {
        // The upper bound is exclusive: with a last index of 3 this makes four rows, for -1, 0, 1
        // and 2, the first being the total over all characters.
        for (int32_t character = -1; character < CharacterKindUtil::GetLastIndex(); ++character)
            rows->Add(CreateRowForCharacter(id, character));
    }
    else
    {
        // The row's character is left as the prefab has it, since Refresh does not use it for a
        // statistic that is not kept per character.
        rows->Add(CreateRow(id));
    }
    if (reposition)
        Obj<Kite::KiteGrid>(grid)->Reposition();
}

// Replaces each kept row in the list by a fresh copy of the row prefab with the same settings;
// entries that are gone keep their place and are skipped. PlaceRow is used instead of CreateRow
// because no new id is to be added.
void StatisticsTab::RebuildKeptRows()
{
    for (int32_t i = 0; keptRows != nullptr && i < keptRows->GetCount(); ++i)
    {
        StatisticsRow* old = (*keptRows)[i];
        if (!Obj<StatisticsRow>(old))
            continue;
        StatisticsRow* row = PlaceRow();
        // The list itself is handed over, not its contents, so old and new row share it.
        row->statistics = old->statistics;
        row->character = old->character;
        (*keptRows)[i] = row;
    }
}

void StatisticsTab::Clear()
{
    DestroyInstance();
    // Kept rows are cleared only on a page that fills itself; otherwise the null in their place
    // makes both steps of the loop skip them.
    for (RowList* list : {rows, fillFromStatistics ? keptRows : nullptr})
    {
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
            if (StatisticsRow* row = (*list)[i]; Obj<StatisticsRow>(row))
                DestroyObject(row->get_gameObject());
        if (list != nullptr)
            list->Clear();
    }
}

// --- RecordsPanel -----------------------------------------------------------------------

void RecordsPanel::Start()
{
    // The page set in the inspector is only the fallback for a player who has no stored page yet.
    ShowPage(SaveStore::GetInt(NewString(MenuNames::kRecordsPageKey), page, true));
}

// Pages 1 to 3 have no view, so such a value changes nothing on screen but is still remembered as
// the current page.
void RecordsPanel::ShowPage(int32_t value)
{
    if (value == kStatisticsPage)
        ShowStatisticsTab();
    else if (value == kScoresPage)
        ShowTab4();
    else
        NuvraEngine::Debug::Log(NewString(("Records: page " + std::to_string(value) + " has no view").c_str()));
    page = value;
    SaveStore::SetInt(NewString(MenuNames::kRecordsPageKey), value, true);
}

// The transition is asked for first, so a refusal leaves sound, tabs and rows untouched.
void RecordsPanel::ShowStatisticsTab()
{
    if (!TryStartScreenTransition())
        return;
    PlaySound(MenuNames::kTabSound);
    // Has to come before OpenPrefab: it destroys each tab's instance and would otherwise remove
    // the copy just made.
    HideAllTabs();
    StatisticsTab* tab = Required(statisticsTab);
    tab->OpenPrefab();
    tab->SetShown(true);
    if (!tab->fillFromStatistics)
        return;
    // The page fills itself each time it opens: the rows of the last
    // opening go first, or every visit would list the statistics again.
    for (int32_t i = 0; tab->rows != nullptr && i < tab->rows->GetCount(); ++i)
        if (StatisticsRow* row = (*tab->rows)[i]; Obj<StatisticsRow>(row))
            DestroyObject(row->get_gameObject());
    if (tab->rows != nullptr)
        tab->rows->Clear();
    tab->FillFromStatistics();
    // Laid out after filling, as the rows were added without repositioning.
    Obj<Kite::KiteGrid>(tab->grid)->Reposition();
}

void RecordsPanel::ShowTab4()
{
    if (!TryStartScreenTransition())
        return;
    PlaySound(MenuNames::kTabSound);
    HideAllTabs();
    Required(tab4)->SetShown(true);
}

// Resets the screen to no page shown: contents off, all tab buttons enabled, instances destroyed.
// The caller's SetShown(true) then disables the button of the one page it opens.
void RecordsPanel::HideAllTabs()
{
    RecordsTab* tabs[] = {statisticsTab, tab1, tab2, tab3, tab4};
    for (RecordsTab* tab : tabs)
    {
        // All five tab records must exist, even those of pages without a view, or Required raises
        // the null-reference error.
        Required(tab)->SetShown(false);
        if (Obj<GameObject>(tab->instance))
        {
            NuvraEngine::Object::Destroy(tab->instance);
            tab->instance = nullptr;
        }
    }
}

void RecordsPanel::Back()
{
    GameFlowController* flow = Obj<GameFlowController>(GameFlowController::get_Instance()).operator->();
    // In a direct launch the button does nothing more: no sound, and the panel stays.
    if (!TryStartScreenTransition() || flow->launchMode == kDirectLaunch)
        return;
    PlaySound(MenuNames::kBackSound);
    // Leaving the screen puts the selected character back to 0.
    Obj<EntityRegistry>(EntityRegistry::get_Instance())->set_SelectedCharacter(0);
    DestroyPanel(MenuNames::kRecordsPanel);
    // A main menu panel that can be found is activated again; otherwise the flow controller is
    // asked to go to the menu.
    if (Obj<Kite::ToolkitPanel>(FindAndActivatePanel(FlowNames::kMainMenuPanel)))
        GetOrCreatePanel(FlowNames::kMainMenuPanel);
    else
        flow->GoToMenu(0);
}

// --- EntryListPanel ---------------------------------------------------------------------

void EntryListPanel::Start()
{
    ScoreKeeper* keeper = ScoreKeeper::get_Instance();
    // This is the keeper's own list, not a copy, so BuildText sees scores added later. Without a
    // keeper it is null and both views come out empty.
    entries = Obj<ScoreKeeper>(keeper) ? keeper->scoreTable : nullptr;
    Populate();
}

// Makes one row for each score. Rows are added and never removed here, so it is meant to run once,
// from Start; a second call would list the scores again.
void EntryListPanel::Populate()
{
    if (rows == nullptr)
        rows = Nuvra::Vorpex::New<ObjectList>();
    for (int32_t i = 0; entries != nullptr && i < entries->GetCount(); ++i)
    {
        ScoreEntry* entry = (*entries)[i];
        GameObject* row = Kite::KiteTools::AddChild(grid, rowPrefab);
        rows->Add(row);
        // The true also finds a label on an inactive child.
        UILabel* rowLabel = Obj<UILabel>(row->GetComponentInChildren<UILabel>(true)).operator->();
        rowLabel->set_text(Required(entry)->name);
        rowLabel->SetIntSettingLogged(kWrapLayout);
        rowLabel->MarkAsChanged();
        // The row's second element (its selection mark) stays off in a list.
        if (row->get_transform()->get_childCount() > 1)
            row->get_transform()->GetChild(1)->get_gameObject()->SetActive(false);
    }
    // Without a grid component the rows simply stay where they were added.
    if (Kite::KiteGrid* layout = Obj<GameObject>(grid) ? grid->GetComponent<Kite::KiteGrid>() : nullptr;
        Obj<Kite::KiteGrid>(layout))
        layout->Reposition();
}

void EntryListPanel::Close()
{
    PlaySound(MenuNames::kBackSound);
    DestroyPanel(MenuNames::kRecordsPanel);
}

void EntryListPanel::ShowTextView()
{
    // The views exclude each other, so each switch sets both. The text is built anew on every
    // switch to it, while the list rows date from Start.
    SetActive(textView, true);
    SetActive(listView, false);
    BuildText();
}

void EntryListPanel::ShowListView()
{
    SetActive(textView, false);
    SetActive(listView, true);
}

// Joins the names on one line: entries "A" and "B" give "Scores: A; B;", and no entries give just
// "Scores:".
void EntryListPanel::BuildText()
{
    std::string text = kEntryTextHead;
    for (int32_t i = 0; entries != nullptr && i < entries->GetCount(); ++i)
        text += kEntryPrefix + Utf8(Required((*entries)[i])->name) + kEntrySuffix;
    text += kEntryTextTail;
    System::String* joined = Text(text);
    UILabel* labelObject = Obj<UILabel>(textLabel).operator->();
    labelObject->set_text(joined);
    Kite::ToolkitTextInput* input = labelObject->get_gameObject()->GetComponent<Kite::ToolkitTextInput>();
    // Label and input field get the same string, so what is shown and what the field holds agree.
    // The input has to sit on the label's own object.
    Obj<Kite::ToolkitTextInput>(input)->set_value(joined);
}
} // namespace Game

// Fields appear in the order in which the header declares them, in this block and those below; a
// field added to one has to be added to the other. Those marked not serialized hold state made
// while the screen runs, such as instances, rows and entries.
VORPEX_BEGIN_CLASS(Game::StatisticsRow, "Game", "StatisticsRow", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(statistics, kFieldPublic)
    VORPEX_FIELD(character, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RecordsTab, "Game", "RecordsTab", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(content, kFieldPublic)
    VORPEX_FIELD(tabButton, kFieldPublic)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StatisticsTab, "Game", "StatisticsTab", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(grid, kFieldPublic)
    VORPEX_FIELD(rowPrefab, kFieldPublic)
    VORPEX_FIELD(keptRows, kFieldPublic)
    VORPEX_FIELD(rows, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fillFromStatistics, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RecordsPanel, "Game", "RecordsPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(page, kFieldPublic)
    VORPEX_FIELD(statisticsTab, kFieldPublic)
    VORPEX_FIELD(tab1, kFieldPublic)
    VORPEX_FIELD(tab2, kFieldPublic)
    VORPEX_FIELD(tab3, kFieldPublic)
    VORPEX_FIELD(tab4, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(ShowPage0)
    VORPEX_METHOD(ShowPage4)
    VORPEX_METHOD(Back)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EntryListPanel, "Game", "EntryListPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(rowPrefab, kFieldPublic)
    VORPEX_FIELD(grid, kFieldPublic)
    VORPEX_FIELD(rows, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(entries, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(listView, kFieldPublic)
    VORPEX_FIELD(textView, kFieldPublic)
    VORPEX_FIELD(textLabel, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(ShowTextView)
    VORPEX_METHOD(ShowListView)
VORPEX_END_CLASS()
