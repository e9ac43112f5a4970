// Cloning: hierarchy and pose of the copy, placement, copying a component's
// whole game object, reference remapping, naming, hide flags and awakening,
// assets cloned alone, the two-step form, script components, and sets that
// cannot be copied whole.

#include "Runtime/Core/Math/RotationConversions.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/ComponentRequirementTestSupport.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Objects/ObjectFakes.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The test classes live in a namespace of their own: each defines a class
// register function that nothing calls (the tests point rows at their
// factories directly), which an anonymous namespace would flag as unused.
namespace Nuvra::Testing::CloneTesting
{
// How a CloneProbe's read departs from its write (to make a copy fail).
enum class ProbeReadFault
{
    kNone,
    kReadsPastTheEnd, // reads a field that was never written
    kStopsEarly,      // leaves written fields unread
};

// A component with references of every kind the remapping must handle: to
// its own game object, to another object of the hierarchy, to anything at
// all, and a list of them. It counts live instances and records its awake
// and consistency calls into g_ComponentEvents.
class CloneProbe : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(CloneProbe, ClassIDs::TextMesh, Component)
public:
    CloneProbe(MemLabel label, ObjectCreationMode mode) : Component(label, mode) { ++s_Live; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        g_ComponentEvents.push_back({"awake", this, mode, nullptr});
        if (s_DestroyOwnerOnAwake && GetGameObjectPtr() != nullptr)
            DestroyObjectChecked(GetGameObjectPtr(), false);
    }
    void CheckConsistency() override { g_ComponentEvents.push_back({"check", this, 0, nullptr}); }

    int32_t m_Value = 0;
    PPtr<GameObject> m_Owner;
    PPtr<Transform> m_Near;
    PPtr<EditorExtension> m_Far;
    dynamic_array<PPtr<EditorExtension>> m_List{kMemBaseObject};

    static inline int s_Live = 0;
    static inline ProbeReadFault s_ReadFault = ProbeReadFault::kNone;
    // Makes the awake destroy the probe's game object, as a script may.
    static inline bool s_DestroyOwnerOnAwake = false;

protected:
    ~CloneProbe() override { --s_Live; }
};

template <class TransferFunction>
void CloneProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    if constexpr (TransferFunction::kIsReading)
    {
        if (s_ReadFault == ProbeReadFault::kStopsEarly)
            return;
    }
    transfer.Transfer(m_Owner, "m_Owner");
    transfer.Transfer(m_Near, "m_Near");
    transfer.Transfer(m_Far, "m_Far");
    transfer.Transfer(m_List, "m_List");
    if constexpr (TransferFunction::kIsReading)
    {
        if (s_ReadFault == ProbeReadFault::kReadsPastTheEnd)
        {
            int64_t missing = 0;
            transfer.Transfer(missing, "m_Missing");
        }
    }
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CloneProbe)

// A named asset with a reference to another asset.
class CloneMaterial : public NamedObject
{
    NUVRA_DECLARE_STAND_IN_CLASS(CloneMaterial, ClassIDs::Material, NamedObject)
public:
    CloneMaterial(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { g_ComponentEvents.push_back({"awake", this, mode, nullptr}); }

    float m_Shininess = 0.0f;
    PPtr<EditorExtension> m_Texture;
};

template <class TransferFunction>
void CloneMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shininess, "m_Shininess");
    transfer.Transfer(m_Texture, "m_Texture");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CloneMaterial)

// A rectangle transform that records each awake with the local position it
// had at that moment.
class CloneRectTransform : public Transform
{
    NUVRA_DECLARE_STAND_IN_CLASS(CloneRectTransform, ClassIDs::RectTransform, Transform)
public:
    CloneRectTransform(MemLabel label, ObjectCreationMode mode) : Transform(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        s_Awakes.push_back({mode, GetLocalPosition()});
        Transform::AwakeAfterLoad(mode);
    }

    struct Awake
    {
        AwakeFromLoadMode m_Mode;
        Vector3f m_LocalPosition;
    };
    static inline std::vector<Awake> s_Awakes;
};

template <class TransferFunction>
void CloneRectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CloneRectTransform)

// A component of a row whose class nobody can produce during the test.
class UnproducibleComponent : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(UnproducibleComponent, ClassIDs::Light, Component)
public:
    UnproducibleComponent(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

template <class TransferFunction>
void UnproducibleComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(UnproducibleComponent)
} // namespace Nuvra::Testing::CloneTesting

namespace Nuvra::Testing
{
namespace
{
using namespace CloneTesting;

// Points a class-table row at another factory (null: none) for a scope.
class FactoryOverride
{
public:
    FactoryOverride(int32_t classID, ObjectFactory factory)
        // The registry hands out its entries read-only; only test scopes
        // rewrite a factory, and put it back.
        : m_Entry(const_cast<ClassRegistryEntry*>(FindClassRegistryEntry(classID))), m_Previous(m_Entry->m_Factory)
    {
        m_Entry->m_Factory = factory;
    }
    ~FactoryOverride() { m_Entry->m_Factory = m_Previous; }
    FactoryOverride(const FactoryOverride&) = delete;
    FactoryOverride& operator=(const FactoryOverride&) = delete;

private:
    ClassRegistryEntry* m_Entry;
    ObjectFactory m_Previous;
};

// Destroys a game object with everything below it, children first.
void DestroyTree(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    if (Transform* transform = gameObject->QueryTransform())
    {
        std::vector<GameObject*> children;
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
            children.push_back(transform->GetChild(i).GetGameObjectPtr());
        for (GameObject* child : children)
            DestroyTree(child);
    }
    DestroyGameObject(gameObject);
}

GameObject* GameObjectOf(Object* object)
{
    if (auto* gameObject = dynamic_pptr_cast<GameObject>(object))
        return gameObject;
    auto* component = dynamic_pptr_cast<Component>(object);
    return component != nullptr ? component->GetGameObjectPtr() : nullptr;
}

GameObject& ChildOf(GameObject& gameObject, size_t index)
{
    return *gameObject.GetTransform().GetChild(index).GetGameObjectPtr();
}

class CloneObjectTest : public ::testing::Test
{
protected:
    CloneObjectTest()
    {
        CloneProbe::s_ReadFault = ProbeReadFault::kNone;
        CloneProbe::s_DestroyOwnerOnAwake = false;
        CloneRectTransform::s_Awakes.clear();
    }
    ~CloneObjectTest() override
    {
        for (GameObject* root : m_Roots)
            DestroyTree(root);
        for (Object* asset : m_Assets)
            DestroySingleObject(asset);
        g_ComponentEvents.clear();
    }

    // A game object with a transform (of T) and the given components, under
    // father when there is one; kept for destruction when it is a root.
    template <class T = Transform>
    GameObject* MakeNode(const char* name, GameObject* father, std::initializer_list<Component*> components = {})
    {
        T* transform = MakeObject<T>();
        transform->ResetToDefaults();
        if (father != nullptr)
            LinkTransform(*transform, father->GetTransform());
        GameObject* gameObject = MakeGameObject(name, {transform}, false);
        for (Component* component : components)
            gameObject->AddComponentInternal(component);
        if (father == nullptr)
            m_Roots.push_back(gameObject);
        return gameObject;
    }

    CloneMaterial* MakeMaterial(const char* name)
    {
        auto* material = MakeObject<CloneMaterial>();
        material->SetName(name);
        m_Assets.push_back(material);
        return material;
    }

    // Keeps what a clone returned for destruction and hands it back typed.
    template <class T>
    T* Keep(Object* copy)
    {
        if (GameObject* gameObject = GameObjectOf(copy))
            m_Roots.push_back(&gameObject->GetTransform().GetRoot().GetGameObject());
        else if (copy != nullptr)
            m_Assets.push_back(copy);
        return dynamic_cast<T*>(copy);
    }

    MessageTableScope m_Table{nullptr};
    FactoryOverride m_ProbeFactory{CloneProbe::kClassID, &CloneProbe::Produce};
    FactoryOverride m_MaterialFactory{CloneMaterial::kClassID, &CloneMaterial::Produce};
    FactoryOverride m_RectFactory{CloneRectTransform::kClassID, &CloneRectTransform::Produce};
    std::vector<GameObject*> m_Roots;
    std::vector<Object*> m_Assets;
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

void ExpectSameRotation(const Quaternionf& actual, const Quaternionf& expected)
{
    // q and -q are the same rotation.
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
}

TEST_F(CloneObjectTest, AChildsCloneHasNoFatherAndTheSourcesLocalPoseWithItsDescendants)
{
    GameObject* root = MakeNode("Root", nullptr);
    root->GetTransform().SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    GameObject* child = MakeNode("Arm", root);
    const Quaternionf turn = EulerToQuaternion(Vector3f(0.0f, 0.5f, 0.0f), kRotationOrderZXY);
    child->GetTransform().SetLocalTRS(Vector3f(1.0f, 2.0f, 3.0f), turn, Vector3f(2.0f, 2.0f, 2.0f));
    GameObject* hand = MakeNode("Hand", child);
    hand->GetTransform().SetLocalPosition(Vector3f(0.0f, 4.0f, 0.0f));

    auto* copy = Keep<GameObject>(CloneObject(*child));

    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, child);
    Transform& transform = copy->GetTransform();
    EXPECT_EQ(transform.GetParent(), nullptr);
    ExpectNear(transform.GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    ExpectSameRotation(transform.GetLocalRotation(), turn);
    ExpectNear(transform.GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));
    // Without a father the local pose is the world pose.
    ExpectNear(transform.GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));

    // The descendant is copied too, linked under the copy, with its own
    // local values; only the returned copy is renamed.
    ASSERT_EQ(transform.GetChildrenCount(), 1u);
    GameObject& handCopy = ChildOf(*copy, 0);
    EXPECT_NE(&handCopy, hand);
    EXPECT_EQ(std::string(handCopy.GetName()), "Hand");
    EXPECT_EQ(handCopy.GetTransform().GetParent(), &transform);
    ExpectNear(handCopy.GetTransform().GetLocalPosition(), Vector3f(0.0f, 4.0f, 0.0f));

    // The source stays where it was.
    EXPECT_EQ(child->GetTransform().GetParent(), &root->GetTransform());
    EXPECT_EQ(root->GetTransform().GetChildrenCount(), 1u);
    EXPECT_EQ(child->GetTransform().GetChildrenCount(), 1u);
    EXPECT_EQ(&ChildOf(*child, 0), hand);
}

TEST_F(CloneObjectTest, WithPositionAndRotationTheCopyIsPlacedThere)
{
    GameObject* root = MakeNode("Root", nullptr);
    root->GetTransform().SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    GameObject* child = MakeNode("Arm", root);
    child->GetTransform().SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    MakeNode("Hand", child)->GetTransform().SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    const Quaternionf turn = EulerToQuaternion(Vector3f(0.0f, 0.0f, 1.5707964f), kRotationOrderZXY);
    // A rotation that is not of unit length is normalised.
    const Quaternionf doubled(turn.x * 2.0f, turn.y * 2.0f, turn.z * 2.0f, turn.w * 2.0f);

    auto* copy = Keep<GameObject>(CloneObject(*child, Vector3f(5.0f, 6.0f, 7.0f), doubled));

    ASSERT_NE(copy, nullptr);
    Transform& transform = copy->GetTransform();
    EXPECT_EQ(transform.GetParent(), nullptr);
    ExpectNear(transform.GetPosition(), Vector3f(5.0f, 6.0f, 7.0f));
    ExpectSameRotation(transform.GetRotation(), turn);
    const Quaternionf stored = transform.GetLocalRotation();
    EXPECT_NEAR(stored.x * stored.x + stored.y * stored.y + stored.z * stored.z + stored.w * stored.w, 1.0f, 1e-5f);
    ExpectNear(transform.GetLocalScale(), Vector3f(3.0f, 3.0f, 3.0f));
    // The child follows: one unit along the turned x axis, scaled by 3.
    ExpectNear(ChildOf(*copy, 0).GetTransform().GetPosition(), Vector3f(5.0f, 9.0f, 7.0f));
}

TEST_F(CloneObjectTest, ARectangleTransformCopyIsAwakenedBeforeItIsPlacedAndKeepsItsChildren)
{
    GameObject* panel = MakeNode<CloneRectTransform>("Panel", nullptr);
    panel->GetTransform().SetLocalPosition(Vector3f(1.0f, 1.0f, 0.0f));
    MakeNode<CloneRectTransform>("Label", panel);
    CloneRectTransform::s_Awakes.clear();

    auto* copy = Keep<GameObject>(CloneObject(*panel, Vector3f(8.0f, 0.0f, 0.0f), Quaternionf::Identity()));

    ASSERT_NE(copy, nullptr);
    auto* rect = dynamic_cast<CloneRectTransform*>(&copy->GetTransform());
    ASSERT_NE(rect, nullptr);
    // Rectangle transforms are copied through the stream; the links made
    // before the copy survive it.
    ASSERT_EQ(rect->GetChildrenCount(), 1u);
    EXPECT_EQ(rect->GetChild(0).GetParent(), rect);
    EXPECT_EQ(std::string(ChildOf(*copy, 0).GetName()), "Label");
    // The copy's own: mode 0 at the copied position, then the placement,
    // then the common awake; the child copy only has the common awake.
    ASSERT_EQ(CloneRectTransform::s_Awakes.size(), 3u);
    EXPECT_EQ(CloneRectTransform::s_Awakes[0].m_Mode, kAwakeDefault);
    ExpectNear(CloneRectTransform::s_Awakes[0].m_LocalPosition, Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(CloneRectTransform::s_Awakes[1].m_Mode, kAwakeInstantiated);
    EXPECT_EQ(CloneRectTransform::s_Awakes[2].m_Mode, kAwakeInstantiated);
    ExpectNear(rect->GetPosition(), Vector3f(8.0f, 0.0f, 0.0f));
}

TEST_F(CloneObjectTest, CloningAComponentCopiesItsWholeGameObjectAndReturnsThatComponentsCopy)
{
    auto* first = MakeObject<CloneProbe>();
    auto* second = MakeObject<CloneProbe>();
    auto* recording = MakeObject<RecordingComponent>();
    FactoryOverride recordingFactory(RecordingComponent::kClassID, &RecordingComponent::Produce);
    second->m_Value = 7;
    GameObject* body = MakeNode("Body", nullptr, {first, recording, second});
    MakeNode("Head", body);

    auto* copy = Keep<CloneProbe>(CloneObject(*second));

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, second);
    EXPECT_EQ(copy->m_Value, 7);
    GameObject* copiedBody = copy->GetGameObjectPtr();
    ASSERT_NE(copiedBody, nullptr);
    ASSERT_NE(copiedBody, body);
    EXPECT_EQ(std::string(copiedBody->GetName()), "Body(Clone)");
    EXPECT_EQ(std::string(body->GetName()), "Body");
    // Every sibling, in the same order, attached to the copied game object.
    ASSERT_EQ(copiedBody->GetComponentCount(), body->GetComponentCount());
    for (int i = 0; i < body->GetComponentCount(); ++i)
    {
        SCOPED_TRACE(i);
        Component* copied = copiedBody->GetComponentPtrAtIndex(i);
        EXPECT_EQ(copiedBody->GetComponentClassIDAtIndex(i), body->GetComponentClassIDAtIndex(i));
        EXPECT_EQ(copied->GetClassID(), body->GetComponentPtrAtIndex(i)->GetClassID());
        EXPECT_NE(copied, body->GetComponentPtrAtIndex(i));
        EXPECT_EQ(copied->GetGameObjectPtr(), copiedBody);
    }
    EXPECT_EQ(copiedBody->GetComponentPtrAtIndex(3), copy);
    // And the descendants.
    ASSERT_EQ(copiedBody->GetTransform().GetChildrenCount(), 1u);
    EXPECT_EQ(std::string(ChildOf(*copiedBody, 0).GetName()), "Head");
    EXPECT_NE(&ChildOf(*copiedBody, 0), &ChildOf(*body, 0));
}

// Regression: an empty component slot was left out of the copy, shifting
// every later component down by one.
TEST_F(CloneObjectTest, AnEmptyComponentSlotKeepsItsPositionInTheCopy)
{
    auto* first = MakeObject<CloneProbe>();
    auto* second = MakeObject<CloneProbe>();
    GameObject* body = MakeNode("Body", nullptr, {first});
    // A component that did not load leaves its slot empty.
    ComponentPair& empty = body->GetComponentContainerInternal().emplace_back();
    empty.m_ClassID = ClassIDs::ScriptBehaviour;
    body->AddComponentInternal(second);
    ASSERT_EQ(body->GetComponentPtrAtIndex(3), second);

    auto* copy = Keep<CloneProbe>(CloneObject(*second));

    ASSERT_NE(copy, nullptr);
    GameObject* copiedBody = copy->GetGameObjectPtr();
    ASSERT_EQ(copiedBody->GetComponentCount(), 4);
    EXPECT_EQ(copiedBody->GetComponentPtrAtIndex(2), nullptr);
    EXPECT_EQ(copiedBody->GetComponentClassIDAtIndex(2), ClassIDs::ScriptBehaviour);
    EXPECT_EQ(copiedBody->GetComponentPtrAtIndex(3), copy);
    EXPECT_EQ(copiedBody->GetComponentClassIDAtIndex(1), first->GetClassID());
}

TEST_F(CloneObjectTest, ReferencesIntoTheClonedSetFollowTheCopiesAndOthersStay)
{
    CloneMaterial* sharedAsset = MakeMaterial("Stone");
    GameObject* elsewhere = MakeNode("Elsewhere", nullptr);
    auto* probe = MakeObject<CloneProbe>();
    GameObject* root = MakeNode("Root", nullptr, {probe});
    GameObject* child = MakeNode("Child", root);
    probe->m_Owner = root;
    probe->m_Near = &child->GetTransform();
    probe->m_Far = sharedAsset;
    probe->m_List.push_back(PPtr<EditorExtension>(child));
    probe->m_List.push_back(PPtr<EditorExtension>(&elsewhere->GetTransform()));
    probe->m_List.push_back(PPtr<EditorExtension>(probe));
    probe->m_List.push_back(PPtr<EditorExtension>());

    auto* copy = Keep<GameObject>(CloneObject(*root));

    ASSERT_NE(copy, nullptr);
    auto* probeCopy = copy->QueryComponent<CloneProbe>();
    ASSERT_NE(probeCopy, nullptr);
    GameObject& childCopy = ChildOf(*copy, 0);
    EXPECT_EQ(probeCopy->m_Owner.GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ(probeCopy->m_Near.GetInstanceID(), childCopy.GetTransform().GetInstanceID());
    EXPECT_EQ(probeCopy->m_Far.GetInstanceID(), sharedAsset->GetInstanceID());
    ASSERT_EQ(probeCopy->m_List.size(), 4u);
    EXPECT_EQ(probeCopy->m_List[0].GetInstanceID(), childCopy.GetInstanceID());
    EXPECT_EQ(probeCopy->m_List[1].GetInstanceID(), elsewhere->GetTransform().GetInstanceID());
    EXPECT_EQ(probeCopy->m_List[2].GetInstanceID(), probeCopy->GetInstanceID());
    EXPECT_EQ(probeCopy->m_List[3].GetInstanceID(), 0);
    // The source's own references are untouched.
    EXPECT_EQ(probe->m_Owner.GetInstanceID(), root->GetInstanceID());
    EXPECT_EQ(probe->m_List[2].GetInstanceID(), probe->GetInstanceID());
}

TEST_F(CloneObjectTest, EachCloningAddsTheSuffixOnce)
{
    GameObject* hero = MakeNode("Hero", nullptr);

    auto* once = Keep<GameObject>(CloneObject(*hero));
    ASSERT_NE(once, nullptr);
    auto* twice = Keep<GameObject>(CloneObject(*once, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::Identity()));
    ASSERT_NE(twice, nullptr);

    EXPECT_EQ(std::string(hero->GetName()), "Hero");
    EXPECT_EQ(std::string(once->GetName()), "Hero(Clone)");
    EXPECT_EQ(std::string(twice->GetName()), "Hero(Clone)(Clone)");
}

TEST_F(CloneObjectTest, EveryCopyStartsWithHideFlagsZeroAndIsAwakenedOnceAsInstantiated)
{
    auto* probe = MakeObject<CloneProbe>();
    GameObject* root = MakeNode("Root", nullptr, {probe});
    auto* childProbe = MakeObject<CloneProbe>();
    MakeNode("Child", root, {childProbe});
    root->SetHideFlags(0x3D);
    ChildOf(*root, 0).SetHideFlags(0x01);
    g_ComponentEvents.clear();

    auto* copy = Keep<GameObject>(CloneObject(*root));

    ASSERT_NE(copy, nullptr);
    GameObject& childCopy = ChildOf(*copy, 0);
    for (GameObject* gameObject : {copy, &childCopy})
    {
        EXPECT_EQ(gameObject->GetHideFlags(), 0u) << gameObject->GetName();
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            EXPECT_EQ(gameObject->GetComponentPtrAtIndex(i)->GetHideFlags(), 0u) << gameObject->GetName() << " " << i;
    }
    EXPECT_EQ(root->GetHideFlags(), 0x3Du);
    // One awake per copied probe, mode 4, and no consistency pass.
    std::vector<std::pair<std::string, const Object*>> events;
    for (const ComponentEvent& event : g_ComponentEvents)
    {
        events.emplace_back(event.m_What, event.m_Component);
        EXPECT_EQ(event.m_Argument, kAwakeInstantiated) << event.m_What;
    }
    const Object* probeCopy = copy->QueryComponent<CloneProbe>();
    const Object* childProbeCopy = childCopy.QueryComponent<CloneProbe>();
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::make_pair(std::string("awake"), probeCopy)), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::make_pair(std::string("awake"), childProbeCopy)), 1);
}

TEST_F(CloneObjectTest, ACopyDestroyedByItsOwnAwakeGivesNull)
{
    // Regression: the copy's pointer was handed back after its awake had destroyed it.
    for (const bool placed : {false, true})
    {
        SCOPED_TRACE(placed ? "placed" : "in place");
        auto* probe = MakeObject<CloneProbe>();
        GameObject* root = MakeNode("Doomed", nullptr, {probe});
        MakeNode("Child", root);
        const int probesBefore = CloneProbe::s_Live;
        const size_t objectsBefore = GetObjectIDMap().GetCount();
        CloneProbe::s_DestroyOwnerOnAwake = true;

        Object* copy = placed ? CloneObject(*probe, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::Identity())
                              : CloneObject(*root);
        CloneProbe::s_DestroyOwnerOnAwake = false;

        EXPECT_EQ(copy, nullptr);
        // The whole copied hierarchy went with it; the source is untouched.
        EXPECT_EQ(CloneProbe::s_Live, probesBefore);
        EXPECT_EQ(GetObjectIDMap().GetCount(), objectsBefore);
        EXPECT_EQ(std::string(root->GetName()), "Doomed");
        EXPECT_EQ(root->GetTransform().GetChildrenCount(), 1u);
    }
}

TEST_F(CloneObjectTest, AnAssetIsClonedAlone)
{
    CloneMaterial* texture = MakeMaterial("Bricks");
    CloneMaterial* material = MakeMaterial("Wall");
    material->m_Shininess = 0.25f;
    material->m_Texture = texture;
    material->SetHideFlags(0x20);
    const size_t objectsBefore = GetObjectIDMap().GetCount();
    g_ComponentEvents.clear();

    auto* copy = Keep<CloneMaterial>(CloneObject(*material));

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, material);
    EXPECT_EQ(GetObjectIDMap().GetCount(), objectsBefore + 1);
    EXPECT_EQ(std::string(copy->GetName()), "Wall(Clone)");
    EXPECT_EQ(copy->m_Shininess, 0.25f);
    EXPECT_EQ(copy->m_Texture.GetInstanceID(), texture->GetInstanceID());
    EXPECT_EQ(copy->GetHideFlags(), 0u);
    ASSERT_EQ(g_ComponentEvents.size(), 1u);
    EXPECT_EQ(g_ComponentEvents[0].m_Component, copy);
    EXPECT_EQ(g_ComponentEvents[0].m_Argument, kAwakeInstantiated);
}

TEST_F(CloneObjectTest, InTwoStepsTheCopiesSleepUntilAwakenedAndThePairsCanBeRead)
{
    auto* probe = MakeObject<CloneProbe>();
    GameObject* root = MakeNode("Root", nullptr, {probe});
    MakeNode("Child", root)->SetActive(true);
    root->SetActive(true);
    g_ComponentEvents.clear();

    TempRemapTable context;
    auto* copy = Keep<GameObject>(CloneObjectWithContext(*root, Vector3f(1.0f, 0.0f, 0.0f), Quaternionf::Identity(), context));

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->GetName()), "Root(Clone)");
    EXPECT_TRUE(g_ComponentEvents.empty());
    // One pair per copy (two game objects, two transforms, the probe),
    // sorted by source, each source found.
    const std::vector<Object*> sources = {root, &root->GetTransform(), probe, &ChildOf(*root, 0),
                                          &ChildOf(*root, 0).GetTransform()};
    ASSERT_EQ(context.size(), sources.size());
    for (size_t i = 1; i < context.size(); ++i)
        EXPECT_LT(context[i - 1].first, context[i].first);
    EXPECT_EQ(context.FindClone(root->GetInstanceID()), copy->GetInstanceID());
    EXPECT_EQ(context.FindClone(probe->GetInstanceID()), copy->QueryComponent<CloneProbe>()->GetInstanceID());
    EXPECT_EQ(context.FindClone(ChildOf(*root, 0).GetInstanceID()), ChildOf(*copy, 0).GetInstanceID());
    for (Object* source : sources)
        EXPECT_NE(context.FindClone(source->GetInstanceID()), 0) << source->GetName();
    EXPECT_EQ(context.FindClone(12345), 0);

    AwakeAndActivateClonedObjects(context);

    ASSERT_EQ(g_ComponentEvents.size(), 1u);
    EXPECT_EQ(g_ComponentEvents[0].m_Component, copy->QueryComponent<CloneProbe>());
    EXPECT_TRUE(copy->IsActiveInHierarchy());
    EXPECT_TRUE(ChildOf(*copy, 0).IsActiveInHierarchy());
}

TEST_F(CloneObjectTest, TheRemapFunctorAnswersTheCloneOrTheIDItself)
{
    TempRemapTable context;
    context.Add(-40, -80);
    context.Add(6, -90);
    context.Add(-12, -70);
    context.SortBySource();
    RemapFunctorTempRemapTable functor(context);

    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {-40, -80}, {6, -90}, {-12, -70}, {0, 0}, {-14, -14}, {8, 8}, {-100, -100},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(functor.GenerateInstanceID(id, 0x41), expected) << id;
}

TEST_F(CloneObjectTest, KeptClonesFollowTheirPairsAndAreLookedUpAgainOnceAnObjectIsDestroyed)
{
    std::vector<Object*> copies;
    for (int i = 0; i < 4; ++i)
        copies.push_back(ProduceObject(CloneMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    TempRemapTable context;
    // Added against source order, the last without a kept clone.
    context.Add(30, copies[0]->GetInstanceID(), copies[0]);
    context.Add(10, copies[1]->GetInstanceID(), copies[1]);
    context.Add(20, copies[2]->GetInstanceID(), copies[2]);
    context.Add(5, copies[3]->GetInstanceID());
    context.SortBySource();
    const std::vector<Object*> bySource = {copies[3], copies[1], copies[2], copies[0]};
    ASSERT_EQ(context.size(), bySource.size());
    for (size_t i = 0; i < context.size(); ++i)
    {
        EXPECT_EQ(context[i].second, bySource[i]->GetInstanceID());
        EXPECT_EQ(context.GetCloneObject(i), bySource[i]) << i;
    }

    // Regression guard: a kept pointer must not outlive its object.
    DestroySingleObject(copies[2]);
    EXPECT_EQ(context.GetCloneObject(2), nullptr);
    EXPECT_EQ(context.GetCloneObject(1), copies[1]);
    EXPECT_EQ(context.GetCloneObject(3), copies[0]);
    for (Object* copy : {copies[0], copies[1], copies[3]})
        DestroySingleObject(copy);
    for (size_t i = 0; i < context.size(); ++i)
        EXPECT_EQ(context.GetCloneObject(i), nullptr) << i;
}

struct ScriptBindingCase
{
    const char* m_Name;
    bool m_ScriptResolves;
};

class CloneScriptComponentTest : public CloneObjectTest, public ::testing::WithParamInterface<ScriptBindingCase>
{
};

TEST_P(CloneScriptComponentTest, TheCopyRunsTheSameScript)
{
    ComponentFactoryScope factories;
    FakeScriptServices services;
    ScopedScriptComponentServices servicesScope(services);
    FakeScriptingBridge bridge;
    ScopedScriptingBridge bridgeScope(bridge);
    FakeScriptClass enemyClass("Game", "Enemy");
    CloneMaterial* script = MakeMaterial("Enemy");

    auto* behaviour = MakeObject<RuleScriptBehaviour>();
    GameObject* enemy = MakeNode("Enemy", nullptr, {behaviour});
    services.m_ScriptClassOfComponent[behaviour->GetInstanceID()] = enemyClass.Handle();
    // A reference to a script that is not in memory does not resolve.
    bridge.m_ScriptOfComponent[behaviour->GetInstanceID()] = GetParam().m_ScriptResolves ? script->GetInstanceID() : 424242;

    auto* copy = Keep<RuleScriptBehaviour>(CloneObject(*behaviour));

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetGameObjectPtr(), enemy);
    if (GetParam().m_ScriptResolves)
    {
        ASSERT_EQ(services.m_ScriptObjectOfComponent.count(copy->GetInstanceID()), 1u);
        EXPECT_EQ(services.m_ScriptObjectOfComponent[copy->GetInstanceID()], script->GetInstanceID());
    }
    else
    {
        EXPECT_EQ(services.m_ScriptObjectOfComponent.count(copy->GetInstanceID()), 0u);
        EXPECT_EQ(services.GetScriptClass(*copy), enemyClass.Handle());
    }
}

INSTANTIATE_TEST_SUITE_P(Bindings, CloneScriptComponentTest,
                         ::testing::Values(ScriptBindingCase{"ThroughTheScriptReference", true},
                                           ScriptBindingCase{"ThroughTheManagedClass", false}),
                         [](const auto& info) { return std::string(info.param.m_Name); });

// What a failed clone must leave: nothing new in the map, no instance of
// the probe alive, none of the IDs handed out during the attempt in use,
// one error logged, and the source as it was.
class FailedCloneCheck
{
public:
    FailedCloneCheck()
        : m_ObjectsBefore(GetObjectIDMap().GetCount()), m_ProbesBefore(CloneProbe::s_Live),
          m_CounterBefore(GetRuntimeInstanceIDCounter())
    {
    }
    void Expect(Object* result)
    {
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(GetObjectIDMap().GetCount(), m_ObjectsBefore);
        EXPECT_EQ(CloneProbe::s_Live, m_ProbesBefore);
        const int32_t counterAfter = GetRuntimeInstanceIDCounter();
        EXPECT_LT(counterAfter, m_CounterBefore); // some copies were made first
        for (int32_t id = m_CounterBefore - kRuntimeInstanceIDStep; id >= counterAfter; id -= kRuntimeInstanceIDStep)
            EXPECT_EQ(FindInObjectIDMap(id), nullptr) << id;
        int errors = 0;
        for (const LogCapture::Entry& entry : m_Log.Entries())
            errors += entry.m_LogType == kLogTypeError ? 1 : 0;
        EXPECT_GE(errors, 1);
    }

private:
    size_t m_ObjectsBefore;
    int m_ProbesBefore;
    int32_t m_CounterBefore;
    ConsoleCapture m_Console;
    LogCapture m_Log;
};

TEST_F(CloneObjectTest, AClassThatCannotBeProducedLeavesNoHalfBuiltCopy)
{
    // Regression: the copies made before the unproducible one stayed in the
    // map, half linked.
    GameObject* root = MakeNode("Root", nullptr, {MakeObject<CloneProbe>()});
    GameObject* child = MakeNode("Child", root, {MakeObject<CloneProbe>()});
    MakeNode("Leaf", child, {MakeObject<UnproducibleComponent>()});
    MakeNode("Sibling", root, {MakeObject<CloneProbe>()});
    FactoryOverride noFactory(UnproducibleComponent::kClassID, nullptr);
    g_ComponentEvents.clear();

    FailedCloneCheck check;
    check.Expect(CloneObject(*root));

    EXPECT_TRUE(g_ComponentEvents.empty());
    EXPECT_EQ(std::string(root->GetName()), "Root");
    EXPECT_EQ(root->GetTransform().GetChildrenCount(), 2u);
}

TEST_F(CloneObjectTest, AnAssetWhoseClassCannotBeProducedGivesNull)
{
    CloneMaterial* material = MakeMaterial("Wall");
    FactoryOverride noFactory(CloneMaterial::kClassID, nullptr);
    const size_t objectsBefore = GetObjectIDMap().GetCount();
    ConsoleCapture console;
    LogCapture log;

    EXPECT_EQ(CloneObject(*material, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::Identity()), nullptr);
    EXPECT_EQ(GetObjectIDMap().GetCount(), objectsBefore);
    EXPECT_FALSE(log.Entries().empty());
}

class CloneReadFaultTest : public CloneObjectTest, public ::testing::WithParamInterface<ProbeReadFault>
{
};

TEST_P(CloneReadFaultTest, DataThatDoesNotReadBackLeavesNoCopy)
{
    // Regression: a copy whose data read failed was returned with zeroed or
    // stale fields, as if the clone had worked.
    auto* probe = MakeObject<CloneProbe>();
    probe->m_Value = 5;
    GameObject* root = MakeNode("Root", nullptr, {MakeObject<CloneProbe>()});
    MakeNode("Child", root, {probe});
    CloneProbe::s_ReadFault = GetParam();
    g_ComponentEvents.clear();

    FailedCloneCheck check;
    check.Expect(CloneObject(*root));

    EXPECT_TRUE(g_ComponentEvents.empty());
    EXPECT_EQ(probe->m_Value, 5);
}

INSTANTIATE_TEST_SUITE_P(Faults, CloneReadFaultTest,
                         ::testing::Values(ProbeReadFault::kReadsPastTheEnd, ProbeReadFault::kStopsEarly),
                         [](const auto& info) {
                             return std::string(info.param == ProbeReadFault::kReadsPastTheEnd ? "ReadsPastTheEnd"
                                                                                               : "StopsEarly");
                         });
} // namespace
} // namespace Nuvra::Testing
