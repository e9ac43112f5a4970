// The upgrade slot widget group over widgets built in code: the ids they
// take from one pool table, their refreshes, and the assignment's stop at
// a data error.

#include "Tests/Kits/Kite/KiteTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Game/UI/UpgradeSlotWidget.h"
#include "Game/UI/UpgradeSlotWidgetGroup.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using Game::UpgradeSlotWidget;
using Game::UpgradeSlotWidgetGroup;

// Builds a group object with widgets beneath it and checks what assignment and refresh leave on
// them. SetUp makes the group and a pool table holding keys 1 and 2; the tests then add widgets
// through Widget, run the group, and compare the strings States derives from the widgets' fields.
// Widgets are remembered in creation order, so a position in the States result matches the order
// of the Widget calls.
class UpgradeSlotWidgetGroupTest : public KiteTest
{
protected:
    void SetUp() override
    {
        KiteTest::SetUp();
        m_Group = Add<UpgradeSlotWidgetGroup>(MakeObject("Group"));
        m_Table = Vorpex::New<UpgradeSlotWidgetGroup::PoolTable>();
        // Just these two keys exist, which is what lets a test use 7 as a key without an entry.
        for (const auto& [key, id] : std::vector<std::pair<int32_t, const char*>>{{1, "relic01"}, {2, "ability05"}})
        {
            auto* node = Vorpex::New<Game::UpgradeNode>();
            node->upgradeId = Vorpex::NewString(id);
            m_Table->Add(key, node);
        }
    }
    // A widget under the group for the pool key; a key of -1 has no slot
    // definition.
    UpgradeSlotWidget* Widget(int32_t key, bool active = true)
    {
        NuvraEngine::GameObject* object = MakeObject(("Slot " + std::to_string(m_Widgets.size())).c_str(),
                                                     m_Group->get_gameObject());
        // The active state is set before the component is added, so an inactive widget is never
        // attached to an active object.
        object->SetActive(active);
        auto* widget = Add<UpgradeSlotWidget>(object);
        // For -1 the slot is left unassigned, so the group meets a widget with no definition
        // rather than one with an odd key.
        if (key >= 0)
        {
            widget->slot = Vorpex::New<Game::UpgradeSlotDefinition>();
            widget->slot->poolKey = key;
        }
        m_Widgets.push_back(widget);
        return widget;
    }
    // Each widget's id and refreshes, "id/count/revealed".
    std::vector<std::string> States()
    {
        std::vector<std::string> states;
        for (UpgradeSlotWidget* widget : m_Widgets)
        {
            // A missing slot and a slot without an id both read as "-", so a widget the assignment
            // never reached gives "-/0".
            const bool bound = widget->slot != nullptr && widget->slot->upgradeId != nullptr;
            states.push_back((bound ? std::string(Vorpex::StringToUtf8(widget->slot->upgradeId).c_str()) : "-") + "/" +
                             std::to_string(widget->refreshCount) + (widget->revealed ? "/revealed" : ""));
        }
        return states;
    }

    UpgradeSlotWidgetGroup* m_Group = nullptr;
    UpgradeSlotWidgetGroup::PoolTable* m_Table = nullptr;
    std::vector<UpgradeSlotWidget*> m_Widgets;
};

TEST_F(UpgradeSlotWidgetGroupTest, AGroupWithoutWidgetsDoesNothing)
{
    LogCapture log;
    m_Group->AssignFromPool(m_Table);
    m_Group->RefreshAll();
    // The array itself must exist even with no children, since its length is read here.
    EXPECT_EQ(m_Group->widgets->GetLength(), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(UpgradeSlotWidgetGroupTest, ActiveWidgetsTakeTheirKeysIdsAndRefreshTogether)
{
    Widget(2);
    Widget(1);
    // Key 2 is repeated on purpose: a pool entry is not used up, and both widgets get "ability05".
    Widget(2);
    Widget(1, false);
    m_Group->AssignFromPool(m_Table);
    // The assignment itself refreshes an active widget once without revealing it; the inactive one
    // keeps no id and a count of 0.
    EXPECT_EQ(States(), (std::vector<std::string>{"ability05/1", "relic01/1", "ability05/1", "-/0"}));
    m_Group->RefreshAll();
    // RefreshAll raises the count from 1 to 2 and sets the revealed flag, again passing over the
    // inactive widget.
    EXPECT_EQ(States(),
              (std::vector<std::string>{"ability05/2/revealed", "relic01/2/revealed", "ability05/2/revealed", "-/0"}));
}

TEST_F(UpgradeSlotWidgetGroupTest, ADataErrorStopsTheAssignmentAndKeepsTheEarlierWidgets)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_BadKey;
        const char* m_Error;
    };
    const Case cases[] = {
        {"a key missing from the table", 7, "UpgradeSlotWidgetGroup: no pool entry for the key 7"},
        {"a widget without a slot definition", -1, "UpgradeSlotWidgetGroup: a widget has no slot definition"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The group outlives a case, so the previous case's widgets are destroyed at once, or it
        // could still find them. The list is cleared afterwards because its pointers are no longer
        // usable. In the first case it is empty.
        for (UpgradeSlotWidget* widget : m_Widgets)
            NuvraEngine::Object::DestroyImmediate(widget->get_gameObject());
        m_Widgets.clear();
        Widget(1);
        // The bad widget sits between two good ones, so the checks can tell work done before the
        // error from work after it.
        Widget(c.m_BadKey);
        Widget(2);
        LogCapture log;
        m_Group->AssignFromPool(m_Table);
        const std::vector<std::string> states = States();
        EXPECT_EQ(states[0], "relic01/1");
        // Dropping the first character of "-/0" leaves "/0"; a widget that had been given
        // "relic01" would leave "elic01/0" and fail.
        EXPECT_EQ(states[1].substr(1), "/0");
        EXPECT_EQ(states[2], "-/0");
        std::vector<std::string> errors;
        for (const LogCapture::Entry& entry : log.Entries())
            if (entry.m_LogType == kLogTypeError)
                errors.push_back(entry.m_Message);
        // Comparing the whole list demands exactly one error, so carrying on to report a second
        // would fail; entries of other log types are ignored.
        EXPECT_EQ(errors, std::vector<std::string>{c.m_Error});
    }
}
} // namespace
} // namespace Nuvra::KiteTests
