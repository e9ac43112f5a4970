// The physics manager: the layer matrix and its re-filtering, the stored
// settings and their reading rules, the filter shader, the kit's default
// material, the depth buckets, the scene rebuild after an unload, and the
// trigger-pair entries.

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsKitServices.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// Drives the manager mostly without a running simulation: filter words, stored settings and
// trigger pairs are made by hand and given to it directly, and only the layer re-filtering test
// steps the scene. Layer verdicts go into a matrix of 32 words that FilterShader consults for each
// pair, so a change made through the manager shows in the shader's answer. The trigger tests fill
// the entry-exit and stay maps with made-up object ids, because lookups go by the colliders held
// in the entries. All of it is shared manager state, and the tests count on the fixture to begin
// with every layer colliding.
TriggerPairKey Key(PhysicsKit::ObjectId trigger, PhysicsKit::ObjectId other)
{
    return TriggerPairKey{trigger, other};
}

using PhysicsKit::FilterData;

// Keeps the order of the log, so comparing with a list checks count, text and order at once.
std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    return messages;
}

TEST_F(PhysicsTest, IgnoringALayerWithItselfClearsOneBit)
{
    Manager().IgnoreLayerCollision(3, 3, true);
    EXPECT_TRUE(Manager().GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(3, 4));
    // Bit 3 of word 3 is the only one cleared, giving 0xFFFFFFF7. Two different layers would clear
    // a bit in each of two words.
    EXPECT_EQ(Manager().GetLayerCollisionMask(3), ~(1u << 3));
    for (int layer = 0; layer < kPhysicsLayerCount; ++layer)
    {
        if (layer != 3)
        {
            EXPECT_EQ(Manager().GetLayerCollisionMask(layer), 0xFFFFFFFFu) << layer;
        }
    }

    Manager().IgnoreLayerCollision(3, 3, false);
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(3, 3));
}

TEST_F(PhysicsTest, LayersOutsideTheMatrixAreRefusedWithAnError)
{
    struct Case
    {
        int layer1, layer2;
    };
    // 32 is the first number past the end and -1 the last before the start; the bad number is
    // tried in both positions, so each argument has to be checked.
    for (const Case c : {Case{32, 0}, Case{-1, 0}, Case{0, 32}})
    {
        SCOPED_TRACE(testing::Message() << c.layer1 << ", " << c.layer2);
        ConsoleCapture console;
        LogCapture log;
        Manager().IgnoreLayerCollision(c.layer1, c.layer2, true);
        EXPECT_FALSE(Manager().GetIgnoreLayerCollision(c.layer1, c.layer2));
        // One message comes from the setter and one from the getter, which answers false for a
        // layer it does not know.
        EXPECT_EQ(Messages(log), (std::vector<std::string>{"layer numbers must be between 0 and 31",
                                                           "layer numbers must be between 0 and 31"}));
        // The refused call must not have touched any word, neither that of the bad layer nor that
        // of the valid one beside it.
        for (int layer = 0; layer < kPhysicsLayerCount; ++layer)
        {
            EXPECT_EQ(Manager().GetLayerCollisionMask(layer), 0xFFFFFFFFu);
        }
    }
}

// How far a ball dropped onto a ground box falls in half a second.
float BallHeightAfterFalling(Rigidbody& ball)
{
    // 25 steps of 0.02 s make the half second. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    for (int step = 0; step < 25; ++step)
        EXPECT_TRUE(SimulateAndFetch(*GetPhysicsScene(), 0.02f, GetMainSceneCompletionTask()));
    return ball.GetActor()->getGlobalPose().p.y;
}

TEST_F(PhysicsTest, IgnoringLayersRefiltersPairsTheSceneAlreadyHas)
{
    GameObject& ground = Make("Ground", {"BoxCollider"});
    ground.SetLayer(2);
    ground.GetTransform().SetLocalScale(Vector3f(10.0f, 1.0f, 10.0f));
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"});
    ball.SetLayer(1);
    // The ground's top face is at y = 0.5, so the ball starts out touching it and has hardly any
    // way to fall.
    ball.GetTransform().SetPosition(Vector3f(0.0f, 1.0f, 0.0f));
    // The layers were set after the colliders had been made, and the shapes carry the layer in
    // their filter words. Both colliders must refresh those words, here once by message and once
    // by direct call, or the matrix would be asked about the old layers.
    Get<BoxCollider>(ground).SendMessageToGameObject(kOnLayersChanged, MessageData{});
    Get<SphereCollider>(ball).UpdateLayerFilterData();
    // Moving the transform alone does not place the kit's actor; this hands the new position over
    // before the first step.
    Get<Rigidbody>(ball).SyncActorToTransform();

    Rigidbody& body = Get<Rigidbody>(ball);
    // Without a body in the scene the heights below would say nothing about layers, so the test
    // stops here.
    ASSERT_EQ(Get<SphereCollider>(ball).GetRigidbody(), &body);
    ASSERT_TRUE(body.IsInScene());
    // Resting on the ground: the pair exists in the scene.
    EXPECT_GT(BallHeightAfterFalling(Get<Rigidbody>(ball)), 0.9f);
    Manager().IgnoreLayerCollision(1, 2, true);
    // A second call with the same verdict changes nothing.
    Manager().IgnoreLayerCollision(1, 2, true);
    // Asked with the layers the other way round: one call must set both directions.
    EXPECT_TRUE(Manager().GetIgnoreLayerCollision(2, 1));
    // Half a second of free fall at 9.81 covers about 1.2 units, which takes the ball from 1.0 to
    // below 0. If the old contact were still kept, it would remain near 1.0.
    EXPECT_LT(BallHeightAfterFalling(Get<Rigidbody>(ball)), 0.0f);
}

// ---------------------------------------------------------------------------
// Stored settings

struct StoredSettings
{
    // The version and the two names describe the layout and are not stored as values. Tests change
    // them to write data in its older form.
    int m_Version = 2;
    const char* m_BounceName = "m_BounceThreshold";
    const char* m_QueriesName = "m_QueriesHitTriggers";
    Vector3f m_Gravity{0.0f, -20.0f, 0.0f};
    PPtr<PhysicMaterial> m_DefaultMaterial;
    float m_BounceThreshold = 3.0f;
    float m_SleepThreshold = 0.25f;
    float m_DefaultContactOffset = 0.05f;
    int32_t m_SolverIterationCount = 12;
    bool m_QueriesHitTriggers = true;
    bool m_EnableAdaptiveForce = true;
    dynamic_array<uint32_t> m_LayerCollisionMatrix{kMemTempAlloc};

    // All ones means that every layer collides with every other, so a test only has to clear the
    // bits it is about.
    StoredSettings() { m_LayerCollisionMatrix.resize(32); for (uint32_t& w : m_LayerCollisionMatrix) w = 0xFFFFFFFFu; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_Gravity, "m_Gravity");
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
        transfer.Transfer(m_BounceThreshold, m_BounceName);
        transfer.Transfer(m_SleepThreshold, "m_SleepThreshold");
        transfer.Transfer(m_DefaultContactOffset, "m_DefaultContactOffset");
        transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
        transfer.Transfer(m_QueriesHitTriggers, m_QueriesName);
        transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
        // Pads after the bools so that the array starts on an aligned position; the tree records
        // this for the reader.
        transfer.Align();
        transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    }
};

// Reads the settings into a live object, guided by the stored tree, so fields are matched by name.
// No awake call follows, and what the tests see is the work of the transfer alone.
void ReadInto(Object& object, StoredSettings& settings, const char* type)
{
    const StoredData stored = StoreWithTree(settings, type);
    MemoryCacheReader provider(stored.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), 0, stored.m_Bytes.size());
    // Open is given the provider's address, so the provider has to live until Close.
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    object.VirtualTransferGuidedRead(reader);
    EXPECT_EQ(reader.GetCachedReader().Close(), stored.m_Bytes.size());
    EXPECT_FALSE(reader.GetCachedReader().HasError());
}

TEST_F(PhysicsTest, StoredSettingsFollowTheReadingRules)
{
    StoredSettings settings;
    ConsoleCapture console;
    LogCapture log;
    ReadInto(Manager(), settings, "PhysicsManager");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Manager().GetGravity(), Vector3f(0.0f, -20.0f, 0.0f));
    EXPECT_EQ(Manager().GetBounceThreshold(), 3.0f);
    EXPECT_EQ(Manager().GetSleepThreshold(), 0.25f);
    EXPECT_EQ(Manager().GetDefaultContactOffset(), 0.05f);
    EXPECT_EQ(Manager().GetSolverIterationCount(), 12);
    EXPECT_TRUE(Manager().GetEnableAdaptiveForce());

    // Iteration counts are clamped to 1..100.
    for (auto [stored, expected] : {std::pair{0, 1}, std::pair{500, 100}, std::pair{-7, 1}})
    {
        // Only the count changes between rounds: 0 and -7 are raised to 1, and 500 is lowered to
        // 100.
        settings.m_SolverIterationCount = stored;
        ReadInto(Manager(), settings, "PhysicsManager");
        EXPECT_EQ(Manager().GetSolverIterationCount(), expected) << stored;
    }

    // A contact offset of 0 is refused and the old value stays.
    settings.m_DefaultContactOffset = 0.0f;
    ReadInto(Manager(), settings, "PhysicsManager");
    EXPECT_EQ(Manager().GetDefaultContactOffset(), 0.05f);
    // This is the only entry of the whole test, so the clamped iteration counts before it were
    // accepted silently.
    EXPECT_EQ(Messages(log), std::vector<std::string>{"The default contact offset must be greater than zero"});
}

TEST_F(PhysicsTest, OldSettingsReadTheirOldNames)
{
    StoredSettings settings;
    settings.m_Version = 1;
    settings.m_QueriesName = "m_RaycastsHitTriggers";
    // The spelling is part of the old format. Correcting it here would stop the test from covering
    // such data.
    settings.m_BounceName = "m_BounceTreshold";
    settings.m_QueriesHitTriggers = false;
    settings.m_BounceThreshold = 7.5f;
    ReadInto(Manager(), settings, "PhysicsManager");
    EXPECT_FALSE(Manager().GetQueriesHitTriggers());
    EXPECT_EQ(Manager().GetBounceThreshold(), 7.5f);
}

// Regression: a stored matrix shorter than 32 words was indexed past its end.
TEST_F(PhysicsTest, AShortStoredLayerMatrixIsCompletedWithAllOnes)
{
    StoredSettings settings;
    settings.m_LayerCollisionMatrix.resize(3);
    // 0xFFFFFFFB has only bit 2 clear. Words 0 and 2 stay all ones, and words 3 to 31 are not
    // stored at all.
    settings.m_LayerCollisionMatrix[1] = 0xFFFFFFFBu; // layer 1 ignores layer 2
    ReadInto(Manager(), settings, "PhysicsManager");
    EXPECT_TRUE(Manager().GetIgnoreLayerCollision(1, 2));
    // Word 31 was not in the data, so its ones can only come from the completion.
    EXPECT_EQ(Manager().GetLayerCollisionMask(31), 0xFFFFFFFFu);
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(31, 30));
    // The manager keeps 32 words, and so does what it writes.
    uint32_t flag = 0;
    // Layers 31 and 30 make the shader look up the far end of the matrix, which the three stored
    // words do not reach.
    FilterData a{31, 0, 0, 0}, b{30, 0, 0, 0};
    EXPECT_EQ(PhysicsManager::FilterShader(0, a, 0, b, flag, nullptr, 0), PhysicsKit::kFilterDefault);
}

// ---------------------------------------------------------------------------
// Filter shader

TEST_F(PhysicsTest, FilterShaderSuppressesAndAsksForReports)
{
    Manager().IgnoreLayerCollision(5, 6, true);
    struct Case
    {
        const char* what;
        uint32_t attributes0;
        // By the row names, the third word tells what each side is: 1 static, 2 dynamic, with 4
        // added for continuous, 12 for continuous against dynamic bodies too, and 16 for
        // collisions turned off.
        FilterData data0;
        uint32_t attributes1;
        FilterData data1;
        uint16_t result;
        uint32_t flags; // checked when the pair is kept
    };
    const uint32_t trigger = PhysicsKit::kFilterObjectTrigger;
    // The first word holds the layer in its low bits and the wanted reports from bit 8 up. In the
    // row with report bits, 0x21401 and 0x21C02 are layers 1 and 2 asking for 0x214 and 0x21C;
    // joined they give 0x21C, and with the 0x401 of a solid pair 0x61D. A trigger pair gets 0x14
    // and nothing of the solid set. Continuous rows join 0x401 and 0x801 to 0xC01.
    const Case cases[] = {
        {"ignored layers", 0, {5, 0, 1, 0}, 1, {6, 0, 2, 0}, PhysicsKit::kFilterSuppress, 0},
        {"ignored layers, other order", 0, {6, 0, 1, 0}, 1, {5, 0, 2, 0}, PhysicsKit::kFilterSuppress, 0},
        {"collisions disabled", 0, {1, 0, 1 | 16, 0}, 1, {1, 0, 2, 0}, PhysicsKit::kFilterSuppress, 0},
        {"solid pair", 0, {1, 0, 1, 0}, 1, {2, 0, 2, 0}, PhysicsKit::kFilterDefault, 0x401},
        {"with a trigger", trigger, {1, 0, 1, 0}, 1, {2, 0, 2, 0}, PhysicsKit::kFilterDefault, 0x14},
        {"report bits of both", 0, {0x21401, 0, 1, 0}, 1, {0x21C02, 0, 2, 0}, PhysicsKit::kFilterDefault,
         0x21C | 0x401},
        {"continuous against static", 0, {1, 0, 1, 0}, 1, {2, 0, 2 | 4, 0}, PhysicsKit::kFilterDefault, 0x401 | 0x801},
        {"continuous dynamic pair", 0, {1, 0, 2 | 12, 0}, 1, {2, 0, 2, 0}, PhysicsKit::kFilterDefault, 0x401 | 0x801},
        {"discrete dynamic pair", 0, {1, 0, 2, 0}, 1, {2, 0, 2, 0}, PhysicsKit::kFilterDefault, 0x401},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts from 0 in each round, so that no bit of the previous row can make this one pass.
        uint32_t flags = 0;
        EXPECT_EQ(PhysicsManager::FilterShader(c.attributes0, c.data0, c.attributes1, c.data1, flags, nullptr, 0), c.result);
        // For a suppressed pair the flags are not compared, and the 0 in those rows claims nothing
        // about them.
        if (c.result == PhysicsKit::kFilterDefault)
        {
            EXPECT_EQ(flags, c.flags);
        }
    }
}

// Regression: filter words naming a destroyed collider were followed as a pointer.
TEST_F(PhysicsTest, FilterWordsOfADestroyedColliderResolveToNothing)
{
    GameObject& go = Make("Box", {"BoxCollider"});
    BoxCollider& box = Get<BoxCollider>(go);
    // A copy of the words, taken while the collider lives, as the kit might still hold them after
    // it is gone.
    const FilterData words = box.GetShape()->getSimulationFilterData();
    EXPECT_EQ(Collider::FromFilterData(words), &box);
    DestroyObjectChecked(&go, true);
    // The words must lead to the collider through a lookup that can fail, since its memory is no
    // longer there to ask.
    EXPECT_EQ(Collider::FromFilterData(words), nullptr);
    uint32_t flags = 0;
    // Both sides are unknown colliders now, yet the layer is still in the words, so the pair is
    // judged by the matrix and kept.
    EXPECT_EQ(PhysicsManager::FilterShader(0, words, 0, words, flags, nullptr, 0), PhysicsKit::kFilterDefault);
}

// ---------------------------------------------------------------------------
// Default material, depth buckets, scene rebuild

TEST_F(PhysicsTest, WithoutADefaultMaterialTheKitDefaultIsConfigured)
{
    PhysicsKit::Material* material = PhysicsManager::GetDefaultKitMaterial();
    ASSERT_NE(material, nullptr);
    // Shapes without a material of their own use this object, so a change to these numbers changes
    // how all of them behave.
    EXPECT_EQ(material->getStaticFriction(), 0.6f);
    EXPECT_EQ(material->getDynamicFriction(), 0.6f);
    EXPECT_EQ(material->getRestitution(), 0.0f);
}

TEST_F(PhysicsTest, DeepBodiesShareTheLastDepthBucket)
{
    GameObject* top = &Make("Level0", {});
    Transform* parent = &top->GetTransform();
    for (int depth = 1; depth <= 70; ++depth)
        parent = &Make("Level", {}, parent).GetTransform();
    ConsoleCapture console;
    LogCapture log;
    GameObject& body = Make("Deep", {"Rigidbody"}, parent);
    // Level0 has no ancestors and 70 levels hang below it, so the body at the end has 71, well
    // past the last bucket.
    EXPECT_EQ(body.GetTransform().GetAncestorCount(), 71);
    // Depths of 63 and more end up in this bucket, so bodies in it are no longer ordered among
    // each other by depth.
    IntrusiveList<Rigidbody>& last = Manager().GetDepthBucket(63);
    ASSERT_FALSE(last.IsEmpty());
    EXPECT_EQ(last.First()->m_Owner, &Get<Rigidbody>(body));

    // One error per placement.
    log.Clear();
    // The body's link is already in a bucket from its creation; placing it again must leave it
    // there and log exactly once more.
    Manager().AddToDepthBucket(Get<Rigidbody>(body).GetDepthLink(), 70);
    EXPECT_EQ(Messages(log),
              std::vector<std::string>{"Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"});
    EXPECT_EQ(last.First()->m_Owner, &Get<Rigidbody>(body));

    // A shallow body lands in the bucket of its depth.
    GameObject& shallow = Make("Shallow", {"Rigidbody"}, &top->GetTransform());
    // Its parent is the root of the chain, so it has one ancestor and belongs in bucket 1.
    EXPECT_EQ(Manager().GetDepthBucket(1).First()->m_Owner, &Get<Rigidbody>(shallow));
}

TEST_F(PhysicsTest, AnEmptiedSceneIsRebuiltWithTheCurrentAdaptiveForce)
{
    PhysicMaterial* material = static_cast<PhysicMaterial*>(ProduceObject(ClassIDs::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    material->SetBounciness(0.25f);
    material->AwakeAfterLoad(kAwakeDefault);
    Manager().SetDefaultMaterial(material);
    Manager().SetEnableAdaptiveForce(true);

    // A scene that still holds an actor stays.
    GameObject& box = Make("Box", {"BoxCollider"});
    PhysicsKit::Scene* before = GetPhysicsScene();
    PhysicsManager::RecreateSceneIfEmpty();
    EXPECT_EQ(GetPhysicsScene(), before);
    // The setting was switched on above, but a scene takes it only when it is created, so the
    // scene that stayed still has the flag clear.
    EXPECT_EQ(GetPhysicsScene()->getFlags() & PhysicsKit::kSceneAdaptiveForce, 0u);

    DestroyObjectChecked(&box, true);
    PhysicsManager::RecreateSceneIfEmpty();
    ASSERT_NE(GetPhysicsScene(), nullptr);
    // The flag proves the rebuild. Comparing addresses would not, because the new scene may be
    // placed where the old one was.
    EXPECT_NE(GetPhysicsScene()->getFlags() & PhysicsKit::kSceneAdaptiveForce, 0u);
    // The manager's gravity has to be handed to the new scene as well.
    EXPECT_EQ(GetPhysicsScene()->getGravity().y, -9.81f);
    // The materials are awake again and the default one is back on the kit's default.
    EXPECT_NE(material->GetKitMaterial(), nullptr);
    EXPECT_EQ(PhysicsManager::GetDefaultKitMaterial()->getRestitution(), 0.25f);
    // The test produced this material itself and it belongs to no game object, so it is destroyed
    // here.
    DestroySingleObject(material);
}

// ---------------------------------------------------------------------------
// Trigger pairs

TEST_F(PhysicsTest, ForgettingAColliderMarksItsPairsInBothMaps)
{
    GameObject& a = Make("A", {"BoxCollider"});
    GameObject& b = Make("B", {"BoxCollider"});
    GameObject& c = Make("C", {"BoxCollider"});
    Collider* ca = &Get<BoxCollider>(a);
    Collider* cb = &Get<BoxCollider>(b);
    Collider* cc = &Get<BoxCollider>(c);
    // An entry holds the removed mark, the trigger and the other collider. The collider to be
    // forgotten is the trigger here and the other side in the next entry, so both roles are
    // covered.
    Manager().GetStayTriggerPairs()[Key(1, 2)] = {false, ca, cb};
    Manager().GetEntryExitTriggerPairs()[Key(3, 1)] = {false, cc, ca};
    // Does not involve the first collider and must stay unmarked.
    Manager().GetEntryExitTriggerPairs()[Key(3, 2)] = {false, cc, cb};

    Manager().ForgetTriggerPairsOfCollider(*ca);
    // The entry is only marked, and its key is put on a removal list; it stays in the map, where
    // the test can still read it.
    EXPECT_TRUE(Manager().GetStayTriggerPairs()[Key(1, 2)].m_Removed);
    EXPECT_TRUE(Manager().GetEntryExitTriggerPairs()[Key(3, 1)].m_Removed);
    EXPECT_FALSE(Manager().GetEntryExitTriggerPairs()[Key(3, 2)].m_Removed);
    EXPECT_EQ(Manager().GetStayRemovals().size(), 1u);
    ASSERT_EQ(Manager().GetEntryExitRemovals().size(), 1u);
    EXPECT_EQ(Manager().GetEntryExitRemovals()[0], (TriggerPairKey{3, 1}));

    // Forgetting again marks nothing twice.
    Manager().ForgetTriggerPairsOfCollider(*ca);
    // One removal in each list, as before: entries that already carry the mark are passed over, so
    // no key is queued twice.
    EXPECT_EQ(Manager().GetStayRemovals().size() + Manager().GetEntryExitRemovals().size(), 2u);
}

TEST_F(PhysicsTest, PromotionCopiesOnlyUnremovedEntryExitPairs)
{
    GameObject& a = Make("A", {"BoxCollider"});
    GameObject& b = Make("B", {"BoxCollider"});
    Collider* ca = &Get<BoxCollider>(a);
    Collider* cb = &Get<BoxCollider>(b);
    Manager().GetEntryExitTriggerPairs()[Key(1, 2)] = {false, ca, cb};
    // Already marked as removed, so promoting it would bring a finished pair back as a lasting
    // one.
    Manager().GetEntryExitTriggerPairs()[Key(1, 3)] = {true, ca, cb};
    // Unmarked, but without the collider in question on either side, so it must stay behind too.
    Manager().GetEntryExitTriggerPairs()[Key(4, 5)] = {false, cb, cb};

    Manager().PromoteTriggerPairsOfCollider(*ca);
    const TriggerPairMap& stay = Manager().GetStayTriggerPairs();
    // Of three entries one is left: (1, 3) fails on its mark and (4, 5) on its colliders.
    ASSERT_EQ(stay.size(), 1u);
    EXPECT_EQ(stay.begin()->first, (TriggerPairKey{1, 2}));
    EXPECT_FALSE(stay.begin()->second.m_Removed);
    EXPECT_EQ(stay.begin()->second.m_Trigger, ca);
    EXPECT_EQ(stay.begin()->second.m_Other, cb);
}

TEST_F(PhysicsTest, BodyEntriesFollowTheCollidersAttachedToTheBody)
{
    GameObject& body = Make("Body", {"Rigidbody"});
    GameObject& child = Make("Child", {"SphereCollider"}, &body.GetTransform());
    GameObject& other = Make("Other", {"BoxCollider"});
    Collider* onBody = &Get<SphereCollider>(child);
    Collider* elsewhere = &Get<BoxCollider>(other);
    // The child has no body of its own and is attached to its parent's. The calls below choose
    // pairs by this link, so the test cannot go on without it.
    ASSERT_EQ(onBody->GetRigidbody(), &Get<Rigidbody>(body));
    Manager().GetEntryExitTriggerPairs()[Key(1, 2)] = {false, elsewhere, onBody};
    Manager().GetEntryExitTriggerPairs()[Key(3, 4)] = {false, elsewhere, elsewhere};

    Manager().PromoteTriggerPairsOfRigidbody(Get<Rigidbody>(body));
    // Only (1, 2) is copied; the body's collider is its other side, which counts as much as the
    // trigger side.
    EXPECT_EQ(Manager().GetStayTriggerPairs().size(), 1u);
    // Called after the promotion, when the pair is in both maps, so both copies have to be marked.
    Manager().ForgetTriggerPairsOfRigidbody(Get<Rigidbody>(body));
    EXPECT_TRUE(Manager().GetStayTriggerPairs()[Key(1, 2)].m_Removed);
    EXPECT_TRUE(Manager().GetEntryExitTriggerPairs()[Key(1, 2)].m_Removed);
    EXPECT_FALSE(Manager().GetEntryExitTriggerPairs()[Key(3, 4)].m_Removed);
}
TEST_F(PhysicsTest, KitStartUpInstallsTheLoopHooksAndPublishesTheRaycastService)
{
    // Held by reference, like the callback list below, so the checks after the shutdown see the
    // live values and not a copy from before.
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    auto& unloaded = GetGlobalCallbacks().m_ScenesUnloadedForLoad;
    ASSERT_NE(GetPhysicsRaycast(), nullptr);
    EXPECT_EQ(GetPhysXRaycast(), GetPhysicsRaycast());
    EXPECT_NE(hooks.physicsFixedStep, nullptr);
    EXPECT_NE(hooks.physicsFirstFixedStep, nullptr);
    EXPECT_NE(hooks.physicsAfterFixedLoop, nullptr);
    EXPECT_NE(hooks.physicsBeforeRender, nullptr);
    EXPECT_TRUE(unloaded.Contains(&PhysicsManager::RecreateSceneIfEmpty));

    // The scene unload's callback rebuilds an empty scene, with the setting's adaptive force.
    Manager().SetEnableAdaptiveForce(true);
    // This test makes no objects, so the scene is empty and the callback is free to replace it.
    unloaded.Invoke();
    ASSERT_NE(GetPhysicsScene(), nullptr);
    EXPECT_NE(GetPhysicsScene()->getFlags() & PhysicsKit::kSceneAdaptiveForce, 0u);

    // A second start-up registers nothing twice; shutdown takes everything back.
    PhysicsManager::InitializeClass();
    // A single shutdown has to undo both start-ups, so start-ups are not counted against
    // shutdowns.
    PhysicsManager::CleanupClass();
    EXPECT_EQ(GetPhysXRaycast(), nullptr);
    EXPECT_EQ(hooks.physicsFixedStep, nullptr);
    EXPECT_EQ(hooks.physicsAfterFixedLoop, nullptr);
    EXPECT_FALSE(unloaded.Contains(&PhysicsManager::RecreateSceneIfEmpty));
    // The fixture's own shutdown follows a running kit.
    PhysicsManager::InitializeClass();
}
} // namespace
} // namespace Nuvra::Testing
