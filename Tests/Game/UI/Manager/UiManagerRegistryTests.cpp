// The UI manager's registry, companions, modal stack and focus records on
// panels built in code, with the toolkit's fake event system standing for
// the game's event camera.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/UI/Manager/ModalPanel.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Tests/Support/FakeKiteEventSystem.h"

#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;

// The helpers look straight into the manager's lists, so the tests can tell a change in its
// records from a change in the objects.
class UiManagerRegistry : public UiManagerTest
{
protected:
    int32_t PanelCount() { return m_Ui->panels->GetCount(); }
    GameObject* PanelObject(int32_t index) { return (*m_Ui->panels)[index]->get_gameObject(); }
    // Counts entries rather than testing for presence, because one panel can be on the stack more
    // than once.
    int32_t StackCount(GameObject* panel)
    {
        int32_t count = 0;
        for (int32_t index = 0; index < m_Ui->modalStack->GetCount(); ++index)
            count += (*m_Ui->modalStack)[index] == panel;
        return count;
    }
    // Searches direct children and returns the first match, or null. Names are compared as text,
    // since Name() makes a new string on each call.
    GameObject* Child(GameObject* parent, const char* name)
    {
        NuvraEngine::Transform* transform = parent->get_transform();
        for (int32_t index = 0; index < transform->get_childCount(); ++index)
            if (Game::TextEquals(transform->GetChild(index)->get_gameObject()->get_name(), Name(name)))
                return transform->GetChild(index)->get_gameObject();
        return nullptr;
    }
};

TEST_F(UiManagerRegistry, TheHudSlotIsFilledByInstantiationAndReturnedWithoutActivating)
{
    MakePanelPrefab("Hud", kHud);
    Kite::ToolkitPanel* hud = m_Ui->GetOrCreatePanel(Name("Hud"));
    // op_Implicit rejects a destroyed object as well as a null one, which a plain pointer check
    // would not.
    ASSERT_TRUE(Object::op_Implicit(hud));
    EXPECT_EQ(std::string(Vorpex::StringToUtf8(hud->get_gameObject()->get_name()).c_str()), "Panel_Hud");
    EXPECT_EQ(hud->get_Alpha(), 0.0f) << "the HUD starts clear and fades in after a frame";
    EXPECT_NE(m_Ui->get_HudPanel(), nullptr);
    // 20 frames are about 0.33 s, enough for the fade from 0 to 1 to finish.
    Step(20);
    EXPECT_EQ(hud->get_Alpha(), 1.0f);

    // Switched off directly, so that a GetOrCreatePanel that activated what it finds would be
    // noticed.
    hud->get_gameObject()->SetActive(false);
    EXPECT_EQ(m_Ui->GetOrCreatePanel(Name("Hud")), hud);
    EXPECT_FALSE(hud->get_gameObject()->get_activeSelf());
    // The second call took the panel from the HUD slot and built no other instance.
    EXPECT_EQ(PanelCount(), 1);
}

TEST_F(UiManagerRegistry, TwoInstancesOfOneNameAreFoundFirstAndActedOnTogether)
{
    MakePanelPrefab("Plain");
    Kite::ToolkitPanel* first = m_Ui->CreatePanel(Name("Plain"));
    // CreatePanel doesn't look for an existing panel: a second call with the same name adds a
    // second instance.
    Kite::ToolkitPanel* second = m_Ui->CreatePanel(Name("Plain"));
    ASSERT_EQ(PanelCount(), 2);
    ASSERT_NE(first, second);
    EXPECT_TRUE(NuvraEngine::Object::op_Equality(first->get_gameObject()->get_transform()->get_parent(),
                                                 m_Ui->panelRoot->get_transform()));
    // Instances keep the prefab's exact name without a suffix, which is why one name reaches both
    // of them.
    EXPECT_TRUE(Game::TextEquals(first->get_gameObject()->get_name(), second->get_gameObject()->get_name()));
    // A lookup returns the first match in list order, here the older panel, whereas hide, show and
    // destroy below act on every match.
    EXPECT_EQ(m_Ui->FindAndActivatePanel(Name("Plain")), first);

    m_Ui->HidePanel(Name("Plain"));
    EXPECT_FALSE(first->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    m_Ui->ShowPanel(Name("Plain"));
    EXPECT_TRUE(first->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(second->get_gameObject()->get_activeSelf());
    m_Ui->DestroyPanel(Name("Plain"), 0);
    // The list entries go inside the call, but the objects live on until the end of the frame,
    // hence the Step before they are tested.
    EXPECT_EQ(PanelCount(), 0);
    Step(1);
    EXPECT_FALSE(Object::op_Implicit(first));
    EXPECT_FALSE(Object::op_Implicit(second));
}

TEST_F(UiManagerRegistry, DestroyingAllKeepsTheFirstKeepablePanelAndClearsTheHudSlot)
{
    MakePanelPrefab("Loading");
    MakePanelPrefab("Results");
    MakePanelPrefab("Hud", kHud);
    MakePanelPrefab("Plain");
    // The list keeps creation order, so Loading is entry 0.
    for (const char* name : {"Loading", "Results", "Hud", "Plain"})
        m_Ui->CreatePanel(Name(name));
    ASSERT_EQ(PanelCount(), 4);
    Kite::ToolkitPanel* loading = (*m_Ui->panels)[0];
    // The first argument asks to keep one panel; with false, as in the test of destroyed panels
    // further down, the list ends up empty.
    m_Ui->DestroyAllPanels(true, false);
    ASSERT_EQ(PanelCount(), 1);
    EXPECT_EQ((*m_Ui->panels)[0], loading);
    EXPECT_EQ(m_Ui->get_HudPanel(), nullptr);
    // With the slot cleared and the entry gone, no route leads to the old HUD any more.
    EXPECT_EQ(m_Ui->FindAndActivatePanel(Name("Hud")), nullptr);
    EXPECT_EQ(m_Ui->modalStack->GetCount(), 0);
    Step(1);
    EXPECT_TRUE(Object::op_Implicit(loading));
    // Counted after a frame, when the three destroyed panels have left the root and Loading alone
    // remains.
    EXPECT_EQ(m_Ui->panelRoot->get_transform()->get_childCount(), 1);
}

TEST_F(UiManagerRegistry, CompanionsFollowTheirPanelOnlyWhereThePanelIsFound)
{
    MakePanelPrefab("ModeA");
    // The companion's object name is the panel name plus "_Companion", without the "Panel_" prefix
    // that the panel's own object carries.
    MakeObjectPrefab("ModeA_Companion");
    Kite::ToolkitPanel* panel = m_Ui->CreatePanel(Name("ModeA"));
    GameObject* companion = m_Ui->FindPanelCompanion(Name("ModeA"));
    ASSERT_TRUE(Object::op_Implicit(companion)) << "companion name A brings its companion";
    EXPECT_TRUE(NuvraEngine::Object::op_Equality(companion->get_transform()->get_parent(),
                                                 m_Ui->companionRoot->get_transform()));
    // A second companion of the same name: the first one is found.
    GameObject* later = MakeObject("ModeA_Companion", m_Ui->companionRoot);
    // Listed by hand after the first one, because EnsureCompanion returns an existing companion
    // and would not make a second.
    m_Ui->companions->Add(later);
    EXPECT_EQ(m_Ui->FindPanelCompanion(Name("ModeA")), companion);
    EXPECT_EQ(m_Ui->EnsureCompanion(Name("ModeA")), companion);

    m_Ui->HidePanel(Name("ModeA"));
    // Hiding reaches every companion of that name, unlike the lookup, which stops at the first.
    EXPECT_FALSE(companion->get_activeSelf());
    EXPECT_FALSE(later->get_activeSelf());
    m_Ui->ShowPanel(Name("ModeA"));
    EXPECT_TRUE(panel->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(companion->get_activeSelf()) << "showing leaves companions alone";
    EXPECT_EQ(m_Ui->FindAndActivatePanel(Name("ModeA")), panel);
    // FindAndActivatePanel does what ShowPanel leaves out: it wakes the companion along with the
    // panel.
    EXPECT_TRUE(companion->get_activeSelf());
    EXPECT_FALSE(later->get_activeSelf()) << "only the first companion is looked at";
}

TEST_F(UiManagerRegistry, MissingPrefabsAndUnregisteredNamesChangeNothing)
{
    MakePanelPrefab("Plain");
    Kite::ToolkitPanel* plain = m_Ui->CreatePanel(Name("Plain"));
    // The data store holds no prefab under this name, so there is nothing to instantiate and the
    // result is null.
    EXPECT_EQ(m_Ui->CreatePanel(Name("Missing")), nullptr);
    EXPECT_EQ(m_Ui->GetOrCreatePanel(Name("Missing")), nullptr);
    EXPECT_EQ(m_Ui->EnsureCompanion(Name("Missing")), nullptr);
    EXPECT_EQ(PanelCount(), 1);
    // A failed creation leaves no half-built object behind under the root either.
    EXPECT_EQ(m_Ui->panelRoot->get_transform()->get_childCount(), 1);

    struct Case
    {
        const char* m_What;
        // The calls are lambdas without captures, which convert to plain function pointers; the
        // manager is therefore passed in as an argument.
        void (*m_Call)(Game::UiManager* ui);
    };
    const Case cases[] = {
        {"hide", [](Game::UiManager* ui) { ui->HidePanel(Name("Unknown")); }},
        {"show", [](Game::UiManager* ui) { ui->ShowPanel(Name("Unknown")); }},
        {"destroy", [](Game::UiManager* ui) { ui->DestroyPanel(Name("Unknown"), 0); }},
    };
    for (const Case& each : cases)
    {
        each.m_Call(m_Ui);
        // Two frames give any deferred destruction or fade time to show before the known panel is
        // checked.
        Step(2);
        EXPECT_EQ(PanelCount(), 1) << each.m_What;
        EXPECT_TRUE(plain->get_gameObject()->get_activeSelf()) << each.m_What;
    }
    EXPECT_EQ(m_Ui->FindAndActivatePanel(Name("Unknown")), nullptr);
    // The panel has no modal component and was not pushed, so there is nothing to pop and the
    // result is false.
    EXPECT_FALSE(m_Ui->PopModal(plain->get_gameObject()));
}

TEST_F(UiManagerRegistry, NothingIsDestroyedWhileTheGameIsQuitting)
{
    MakePanelPrefab("Plain");
    Kite::ToolkitPanel* plain = m_Ui->CreatePanel(Name("Plain"));
    // Set after the panel exists, so the flag affects the destroy call alone; TearDown clears it
    // for the next test.
    Game::GameFlowController::IsQuitting = true;
    EXPECT_EQ(m_Ui->DestroyPanel(Name("Plain"), 0), nullptr);
    // Frames run in case a destruction had been queued rather than carried out at once.
    Step(2);
    EXPECT_EQ(PanelCount(), 1);
    EXPECT_TRUE(Object::op_Implicit(plain));
}

TEST_F(UiManagerRegistry, WalksPassOverPanelsOtherCodeDestroyed)
{
    MakePanelPrefab("Plain");
    Kite::ToolkitPanel* first = m_Ui->CreatePanel(Name("Plain"));
    Kite::ToolkitPanel* second = m_Ui->CreatePanel(Name("Plain"));
    // DestroyImmediate takes effect at once and bypasses the manager, so its list now holds a dead
    // first entry.
    Object::DestroyImmediate(first->get_gameObject());
    ASSERT_EQ(PanelCount(), 2) << "a panel destroyed behind the manager stays listed";
    // The dead entry comes first in the list, so the lookup has to step over it to reach the
    // living panel.
    EXPECT_EQ(m_Ui->FindAndActivatePanel(Name("Plain")), second);
    m_Ui->HidePanel(Name("Plain"));
    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    // Walks the same list with the dead entry still in it.
    m_Ui->HideAllPanels();
    Step(1);
    m_Ui->DestroyPanel(Name("Plain"), 0);
    // Two entries were listed; destroying by name removed the living one, 2 - 1 = 1.
    EXPECT_EQ(PanelCount(), 1) << "the dead entry is passed over, not removed";
    m_Ui->DestroyAllPanels(false, false);
    // Destroying everything empties the list, dead entries included, which destroying by name does
    // not.
    EXPECT_EQ(PanelCount(), 0);
}

TEST_F(UiManagerRegistry, RegisteredObjectsAreFoundByNameAndDeadOnesDropped)
{
    GameObject* dead = MakeObject("Gone");
    GameObject* live = MakeObject("Kept");
    // The object to be destroyed is added first, so a search for the other one has to pass it.
    m_Ui->registeredObjects->Add(dead);
    m_Ui->registeredObjects->Add(live);
    Object::DestroyImmediate(dead);
    EXPECT_EQ(m_Ui->FindRegisteredObject(Name("Kept")), live);
    // The search itself removed the dead entry, taking the list from 2 to 1. The panel list
    // behaves differently: it keeps its dead entries.
    EXPECT_EQ(m_Ui->registeredObjects->GetCount(), 1);
    EXPECT_EQ(m_Ui->FindRegisteredObject(Name("Gone")), nullptr);
}

// --- Modal stack and focus records -----------------------------------------------

TEST_F(UiManagerRegistry, AModalPanelShownAgainIsOnTopWithItsSelectionBack)
{
    FakeKiteEventSystem events;
    // Focus is recorded and restored in controller mode, so it has to be on before the panels are
    // created and hidden.
    SetControllerMode(true);
    MakePanelPrefab("Menu", kModal | kTwoButtons);
    MakePanelPrefab("Dialog", kModal);
    GameObject* menu = m_Ui->CreatePanel(Name("Menu"))->get_gameObject();
    GameObject* dialog = m_Ui->CreatePanel(Name("Dialog"))->get_gameObject();
    ASSERT_EQ(m_Ui->modalStack->GetCount(), 2);
    // Entry 0 is the top of the stack: the newest panel goes in front of the older ones.
    EXPECT_EQ((*m_Ui->modalStack)[0], dialog);
    GameObject* buttonB = Child(menu, "ButtonB");
    events.Select(buttonB);

    // Hiding takes the panel off the stack and records the selected button, so the selection has
    // to be made before this call.
    m_Ui->HidePanel(Name("Menu"));
    EXPECT_EQ(StackCount(menu), 0);
    // Selection and log are emptied, so what is checked below comes from ShowPanel alone.
    events.Select(nullptr);
    events.m_Notified.clear();
    m_Ui->ShowPanel(Name("Menu"));
    EXPECT_EQ((*m_Ui->modalStack)[0], menu);
    EXPECT_EQ(events.GetSelectedObject(), buttonB);
    // Each button hears both notifications, the selection one first; then
    // the selection itself tells the matching button.
    EXPECT_EQ(events.m_Notified,
              (std::vector<std::string>{"OnSelect", "OnHover", "OnSelect", "OnHover", "OnSelect"}));
    // The start flag follows the recorded focus: it is set on the button that was selected and
    // cleared on its sibling.
    EXPECT_FALSE(Child(menu, "ButtonA")->GetComponent<Kite::ToolkitKeyNavigation>()->startsSelected);
    EXPECT_TRUE(buttonB->GetComponent<Kite::ToolkitKeyNavigation>()->startsSelected);
    EXPECT_EQ(m_Ui->get_SavedFocus(), nullptr) << "the selection when the panel was pushed";
}

TEST_F(UiManagerRegistry, OutsideControllerModeNoFocusIsRecorded)
{
    FakeKiteEventSystem events;
    SetControllerMode(false);
    MakePanelPrefab("Menu", kModal | kTwoButtons);
    GameObject* menu = m_Ui->CreatePanel(Name("Menu"))->get_gameObject();
    events.Select(Child(menu, "ButtonB"));
    // Hidden with controller mode off, then shown with it on: if nothing is restored, the cause is
    // that nothing was recorded.
    m_Ui->HidePanel(Name("Menu"));
    SetControllerMode(true);
    events.Select(nullptr);
    events.m_Notified.clear();
    m_Ui->ShowPanel(Name("Menu"));
    // Without a record, the buttons are not even notified, let alone selected.
    EXPECT_TRUE(events.m_Notified.empty());
    EXPECT_EQ(events.GetSelectedObject(), nullptr);
}

TEST_F(UiManagerRegistry, APanelPushedByItselfAndByTheManagerIsOnTheStackTwice)
{
    MakePanelPrefab("Dialog", kModal | kSelfPushing);
    GameObject* dialog = m_Ui->CreatePanel(Name("Dialog"))->get_gameObject();
    // One entry comes from the component when it is enabled and one from the manager when it
    // creates the panel; the stack does not merge duplicates.
    EXPECT_EQ(StackCount(dialog), 2);
    // One pop removes one entry, so a panel pushed twice needs two pops to leave the stack.
    EXPECT_TRUE(m_Ui->PopModal(dialog));
    EXPECT_EQ(StackCount(dialog), 1);
}

TEST_F(UiManagerRegistry, DestroyingAHiddenPanelPopsNothing)
{
    MakePanelPrefab("Dialog", kModal);
    GameObject* dialog = m_Ui->CreatePanel(Name("Dialog"))->get_gameObject();
    m_Ui->HidePanel(Name("Dialog"));
    // Hiding removed the panel's entry, so this push by hand makes the count exactly 1 while the
    // panel is inactive.
    m_Ui->PushModal(dialog);
    m_Ui->DestroyPanel(Name("Dialog"), 0);
    EXPECT_EQ(StackCount(dialog), 1) << "a hidden panel counts as not modal";
}

TEST_F(UiManagerRegistry, OnlyTheNewestModalPanelIsFocusable)
{
    MakePanelPrefab("Lower", kModal);
    MakePanelPrefab("Upper", kModal);
    MakePanelPrefab("Exempt", kExempt);
    MakePanelPrefab("Hidden", kModal);
    // Creates the panel and returns the modal component of the instance, not of the prefab; the
    // checks need the live one.
    auto modalOf = [&](const char* name) {
        return m_Ui->CreatePanel(Name(name))->get_gameObject()->GetComponent<Game::ModalPanel>();
    };
    Game::ModalPanel* lower = modalOf("Lower");
    Game::ModalPanel* exempt = modalOf("Exempt");
    Game::ModalPanel* hidden = modalOf("Hidden");
    // Switched off directly instead of through HidePanel, so the "inactive" row depends on the
    // object's active state.
    hidden->get_gameObject()->SetActive(false);
    // Created last so that it is on top of the stack; creating another modal panel after it would
    // change the expected rows.
    Game::ModalPanel* upper = modalOf("Upper");
    const struct
    {
        const char* m_What;
        Game::ModalPanel* m_Modal;
        bool m_Focusable;
    } cases[] = {
        {"no component", nullptr, true}, {"inactive", hidden, false}, {"exempt", exempt, true},
        {"top of the stack", upper, true}, {"below the top", lower, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(m_Ui->IsPanelFocusable(each.m_Modal), each.m_Focusable) << each.m_What;
    EXPECT_FALSE(m_Ui->IsModalPanel(exempt->get_gameObject())) << "exempt panels stay out of modal handling";
    // IsPanelInteractive takes the object rather than the component: null passes, and a panel
    // below the top is refused as in the table.
    EXPECT_TRUE(m_Ui->IsPanelInteractive(nullptr));
    EXPECT_FALSE(m_Ui->IsPanelInteractive(lower->get_gameObject()));
}
} // namespace
} // namespace Nuvra::KiteTests

namespace Nuvra::KiteTests
{
namespace
{
// An event system whose first notification destroys another object, as a
// receiver of the selection notification might.
class DestroyingEvents final : public ::Kite::KiteEventSystem
{
public:
    // Installs itself on construction and puts the former system back on destruction, so an
    // instance belongs on the stack of the test that uses it.
    DestroyingEvents() : m_Previous(::Kite::SetKiteEventSystem(this)) {}
    ~DestroyingEvents() override { ::Kite::SetKiteEventSystem(m_Previous); }
    NuvraEngine::GameObject* GetSelectedObject() override { return m_Selected; }
    void SetSelectedObject(NuvraEngine::GameObject* selected, ::Kite::KiteControlScheme) override
    {
        m_Selected = selected;
        // Counts calls, including those that clear the selection; writing m_Selected directly, as
        // the test below does, is not counted.
        ++m_Selections;
    }
    ::Kite::KiteControlScheme GetCurrentScheme() override { return ::Kite::KiteControlScheme::Controller; }
    int32_t GetCurrentKey() override { return 0; }
    NuvraEngine::GameObject* GetCurrentPointerObject() override { return nullptr; }
    NuvraEngine::GameObject* GetControllerObject() override { return m_Selected; }
    bool GetInputHasFocus() override { return false; }
    void SetInputHasFocus(bool) override {}
    void Notify(NuvraEngine::GameObject* target, const char*, System::Object*) override
    {
        ++m_Notifications;
        // The victim dies when some other object is notified, not on a notification of its own.
        if (m_Victim != nullptr && target != m_Victim)
        {
            // Destroyed at once rather than at the end of the frame, so it is already gone when
            // the caller moves on to its next target.
            NuvraEngine::Object::DestroyImmediate(m_Victim);
            // Cleared so that the destruction happens once and the dead object is not compared
            // again.
            m_Victim = nullptr;
        }
    }
    bool GetKeyDown(int32_t) override { return false; }
    bool GetKey(int32_t) override { return false; }
    bool GetKeyUp(int32_t) override { return false; }
    float GetAxis(const char*) override { return 0.0f; }

    NuvraEngine::GameObject* m_Selected = nullptr;
    NuvraEngine::GameObject* m_Victim = nullptr;
    int m_Notifications = 0;
    int m_Selections = 0;

private:
    ::Kite::KiteEventSystem* m_Previous;
};

TEST_F(UiManagerRegistry, ARestoredFocusPassesOverAButtonANotificationDestroyed)
{
    DestroyingEvents events;
    SetControllerMode(true);
    MakePanelPrefab("Menu", kModal | kTwoButtons);
    GameObject* menu = m_Ui->CreatePanel(Name("Menu"))->get_gameObject();
    GameObject* buttonB = Child(menu, "ButtonB");
    // The field is written directly, so the selection counter stays at 0 until the manager selects
    // something itself.
    events.m_Selected = buttonB;
    m_Ui->HidePanel(Name("Menu"));
    events.m_Selected = nullptr;
    // Armed after the hide, so the button is still alive while the focus is recorded and dies
    // during the restore.
    events.m_Victim = buttonB;
    m_Ui->ShowPanel(Name("Menu"));
    EXPECT_FALSE(Object::op_Implicit(buttonB));
    // ButtonA's first notification destroys ButtonB, so ButtonA hears two and ButtonB none. With
    // both alive, the modal test above logs four before the selection.
    EXPECT_EQ(events.m_Notifications, 2) << "only the live button hears its two notifications";
    EXPECT_EQ(events.m_Selections, 0) << "the recorded button is gone: nothing to select";
    // Losing the recorded button does not stop the push: the panel still ends up on top of the
    // stack.
    EXPECT_EQ((*m_Ui->modalStack)[0], menu);
}
} // namespace
} // namespace Nuvra::KiteTests
