#pragma once
// The records screen the main menu's options open: five tab pages, the
// page shown last kept in the player preferences; page 0 lists the player's
// statistics as rows, page 4 the named scores (EntryListPanel).
//
//   records->ShowPage(0);         // the statistics page, stored as the last one
//   records->Back();              // the main menu again

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Behaviour;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Kite
{
class KiteGrid;
}

namespace Game
{
class ScoreEntry;
class UILabel;

// One row of the statistics page: the statistics it sums and the character
// it reads them for (-1 every character together).
class StatisticsRow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StatisticsRow, NuvraEngine::ScriptBehaviour)
public:
    using TextList = System::Collections::Generic::List<System::String*>;

    void ManagedConstructor() override;
    void Start();
    // The row's text: the statistics' ids and their summed lifetime value.
    void Refresh();

    // Serialized.
    UILabel* label;
    TextList* statistics;
    int32_t character;
};

class RecordsTab : public System::Object
{
    VORPEX_CLASS(RecordsTab, System::Object)
public:
    // Content shown, the tab's button disabled, while the page shows; a
    // page without content or button skips that part.
    void SetShown(bool shown);
    // A copy of the page prefab at the anchor; instance stays none when the
    // copy is not a game object.
    void OpenPrefab();
    void DestroyInstance();

    NuvraEngine::GameObject* content;
    NuvraEngine::Behaviour* tabButton;
    NuvraEngine::Transform* anchor;
    NuvraEngine::GameObject* prefab;
    NuvraEngine::GameObject* instance;
};

class StatisticsTab : public RecordsTab
{
    VORPEX_CLASS(StatisticsTab, RecordsTab)
public:
    using RowList = System::Collections::Generic::List<StatisticsRow*>;

    // Rows for every listed statistic definition of the progress tracker.
    void FillFromStatistics();
    // Per character: rows for -1 up to the last character index; else one row.
    void AddStatistic(System::String* id, bool perCharacter, bool reposition);
    StatisticsRow* CreateRow(System::String* id);
    StatisticsRow* CreateRowForCharacter(System::String* id, int32_t character);
    void RebuildKeptRows();
    void Clear();

    Kite::KiteGrid* grid;
    NuvraEngine::GameObject* rowPrefab;
    RowList* keptRows;
    RowList* rows;
    bool fillFromStatistics;

private:
    StatisticsRow* PlaceRow();
};

class RecordsPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RecordsPanel, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    // Pages 0 and 4 show; any other value is logged. Every value is stored.
    void ShowPage(int32_t value);
    void ShowStatisticsTab();
    void ShowTab4();
    void HideAllTabs();
    void Back();
    // The tab buttons' handlers.
    void ShowPage0() { ShowPage(0); }
    void ShowPage4() { ShowPage(4); }

    // Serialized, in this order.
    int32_t page;
    StatisticsTab* statisticsTab;
    RecordsTab* tab1;
    RecordsTab* tab2;
    RecordsTab* tab3;
    RecordsTab* tab4;
};

// The named scores of the score keeper as a scrolling list, with a second
// view that joins them into one text.
class EntryListPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EntryListPanel, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    using EntryList = System::Collections::Generic::List<ScoreEntry*>;

    void Start();
    void Populate();
    void Close();
    void ShowTextView();
    void ShowListView();
    void BuildText();

    // Serialized, in this order.
    NuvraEngine::GameObject* rowPrefab;
    NuvraEngine::GameObject* grid;
    ObjectList* rows;
    EntryList* entries;
    NuvraEngine::GameObject* listView;
    NuvraEngine::GameObject* textView;
    UILabel* textLabel;
};
} // namespace Game
