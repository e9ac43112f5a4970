// The component rule tables and the rule test of adding: every refusal with
// its text, and nothing changed on the game object when refused.

#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/Runtime/Objects/ComponentRequirementTestSupport.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Copies the list into a standard vector, so that a comparison checks both the elements and their
// order.
std::vector<int32_t> ToVector(const dynamic_array<int32_t>& list)
{
    return std::vector<int32_t>(list.begin(), list.end());
}

TEST(ComponentRequirementTables, RulesReachDerivedClassesButMultipleIsExact)
{
    namespace C = ClassIDs;
    // Order matters in this comparison: Transform has to come before MeshRenderer.
    EXPECT_EQ(ToVector(FindRequiredComponents(C::TextMesh)), (std::vector<int32_t>{C::Transform, C::MeshRenderer}));
    // Rows written for a base class hold for the classes derived from it.
    EXPECT_EQ(ToVector(FindRequiredComponents(C::SkinnedMeshRenderer)), (std::vector<int32_t>{C::Transform}));
    EXPECT_EQ(ToVector(FindRequiredComponents(C::CharacterJoint)), (std::vector<int32_t>{C::Rigidbody}));
    EXPECT_EQ(ToVector(FindRequiredComponents(C::GUIText)), (std::vector<int32_t>{C::Transform}));
    // The list names the base classes Collider and Joint as they stand in the rule; it is not
    // expanded into their concrete classes.
    EXPECT_EQ(ToVector(FindConflictingComponents(C::BoxCollider2D)), (std::vector<int32_t>{C::Rigidbody, C::Collider, C::Joint}));
    EXPECT_EQ(ToVector(FindConflictingComponents(C::SpriteRenderer)), (std::vector<int32_t>{C::MeshFilter, C::MeshRenderer}));
    EXPECT_TRUE(FindRequiredComponents(C::Transform).empty());
    // An ID that belongs to no class gives an empty list, the same answer as a class without
    // requirements.
    EXPECT_TRUE(FindRequiredComponents(-5).empty());

    EXPECT_TRUE(AllowsMultipleComponents(C::BoxCollider));
    EXPECT_TRUE(AllowsMultipleComponents(C::ScriptBehaviour));
    // BoxCollider allows several while its base Collider does not, so the permission is not passed
    // up to the base. The next line shows that it is not passed down or across to other colliders
    // either.
    EXPECT_FALSE(AllowsMultipleComponents(C::Collider));
    EXPECT_FALSE(AllowsMultipleComponents(C::CharacterController)); // derived from Collider, not listed
    EXPECT_FALSE(AllowsMultipleComponents(C::Camera));
}

class ComponentRulesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : m_Made)
            DestroyGameObjectHierarchy(*gameObject);
    }

    // An active game object named "Rules" with a Transform and the listed classes.
    GameObject& Make(std::initializer_list<int32_t> classIDs)
    {
        // The Transform sits at index 0, so an object made with an empty list has a component
        // count of 1, the number the refusal tests compare with.
        GameObject* gameObject = CreateGameObjectWithTransform("Rules");
        // A non-fatal check, because the fatal ASSERT macros can't be used in a function that
        // returns a value. The object still reaches m_Made after a failure and is destroyed in
        // TearDown.
        for (int32_t classID : classIDs)
            EXPECT_NE(gameObject->AddComponentUnchecked(classID, nullptr, nullptr), nullptr) << GetClassName(classID);
        m_Made.push_back(gameObject);
        return *gameObject;
    }

    MessageTableScope m_Table{nullptr};
    ComponentFactoryScope m_Factories;
    FakeScriptServices m_Scripts;
    // Must stay declared after m_Scripts. Members are destroyed in reverse order, so the previous
    // services are put back before the fake they replace goes away.
    ScopedScriptComponentServices m_ScriptScope{m_Scripts};
    std::vector<GameObject*> m_Made;
};

struct RefusalCase
{
    const char* m_What;
    // Classes put on the object before the attempt, through AddComponentUnchecked rather than the
    // call under test.
    std::vector<int32_t> m_Present;
    int32_t m_ClassID;
    const char* m_Message;
};

TEST_F(ComponentRulesTest, RefusalsNameTheReasonAndChangeNothing)
{
    namespace C = ClassIDs;
    // The conflict texts name the class that is present on the object, such as BoxCollider2D, and
    // not a base class the rule may be written for. The abstract and not-a-component texts leave
    // out the game object's name.
    const RefusalCase cases[] = {
        {"conflict with a present class", {C::TextMesh}, C::MeshFilter,
         "Can't add component 'MeshFilter' to Rules because it conflicts with the existing 'TextMesh' derived component!"},
        {"conflict through a derived class", {C::BoxCollider2D}, C::Rigidbody,
         "Can't add component 'Rigidbody' to Rules because it conflicts with the existing 'BoxCollider2D' derived component!"},
        {"second of a single class", {C::Camera}, C::Camera,
         "Can't add component 'Camera' to Rules because such a component is already added to the game object!"},
        {"second transform", {}, C::Transform,
         "Can't add component 'Transform' to Rules because such a component is already added to the game object!"},
        {"abstract class", {}, C::Collider,
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from 'Collider' instead."},
        {"not a component", {}, C::Texture2D, "Can't add component because 'Texture2D' is not derived from Component."},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        // A fresh object for each case, so the components of one case can't cause the refusal of
        // the next.
        GameObject& gameObject = Make({});
        for (int32_t classID : c.m_Present)
            gameObject.AddComponentUnchecked(classID, nullptr, nullptr);
        // Read after the present classes have been added, so the later comparison covers only the
        // refused call.
        const int before = gameObject.GetComponentCount();
        EngineString error;
        EXPECT_EQ(gameObject.AddComponent(c.m_ClassID, nullptr, &error), nullptr);
        EXPECT_EQ(error, c.m_Message);
        EXPECT_EQ(gameObject.GetComponentCount(), before);
    }
}

TEST_F(ComponentRulesTest, TransformIsRefusedOnARectTransformToo)
{
    GameObject& gameObject = Make({});
    ASSERT_NE(gameObject.AddComponent(ClassIDs::RectTransform, nullptr, nullptr), nullptr);
    // The RectTransform takes the Transform's place at index 0 instead of joining it, which is why
    // the count below is still 1.
    ASSERT_EQ(gameObject.GetComponentClassIDAtIndex(0), ClassIDs::RectTransform);
    EngineString error;
    EXPECT_EQ(gameObject.AddComponent(ClassIDs::Transform, nullptr, &error), nullptr);
    // The text names the requested class, Transform, although the component actually present is a
    // RectTransform.
    EXPECT_EQ(error, "Can't add component 'Transform' to Rules because such a component is already added to the game object!");
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}

TEST_F(ComponentRulesTest, GameObjectStateRefusals)
{
    GameObject& destroying = Make({});
    // The mark alone causes the refusal: a Camera is accepted on an ordinary object, as the end of
    // this test shows. The text names neither the class nor the object.
    destroying.MarkBeingDestroyed();
    EngineString error;
    EXPECT_EQ(destroying.AddComponent(ClassIDs::Camera, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component to object that is being destroyed.");

    GameObject& prefab = Make({});
    prefab.SetIsPersistent(true);
    prefab.SetHideFlags(8);
    // The same error string is used again. The exact comparison below passes only if the new text
    // replaces the old one instead of being appended to it.
    EXPECT_EQ(prefab.AddComponent(ClassIDs::Camera, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'Camera' to Rules because the game object is a generated prefab and can only be modified through an AssetPostprocessor.");
    // Hide flags without the persistent bit are no prefab.
    prefab.SetIsPersistent(false);
    // The hide flags are still 8 here and only the persistent bit has changed, so the refusal
    // above needed both.
    EXPECT_NE(prefab.AddComponent(ClassIDs::Camera, nullptr, &error), nullptr);
}

TEST_F(ComponentRulesTest, ClassesThatAllowSeveralAreAddedAgain)
{
    // The first BoxCollider arrives through the unchecked path and the second through the checked
    // one, which gives the count of 2 below.
    GameObject& gameObject = Make({ClassIDs::BoxCollider});
    EXPECT_NE(gameObject.AddComponent(ClassIDs::BoxCollider, nullptr, nullptr), nullptr);
    EXPECT_EQ(gameObject.CountComponentsDerivedFrom(ClassIDs::BoxCollider), 2);
}

// --- Script components ------------------------------------------------------

class ScriptRulesTest : public ComponentRulesTest
{
protected:
    void SetUp() override
    {
        // An ordinary game object serves as the script asset. It comes from Make, so TearDown
        // destroys it along with the others.
        m_Scripts.m_ScriptAsset = &Make({});
        // Only the two game classes can be found by name; the engine records are left out, so
        // FindScriptClassByName returns null for them.
        m_Scripts.m_Classes = {&m_Behaviour, &m_Script};
    }

    FakeScriptClass m_EngineCollider{"NuvraEngine", "Collider"};
    // The namespace is in lower case on purpose: the test of the namespace's case depends on this
    // record being recognised as an engine class all the same.
    FakeScriptClass m_EngineRigidbody{"nuvraengine", "Rigidbody"};
    FakeScriptClass m_EngineTextMesh{"NuvraEngine", "TextMesh"};
    FakeScriptClass m_EngineMeshFilter{"NuvraEngine", "MeshFilter"};
    FakeScriptClass m_Behaviour{"Game", "Behaviour"};
    FakeScriptClass m_Script{"Game", "Player", &m_Behaviour};
};

TEST_F(ScriptRulesTest, RequiredAbstractEngineClassListsItsConcreteClasses)
{
    // Collider is abstract and can't be added on the script's behalf, so the call fails and its
    // text offers the concrete classes to choose from.
    m_Script.m_Required = {&m_EngineCollider};
    GameObject& gameObject = Make({});
    EngineString error;
    EXPECT_EQ(gameObject.AddComponent(ClassIDs::ScriptBehaviour, m_Script.Handle(), &error), nullptr);
    EXPECT_EQ(error, "Adding component failed. Add required component of type 'MeshCollider' or 'BoxCollider' or 'SphereCollider' or 'CapsuleCollider' or 'CharacterController' to the game object 'Rules' first.");
    EXPECT_EQ(gameObject.GetComponentCount(), 1);

    // A present collider satisfies the requirement through its managed class.
    FakeScriptClass managedBoxCollider{"NuvraEngine", "BoxCollider", &m_EngineCollider};
    // Without this entry GetManagedClassForClassID returns null for BoxCollider. With it, the base
    // walk goes from BoxCollider to Collider and finds the required class.
    m_Scripts.m_ManagedClassOfClassID[ClassIDs::BoxCollider] = &managedBoxCollider;
    gameObject.AddComponentUnchecked(ClassIDs::BoxCollider, nullptr, nullptr);
    Component* script = gameObject.AddComponent(ClassIDs::ScriptBehaviour, m_Script.Handle(), &error);
    ASSERT_NE(script, nullptr) << error;
    // The fake holds a class for this component only if the add passed it on through SetScript or
    // SetScriptClass, so this checks that the script was really attached.
    EXPECT_EQ(m_Scripts.GetScriptClass(*script), m_Script.Handle());
}

TEST_F(ScriptRulesTest, RequiredEngineClassIsAddedFirstWhateverTheNamespaceCase)
{
    m_Script.m_Required = {&m_EngineRigidbody};
    GameObject& gameObject = Make({});
    EngineString error;
    Component* script = gameObject.AddComponent(ClassIDs::ScriptBehaviour, m_Script.Handle(), &error);
    ASSERT_NE(script, nullptr) << error;
    // Transform at 0, the added Rigidbody at 1 and the script at 2: the requirement goes in before
    // the class that needs it.
    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(1), ClassIDs::Rigidbody);
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(2), script);
}

TEST_F(ScriptRulesTest, PlannedRequirementsConflictWithEachOther)
{
    // Neither class is on the object yet, so the conflict is between the two requirements
    // themselves. TextMesh is listed first, and MeshFilter is the one refused.
    m_Script.m_Required = {&m_EngineTextMesh, &m_EngineMeshFilter};
    GameObject& gameObject = Make({});
    EngineString error;
    EXPECT_EQ(gameObject.AddComponent(ClassIDs::ScriptBehaviour, m_Script.Handle(), &error), nullptr);
    // The text says "the 'TextMesh'" and not "the existing 'TextMesh'", because that component was
    // only planned.
    EXPECT_EQ(error, "Can't add component 'MeshFilter' to Rules because it conflicts with the 'TextMesh' derived component!");
    // A count of 1 shows that the TextMesh, acceptable by itself, was not left behind when the
    // second requirement failed.
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}

TEST_F(ScriptRulesTest, InvalidScriptsAreRefusedByTheirCode)
{
    struct Case
    {
        int32_t m_Code;
        bool m_Editor;
        const char* m_Message;
    };
    // Code -4 appears twice: with the editor flag it gives the editor script text, without it the
    // abstract class text. Code -3 gives the file name text even with the flag set, so the flag
    // does not override every code.
    const Case cases[] = {
        {-3, true, "Can't add script behaviour Player. The scripts file name does not match the name of the class defined in the script!"},
        {-4, true, "Can't add script behaviour Player because it is an editor script. To attach a script it needs to be outside the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Player. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Player. The script class can't be abstract!"},
        {-1, false, "Script Player has not finished compilation yet. Please wait until compilation of the script has finished and try again."},
        {-6, false, "Can't add script behaviour Player. Generic ScriptBehaviours are not supported!"},
        {-2, false, "Can't add script behaviour Player. The script needs to derive from ScriptBehaviour!"},
    };
    GameObject& gameObject = Make({});
    for (const Case& c : cases)
    {
        // The fake reads these fields from the record on each question, so changing them here is
        // enough; nothing has to be registered again.
        m_Script.m_ValidityCode = c.m_Code;
        m_Script.m_IsEditorScript = c.m_Editor;
        EngineString error;
        EXPECT_EQ(gameObject.AddComponent(ClassIDs::ScriptBehaviour, m_Script.Handle(), &error), nullptr);
        EXPECT_EQ(error, c.m_Message);
    }
    // All seven attempts used the same object, so this one check covers every refusal in the loop.
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}

TEST_F(ScriptRulesTest, DisallowMultipleNamesThePresentAndTheMarkedClass)
{
    FakeScriptClass other{"Game", "Enemy", &m_Behaviour};
    // All three classes point at Behaviour as the marked class, Behaviour itself included, so any
    // two of them exclude each other.
    m_Script.m_DisallowMultipleBase = &m_Behaviour;
    other.m_DisallowMultipleBase = &m_Behaviour;
    m_Behaviour.m_DisallowMultipleBase = &m_Behaviour;

    GameObject& derivedPresent = Make({});
    ASSERT_NE(derivedPresent.AddComponent(ClassIDs::ScriptBehaviour, other.Handle(), nullptr), nullptr);
    EngineString error;
    EXPECT_EQ(derivedPresent.AddComponent(ClassIDs::ScriptBehaviour, m_Script.Handle(), &error), nullptr);
    // The present Enemy is not the marked class, so a second line names Behaviour to explain why
    // an Enemy blocks a Player.
    EXPECT_EQ(error, "Can't add 'Player' to Rules because a 'Enemy' is already added to the game object!\nA GameObject can only contain one 'Behaviour' component.");

    GameObject& basePresent = Make({});
    ASSERT_NE(basePresent.AddComponent(ClassIDs::ScriptBehaviour, m_Behaviour.Handle(), nullptr), nullptr);
    EXPECT_EQ(basePresent.AddComponent(ClassIDs::ScriptBehaviour, m_Script.Handle(), &error), nullptr);
    // Here the present component is the marked class itself, so the text ends after its first
    // line.
    EXPECT_EQ(error, "Can't add 'Player' to Rules because a 'Behaviour' is already added to the game object!");
}
} // namespace
} // namespace Nuvra::Testing
