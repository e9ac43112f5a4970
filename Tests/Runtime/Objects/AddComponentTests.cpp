// Adding components: requirements added first with their notifications,
// the Transform rules and the RectTransform replacing a Transform, adding
// by name, and creating game objects from code.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Tests/Runtime/Objects/ComponentRequirementTestSupport.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Covers the three classes that meet on one game object in the TextMesh test, so each of them
// leaves an event when it is told of an addition.
void RegisterAddHandlers()
{
    for (int32_t classID : {ClassIDs::Transform, ClassIDs::MeshRenderer, ClassIDs::TextMesh})
        RegisterMessageHandler(classID, kOnDidAddComponent, &RecordMessage, ClassIDs::Component);
}

// Keeps only the texts, in the order logged, so a test can compare the whole log at once and an
// unexpected extra message fails it.
std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> texts;
    for (const LogCapture::Entry& entry : log.Entries())
        texts.push_back(entry.m_Message);
    return texts;
}

// TearDown runs before the members are destroyed, so the game objects go while the message table
// and the factories are still in place.
class AddComponentTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Takes the children along with each object. Pass only roots to Keep: a child kept as well
        // would be destroyed a second time through a dangling pointer.
        for (GameObject* gameObject : m_Made)
            DestroyGameObjectHierarchy(*gameObject);
    }
    GameObject* Keep(GameObject* gameObject)
    {
        m_Made.push_back(gameObject);
        return gameObject;
    }

    MessageTableScope m_Table{&RegisterAddHandlers};
    ComponentFactoryScope m_Factories;
    std::vector<GameObject*> m_Made;
};

TEST_F(AddComponentTest, TextMeshBringsItsMeshRendererFirst)
{
    GameObject* gameObject = Keep(CreateGameObjectWithTransform("Label"));
    // Creating the object already added a Transform; clearing here leaves only the events of the
    // AddComponent call under test.
    g_ComponentEvents.clear();
    // Starts with text in it to show that a successful add empties the error and does not merely
    // leave it alone.
    EngineString error = "stale";
    Component* textMesh = gameObject->AddComponent(ClassIDs::TextMesh, nullptr, &error);
    ASSERT_NE(textMesh, nullptr);
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(gameObject->GetComponentCount(), 3);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(1), ClassIDs::MeshRenderer);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(2), textMesh);

    // Each addition notifies every component the game object has by then.
    Component* transform = gameObject->GetComponentPtrAtIndex(0);
    Component* renderer = gameObject->GetComponentPtrAtIndex(1);
    std::vector<std::pair<const Object*, const Object*>> sends;
    for (const ComponentEvent& event : g_ComponentEvents)
    {
        if (event.m_What == "OnDidAddComponent")
            sends.emplace_back(event.m_Component, event.m_DataObject);
    }
    // Pairs are receiver, then added component. The renderer's addition reaches two components and
    // the TextMesh's three, five in all; the newcomer hears of itself too, after those before it.
    EXPECT_EQ(sends, (std::vector<std::pair<const Object*, const Object*>>{
                         {transform, renderer}, {renderer, renderer},
                         {transform, textMesh}, {renderer, textMesh}, {textMesh, textMesh}}));
}

TEST_F(AddComponentTest, RectTransformReplacesTheTransformWithItsChildrenAndLocalValues)
{
    GameObject* gameObject = Keep(CreateGameObjectWithTransform("Panel"));
    // A second component shows that the replacement takes over index 0 and leaves the others at
    // their places.
    gameObject->AddComponent(ClassIDs::Camera, nullptr, nullptr);
    Transform* old = gameObject->QueryTransform();
    old->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    old->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    GameObject* child = CreateGameObjectWithTransform("Child");
    child->QueryTransform()->SetParent(old);
    // Read now because the replacement destroys the old Transform; afterwards only this ID may be
    // used, to check that it no longer resolves.
    const int32_t oldID = old->GetInstanceID();

    EngineString error;
    Component* rect = gameObject->AddComponent(ClassIDs::RectTransform, nullptr, &error);
    ASSERT_NE(rect, nullptr) << error;
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(0), rect);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(1), ClassIDs::Camera);
    EXPECT_EQ(FindInObjectIDMap(oldID), nullptr);

    auto* kept = static_cast<Transform*>(rect);
    // Awake lays the rectangle out: x and y come from its anchored position
    // (a root's rectangle sits at its origin); z stays.
    EXPECT_EQ(kept->GetLocalPosition(), Vector3f(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(kept->GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));
    // The link must be moved at both ends: the new Transform lists the child, and the child's
    // parent is the new Transform.
    ASSERT_EQ(kept->GetChildrenCount(), 1u);
    EXPECT_EQ(&kept->GetChild(0), child->QueryTransform());
    EXPECT_EQ(child->QueryTransform()->GetParent(), kept);
}

TEST_F(AddComponentTest, UncheckedTransformAndUnproducibleClassesAreRefused)
{
    GameObject* gameObject = Keep(CreateGameObjectWithTransform("Holder"));
    EngineString error;
    // Skipping the checks does not lift this rule: a second Transform is refused even here, with a
    // null result and a reason.
    EXPECT_EQ(gameObject->AddComponentUnchecked(ClassIDs::Transform, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add a Transform component because one is already added.");
    // Light passes the rules but no class of this binary makes it.
    EXPECT_EQ(gameObject->AddComponent(ClassIDs::Light, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component because the component 'Light' can't be produced.");
    EXPECT_EQ(gameObject->GetComponentCount(), 1);
}

TEST_F(AddComponentTest, ByNameTakesEngineNamesWithOrWithoutPrefix)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_AddedClassID; // 0: refused
        const char* m_Error;
    };
    // The prefix is removed before the lookup, so the third message names 'Nothing' alone.
    // Texture2D is a known class but no component, which gives a different reason from an unknown
    // name.
    const Case cases[] = {
        {"Camera", ClassIDs::Camera, ""},
        {"NuvraEngine.BoxCollider", ClassIDs::BoxCollider, ""},
        {"NuvraEngine.Nothing", 0, "Can't add component because class 'Nothing' doesn't exist!"},
        {"Texture2D", 0, "Can't add component because 'Texture2D' is not derived from Component."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // A new object for each case, so a component added by one cannot change the outcome of the
        // next.
        GameObject* gameObject = Keep(CreateGameObjectWithTransform("Named"));
        EngineString error;
        Component* added = gameObject->AddComponentByName(c.m_Name, &error);
        EXPECT_EQ(error, c.m_Error);
        if (c.m_AddedClassID == 0)
        {
            EXPECT_EQ(added, nullptr);
            continue;
        }
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetClassIDFromFlags(), c.m_AddedClassID);
    }
}

TEST_F(AddComponentTest, ScriptClassFoundByNameIsAddedAsScriptComponent)
{
    FakeScriptServices scripts;
    ScopedScriptComponentServices scope(scripts);
    FakeScriptClass player{"Game", "Player"};
    player.m_HasScript = false;
    scripts.m_Classes = {&player};
    GameObject* gameObject = Keep(CreateGameObjectWithTransform("Scripted"));
    // "Player" is enough without "Game", and the null error pointer shows that a caller may
    // decline the reason.
    Component* added = gameObject->AddComponentByName("Player", nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetClassIDFromFlags(), ClassIDs::ScriptBehaviour);
    // The class ID says only that it is a script component; which script class it stands for has
    // to be asked of the script services.
    EXPECT_EQ(scripts.GetScriptClass(*added), player.Handle());
}

TEST_F(AddComponentTest, CreateGameObjectWithTransformDefaultsItsName)
{
    GameObject* gameObject = Keep(CreateGameObjectWithTransform(nullptr));
    EXPECT_STREQ(gameObject->GetName(), "New Game Object");
    ASSERT_EQ(gameObject->GetComponentCount(), 1);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), ClassIDs::Transform);
    EXPECT_TRUE(gameObject->IsActiveInHierarchy());
}

TEST_F(AddComponentTest, CreateGameObjectLogsEachNameItCannotAdd)
{
    LogCapture log;
    // The null pointer ends the list of names. A name that fails is logged and skipped: "Missing"
    // does not stop the first "Camera", and the second one is refused as a duplicate, leaving
    // Transform and Camera.
    GameObject* gameObject = Keep(CreateGameObject("Made", "Transform", "Missing", "Camera", "Camera", nullptr));
    EXPECT_EQ(Messages(log), (std::vector<std::string>{
                                 "Can't add component because class 'Missing' doesn't exist!",
                                 "Can't add component 'Camera' to Made because such a component is already added to the game object!"}));
    EXPECT_EQ(gameObject->GetComponentCount(), 2);
}

TEST_F(AddComponentTest, HiddenInactiveCreationKeepsFlagsAndStaysInactive)
{
    GameObject* gameObject = Keep(CreateGameObjectWithHideFlags("Hidden", false, 1, "Transform", "Camera", nullptr));
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_EQ(gameObject->GetHideFlags(), 1u);
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    // The hide flags given for the game object are set on its components as well, not only on the
    // object itself.
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(1)->GetHideFlags(), 1u);
}

TEST_F(AddComponentTest, HierarchyPathJoinsNamesFromTheRoot)
{
    GameObject* root = Keep(CreateGameObjectWithTransform("World"));
    GameObject* child = CreateGameObjectWithTransform("Hero");
    child->QueryTransform()->SetParent(root->QueryTransform());
    Component* camera = child->AddComponent(ClassIDs::Camera, nullptr, nullptr);
    // A component has no name of its own in the path; it yields the path of its game object.
    EXPECT_EQ(GetHierarchyPath(*camera), "World/Hero");
    EXPECT_EQ(DescribeHierarchyPath(*child), "Scene hierarchy path \"World/Hero\"");
    // An empty list of names gives an object without even a Transform. It has no place in a
    // hierarchy, so the description is empty, without the leading words.
    GameObject* bare = Keep(CreateGameObject("Bare", nullptr));
    EXPECT_EQ(DescribeHierarchyPath(*bare), "");
}
} // namespace
} // namespace Nuvra::Testing
