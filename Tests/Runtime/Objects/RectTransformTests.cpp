// Rectangle transforms on game objects: the rectangle derived from anchors,
// pivot and size delta, moves from outside, the tolerance of the setters,
// size changes travelling down the hierarchy, re-parenting, the lazily
// derived rectangle, the awake and deactivate hooks and the sprite fit.

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/SpriteRendererQuery.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Objects/ObjectFakes.h"
#include "Tests/Runtime/Objects/StandInClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// A component of exactly the sprite renderer's class.
class RectTestSpriteRenderer : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(RectTestSpriteRenderer, ClassIDs::SpriteRenderer, Component)
public:
    RectTestSpriteRenderer(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

template <class TransferFunction> void RectTestSpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(RectTestSpriteRenderer)

namespace
{
// Gives a rectangle the order x, y, width, height, so that gtest can compare it as a whole and
// print it on failure. The comparison is exact, which suits only values that come out of the
// arithmetic without rounding.
std::vector<float> ToVector(const RectTransform::Rect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

// For results that passed through a rotation or a change of father space, where rounding rules out
// an exact comparison.
void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// The tests fill this with positional braces, and four neighbouring members have interchangeable
// types, so reordering the members would silently swap values in the cases.
struct Layout
{
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};

// Each setter takes effect by itself, so the rectangle passes through intermediate layouts and may
// send messages for them. Tests that check messages clear g_ComponentEvents after calling this.
void ApplyLayout(RectTransform& rect, const Layout& layout)
{
    rect.SetAnchorMin(layout.m_AnchorMin);
    rect.SetAnchorMax(layout.m_AnchorMax);
    rect.SetAnchoredPosition(layout.m_AnchoredPosition);
    rect.SetSizeDelta(layout.m_SizeDelta);
    rect.SetPivot(layout.m_Pivot);
}

constexpr Vector2f kStretchMin{0.0f, 0.0f};
constexpr Vector2f kStretchMax{1.0f, 1.0f};
constexpr Vector2f kCentre{0.5f, 0.5f};

// Game objects named by the test, each with a rectangle transform and a
// component that records the rectangle messages and "OnTransformChanged". The rectangle
// transform's own handler of "OnTransformChanged" is registered as the
// engine registers it.
class RectTransformTest : public ::testing::Test
{
protected:
    // The body of the destructor runs before the members are destroyed, so m_Table still holds the
    // handlers while the game objects go away.
    ~RectTransformTest() override
    {
        for (GameObject* gameObject : m_Made)
            DestroyGameObject(gameObject);
    }

    // Static because m_Table takes it as a plain function pointer.
    static void RegisterHandlers()
    {
        // Brings in the rectangle transform's own handler, through which a move from outside
        // reaches the anchored position.
        RectTransform::InitializeClass();
        for (const MessageIdentifier* message :
             {&kOnRectTransformDimensionsChange, &kOnRectTransformRemoved, &kOnTransformChanged})
            RegisterMessageHandler(RecordingComponent::kClassID, *message, &RecordMessage,
                                   message->m_ParameterType);
    }

    // Returns a rectangle of 100 by 100 with its pivot and both anchors at the centre. The game
    // object goes into m_Made and is destroyed with the fixture, so tests must not destroy the
    // returned transform themselves.
    RectTransform* Make(const char* name, Transform* father = nullptr)
    {
        RectTransform* rect = MakeObject<RectTransform>();
        rect->ResetToDefaults();
        m_Made.push_back(MakeGameObject(name, {rect, MakeObject<RecordingComponent>()}, false));
        if (father != nullptr)
        {
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value.
            EXPECT_TRUE(rect->SetParent(father));
        }
        return rect;
    }

    // Has no recording component, so a game object made here does not show up in the lists of
    // receivers, even if messages pass through it.
    Transform* MakePlain(const char* name)
    {
        Transform* transform = MakeObject<Transform>();
        transform->ResetToDefaults();
        m_Made.push_back(MakeGameObject(name, {transform}, false));
        return transform;
    }

    // The game objects that received the message, in order; forgets them.
    static std::vector<std::string> TakeReceivers(const char* message)
    {
        std::vector<std::string> names;
        for (const ComponentEvent& event : g_ComponentEvents)
        {
            if (event.m_What == message)
                names.push_back(static_cast<const Component*>(event.m_Component)->GetName());
        }
        // Drops events of every kind, not only those asked for. Two different messages from the
        // same step therefore cannot be read by two calls in a row; the second would find nothing.
        g_ComponentEvents.clear();
        return names;
    }

    // The change masks the game object's components heard; forgets every message.
    static std::vector<int32_t> TakeChangeMasks(const char* name)
    {
        std::vector<int32_t> masks;
        for (const ComponentEvent& event : g_ComponentEvents)
        {
            const char* receiver = static_cast<const Component*>(event.m_Component)->GetName();
            // GetName returns a character pointer here, so one side is made a std::string to
            // compare the text and not the addresses.
            if (event.m_What == "OnTransformChanged" && std::string(receiver) == name)
                masks.push_back(event.m_Argument);
        }
        g_ComponentEvents.clear();
        return masks;
    }

    MessageTableScope m_Table{&RegisterHandlers};
    std::vector<GameObject*> m_Made;
};

TEST_F(RectTransformTest, TheRectangleFollowsAnchorsPivotAndSizeDelta)
{
    RectTransform* father = Make("Father");
    // The corner is relative to the pivot: x is -0.5 * 100 = -50, and y likewise.
    EXPECT_EQ(ToVector(father->GetRect()), (std::vector<float>{-50.0f, -50.0f, 100.0f, 100.0f}));
    EXPECT_EQ(father->GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    Transform* plainFather = MakePlain("Plain");

    struct Case
    {
        const char* m_Name;
        bool m_UnderPlainFather;
        Layout m_Layout;
        std::vector<float> m_Rect;
        Vector3f m_Position;
    };
    // The size is the anchor span times the father's size plus the size delta, and the corner is
    // minus pivot times size. With margins the width is 1 * 100 - 20 = 80 and the height 90, and
    // pivot (0, 1) puts the corner at (0, -90). The position is the point between the anchors that
    // the pivot selects, plus the anchored position: x is -50 + 5 = -45 and y is 50 - 5 = 45.
    const Case cases[] = {
        {"stretched over the father",
         false,
         {kStretchMin, kStretchMax, {0.0f, 0.0f}, {0.0f, 0.0f}, kCentre},
         {-50.0f, -50.0f, 100.0f, 100.0f},
         {0.0f, 0.0f, 7.0f}},
        {"fixed size at the centre",
         false,
         {kCentre, kCentre, {0.0f, 0.0f}, {20.0f, 10.0f}, kCentre},
         {-10.0f, -5.0f, 20.0f, 10.0f},
         {0.0f, 0.0f, 7.0f}},
        {"margins, offset and a corner pivot",
         false,
         {kStretchMin, kStretchMax, {5.0f, -5.0f}, {-20.0f, -10.0f}, {0.0f, 1.0f}},
         {0.0f, -90.0f, 80.0f, 90.0f},
         {-45.0f, 45.0f, 7.0f}},
        {"anchors spanning part of the father",
         false,
         {{0.25f, 0.0f}, {0.75f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, kCentre},
         {-25.0f, -25.0f, 50.0f, 50.0f},
         {0.0f, -25.0f, 7.0f}},
        {"a plain father is a zero rectangle at its origin",
         true,
         {kStretchMin, kStretchMax, {1.0f, 2.0f}, {30.0f, 40.0f}, kCentre},
         {-15.0f, -20.0f, 30.0f, 40.0f},
         {1.0f, 2.0f, 7.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        RectTransform* child =
            Make("Child", c.m_UnderPlainFather ? plainFather : static_cast<Transform*>(father));
        const Vector3f start = child->GetLocalPosition();
        // Keeps x and y, so that this move leaves the anchored position alone. The 7 must survive
        // all the layout changes that follow.
        child->SetLocalPosition(Vector3f(start.x, start.y, 7.0f)); // z is the transform's own
        ApplyLayout(*child, c.m_Layout);
        EXPECT_EQ(ToVector(child->GetRect()), c.m_Rect);
        EXPECT_EQ(child->GetLocalPosition(), c.m_Position);
        // Recalculating from the layout must agree with the stored position, z included.
        EXPECT_EQ(child->CalculateLocalPosition(), c.m_Position);
    }
}

TEST_F(RectTransformTest, AMoveFromOutsideMovesTheAnchoredPositionAlong)
{
    RectTransform* father = Make("Father");
    RectTransform* child = Make("Child", father);
    ApplyLayout(*child, {kCentre, kCentre, {0.0f, 0.0f}, {20.0f, 10.0f}, kCentre});

    g_ComponentEvents.clear();
    // The child's handler takes the 5 over into the anchored position. The layout then yields the
    // position the child already has.
    child->SetLocalPosition(child->GetLocalPosition() + Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(TakeChangeMasks("Child"), (std::vector<int32_t>{0x01})); // the layout agreed: no second move
    EXPECT_EQ(child->GetAnchoredPosition(), Vector2f(5.0f, 0.0f));
    EXPECT_EQ(child->GetLocalPosition(), Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(ToVector(child->GetRect()), (std::vector<float>{-10.0f, -5.0f, 20.0f, 10.0f}));

    // The layout's own move is marked as an internal update.
    child->SetAnchoredPosition(Vector2f(8.0f, 0.0f));
    // The 0x01 of the outside move with 0x40 added. The mark keeps the layout's own move apart
    // from one that has to be carried back into the anchored position.
    EXPECT_EQ(TakeChangeMasks("Child"), (std::vector<int32_t>{0x41}));
    EXPECT_EQ(child->GetLocalPosition(), Vector3f(8.0f, 0.0f, 0.0f));
    // Returns to 5 by the outside route, so that the checks below start from a known anchored
    // position.
    child->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    ASSERT_EQ(child->GetAnchoredPosition(), Vector2f(5.0f, 0.0f));

    // Neither a moved father, a turn, nor an animated change counts as a move of the child's own.
    father->SetLocalPosition(Vector3f(30.0f, 0.0f, 0.0f));
    child->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.6f, 0.8f));
    // Leaves the local position at 9 while the anchored position stays at 5. The message sent next
    // carries only the animated change, which must not make the handler pick up the 9.
    child->SetLocalPositionSilently(Vector3f(9.0f, 0.0f, 0.0f));
    child->SendTransformChanged(kTransformChangeAnimatedParent);
    // The father was moved by itself, so its own anchored position follows to 30, while the
    // child's stays.
    EXPECT_EQ(child->GetAnchoredPosition(), Vector2f(5.0f, 0.0f));
    EXPECT_EQ(father->GetAnchoredPosition(), Vector2f(30.0f, 0.0f));
}

TEST_F(RectTransformTest, ChangesBelowTheToleranceChangeNothingAndSendNothing)
{
    RectTransform* rect = Make("Panel");
    struct Case
    {
        Vector2f m_Start;
        Vector2f m_Next;
        bool m_Changes;
    };
    // At 100 a step of about 0.00007 is dropped and one of 0.0002 is taken. At a million 0.5 is
    // dropped and 2 is taken, so the tolerance grows with the value.
    const Case cases[] = {
        {{100.0f, 100.0f}, {100.00007f, 100.0f}, false},
        {{100.0f, 100.0f}, {100.0f, 99.99993f}, false},
        {{100.0f, 100.0f}, {100.0002f, 100.0f}, true},
        // Large values compare relatively: 1e-6 of a million is 1.
        {{1000000.0f, 10.0f}, {1000000.5f, 10.0f}, false},
        {{1000000.0f, 10.0f}, {1000002.0f, 10.0f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Next.x << ", " << c.m_Next.y);
        rect->SetSizeDelta(c.m_Start);
        // A start value within the tolerance of the previous case's result would itself be
        // ignored, and the case would then test nothing.
        ASSERT_EQ(rect->GetSizeDelta(), c.m_Start);
        g_ComponentEvents.clear();
        rect->SetSizeDelta(c.m_Next);
        EXPECT_EQ(rect->GetSizeDelta(), c.m_Changes ? c.m_Next : c.m_Start);
        EXPECT_EQ(TakeReceivers("OnRectTransformDimensionsChange").size(), c.m_Changes ? 1u : 0u);
    }
    // The same rule holds for the other setters.
    rect->SetPivot(Vector2f(0.50005f, 0.5f));
    rect->SetAnchoredPosition(Vector2f(0.0f, -0.00007f));
    EXPECT_EQ(rect->GetPivot(), kCentre);
    EXPECT_EQ(rect->GetAnchoredPosition(), Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(TakeReceivers("OnRectTransformDimensionsChange").empty());
}

TEST_F(RectTransformTest, AFathersResizeReachesChangedChildrenDeepestFirst)
{
    // Father -> A (stretched) -> A1 (stretched); B (fixed size at the lower
    // left) -> B1 (stretched); C (stretched in width only).
    RectTransform* father = Make("Father");
    RectTransform* a = Make("A", father);
    RectTransform* a1 = Make("A1", a);
    RectTransform* b = Make("B", father);
    RectTransform* b1 = Make("B1", b);
    RectTransform* c = Make("C", father);
    const Layout stretched{kStretchMin, kStretchMax, {0.0f, 0.0f}, {0.0f, 0.0f}, kCentre};
    ApplyLayout(*a, stretched);
    ApplyLayout(*a1, stretched);
    ApplyLayout(*b, {kStretchMin, kStretchMin, {0.0f, 0.0f}, {10.0f, 10.0f}, kCentre});
    ApplyLayout(*b1, stretched);
    ApplyLayout(*c, {kStretchMin, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 10.0f}, kCentre});
    // B hangs on the father's lower left corner, which is (-50, -50) from the father's pivot.
    EXPECT_EQ(b->GetLocalPosition(), Vector3f(-50.0f, -50.0f, 0.0f));
    // Forgets the messages that the layout calls above caused.
    g_ComponentEvents.clear();

    father->SetSizeDelta(Vector2f(200.0f, 100.0f));
    // Each child comes before its father, and siblings keep their order. B and B1 are missing
    // because their sizes did not change, although B moved.
    EXPECT_EQ(TakeReceivers("OnRectTransformDimensionsChange"),
              (std::vector<std::string>{"A1", "A", "C", "Father"}));
    EXPECT_EQ(ToVector(a1->GetRect()), (std::vector<float>{-100.0f, -50.0f, 200.0f, 100.0f}));
    EXPECT_EQ(ToVector(c->GetRect()), (std::vector<float>{-100.0f, -5.0f, 200.0f, 10.0f}));
    // B kept its size but followed its anchor.
    EXPECT_EQ(ToVector(b->GetRect()), (std::vector<float>{-5.0f, -5.0f, 10.0f, 10.0f}));
    // The father's left edge went from -50 to -100 as its width doubled about the centre pivot;
    // its height, and with it B's y, is unchanged.
    EXPECT_EQ(b->GetLocalPosition(), Vector3f(-100.0f, -50.0f, 0.0f));
    EXPECT_EQ(ToVector(b1->GetRect()), (std::vector<float>{-5.0f, -5.0f, 10.0f, 10.0f}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheSizeAndTheWorldPosition)
{
    RectTransform* oldFather = Make("Old");
    RectTransform* newFather = Make("New");
    // A father that differs from the old one in size, place, scale and rotation, so that a
    // conversion step left out of SetParent would show in the results.
    ApplyLayout(*newFather, {kCentre, kCentre, {300.0f, 40.0f}, {400.0f, 200.0f}, kCentre});
    newFather->SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    newFather->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f)); // a quarter turn about z
    RectTransform* child = Make("Child", oldFather);
    ApplyLayout(*child, {kStretchMin, kStretchMax, {3.0f, 4.0f}, {-20.0f, -20.0f}, kCentre});
    const Vector3f worldBefore = child->GetPosition();
    ExpectNear(worldBefore, Vector3f(3.0f, 4.0f, 0.0f));

    ASSERT_TRUE(child->SetParent(newFather));
    // It was 100 - 20 = 80 under the old father. The rectangle's own width is kept, in the child's
    // units.
    EXPECT_NEAR(child->GetRect().width, 80.0f, 1e-3f);
    EXPECT_NEAR(child->GetRect().height, 80.0f, 1e-3f);
    ExpectNear(child->GetPosition(), worldBefore);
    // The new father is bigger: the size delta shrank to keep the size.
    EXPECT_NEAR(child->GetSizeDelta().x, -320.0f, 1e-3f);
    EXPECT_NEAR(child->GetSizeDelta().y, -120.0f, 1e-3f);

    // Back to a root that is scaled and turned in the world: a root's
    // father space is the world, whatever its own pose.
    child->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    // Taken after the scale change and before the move, since these are the values that SetParent
    // has to preserve.
    const Vector3f worldUnder = child->GetPosition();
    const RectTransform::Rect rectUnder = child->GetRect();
    ASSERT_TRUE(child->SetParent(nullptr));
    ExpectNear(child->GetPosition(), worldUnder);
    EXPECT_NEAR(child->GetRect().width, rectUnder.width, 1e-3f);
    EXPECT_NEAR(child->GetRect().height, rectUnder.height, 1e-3f);

    // Under a plain transform too.
    Transform* plain = MakePlain("Plain");
    plain->SetLocalPosition(Vector3f(-7.0f, 2.0f, 0.0f));
    const Vector3f worldAsRoot = child->GetPosition();
    ASSERT_TRUE(child->SetParent(plain));
    ExpectNear(child->GetPosition(), worldAsRoot);
    // A plain father counts as a zero rectangle, so the stretched anchors add nothing and the size
    // delta alone has to supply the width of 80.
    EXPECT_NEAR(child->GetRect().width, rectUnder.width, 1e-3f);
}

TEST_F(RectTransformTest, AnAllZeroRectangleIsDerivedAgainOnEveryGetRect)
{
    // Without a game object nothing hears the move, so only GetRect can undo it.
    for (const bool zeroSize : {true, false})
    {
        SCOPED_TRACE(zeroSize ? "zero size" : "size 1");
        // Belongs to no game object and is not in m_Made, so the loop destroys it itself.
        RectTransform* rect = MakeObject<RectTransform>();
        rect->ResetToDefaults();
        rect->SetSizeDelta(zeroSize ? Vector2f(0.0f, 0.0f) : Vector2f(1.0f, 1.0f));
        EXPECT_EQ(ToVector(rect->GetRect()), zeroSize ? (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f})
                                                      : (std::vector<float>{-0.5f, -0.5f, 1.0f, 1.0f}));
        // No handler takes the 5 over, so the anchored position stays at zero and disagrees with
        // the local position.
        rect->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
        // Called for its side effect. A stored rectangle of four zeros is taken as not yet
        // derived, and deriving it sets the position from the layout again, back to 0. With size 1
        // the stored rectangle is used and the 5 stays.
        rect->GetRect();
        EXPECT_EQ(rect->GetLocalPosition(),
                  zeroSize ? Vector3f(0.0f, 0.0f, 0.0f) : Vector3f(5.0f, 0.0f, 0.0f));
        DestroySingleObject(rect);
    }
}

TEST_F(RectTransformTest, AwakeAndDeactivationAskForDrivenPropertiesOnlyWithTheScriptManager)
{
    FakeScriptingBridge bridge;
    // Declared after the bridge, so it is destroyed first and the installed pointer does not
    // outlive the bridge.
    ScopedScriptingBridge installed(bridge);
    RectTransform* panel = Make("Panel");
    Make("Child", panel);
    Transform* plainChild = MakePlain("Plain");
    ASSERT_TRUE(plainChild->SetParent(panel));
    // Sits below a plain transform, to show that the removal message passes through fathers that
    // are not rectangles.
    Make("Grandchild", plainChild);

    panel->AwakeAfterLoad(kAwakeLoadedFromFile);
    panel->Deactivate(kNormalDeactivate);
    EXPECT_TRUE(bridge.m_ReapplyDrivenPropertiesOf.empty());

    StandInTimeManager* manager = ProduceStandIn<StandInTimeManager>();
    SetManagerInTable(kScriptAssemblyManagerIndex, manager);
    g_ComponentEvents.clear();
    panel->AwakeAfterLoad(kAwakeLoadedFromFile);
    panel->Deactivate(kNormalDeactivate);
    // A normal deactivation sends no removal message. Reading the list also empties it, so the
    // next check sees only the removal.
    EXPECT_TRUE(TakeReceivers("OnRectTransformRemoved").empty());
    panel->Deactivate(kWillRemoveComponentDeactivate);
    // Here the father comes first, unlike the resize message, which reaches the deepest child
    // first.
    EXPECT_EQ(TakeReceivers("OnRectTransformRemoved"),
              (std::vector<std::string>{"Panel", "Child", "Grandchild"}));
    // One request for each of the three calls made since the manager was installed: the awake and
    // both deactivations.
    EXPECT_EQ(bridge.m_ReapplyDrivenPropertiesOf, (std::vector<Object*>{panel, panel, panel}));
    DestroySingleObject(manager); // leaves the table
}

TEST_F(RectTransformTest, AwakeDerivesTheLayoutOfAnAddedRectTransform)
{
    // Adding the component awakes it: the position comes from the layout.
    RectTransform* father = Make("Father");
    RectTransform* child = MakeObject<RectTransform>();
    child->ResetToDefaults();
    // Links the two directly instead of calling SetParent, which would adjust the layout to keep
    // the world position.
    LinkTransform(*child, *father);
    // There is no game object yet to pass the move to the handler, so the anchored position stays
    // at zero.
    child->SetLocalPosition(Vector3f(12.0f, 34.0f, 5.0f));
    m_Made.push_back(MakeGameObject("Child", {child, MakeObject<RecordingComponent>()}, false));
    // Awake replaces x and y with the layout's values and leaves z alone.
    EXPECT_EQ(child->GetLocalPosition(), Vector3f(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(ToVector(child->GetRect()), (std::vector<float>{-50.0f, -50.0f, 100.0f, 100.0f}));
}

TEST(RectTransformCast, OnlyRectangleTransformsAreCast)
{
    RectTransform* rect = MakeObject<RectTransform>();
    Transform* transform = MakeObject<Transform>();
    // The argument is cast to the base class, so the result has to come from the object's class at
    // run time and not from the pointer's type.
    EXPECT_EQ(AsRectTransform(static_cast<Object*>(rect)), rect);
    EXPECT_EQ(AsRectTransform(static_cast<Object*>(transform)), nullptr);
    EXPECT_EQ(AsRectTransform(static_cast<Object*>(nullptr)), nullptr);
    DestroySingleObject(rect);
    DestroySingleObject(transform);
}

// Records each question even when it answers false, so a test can tell a renderer without a sprite
// from one that was not asked about. On false, info is left untouched.
class FakeSpriteRendererQuery : public SpriteRendererQuery
{
public:
    bool GetSpriteFitInfo(const Component& spriteRenderer, SpriteFitInfo& info) override
    {
        m_Asked.push_back(&spriteRenderer);
        if (!m_HasSprite)
            return false;
        info = m_Sprite;
        return true;
    }

    bool m_HasSprite = false;
    SpriteFitInfo m_Sprite;
    std::vector<const Component*> m_Asked;
};

TEST_F(RectTransformTest, ResetFitsTheRectangleToTheSprite)
{
    FakeSpriteRendererQuery query;
    SpriteRendererQuery* previous = SetSpriteRendererQuery(&query);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* m_Name;
        bool m_HasRenderer;
        bool m_HasSprite;
        SpriteFitInfo m_Sprite;
        Vector2f m_SizeDelta;
        Vector2f m_Pivot;
    };
    // The size is the sprite's pixels divided by the pixels per unit: 64 / 32 = 2 and 32 / 32 = 1.
    // The pivot is minus the lower bound divided by that size: 1 / 2 = 0.5 and 0.25 / 1 = 0.25. A
    // height of 0 would make the pivot 0 / 0, so it stays at the centre. A size that is not finite
    // in one direction leaves the whole rectangle at its reset values. A renderer without a sprite
    // gives 1 by 1.
    const Case cases[] = {
        {"no sprite renderer", false, false, {}, {100.0f, 100.0f}, kCentre},
        {"a renderer without sprite", true, false, {}, {1.0f, 1.0f}, kCentre},
        {"the sprite's size in units, pivot from its bounds",
         true,
         true,
         {{64.0f, 32.0f}, 32.0f, {-1.0f, -0.25f}},
         {2.0f, 1.0f},
         {0.5f, 0.25f}},
        {"a sprite without height keeps the pivot",
         true,
         true,
         {{64.0f, 0.0f}, 32.0f, {-1.0f, 0.0f}},
         {2.0f, 0.0f},
         kCentre},
        // Regression: a sprite with 0 pixels per unit has no size in units; the rectangle is left alone.
        {"zero pixels per unit",
         true,
         true,
         {{64.0f, 32.0f}, 0.0f, {-1.0f, -0.5f}},
         {100.0f, 100.0f},
         kCentre},
        {"a non-finite sprite rectangle",
         true,
         true,
         {{kNaN, 32.0f}, 32.0f, {-1.0f, -0.5f}},
         {100.0f, 100.0f},
         kCentre},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // A new object for each case, so that no pivot or size carries over from the one before.
        RectTransform* rect = Make("Sprite");
        Component* renderer = nullptr;
        if (c.m_HasRenderer)
        {
            renderer = MakeObject<RectTestSpriteRenderer>();
            // The last entry of m_Made is the game object that Make has just added for this
            // rectangle.
            m_Made.back()->AddComponentInternal(renderer);
        }
        query.m_HasSprite = c.m_HasSprite;
        query.m_Sprite = c.m_Sprite;
        query.m_Asked.clear();

        rect->ResetWithCallbacks();
        EXPECT_EQ(rect->GetSizeDelta(), c.m_SizeDelta);
        EXPECT_EQ(rect->GetPivot(), c.m_Pivot);
        // The renderer is asked about exactly once, and without a renderer the query is not used
        // at all.
        EXPECT_EQ(query.m_Asked, c.m_HasRenderer ? std::vector<const Component*>{renderer}
                                                 : std::vector<const Component*>{});
    }
    // The query is a local, so the previous one has to be back before the test returns. The checks
    // above are all EXPECTs, which do not leave the test early.
    SetSpriteRendererQuery(previous);
}
} // namespace
} // namespace Nuvra::Testing
