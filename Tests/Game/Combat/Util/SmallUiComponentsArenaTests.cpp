// The language chooser fills its popup with the named known languages
// only and switches the language on a pick; the link opener opens nothing
// for a tap beside every link or on an object without a label; the panel
// relay forwards each of its calls to the right panel and fails on a
// missing one; the entry group indexes its list with the range check.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Util/LanguageSelector.h"
#include "Game/Combat/Util/OpenUrlOnClick.h"
#include "Game/Combat/Util/EntryGroup.h"
#include "Game/Combat/Util/PanelRelay.h"
#include "Game/UI/Panels/RelayedPanel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Game/UI/Toolkit/LanguageListFonts.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Player/ApplicationPlatformServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

// Adds nothing to its base; it only gives these cases a suite of their own. Each scenario function
// runs inside the arena and reports through Trace, and the test body compares the collected lines
// afterwards. The number that opens an expected line is the count of frames stepped so far.
class SmallUiComponentsArenaTests : public CoreArenaTest
{
};

void Languages(GameArena& arena)
{
    // A table whose header names an empty column between two languages.
    System::ArrayOf<System::String*>* known = Nuvra::Vorpex::NewArray<System::String*>(3);
    (*known)[0] = NewString("en");
    (*known)[1] = NewString("");
    (*known)[2] = NewString("fr");
    // The static language table is filled before the components get their first frame, so the
    // selector already finds it when the popup's items are built.
    Localization::loaded = true;
    Localization::knownLanguages = known;
    // The current language is the last entry and not the first, so "value fr" in the trace shows
    // that the popup took over the language and did not just select its top item.
    Localization::language = NewString("fr");

    NuvraEngine::GameObject* holder = NuvraEngine::GameObject::New(NewString("Language popup"));
    UIPopupList* popup = holder->AddComponent<UIPopupList>();
    LanguageSelector* selector = holder->AddComponent<LanguageSelector>();
    // The items are read only after this frame; the scenario itself never fills the popup, sets
    // the selector's popup field or adds the fonts component.
    arena.StepFrames(1);
    // A separator follows each item, so an empty name that slipped in would be visible as
    // "en;;fr;".
    std::string items;
    for (int32_t i = 0; i < popup->items->GetCount(); ++i)
        items += Utf8((*popup->items)[i]) + ";";
    Trace("items %s value %s popup found %d fonts added %d", items.c_str(), Utf8(popup->get_value()).c_str(),
          selector->popup == popup ? 1 : 0, holder->GetComponent<LanguageListFonts>() != nullptr ? 1 : 0);

    // A pick on the popup raises the change with the popup as the current one.
    popup->set_value(NewString("en"));
    // The handler takes no argument; the popup it serves is handed over in this static field. It
    // is cleared right after the call so that no later code takes this popup for the current one.
    UIPopupList::current = popup;
    selector->OnLanguageChange();
    UIPopupList::current = nullptr;
    Trace("language after the pick: %s", Utf8(Localization::language).c_str());
}

TEST_F(SmallUiComponentsArenaTests, TheLanguagePopupListsOnlyNamedLanguagesAndAPickSwitches)
{
    const ArenaRun run = Run(&Languages);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 items en;fr; value fr popup found 1 fonts added 1",
        "1 language after the pick: en",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Stands in for the platform's services and keeps each URL as its own copy instead of opening it,
// so the number of opened links can be counted after the taps.
struct RecordingOpener final : Nuvra::ApplicationPlatformServices
{
    void OpenPlatformURL(const char* url) override { m_Opened.emplace_back(url); }
    int32_t GetInternetReachability() override { return 0; }
    std::vector<std::string> m_Opened;
};

void Links(GameArena& arena)
{
    RecordingOpener opener;
    // The opener lives on this function's stack, so the previous services have to be put back
    // before the return; otherwise the global pointer would outlive its object.
    Nuvra::ApplicationPlatformServices* previous = Nuvra::SetApplicationPlatformServices(&opener);
    NuvraEngine::GameObject* plain = NuvraEngine::GameObject::New(NewString("Plain label"));
    UILabel* label = plain->AddComponent<UILabel>();
    label->set_text(NewString("No link in this text"));
    OpenUrlOnClick* onLabel = plain->AddComponent<OpenUrlOnClick>();
    NuvraEngine::GameObject* bare = NuvraEngine::GameObject::New(NewString("No label"));
    OpenUrlOnClick* onBare = bare->AddComponent<OpenUrlOnClick>();
    arena.StepFrames(1);
    // The tap is placed on the label itself. The click therefore meets text that has no link, and
    // does not fail to open something merely because it landed elsewhere.
    UICamera::lastWorldPosition = plain->get_transform()->get_position();
    onLabel->OnClick();
    // This object has no UILabel, so the click must end quietly here: an exception would keep the
    // scenario from reaching its trace line.
    onBare->OnClick();
    Nuvra::SetApplicationPlatformServices(previous);
    Trace("opened %zu", opener.m_Opened.size());
}

TEST_F(SmallUiComponentsArenaTests, ATapWithoutALinkUnderItOpensNothing)
{
    const ArenaRun run = Run(&Links);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"1 opened 0"});
}

// Builds a panel whose starting values make each relay call visible: the counter is 7, so a reset
// to 0 shows; the companion starts active, so hiding shows; the tween starts disabled, so playing
// shows.
RelayedPanel* MakeRelayedPanel(const char* name, bool resetEnabled)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(NewString(name));
    RelayedPanel* panel = object->AddComponent<RelayedPanel>();
    panel->resetEnabled = resetEnabled;
    panel->counter = 7;
    panel->companion = NuvraEngine::GameObject::New(NewString((std::string(name) + " companion").c_str()));
    Kite::KiteTweenPosition* tween = object->AddComponent<Kite::KiteTweenPosition>();
    tween->to = NuvraEngine::Vector3(10.0f, 0.0f, 0.0f);
    tween->duration = 1.0f;
    // Switched off before any frame passes, so a tween found enabled later was started by the
    // relay.
    tween->set_enabled(false);
    panel->tween = tween;
    return panel;
}

void Relay(GameArena& arena)
{
    RelayedPanel* first = MakeRelayedPanel("First", true);
    RelayedPanel* second = MakeRelayedPanel("Second", false);
    PanelRelay* relay = NuvraEngine::GameObject::New(NewString("Relay"))->AddComponent<PanelRelay>();
    relay->firstPanel = first;
    relay->secondPanel = second;
    arena.StepFrames(1);

    // Each call reaches only its own panel: the second's counter, companion
    // and tween stay untouched by the reset, the first's by the others.
    relay->ResetFirst();
    relay->HideSecondObject();
    Trace("reset: first %d second %d; hidden: first companion %d second companion %d", first->counter,
          second->counter, first->companion->get_activeSelf() ? 1 : 0, second->companion->get_activeSelf() ? 1 : 0);
    // Shows the companion hidden above again, so "shown 1" proves a change and not the starting
    // state.
    relay->ShowSecondObject();
    relay->PlaySecondTween();
    Trace("shown %d; tweens playing: first %d second %d", second->companion->get_activeSelf() ? 1 : 0,
          first->tween->get_enabled() ? 1 : 0, second->tween->get_enabled() ? 1 : 0);

    // A reset with the switch off keeps the value.
    relay->firstPanel = second;
    // The relay now holds the second panel as its first, and that panel was made with resetEnabled
    // false. Its counter must stay 7, where the same call took the other panel's counter from 7 to
    // 0.
    relay->ResetFirst();
    Trace("reset with the switch off keeps %d", second->counter);

    // A destroyed companion is skipped; a missing panel is an error.
    NuvraEngine::Object::DestroyImmediate(second->companion);
    // The companion was destroyed immediately, within this frame, so the call already meets the
    // dead object; "nothing" means that no exception came out.
    Trace("gone companion: %s", Raised([&] { relay->HideSecondObject(); }).c_str());
    relay->firstPanel = nullptr;
    relay->secondPanel = nullptr;
    // Each call has its own Raised, so the exception of one does not keep the next from being
    // tried.
    Trace("missing panels: %s %s %s", Raised([&] { relay->ResetFirst(); }).c_str(),
          Raised([&] { relay->ShowSecondObject(); }).c_str(), Raised([&] { relay->PlaySecondTween(); }).c_str());
}

TEST_F(SmallUiComponentsArenaTests, ThePanelRelayForwardsEachCallToItsOwnPanel)
{
    const ArenaRun run = Run(&Relay);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 reset: first 0 second 7; hidden: first companion 1 second companion 0",
        "1 shown 1; tweens playing: first 0 second 1",
        "1 reset with the switch off keeps 7",
        "1 gone companion: nothing",
        "1 missing panels: System.NullReferenceException System.NullReferenceException "
        "System.NullReferenceException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Needs no scene and steps no frame, which is why its expected lines all start with 0.
void Entries(GameArena&)
{
    EntryGroup* group = Nuvra::Vorpex::New<EntryGroup>();
    System::Object* a = NewString("a");
    System::Object* b = NewString("b");
    Trace("new group holds %d; read of 0: %s", group->entries->GetCount(), Raised([&] { group->get_Item(0); }).c_str());
    group->entries->Add(a);
    group->set_Item(0, b);
    // Compares object identity, not text: the write must have replaced a with b at index 0, and
    // GetEntries must hand out the group's own list and not a copy.
    Trace("after the write: same %d; list is the group's %d", group->get_Item(0) == b ? 1 : 0,
          EntryGroup::GetEntries(group) == group->entries ? 1 : 0);
    // With one entry only index 0 is valid, so 1 is the first index past the end and -1 lies below
    // the range. The write at 1 raises too: set_Item replaces an entry and never appends one.
    Trace("outside: %s %s %s", Raised([&] { group->get_Item(1); }).c_str(),
          Raised([&] { group->get_Item(-1); }).c_str(), Raised([&] { group->set_Item(1, a); }).c_str());
    // GetEntries is static, so a null group reaches it as an ordinary argument; the expected
    // result is an exception, not a null list.
    Trace("null group: %s", Raised([] { EntryGroup::GetEntries(nullptr); }).c_str());
}

TEST_F(SmallUiComponentsArenaTests, TheEntryGroupChecksEveryIndex)
{
    const ArenaRun run = Run(&Entries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 new group holds 0; read of 0: System.ArgumentOutOfRangeException",
        "0 after the write: same 1; list is the group's 1",
        "0 outside: System.ArgumentOutOfRangeException System.ArgumentOutOfRangeException "
        "System.ArgumentOutOfRangeException",
        "0 null group: System.NullReferenceException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
