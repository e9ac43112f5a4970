// The toolkit's helpers and roots: raycast depth, adding children, active
// tests, lookups, bounds, the inclusive random range, the growable list's
// stable sort, the pixel-size adjustment and the broadcast over every root.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/KiteList.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <string>
#include <utility>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::KiteList;
using ::Kite::KiteTools;
using ::Kite::ToolkitPanel;
using ::Kite::ToolkitRoot;
using ::KiteTests::BroadcastReceiver;
using ::KiteTests::QuadWidget;
using NuvraEngine::Vector3;

// Builds small object trees with the base fixture and checks what the toolkit's static helpers,
// its list and its roots report about them. Most cases work out the expected number by hand from
// depths, sizes or positions set just before. The broadcast case goes through static state
// instead: receivers log their names in a shared list, and the one whose name matches a shared
// string runs a callback while the message is still under way. That state outlives a test, so it
// is cleared before the base fixture takes the objects down.
class KiteToolsTest : public KiteTest
{
protected:
    void TearDown() override
    {
        BroadcastReceiver::s_Heard.clear();
        BroadcastReceiver::s_ActOn.clear();
        // The callback captures locals of the test body by reference, and those are gone by now,
        // so it must not stay callable while the base cleans up.
        BroadcastReceiver::s_Action = nullptr;
        KiteTest::TearDown();
    }
};

TEST_F(KiteToolsTest, RaycastDepthOfAnObjectItsChildrenOrNothing)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    ToolkitPanel* panel = Add<ToolkitPanel>(root);
    panel->set_Depth(2);
    QuadWidget* own = AddQuad(root, "Own", 7);
    NuvraEngine::GameObject* group = MakeObject("Group", root);
    QuadWidget* c1 = AddQuad(group, "C1", 5);
    QuadWidget* c2 = AddQuad(group, "C2", 3);
    NuvraEngine::GameObject* empty = MakeObject("Empty", root);

    struct Case
    {
        const char* what;
        NuvraEngine::GameObject* object;
        int32_t depth;
    };
    // The panel's depth of 2 adds 2000: the own widget gives 2000 + 7, and the group takes the
    // smaller of 5 and 3 for 2003. An object with no widget at all gives 0.
    const Case enabled[] = {
        {"own widget: depth + 1000 x panel depth", own->get_gameObject(), 2007},
        {"children only: the least", group, 2003},
        {"no widget", empty, 0},
    };
    for (const Case& c : enabled)
        EXPECT_EQ(KiteTools::CalculateRaycastDepth(c.object), c.depth) << c.what;

    // Disabled widgets don't count, so the minimum moves from 3 to 5.
    c2->set_enabled(false);
    EXPECT_EQ(KiteTools::CalculateRaycastDepth(group), 2005);
    c1->set_enabled(false);
    // Widgets exist but none is enabled, so the minimum keeps its start value, the largest
    // int32_t. That differs from the 0 of an object without widgets.
    EXPECT_EQ(KiteTools::CalculateRaycastDepth(group), 2147483647);
}

TEST_F(KiteToolsTest, AddChildPlacesTheInstanceAtTheParentsOrigin)
{
    NuvraEngine::GameObject* parent = MakeObject("Parent");
    parent->set_layer(5);
    parent->get_transform()->set_position(Vector3(3.0f, 4.0f, 5.0f));
    // Parent and prefab both get odd positions and scales, so a child that kept its world
    // placement or the prefab's own values would fail the local checks below.
    parent->get_transform()->set_localScale(Vector3(2.0f, 2.0f, 2.0f));
    NuvraEngine::GameObject* prefab = MakeObject("Prefab");
    prefab->get_transform()->set_position(Vector3(9.0f, 9.0f, 9.0f));
    prefab->get_transform()->set_localScale(Vector3(4.0f, 4.0f, 4.0f));
    // A quarter turn about y, which the new child must not inherit.
    prefab->get_transform()->set_rotation(NuvraEngine::Quaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f));

    // The null source takes the other path: AddChild then makes an empty child, held to the same
    // placement and layer.
    for (NuvraEngine::GameObject* source : {prefab, static_cast<NuvraEngine::GameObject*>(nullptr)})
    {
        NuvraEngine::GameObject* child = KiteTools::AddChild(parent, source);
        ASSERT_NE(child, nullptr);
        NuvraEngine::Transform* transform = child->get_transform();
        EXPECT_EQ(transform->get_parent()->GetInstanceID(), parent->get_transform()->GetInstanceID());
        EXPECT_EQ(transform->get_localPosition(), Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(transform->get_localScale(), Vector3(1.0f, 1.0f, 1.0f));
        const NuvraEngine::Quaternion rotation = transform->get_localRotation();
        // For a unit quaternion w = 1 leaves no room for x, y or z, so this alone proves there is
        // no rotation.
        EXPECT_FLOAT_EQ(rotation.w, 1.0f);
        EXPECT_EQ(child->get_layer(), 5);
        EXPECT_TRUE(KiteTools::IsChild(parent->get_transform(), transform));
        EXPECT_FALSE(KiteTools::IsChild(transform, parent->get_transform()));
    }
}

TEST_F(KiteToolsTest, GetActiveNeedsAnEnabledComponentInAnActiveHierarchy)
{
    NuvraEngine::GameObject* parent = MakeObject("Parent");
    NuvraEngine::GameObject* child = MakeObject("Child", parent);
    BroadcastReceiver* behaviour = Add<BroadcastReceiver>(child);
    EXPECT_TRUE(KiteTools::GetActive(behaviour));
    EXPECT_TRUE(KiteTools::GetActive(child));

    behaviour->set_enabled(false);
    EXPECT_FALSE(KiteTools::GetActive(behaviour));
    behaviour->set_enabled(true);
    // The behaviour itself stays enabled here; the inactive parent alone turns both answers false.
    KiteTools::SetActive(parent, false);
    EXPECT_FALSE(KiteTools::GetActive(behaviour));
    EXPECT_FALSE(KiteTools::GetActive(child));
    // The cast picks the Behaviour overload, as a bare nullptr would fit more than one. Null
    // counts as inactive.
    EXPECT_FALSE(KiteTools::GetActive(static_cast<NuvraEngine::Behaviour*>(nullptr)));
}

TEST_F(KiteToolsTest, NearestComponentsAndWidgetBounds)
{
    NuvraEngine::GameObject* rootObject = MakeObject("Root");
    ToolkitRoot* root = Add<ToolkitRoot>(rootObject);
    NuvraEngine::GameObject* panelObject = MakeObject("Panel", rootObject);
    ToolkitPanel* panel = Add<ToolkitPanel>(panelObject);
    NuvraEngine::GameObject* deep = MakeObject("Deep", MakeObject("Group", panelObject));
    EXPECT_EQ(KiteTools::FindInParents<ToolkitPanel>(deep), panel);
    EXPECT_EQ(KiteTools::FindInParents<ToolkitRoot>(deep), root);
    // A search by base type also matches derived components, and the panel is the nearest one.
    EXPECT_EQ(KiteTools::FindInParents<::Kite::ToolkitRect>(deep), panel);
    // The search climbs and doesn't look below, so the panel under this object isn't found.
    EXPECT_EQ(KiteTools::FindInParents<ToolkitPanel>(rootObject), nullptr);

    QuadWidget* a = AddQuad(deep, "A", 0, 20, 10);
    QuadWidget* b = AddQuad(deep, "B", 0, 10, 10);
    // Widgets are centred on their position: A spans x -20 to 0 and y -5 to 5, B spans x 25 to 35
    // and y 0 to 10. Together they give -20 to 35 by -5 to 10.
    a->get_transform()->set_localPosition(Vector3(-10.0f, 0.0f, 0.0f));
    b->get_transform()->set_localPosition(Vector3(30.0f, 5.0f, 0.0f));
    const NuvraEngine::Bounds bounds = KiteTools::CalculateRelativeWidgetBounds(panelObject->get_transform(), deep->get_transform());
    EXPECT_EQ(bounds.get_min(), Vector3(-20.0f, -5.0f, 0.0f));
    EXPECT_EQ(bounds.get_max(), Vector3(35.0f, 10.0f, 0.0f));
    // Starting the search higher up finds the same two widgets, so the size stays 55 x 15.
    EXPECT_EQ(KiteTools::CalculateRelativeWidgetBounds(panelObject->get_transform(), rootObject->get_transform()).get_size(),
              bounds.get_size());
}

TEST_F(KiteToolsTest, RandomRangeReachesBothEnds)
{
    struct Case
    {
        int32_t min, max;
    };
    // Besides a plain range: swapped ends, and ranges touching both limits of int32_t, where a
    // helper computing max + 1 in 32 bits would overflow. The lowest value is written as a
    // subtraction because 2147483648 doesn't fit an int literal.
    const Case cases[] = {{0, 2}, {5, 3}, {2147483645, 2147483647}, {-2147483647 - 1, -2147483646}};
    for (const Case& c : cases)
    {
        const int32_t low = c.min < c.max ? c.min : c.max, high = c.min < c.max ? c.max : c.min;
        std::vector<bool> seen(static_cast<size_t>(high - low + 1));
        // Each range holds three values, so the chance that 400 even draws miss one is practically
        // nil.
        for (int i = 0; i < 400; ++i)
        {
            const int32_t value = KiteTools::RandomRange(c.min, c.max);
            // Fatal checks, because a value outside the range would index past the end of seen.
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            seen[static_cast<size_t>(value - low)] = true;
        }
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(seen[i]) << c.min << ".." << c.max << " never gave " << low + static_cast<int32_t>(i);
    }
    EXPECT_EQ(KiteTools::RandomRange(4, 4), 4);
}

TEST_F(KiteToolsTest, TheListSortKeepsEqualElementsInOrder)
{
    // Values are key * 10 + original position; sorting compares keys only.
    struct Case
    {
        std::vector<int32_t> keys;
    };
    // Keys 2, 1, 2, 1, 0 become 20, 11, 22, 13, 4 and must sort to 4, 11, 13, 20, 22. The empty
    // and single lists cover the ends, and the equal keys must come back untouched.
    const Case cases[] = {{{}}, {{1}}, {{2, 1, 2, 1, 0}}, {{3, 3, 3}}, {{5, 4, 3, 2, 1, 0}}, {{0, 1, 1, 0, 1, 0}}};
    for (const Case& c : cases)
    {
        auto* list = KiteList<int32_t>::New();
        std::vector<std::pair<int32_t, int32_t>> expected;
        for (size_t i = 0; i < c.keys.size(); ++i)
        {
            list->Add(c.keys[i] * 10 + static_cast<int32_t>(i));
            expected.emplace_back(c.keys[i], static_cast<int32_t>(i));
        }
        std::stable_sort(expected.begin(), expected.end(), [](auto& l, auto& r) { return l.first < r.first; });
        // Dividing by 10 drops the position, so equal keys compare as 0 and their order rests on
        // the sort being stable. This needs fewer than ten elements per case.
        list->Sort([](int32_t l, int32_t r) { return l / 10 - r / 10; });
        ASSERT_EQ(list->get_Count(), static_cast<int32_t>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ((*list)[static_cast<int32_t>(i)], expected[i].first * 10 + expected[i].second);
    }
}

TEST_F(KiteToolsTest, RootsScaleToTheReferenceHeightAndAdjustPixelSizes)
{
    NuvraEngine::GameObject* rootObject = MakeObject("Root");
    ToolkitRoot* root = Add<ToolkitRoot>(rootObject);
    EXPECT_EQ(root->get_ActiveHeight(), 1536);
    root->UpdateScale();
    // 1536 toolkit units span 2 world units.
    EXPECT_FLOAT_EQ(rootObject->get_transform()->get_localScale().y, 2.0f / 1536.0f);
    // 1536 / 768: on a screen half the reference height one pixel covers two units.
    EXPECT_FLOAT_EQ(root->GetPixelSizeAdjustment(768), 2.0f);
    // A height of zero or below gives the neutral factor 1 and isn't divided by.
    EXPECT_FLOAT_EQ(root->GetPixelSizeAdjustment(0), 1.0f);
    EXPECT_FLOAT_EQ(root->GetPixelSizeAdjustment(-3), 1.0f);
    // No root above: no adjustment.
    EXPECT_FLOAT_EQ(ToolkitRoot::GetPixelSizeAdjustment(MakeObject("Loose")), 1.0f);
}

TEST_F(KiteToolsTest, BroadcastReachesEveryoneUnderEveryRootOldestFirst)
{
    // Two roots, each with receivers on itself and below; an object with
    // no receiver takes the message without complaint.
    auto makeRoot = [&](const char* name) {
        NuvraEngine::GameObject* object = MakeObject(name);
        Add<ToolkitRoot>(object);
        Add<BroadcastReceiver>(object);
        Add<BroadcastReceiver>(MakeObject((std::string(name) + ".child").c_str(), object));
        MakeObject((std::string(name) + ".silent").c_str(), object);
        return object;
    };
    // Creation order matters, as the expected lists name the older root's receivers first.
    NuvraEngine::GameObject* first = makeRoot("First");
    NuvraEngine::GameObject* second = makeRoot("Second");
    // Has a receiver but no root above it, so its name must not turn up in the lists below.
    MakeObject("Outside")->AddComponent<BroadcastReceiver>();
    System::String* message = Vorpex::NewString("OnKiteTest");

    ToolkitRoot::Broadcast(message);
    EXPECT_EQ(BroadcastReceiver::s_Heard,
              (std::vector<std::string>{"First", "First.child", "Second", "Second.child"}));

    // The first receiver destroys the second root and makes a third: the
    // destroyed ones are not read, the new one is not reached, nobody hears
    // it twice.
    BroadcastReceiver::s_Heard.clear();
    // The receiver on First runs the action in the middle of the broadcast, before Second has had
    // its turn.
    BroadcastReceiver::s_ActOn = "First";
    BroadcastReceiver::s_Action = [&] {
        DestroyObjectChecked(static_cast<Object*>(second->m_NativeObject), true);
        makeRoot("Third");
    };
    ToolkitRoot::Broadcast(message);
    EXPECT_EQ(BroadcastReceiver::s_Heard, (std::vector<std::string>{"First", "First.child"}));
    // First and the new Third: the destroyed root has left the list, and Third has joined it even
    // though this message passed it by.
    EXPECT_EQ(ToolkitRoot::get_List()->get_Count(), 2);

    // A receiver that destroys the root it is under stops nothing before it.
    BroadcastReceiver::s_Heard.clear();
    BroadcastReceiver::s_ActOn = "First.child";
    // By the time First.child acts, both receivers under First have heard the message, and the
    // broadcast still goes on to Third.
    BroadcastReceiver::s_Action = [&] { DestroyObjectChecked(static_cast<Object*>(first->m_NativeObject), true); };
    ToolkitRoot::Broadcast(message);
    EXPECT_EQ(BroadcastReceiver::s_Heard, (std::vector<std::string>{"First", "First.child", "Third", "Third.child"}));
    EXPECT_EQ(ToolkitRoot::get_List()->get_Count(), 1);
}
} // namespace
} // namespace Nuvra::KiteTests
