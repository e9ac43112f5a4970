// The object API as game code uses it: engine objects' null semantics,
// cloning, destruction and searches; game objects, the component lookups,
// tags, layers and messages; behaviours, invokes, coroutine receivers and
// scriptable objects. Everything goes through the managed classes and
// their internal calls into real engine objects.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ComponentQueries.h"
#include "Runtime/Scripting/ObjectLifetimeServices.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/EngineStandIns.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/FileReadingScope.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace Nuvra::ScriptingTests
{
namespace
{
using ManagedGameObject = NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::TypeOf;
using Vorpex::NewString;

// A script that records the messages and invokes it receives.
class ApiProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ApiProbe, NuvraEngine::ScriptBehaviour)
    void Hello() { Record("Hello"); }
    // The invoke, coroutine and upward message tests name this method as a string, so renaming it
    // means changing the VORPEX_METHOD entry below and those strings together.
    void Fire() { Record("Fire"); }
    void Reload() { Record("Reload"); }
    // Destroys its own game object when it receives the message.
    void Vanish()
    {
        // Recorded before the destruction, so the event is kept although the script's game object
        // is gone one line later.
        Record("Vanish");
        // Acts within the call, while the message is still being delivered. Nothing after this
        // line may touch the script or its game object.
        NuvraEngine::Object::DestroyImmediate(get_gameObject());
    }
};
// A second receiver on the same game object.
class SecondProbe : public ApiProbe
{
    // Adds no methods of its own. It answers Hello and Fire through ApiProbe, and lookups for
    // ApiProbe find it as well, which is why tests with one of each expect two matches or two
    // events.
    VORPEX_CLASS(SecondProbe, ApiProbe)
};
// Destroys its own game object at once when it is disabled.
class DisableVanisher : public NuvraEngine::ScriptBehaviour
{
    // Derives from ScriptBehaviour directly, not from ApiProbe, so a search for ApiProbe has to
    // pass over it.
    VORPEX_CLASS(DisableVanisher, NuvraEngine::ScriptBehaviour)
    void OnDisable()
    {
        // Recorded first, so that the test can count how often OnDisable ran even though the
        // object destroys itself here.
        Record("OnDisable");
        NuvraEngine::Object::DestroyImmediate(get_gameObject());
    }
};
// A script implementing the test marker interface.
class MarkedProbe : public NuvraEngine::ScriptBehaviour, public ITestMarker
{
    // The marker is named twice, as a C++ base here and through VORPEX_IMPLEMENTS in the
    // registration below.
    VORPEX_CLASS(MarkedProbe, NuvraEngine::ScriptBehaviour)
};
// A script class no script asset names yet.
class UnlistedProbe : public NuvraEngine::ScriptBehaviour
{
    // Keep this class out of other tests:
    // AddComponentLogsTheRulesRefusalAndGivesScriptClassesAnAsset first asserts that no script
    // asset exists for it, then that AddComponent made one.
    VORPEX_CLASS(UnlistedProbe, NuvraEngine::ScriptBehaviour)
};
// Awake is recorded so that a test can tell that creating the object ran it, and ran it once.
class SettingsData : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(SettingsData, NuvraEngine::ScriptableObject)
    void Awake() { Record("Awake"); }
    int32_t m_Value;
};

// The strings given here are what tests look up and compare: "ApiProbe" finds the component by
// name, and "Tests.ApiProbe" appears in object descriptions. SecondProbe registers no methods
// below and still receives Hello, so message lookup reaches the base class entries.
VORPEX_BEGIN_CLASS(ApiProbe, "Tests", "ApiProbe", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Hello)
    VORPEX_METHOD(Fire)
    VORPEX_METHOD(Reload)
    VORPEX_METHOD(Vanish)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(SecondProbe, "Tests", "SecondProbe", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(DisableVanisher, "Tests", "DisableVanisher", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnDisable)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(MarkedProbe, "Tests", "MarkedProbe", kTestImage, kTypeAttributePublic)
    VORPEX_IMPLEMENTS(ITestMarker)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(UnlistedProbe, "Tests", "UnlistedProbe", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(SettingsData, "Tests", "SettingsData", kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Value, kFieldPublic)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()

std::vector<std::string> Messages(const LogCapture& log)
{
    // Keeps the text of the entries in log order and drops their mode and instance ID. A test that
    // needs those reads log.Entries() itself.
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    return messages;
}

// The engine's result arrays are plain arrays of their element class.
std::string NameAt(System::ArrayOf<NuvraEngine::Object*>* array, int32_t index)
{
    // The cast goes to the untyped array base that the accessor takes. Neither the index nor the
    // element is checked, so callers stay below GetLength() and pass arrays of live objects, since
    // get_name raises on a destroyed one.
    auto* element = static_cast<NuvraEngine::Object*>(ScriptingArrayGetReference(reinterpret_cast<System::Array*>(array), index));
    return Vorpex::StringToUtf8(element->get_name()).c_str();
}

// Compares whole messages, not parts of them: an expected text that is merely the start of the
// logged one gives false. Other messages in the log are ignored, so this does not show that
// nothing else was logged.
bool Logged(const LogCapture& log, const std::string& message)
{
    // The vector returned by Messages is a temporary. Binding it in the range-for keeps it alive
    // until the loop ends.
    for (const std::string& text : Messages(log))
    {
        if (text == message)
            return true;
    }
    return false;
}

// Adds a tag manager, a scene manager and clean-up of made game objects to the script fixture.
// Game objects are tracked by instance ID, because many tests destroy them before TearDown runs.
class ObjectApiTest : public ScriptFrameTest
{
protected:
    void SetUp() override
    {
        // The base comes up first here and goes down last in TearDown, so what this fixture adds
        // lives entirely inside the base's lifetime.
        ScriptFrameTest::SetUp();
        m_Tags = static_cast<TagManager*>(ProduceObject(ClassIDs::TagManager, 0, kMemBaseObject, kCreateObjectDefault));
        m_Tags->ResetToDefaults();
        // Code that looks up the tag manager finds it through this table, so it has to be entered
        // before a test sets or compares a tag.
        SetManagerInTable(kTagManagerIndex, m_Tags);
        // Made just when none exists yet. TearDown does not destroy it, so a later test can find
        // it already there, hence the check.
        if (GetRuntimeSceneManagerPtr() == nullptr)
            CreateRuntimeSceneManager();
    }
    void TearDown() override
    {
        // An ID may belong to an object that the test destroyed, or that went away with its parent
        // earlier in this loop. The map then gives null, the cast of null stays null, and the
        // entry is skipped. Stored pointers would dangle in the same cases.
        for (int32_t id : m_Made)
        {
            if (auto* gameObject = dynamic_cast<GameObject*>(FindInObjectIDMap(id)))
                DestroyGameObjectHierarchy(*gameObject);
        }
        // Destroyed after the game objects above and before the base is torn down.
        DestroySingleObject(m_Tags);
        ScriptFrameTest::TearDown();
    }

    // A game object made through the managed constructor, removed after the test.
    ManagedGameObject* Make(const char* name)
    {
        // A null name is passed on as a null managed string instead of being turned into text;
        // LayersTagsNamesAndActivity uses this to check the default name.
        ManagedGameObject* made = ManagedGameObject::New(name != nullptr ? NewString(name) : nullptr);
        // Noted at once, so the object is cleaned up even if a later assertion ends the test
        // early.
        m_Made.push_back(made->GetInstanceID());
        return made;
    }
    static GameObject& NativeGO(ManagedGameObject* gameObject)
    {
        // Neither pointer is checked. Call this while the object is alive; after DestroyImmediate
        // there is no native object to refer to.
        return *static_cast<GameObject*>(gameObject->m_NativeObject);
    }
    // Wraps the fixture's own game object, named "Hero". It is not put in m_Made, so TearDown
    // above does not handle it. Repeated calls give the same wrapper, so tests may compare it by
    // pointer.
    ManagedGameObject* Hero() { return static_cast<ManagedGameObject*>(GetOrCreateScriptingWrapper(m_GameObject)); }
    static void Parent(ManagedGameObject* child, ManagedGameObject* parent)
    {
        // The child comes first in the argument list. Parenting goes through the transforms, as
        // game code does it.
        child->get_transform()->set_parent(parent->get_transform());
    }

    TagManager* m_Tags = nullptr;
    // Make fills this. Tests add the IDs of game objects they get another way, such as clones or
    // those from the constructor with component types.
    std::vector<int32_t> m_Made;
};

// --- Objects -------------------------------------------------------------------------

TEST_F(ObjectApiTest, ADestroyedObjectIsNullYetKeepsItsIdentity)
{
    ManagedGameObject* x = Make("Doomed");
    // Read while the object is alive, to be compared with what the wrapper answers after the
    // destruction.
    const int32_t id = x->GetInstanceID();
    ManagedGameObject* twin = Vorpex::New<ManagedGameObject>(); // another wrapper carrying the same ID
    // The two wrappers are different managed objects, so the later equality of x and twin has to
    // come from this shared ID and not from the pointers.
    twin->m_NativeInstanceID = id;
    // The counterpart of the same call after the destruction: a live receiver does not equal a
    // string, a destroyed one does.
    EXPECT_FALSE(x->Equals(NewString("text")));

    // Takes effect before it returns, so the checks follow without running a frame.
    NuvraEngine::Object::DestroyImmediate(x);

    // The managed pointer x itself is still not null. It is the engine's operator that reports a
    // destroyed object as equal to null, and Obj and op_Implicit below have to agree with it.
    EXPECT_TRUE(NuvraEngine::Object::op_Equality(x, nullptr));
    EXPECT_TRUE(Obj<ManagedGameObject>(x) == nullptr);
    EXPECT_FALSE(NuvraEngine::Object::op_Implicit(x));
    // The ID and the hash code, which is the same number, outlive the native object. A wrapper
    // used as a key in a hashed collection therefore keeps its hash after destruction.
    EXPECT_EQ(x->GetInstanceID(), id);
    EXPECT_EQ(x->GetHashCode(), id);
    EXPECT_TRUE(NuvraEngine::Object::op_Equality(x, x));
    EXPECT_TRUE(NuvraEngine::Object::op_Equality(x, twin));
    // Checks that the two ways of asking agree; op_Equality with null was already shown to be true
    // above.
    EXPECT_EQ(x->Equals(nullptr), NuvraEngine::Object::op_Equality(x, nullptr));
    // Kept on purpose: any non-engine argument equals a destroyed receiver.
    EXPECT_TRUE(x->Equals(NewString("text")));
    // ToString is answered for a destroyed object, while get_name just below raises.
    EXPECT_EQ(Vorpex::StringToUtf8(x->ToString()), "null");

    const RaisedException raised = CatchManaged([&] { x->get_name(); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
}

TEST_F(ObjectApiTest, InstantiateChecksItsSourceAndNamesClones)
{
    // A null source and a destroyed source are told apart: null gives ArgumentException, while the
    // destroyed wrapper at the end of this test gives NullReferenceException.
    EXPECT_EQ(CatchManaged([] { NuvraEngine::Object::Instantiate(nullptr); }).m_ClassName, "ArgumentException");

    ManagedGameObject* source = Make("Crate");
    auto* clone = NuvraEngine::Object::Instantiate<ManagedGameObject>(source);
    // Clones do not come from Make, so their IDs are added by hand for TearDown.
    m_Made.push_back(clone->GetInstanceID());
    auto* cloneOfClone = NuvraEngine::Object::Instantiate<ManagedGameObject>(clone);
    m_Made.push_back(cloneOfClone->GetInstanceID());
    EXPECT_EQ(Vorpex::StringToUtf8(clone->get_name()), "Crate(Clone)");
    // The suffix is appended to whatever name the source has; an existing "(Clone)" is not
    // recognised or merged.
    EXPECT_EQ(Vorpex::StringToUtf8(cloneOfClone->get_name()), "Crate(Clone)(Clone)");
    // The form is the object's name, then its class with namespace in parentheses.
    EXPECT_EQ(Vorpex::StringToUtf8(clone->ToString()), "Crate(Clone) (NuvraEngine.GameObject)");

    // Leaves source as a non-null wrapper without a native object, the case the next call needs.
    NuvraEngine::Object::DestroyImmediate(source);
    const RaisedException raised = CatchManaged([&] { NuvraEngine::Object::Instantiate(source); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
}

TEST_F(ObjectApiTest, DestroyDisablesBehavioursAtOnceAndRemovesAtTheNextPass)
{
    ManagedGameObject* parent = Make("Parent");
    ManagedGameObject* child = Make("Child");
    ManagedGameObject* grandChild = Make("GrandChild");
    Parent(child, parent);
    Parent(grandChild, child);
    // One probe per level of Parent > Child > GrandChild, so the checks show how deep the
    // immediate disabling reaches.
    ScriptBehaviour* own = AddScript(ApiProbe::VorpexClass(), &NativeGO(parent));
    ScriptBehaviour* childs = AddScript(ApiProbe::VorpexClass(), &NativeGO(child));
    ScriptBehaviour* grandChilds = AddScript(ApiProbe::VorpexClass(), &NativeGO(grandChild));

    // Unlike DestroyImmediate, this leaves the object in place until the next frame. The name can
    // still be read and the comparison with null is still false.
    NuvraEngine::Object::Destroy(parent);

    EXPECT_FALSE(NuvraEngine::Object::op_Equality(parent, nullptr));
    EXPECT_EQ(Vorpex::StringToUtf8(parent->get_name()), "Parent");
    EXPECT_FALSE(own->GetEnabled());
    EXPECT_FALSE(childs->GetEnabled());
    EXPECT_TRUE(grandChilds->GetEnabled()); // only the direct children
    // The removal happens in this frame. The three native script pointers must not be read after
    // it, so the checks below go through the managed wrappers.
    RunFrame();
    EXPECT_TRUE(NuvraEngine::Object::op_Equality(parent, nullptr));
    // The grandchild's script was not disabled in advance, yet the grandchild is removed together
    // with the rest of the hierarchy.
    EXPECT_TRUE(NuvraEngine::Object::op_Equality(grandChild, nullptr));
}

TEST_F(ObjectApiTest, DestroyCopesWithAnOnDisableThatDestroysTheGameObjectAtOnce)
{
    // Under the address sanitizer a pointer kept past the script call is a
    // read after free; here the object must simply be gone, children intact.
    ManagedGameObject* parent = Make("Parent");
    ManagedGameObject* child = Make("Child");
    Parent(child, parent);
    // The script that destroys the game object sits between two others, so when it acts there is
    // one component already passed and one still to come.
    AddScript(ApiProbe::VorpexClass(), &NativeGO(parent));
    AddScript(DisableVanisher::VorpexClass(), &NativeGO(parent));
    AddScript(ApiProbe::VorpexClass(), &NativeGO(parent));
    // The IDs are taken beforehand, since the native objects can no longer be asked after Destroy.
    const int32_t parentID = parent->GetInstanceID();
    const int32_t childID = child->GetInstanceID();

    // Destroy disables the scripts, which runs DisableVanisher's OnDisable, which calls
    // DestroyImmediate on the same game object. Both calls are on the stack at once.
    NuvraEngine::Object::Destroy(parent);

    // Already gone before a frame has run, because the nested DestroyImmediate did the removal.
    // The child goes with its parent.
    EXPECT_EQ(FindInObjectIDMap(parentID), nullptr);
    EXPECT_EQ(FindInObjectIDMap(childID), nullptr);
    // Exactly one: the nested destruction must not send OnDisable a second time to a script that
    // is already handling it. The word before the name stands for the phase, and no frame has run
    // yet.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "setup OnDisable"), 1);
    // The frame has to cope with an object that was asked to be destroyed and has since
    // disappeared.
    RunFrame();
    EXPECT_TRUE(NuvraEngine::Object::op_Equality(parent, nullptr));
}

TEST_F(ObjectApiTest, SceneSearchesSkipInactiveAndHiddenObjectsAndTheWideModeKeepsThem)
{
    LogCapture log;
    // Nothing of the class exists.
    EXPECT_EQ(NuvraEngine::Object::FindObjectOfType(TypeOf(ManagedParticleSystem::VorpexClass())), nullptr);

    // Together with the fixture's Hero this makes three game objects, of which the plain scene
    // search may return one.
    ManagedGameObject* inactive = Make("Inactive");
    inactive->SetActive(false);
    ManagedGameObject* hidden = Make("Hidden");
    hidden->set_hideFlags(NuvraEngine::HideFlags::DontSaveInEditor);
    System::ArrayOf<NuvraEngine::Object*>* scene = NuvraEngine::Object::FindObjectsOfType(TypeOf<ManagedGameObject>());
    ASSERT_NE(scene, nullptr);
    // The static type says array of Object, but the managed class of the array is that of the
    // searched type, here an array of GameObject.
    EXPECT_EQ(ScriptingObjectClass(scene), Vorpex::ArrayClassOf(ManagedGameObject::VorpexClass(), 1));
    std::vector<std::string> names;
    for (int32_t i = 0; i < scene->GetLength(); ++i)
        names.push_back(NameAt(scene, i));
    EXPECT_EQ(names, (std::vector<std::string>{"Hero"}));

    auto* everything = static_cast<System::Array*>(FindAllObjectsOfType(TypeOf<ManagedGameObject>(), kFindEverything));
    // Hero, Inactive and Hidden: this mode leaves out neither inactive nor hidden objects.
    EXPECT_EQ(everything->GetLength(), 3);
    EXPECT_EQ(NuvraEngine::Object::FindObjectsOfType<ManagedGameObject>()->GetLength(), 1);

    // An object stored in a file is an asset: only the asset-including search keeps it.
    ManagedGameObject* stored = Make("Stored");
    // Marks the object as stored without writing a file.
    NativeGO(stored).SetIsPersistent(true);
    EXPECT_EQ(NuvraEngine::Object::FindObjectsOfType(TypeOf<ManagedGameObject>())->GetLength(), 1);
    // Four game objects exist by now, so this mode still leaves one of them out; the count alone
    // does not show which.
    EXPECT_EQ(NuvraEngine::Object::FindObjectsOfTypeIncludingAssets(TypeOf<ManagedGameObject>())->GetLength(), 3);
    // Put back so that TearDown destroys an ordinary scene object.
    NativeGO(stored).SetIsPersistent(false);

    // For a null type the array search returns null and logs an error. FindObjectOfType, tested
    // further down, raises for the same input.
    EXPECT_EQ(NuvraEngine::Object::FindObjectsOfType(nullptr), nullptr);
    EXPECT_TRUE(Logged(log, "FindAllObjectsOfType: Invalid Type"));
}

TEST_F(ObjectApiTest, ScriptSearchesKeepDerivedScriptsInAscendingIDOrderAndPassOverOtherAndGoneOnes)
{
    // Scripts of a class, of a derived class and of another class, made
    // interleaved on active, inactive and destroyed game objects.
    ManagedGameObject* first = Make("First");
    ManagedGameObject* second = Make("Second");
    ManagedGameObject* asleep = Make("Asleep");
    ManagedGameObject* doomed = Make("Doomed");
    // Creation order is derivedEarly, other, plain, sleeping, the doomed one, derivedLate,
    // plainLate. The expected lists below are this order reversed, with the entries that do not
    // match left out.
    ScriptBehaviour* derivedEarly = AddScript(SecondProbe::VorpexClass(), &NativeGO(first));
    ScriptBehaviour* other = AddScript(DisableVanisher::VorpexClass(), &NativeGO(second));
    ScriptBehaviour* plain = AddScript(ApiProbe::VorpexClass(), &NativeGO(second));
    ScriptBehaviour* sleeping = AddScript(ApiProbe::VorpexClass(), &NativeGO(asleep));
    AddScript(ApiProbe::VorpexClass(), &NativeGO(doomed));
    ScriptBehaviour* derivedLate = AddScript(SecondProbe::VorpexClass(), &NativeGO(first));
    ScriptBehaviour* plainLate = AddScript(ApiProbe::VorpexClass(), &NativeGO(first));
    asleep->SetActive(false);
    // The script on this object goes with it, so it is missing even from the search that finds
    // everything.
    NuvraEngine::Object::DestroyImmediate(doomed);

    auto found = [](System::Type* type, FindObjectsMode mode)
    {
        // A null result becomes an empty vector through the loop condition below, so a failed
        // search shows up as a mismatch and not as a crash.
        auto* array = static_cast<System::Array*>(FindAllObjectsOfType(type, mode));
        std::vector<ScriptingObjectPtr> objects;
        for (int32_t i = 0; array != nullptr && i < array->GetLength(); ++i)
            objects.push_back(ScriptingArrayGetReference(array, i));
        return objects;
    };
    // Gives the managed instances of the scripts, so the comparison is by wrapper identity and in
    // order.
    auto wrappers = [](std::initializer_list<ScriptBehaviour*> scripts)
    {
        std::vector<ScriptingObjectPtr> objects;
        for (ScriptBehaviour* script : scripts)
            objects.push_back(script->GetInstance());
        return objects;
    };
    // Later objects have lower instance IDs, so ascending order is the reverse of creation.
    EXPECT_EQ(found(TypeOf<ApiProbe>(), kFindSceneObjects),
              wrappers({plainLate, derivedLate, plain, derivedEarly}));
    // Searching for the derived class leaves out plain ApiProbe scripts, while searching for
    // ApiProbe includes both kinds.
    EXPECT_EQ(found(TypeOf<SecondProbe>(), kFindSceneObjects), wrappers({derivedLate, derivedEarly}));
    EXPECT_EQ(found(TypeOf<DisableVanisher>(), kFindSceneObjects), wrappers({other}));
    // Compared with the scene search this adds sleeping alone. It was made after plain and before
    // derivedLate, so it stands between them.
    EXPECT_EQ(found(TypeOf<ApiProbe>(), kFindEverything),
              wrappers({plainLate, derivedLate, sleeping, plain, derivedEarly}));
    // The single search gives the first element of the sorted array: the script made last, as it
    // has the lowest ID.
    EXPECT_EQ(static_cast<ScriptingObjectPtr>(NuvraEngine::Object::FindObjectOfType(TypeOf<ApiProbe>())),
              plainLate->GetInstance());
    // Native classes through the same search: the game objects, sorted.
    std::vector<ScriptingObjectPtr> gameObjects = found(TypeOf<ManagedGameObject>(), kFindSceneObjects);
    // This checks order without naming each object; the two counts below then check that first
    // appears once and asleep not at all.
    EXPECT_TRUE(std::is_sorted(gameObjects.begin(), gameObjects.end(),
                               [](ScriptingObjectPtr a, ScriptingObjectPtr b)
                               { return GetManagedInstanceID(a) < GetManagedInstanceID(b); }));
    EXPECT_EQ(std::count(gameObjects.begin(), gameObjects.end(), static_cast<ScriptingObjectPtr>(first)), 1);
    EXPECT_EQ(std::count(gameObjects.begin(), gameObjects.end(), static_cast<ScriptingObjectPtr>(asleep)), 0);
}

TEST_F(ObjectApiTest, FindObjectOfTypeAnswersTheSceneSearchsFirstAndRaisesForATypeItCannotSearch)
{
    using ScriptingTests::CatchManaged;
    ManagedGameObject* inactive = Make("Inactive");
    inactive->SetActive(false);
    ManagedGameObject* hidden = Make("Hidden");
    hidden->set_hideFlags(NuvraEngine::HideFlags::DontSaveInEditor);
    ManagedGameObject* later = Make("Later");
    ManagedGameObject* stored = Make("Stored");
    // Not inactive and not hidden, so being stored is the one reason for the search to skip this
    // object.
    NativeGO(stored).SetIsPersistent(true);

    // The lowest instance ID the scene search keeps, as the array's first:
    // inactive, hidden and stored objects are passed over, whatever the
    // map's order; a destroyed one is no longer found and the next one is.
    auto first = [] { return NuvraEngine::Object::FindObjectOfType(TypeOf<ManagedGameObject>()); };
    // The search makes an array of the searched class's own element type,
    // so it is read through the array base.
    auto firstOfArray = []() -> NuvraEngine::Object* {
        System::Array* all = NuvraEngine::Object::FindObjectsOfType(TypeOf<ManagedGameObject>());
        if (all->GetLength() == 0)
            return nullptr;
        // Reads the first element by address, with the size of a pointer as the element size. The
        // length check above must come first.
        return *static_cast<NuvraEngine::Object**>(all->GetElementAddress(0, sizeof(NuvraEngine::Object*)));
    };
    std::vector<NuvraEngine::Object*> visited;
    // Each pass destroys the object it found, so the next pass sees a shorter array and the loop
    // ends when none is left. This also destroys the fixture's Hero.
    while (NuvraEngine::Object* expected = firstOfArray())
    {
        // An assertion that ends the test, so the loop does not go on destroying objects once the
        // two searches disagree.
        ASSERT_EQ(first(), expected);
        visited.push_back(expected);
        NuvraEngine::Object::DestroyImmediate(expected);
    }
    // Finding nothing of a valid type gives null without raising, in contrast to the bad types
    // below.
    EXPECT_EQ(first(), nullptr);
    // The wrappers in visited belong to destroyed objects by now. They are compared as pointers
    // and not used otherwise.
    EXPECT_NE(std::find(visited.begin(), visited.end(), later), visited.end());
    for (ManagedGameObject* skipped : {inactive, hidden, stored})
        EXPECT_EQ(std::find(visited.begin(), visited.end(), skipped), visited.end());
    NativeGO(stored).SetIsPersistent(false);

    // A null type and a class the engine holds no objects of are errors that raise.
    struct BadType
    {
        System::Type* m_Type;
        const char* m_Error;
    };
    // Null has no type to search for; String is a real managed class, but not one derived from the
    // engine's Object. Both raise the same exception, so the logged text is what tells them apart.
    const BadType cases[] = {
        {nullptr, "FindAllObjectsOfType: Invalid Type"},
        {TypeOf(System::String::VorpexClass()),
         "FindAllObjectsOfType: The type has to be derived from NuvraEngine.Object. Type is String."},
    };
    for (const BadType& c : cases)
    {
        // A new capture for each case, so the message of one case cannot satisfy the check of the
        // other.
        LogCapture log;
        EXPECT_EQ(CatchManaged([&] { NuvraEngine::Object::FindObjectOfType(c.m_Type); }).m_ClassName,
                  "NullReferenceException")
            << c.m_Error;
        EXPECT_TRUE(Logged(log, c.m_Error)) << c.m_Error;
    }
}

TEST_F(ObjectApiTest, DontDestroyOnLoadRefusesChildrenAndUnloadAssetRefusesWhatIsNoAsset)
{
    ManagedGameObject* root = Make("Root");
    ManagedGameObject* child = Make("Child");
    Parent(child, root);
    LogCapture log;
    // Refusal is a logged message here, not an exception, so no CatchManaged is needed.
    NuvraEngine::Object::DontDestroyOnLoad(child);
    EXPECT_TRUE(Logged(log, "DontDestroyOnLoad only work for root GameObjects or components on root GameObjects."));

    log.Clear();
    // Not persistent, so this stops at the first check: the object is no asset at all.
    UnloadAssetFromScripting(&NativeGO(root));
    EXPECT_TRUE(Logged(log, "UnloadAsset can only be used on assets;"));

    // A game object stored in a file is not an individual asset.
    log.Clear();
    // With the flag set the object passes that first check and reaches the second one, which
    // refuses game objects.
    NativeGO(child).SetIsPersistent(true);
    UnloadAssetFromScripting(&NativeGO(child));
    NativeGO(child).SetIsPersistent(false);
    EXPECT_TRUE(Logged(log, "UnloadAsset may only be used on individual assets and can not be used on GameObject's / "
                            "Components or VuzorEvezoze"));
    // A refused unload must leave the object alive.
    EXPECT_FALSE(NuvraEngine::Object::op_Equality(child, nullptr));
}

TEST_F(ObjectApiTest, AStoredAssetUnloadsAndLoadsAgainOnTheNextDereference)
{
    // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters
    // in place with the name it chose.
    char folderTemplate[] = "/tmp/nuvra-unload-asset-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string path = std::string(folderTemplate) + "/sharedassets0.assets";
    {
        auto* text = static_cast<TextAsset*>(ProduceObject(ClassIDs::TextAsset, 0, kMemBaseObject, kCreateObjectDefault));
        text->SetScriptText("wave 3");
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, false);
        // The 1 is the ID of the object inside the file; the same number is used below to find its
        // instance ID.
        writer.AddObject(*text, 1);
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
        // Destroyed before the file is read, so the object found later can only have come from the
        // file.
        DestroySingleObject(text);
    }
    {
        FileReadingScope reading;
        // Local to this block, so the manager is gone before the folder is deleted at the end of
        // the test.
        PathNamePersistentManager persistent(PersistentManager::kCacheBlockCount);
        EXPECT_EQ(persistent.LoadFileCompletely(path.c_str()), 0);
        // Maps the file path and the ID inside it to the instance ID, which stays the handle for
        // the asset while the native object comes and goes.
        const int32_t id = persistent.PathAndPathIDToInstanceID(path.c_str(), 1);
        auto* text = dynamic_cast<TextAsset*>(FindInObjectIDMap(id));
        ASSERT_NE(text, nullptr);
        // Made before the unload, so that there is a wrapper left over to test afterwards.
        auto* wrapper = static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(text));

        LogCapture log;
        UnloadAssetFromScripting(text);
        // No message means that neither of the refusals from the previous test applied.
        EXPECT_TRUE(log.Entries().empty());
        // The object is out of the ID map, yet DoesObjectWithInstanceIDExist below still says
        // true. Existing in this sense includes what can be loaded again.
        EXPECT_EQ(FindInObjectIDMap(id), nullptr);
        EXPECT_TRUE(NuvraEngine::Object::op_Equality(wrapper, nullptr));
        // Still known to the persistent manager, and read anew when dereferenced.
        EXPECT_TRUE(NuvraEngine::Object::DoesObjectWithInstanceIDExist(id));
        // Looking up the ID loads the asset again, unlike FindInObjectIDMap, which just reported
        // null for it.
        auto* reloaded = dynamic_cast<TextAsset*>(ResolveInstanceId(id));
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->GetScript(), "wave 3");
        // The new wrapper equals the orphaned one: same instance ID.
        EXPECT_TRUE(NuvraEngine::Object::op_Equality(
            static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(reloaded)), wrapper));
        // This object is not in m_Made and is no game object, so the test destroys it itself while
        // the persistent manager still exists.
        DestroySingleObject(reloaded);
    }
    std::filesystem::remove_all(folderTemplate);
}

// --- Game objects and components --------------------------------------------------

TEST_F(ObjectApiTest, LookupsRefuseANullTypeAndFindOnInactiveStartObjects)
{
    ManagedGameObject* start = Make("Start");
    AddScript(ApiProbe::VorpexClass(), &NativeGO(start));
    start->SetActive(false);
    // The cast names the System::Type overload for the null argument.
    const RaisedException raised = CatchManaged([&] { start->GetComponent(static_cast<System::Type*>(nullptr)); });
    EXPECT_EQ(raised.m_ClassName, "ArgumentException");
    EXPECT_EQ(raised.m_Message, "Type cannot be null.");
    // Direct and children lookups accept an inactive start object. The parent lookup below skips
    // it, and as there is nothing above it, the result is null.
    EXPECT_NE(start->GetComponent<ApiProbe>(), nullptr);
    EXPECT_NE(start->GetComponentInChildren<ApiProbe>(), nullptr);
    EXPECT_EQ(start->GetComponentInParent<ApiProbe>(), nullptr);
}

TEST_F(ObjectApiTest, ChildrenSearchesStopAtInactiveChildrenAndParentSearchesGoAboveThem)
{
    // top (probe) > middle (probe, inactive) > bottom (probe)
    ManagedGameObject* top = Make("Top");
    ManagedGameObject* middle = Make("Middle");
    ManagedGameObject* bottom = Make("Bottom");
    Parent(middle, top);
    Parent(bottom, middle);
    AddScript(ApiProbe::VorpexClass(), &NativeGO(top));
    AddScript(ApiProbe::VorpexClass(), &NativeGO(middle));
    AddScript(ApiProbe::VorpexClass(), &NativeGO(bottom));
    // Bottom keeps its own active flag but becomes inactive in the hierarchy through its parent.
    middle->SetActive(false);

    // Top alone. The search does not go below the inactive middle, so bottom is not reached
    // either.
    EXPECT_EQ(top->GetComponentsInChildren<ApiProbe>(false)->GetLength(), 1);
    EXPECT_EQ(top->GetComponentsInChildren<ApiProbe>(true)->GetLength(), 3);
    // An inactive start object is searched, its active child too.
    EXPECT_EQ(middle->GetComponentsInChildren<ApiProbe>(false)->GetLength(), 2);
    // Up from the bottom: itself and the middle are inactive in the hierarchy, the top is found.
    ApiProbe* found = bottom->GetComponentInParent<ApiProbe>();
    // The result is dereferenced on the next line, so a null has to end the test here.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->get_gameObject(), top);
    // With inactive objects included, the start object and both of its ancestors count.
    EXPECT_EQ(bottom->GetComponentsInParent<ApiProbe>(true)->GetLength(), 3);
}

TEST_F(ObjectApiTest, FillingALongerListLeavesNullsBehindTheMatches)
{
    // Without a game object argument the script goes on the fixture's own, which Hero() wraps.
    AddScript(ApiProbe::VorpexClass());
    AddScript(SecondProbe::VorpexClass());
    using ProbeList = System::Collections::Generic::List<ApiProbe*>;
    auto* list = Vorpex::New<ProbeList>();
    for (int i = 0; i < 5; ++i)
        list->Add(nullptr);
    // The list was filled with five nulls, which already moved the version; the comparison below
    // is relative to this value.
    const int32_t version = list->m_Version;
    Hero()->GetComponentsInChildren<ApiProbe>(true, list);
    EXPECT_EQ(list->GetCount(), 2);
    // The whole fill counts as one change, however many elements it writes, and it is visible to
    // an enumerator that watches the version.
    EXPECT_EQ(list->m_Version, version + 1);
    // The backing array is not exchanged for a shorter one, so the slots behind the two matches
    // still exist and have to be looked at.
    ASSERT_GE(list->m_Items->GetLength(), 5);
    EXPECT_NE((*list)[0], nullptr);
    EXPECT_EQ(ScriptingObjectClass((*list)[1]), SecondProbe::VorpexClass());
    // Runs to the end of the backing array, not to GetCount(). References left behind there would
    // keep objects reachable for the collector.
    for (int32_t i = 2; i < list->m_Items->GetLength(); ++i)
        EXPECT_EQ((*list->m_Items)[i], nullptr) << i;
}

TEST_F(ObjectApiTest, AnInterfaceFindsScriptAndEngineComponents)
{
    ManagedGameObject* hero = Hero();
    ASSERT_NE(hero->AddComponent<ManagedParticleSystem>(), nullptr);
    AddScript(MarkedProbe::VorpexClass());
    AddScript(ApiProbe::VorpexClass());
    System::ArrayOf<NuvraEngine::Component*>* marked = hero->GetComponents(TypeOf<ITestMarker>());
    // ApiProbe was added too but does not implement the marker, so two matches remain: one engine
    // component and one script, in the order they were added.
    ASSERT_EQ(marked->GetLength(), 2);
    auto* markedArray = reinterpret_cast<System::Array*>(marked);
    EXPECT_EQ(ScriptingObjectClass(ScriptingArrayGetReference(markedArray, 0)), ManagedParticleSystem::VorpexClass());
    EXPECT_EQ(ScriptingObjectClass(ScriptingArrayGetReference(markedArray, 1)), MarkedProbe::VorpexClass());
    // The generic form finds the same two.
    EXPECT_EQ(hero->GetComponents<ITestMarker>()->GetLength(), 2);
}

TEST_F(ObjectApiTest, AFastLookupOnADestroyedGameObjectLeavesNullAndRaises)
{
    ManagedGameObject* gone = Make("Gone");
    AddScript(ApiProbe::VorpexClass(), &NativeGO(gone));
    // Shows that the lookup works while the object is alive, so the failure below is due to the
    // destruction.
    EXPECT_NE(gone->GetComponent<ApiProbe>(), nullptr);
    NuvraEngine::Object::DestroyImmediate(gone);
    // The call is given the address of the second slot, and the result goes to the slot before it.
    // The stale string in that slot proves that null was really written there and not just left
    // over.
    System::Object* slot[2] = {NewString("stale"), nullptr};
    const RaisedException raised =
        CatchManaged([&] { gone->GetComponentFastPath(TypeOf<ApiProbe>(), &slot[1]); });
    // The result is cleared although the call raises, so the caller never sees the old value.
    EXPECT_EQ(slot[0], nullptr);
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
}

TEST_F(ObjectApiTest, ADetachedComponentHasNoTransformAndNoGameObject)
{
    // Produced but never added to a game object.
    auto* body = ProduceStandIn<StandInParticleSystem>();
    auto* wrapper = static_cast<NuvraEngine::Component*>(GetOrCreateScriptingWrapper(body));
    const RaisedException raised = CatchManaged([&] { wrapper->get_transform(); });
    EXPECT_EQ(raised.m_ClassName, "NuvraException");
    EXPECT_EQ(raised.m_Message, "The component is not attached to any game object!");
    // The two getters differ: asking for the transform raises, asking for the game object quietly
    // gives null.
    EXPECT_EQ(wrapper->get_gameObject(), nullptr);
    // No game object owns this component, so neither TearDown nor a hierarchy would destroy it.
    DestroySingleObject(body);
}

TEST_F(ObjectApiTest, MessagesSkipInactiveGameObjectsAndStopWhenTheReceiverDestroysIt)
{
    ScriptBehaviour* first = AddScript(ApiProbe::VorpexClass());
    AddScript(SecondProbe::VorpexClass());
    m_GameObject->SetActive(false);
    // False tells the caller that no receiver was called, and the empty event list confirms it.
    EXPECT_FALSE(SendScriptMessage(*m_GameObject, "Hello", nullptr));
    EXPECT_TRUE(Events().empty());

    m_GameObject->SetActive(true);
    // Sent through one component, yet delivered to both scripts on its game object, hence two
    // events.
    InstanceOf<ApiProbe>(first)->SendMessage(NewString("Hello"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup Hello", "setup Hello"}));
    Events().clear();
    // The first receiver destroys the game object: the second is not called.
    EXPECT_TRUE(SendScriptMessage(*m_GameObject, "Vanish", nullptr));
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup Vanish"}));
    // Uses the saved ID, because m_GameObject points to a destroyed object from here on.
    EXPECT_EQ(FindInObjectIDMap(m_GameObjectID), nullptr);
}

TEST_F(ObjectApiTest, LayersTagsNamesAndActivity)
{
    ManagedGameObject* hero = Hero();
    hero->set_layer(4);
    // The values just outside the valid range of 0 to 31 on either side.
    for (int32_t bad : {32, -1})
    {
        LogCapture log;
        hero->set_layer(bad);
        EXPECT_TRUE(Logged(log, "A game object can only be in one layer. The layer needs to be in the range [0...31]"));
        // A refused value leaves the old layer in place; it is neither clamped nor wrapped.
        EXPECT_EQ(hero->get_layer(), 4);
    }

    ScriptBehaviour* probe = AddScript(ApiProbe::VorpexClass());
    ApiProbe* script = InstanceOf<ApiProbe>(probe);
    hero->set_tag(NewString("Player"));
    EXPECT_TRUE(script->CompareTag(NewString("Player")));
    EXPECT_FALSE(script->CompareTag(NewString("Untagged")));
    // An undefined tag raises instead of simply comparing as different, so false means a known tag
    // that does not match.
    RaisedException raised = CatchManaged([&] { script->CompareTag(NewString("Nope")); });
    EXPECT_EQ(raised.m_ClassName, "NuvraException");
    EXPECT_EQ(raised.m_Message, "Tag: Nope is not defined.");
    raised = CatchManaged([&] { script->CompareTag(nullptr); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "Tag: tag name is null.");
    EXPECT_EQ(ManagedGameObject::FindGameObjectsWithTag(NewString("Player"))->GetLength(), 1);

    EXPECT_EQ(Vorpex::StringToUtf8(Make(nullptr)->get_name()), "New Game Object");
    // The constructor with component types adds them in order; a null list
    // raises once the game object exists.
    auto* types = Vorpex::NewArray<System::Type*>(1);
    (*types)[0] = TypeOf<ManagedParticleSystem>();
    ManagedGameObject* withBody = ManagedGameObject::New(NewString("Body"), types);
    // Made without Make, so it has to be listed for TearDown here.
    m_Made.push_back(withBody->GetInstanceID());
    EXPECT_NE(withBody->GetComponent<ManagedParticleSystem>(), nullptr);
    EXPECT_EQ(CatchManaged([] { ManagedGameObject::New(NewString("Bare"), nullptr); }).m_ClassName,
              "NullReferenceException");
    // The constructor raised, so no pointer came back, but the game object exists by then. Looking
    // it up by name proves that and gives the ID needed to clean it up.
    ManagedGameObject* bare = ManagedGameObject::Find(NewString("Bare"));
    ASSERT_NE(bare, nullptr);
    m_Made.push_back(bare->GetInstanceID());
    // The leading slash asks for a root object of that name.
    EXPECT_EQ(ManagedGameObject::Find(NewString("/Hero")), hero);

    // Enabled, but its game object is inactive.
    hero->SetActive(false);
    EXPECT_TRUE(script->get_enabled());
    // The component's own flag stays true; this getter also takes the game object's activity into
    // account.
    EXPECT_FALSE(script->get_isActiveAndEnabled());
}

TEST_F(ObjectApiTest, AddComponentLogsTheRulesRefusalAndGivesScriptClassesAnAsset)
{
    ManagedGameObject* hero = Hero();
    ASSERT_NE(hero->AddComponent<ManagedParticleSystem>(), nullptr);
    LogCapture log;
    // The second component is refused with null and a log entry, not with an exception.
    EXPECT_EQ(hero->AddComponent<ManagedParticleSystem>(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Can't add component 'ParticleSystem' to Hero because such a component is already added to the game object!");
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x4u);
    // The log entry carries the ID of the game object, so it can be traced to the object the
    // message names.
    EXPECT_EQ(log.Entries()[0].m_InstanceID, m_GameObjectID);

    // Has to be asked before AddComponent, because adding the script is what creates the asset.
    EXPECT_EQ(FindScriptAssetByClass(UnlistedProbe::VorpexClass()), nullptr);
    UnlistedProbe* added = hero->AddComponent<UnlistedProbe>();
    ASSERT_NE(added, nullptr);
    EXPECT_NE(FindScriptAssetByClass(UnlistedProbe::VorpexClass()), nullptr);
    EXPECT_EQ(hero->GetComponent<UnlistedProbe>(), added);
}

TEST_F(ObjectApiTest, LookupsByNameAndMessagesUpAndDownTheHierarchy)
{
    ManagedGameObject* top = Make("Top");
    ManagedGameObject* child = Make("Child");
    Parent(child, top);
    ApiProbe* topProbe = InstanceOf<ApiProbe>(AddScript(ApiProbe::VorpexClass(), &NativeGO(top)));
    AddScript(SecondProbe::VorpexClass(), &NativeGO(child));

    // Scripts are found by class name without the namespace, and the next line shows that engine
    // components are found by name as well.
    EXPECT_EQ(topProbe->GetComponent(NewString("ApiProbe")), topProbe);
    EXPECT_EQ(topProbe->GetComponent(NewString("Transform")), top->get_transform());
    EXPECT_EQ(topProbe->GetComponent(NewString("")), nullptr);
    // The name exists on the child, but a lookup by name stays on the component's own game object.
    EXPECT_EQ(topProbe->GetComponent(NewString("SecondProbe")), nullptr);

    topProbe->BroadcastMessage(NewString("Hello"));
    // One event from the top and one from the child, whose SecondProbe inherits Hello.
    EXPECT_EQ(Events().size(), 2u);
    Events().clear();
    // Starts at the child and walks up, so the top's script is called as well.
    EXPECT_TRUE(SendScriptMessageUpwards(NativeGO(child), "Fire", nullptr));
    EXPECT_EQ(Events().size(), 2u);
    // With no script on the way that has the method, the result is false.
    EXPECT_FALSE(SendScriptMessageUpwards(NativeGO(child), "NoSuchMethod", nullptr));
}

TEST_F(ObjectApiTest, NativeQueriesByClassOrScript)
{
    ManagedGameObject* top = Make("Top");
    ManagedGameObject* child = Make("Child");
    Parent(child, top);
    ScriptBehaviour* topScript = AddScript(SecondProbe::VorpexClass(), &NativeGO(top));
    ScriptBehaviour* childScript = AddScript(ApiProbe::VorpexClass(), &NativeGO(child));

    // A script asset of the base class finds the derived script too.
    ScriptAsset* probeScript = CreateScriptAssetForClass(ApiProbe::VorpexClass());
    EXPECT_EQ(GetComponentByClassOrScript(NativeGO(top), ClassIDs::ScriptBehaviour, probeScript), topScript);
    // The script class alone is no criterion: without a script asset nothing is returned, even
    // though a script component is attached.
    EXPECT_EQ(GetComponentByClassOrScript(NativeGO(top), ClassIDs::ScriptBehaviour, nullptr), nullptr);
    EXPECT_EQ(GetComponentByClassOrScript(NativeGO(top), ClassIDs::Transform, nullptr), NativeGO(top).QueryTransform());

    dynamic_array<Component*> found(kMemTempAlloc);
    GetComponentsInChildren(NativeGO(top), false, ClassIDs::ScriptBehaviour, found);
    EXPECT_EQ(found.size(), 2u);
    child->SetActive(false);
    // Emptied before each query, so the size belongs to that query alone.
    found.clear();
    GetComponentsInChildren(NativeGO(top), false, ClassIDs::ScriptBehaviour, found);
    EXPECT_EQ(found.size(), 1u);
    found.clear();
    GetComponentsInChildren(NativeGO(top), true, ClassIDs::ScriptBehaviour, found);
    ASSERT_EQ(found.size(), 2u);
    // The parent's script comes before the child's in the result.
    EXPECT_EQ(found[1], childScript);

    // Exact classes only, walking up from the game object itself.
    EXPECT_EQ(GetComponentInParents(NativeGO(child), ClassIDs::ScriptBehaviour), childScript);
    // A script component is attached to the child, but a query for the more general Behaviour
    // class does not match it.
    EXPECT_EQ(GetComponentInParents(NativeGO(child), ClassIDs::Behaviour), nullptr);
}

TEST_F(ObjectApiTest, TheMainCameraAndObjectDescriptions)
{
    EXPECT_EQ(FindMainCamera(), nullptr);
    GameObject* eye = CreateGameObjectWithTransform("Eye");
    // Created natively and not through Make, so the ID is added by hand.
    m_Made.push_back(eye->GetInstanceID());
    auto* camera = ProduceStandIn<StandInCamera>();
    eye->AddComponentInternal(camera);
    camera->SetEnabled(true);
    EXPECT_EQ(FindMainCamera(), nullptr); // not tagged yet
    // Before this line the enabled camera is not found and after it it is, so the tag was the
    // missing condition. The next lines show that being enabled is required too.
    eye->SetTag(5);
    EXPECT_EQ(FindMainCamera(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr);

    ScriptBehaviour* probe = AddScript(ApiProbe::VorpexClass());
    EXPECT_EQ(AsScriptBehaviour(probe), probe);
    // An object of another class gives null, so callers can use this as a test of the type.
    EXPECT_EQ(AsScriptBehaviour(m_GameObject), nullptr);
    // A script is described by its own managed class with namespace, an engine component by its
    // engine class.
    EXPECT_EQ(DescribeObjectForScripting(probe), "Hero (Tests.ApiProbe)");
    EXPECT_EQ(DescribeObjectForScripting(m_GameObject->QueryTransform()), "Hero (NuvraEngine.Transform)");
    EXPECT_EQ(DescribeObjectForScripting(nullptr), "null");
    EXPECT_FALSE(NuvraEngine::Object::DoesObjectWithInstanceIDExist(0));
    EXPECT_TRUE(NuvraEngine::Object::DoesObjectWithInstanceIDExist(m_GameObjectID));
}

// --- Behaviours and scriptable objects ---------------------------------------------------

TEST_F(ObjectApiTest, CoroutineReceiversAreCheckedAfterTheName)
{
    auto* camera = ProduceStandIn<StandInCamera>();
    m_GameObject->AddComponentInternal(camera);
    // A script wrapper bound to a component that is not a script component.
    auto* notAScript = Vorpex::New<ApiProbe>();
    ASSERT_EQ(BindScriptingWrapper(notAScript, camera), notAScript);
    // Both the name and the receiver are wrong here. The exception is about the name, which shows
    // that it is checked first.
    RaisedException raised = CatchManaged([&] { notAScript->StartCoroutine(static_cast<System::String*>(nullptr)); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "(null)");
    // With a valid name the check reaches the receiver, which is bound to a camera and not to a
    // script component.
    raised = CatchManaged([&] { notAScript->StartCoroutine(NewString("Fire")); });
    EXPECT_EQ(raised.m_ClassName, "ArgumentException");
    EXPECT_EQ(raised.m_Message, "Coroutines can only be started from a ScriptBehaviour");
}

TEST_F(ObjectApiTest, InvokeRatesAndCancellingByName)
{
    ApiProbe* probe = InstanceOf<ApiProbe>(AddScript(ApiProbe::VorpexClass()));
    // A rate of zero is accepted although small positive ones are refused below. It also leaves a
    // pending Fire for the cancelling further down.
    EXPECT_FALSE(CatchManaged([&] { probe->InvokeRepeating(NewString("Fire"), 0.0f, 0.0f); }).m_WasRaised);
    // The limit itself is refused, since the rate has to be larger than it; then comes a value
    // below it and a negative one.
    for (float rate : {0.00001f, 0.000001f, -1.0f})
    {
        const RaisedException raised = CatchManaged([&] { probe->InvokeRepeating(NewString("Fire"), 0.0f, rate); });
        EXPECT_EQ(raised.m_ClassName, "NuvraException") << rate;
        EXPECT_EQ(raised.m_Message, "Invoke repeat rate has to be larger than 0.00001F)") << rate;
    }
    probe->Invoke(NewString("Reload"), 0.0f);
    // Removes Fire and leaves Reload, so IsInvoking without a name still finds something pending.
    probe->CancelInvoke(NewString("Fire"));
    EXPECT_FALSE(probe->IsInvoking(NewString("Fire")));
    EXPECT_TRUE(probe->IsInvoking(NewString("Reload")));
    EXPECT_TRUE(probe->IsInvoking());
    RunFrame();
    // A delay of zero does not call the method at once. It runs in the first frame, and Fire,
    // being cancelled, does not appear.
    EXPECT_EQ(Events(), (std::vector<std::string>{"f1 fixed Reload"}));
    // A plain Invoke is used up after its one call.
    EXPECT_FALSE(probe->IsInvoking());
}

TEST_F(ObjectApiTest, NewOnAScriptableObjectWarnsOnceAndStillBinds)
{
    LogCapture log;
    auto* data = Vorpex::New<SettingsData>();
    // Comparing the whole list, not searching in it, proves that the warning came once and alone.
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"Tests.SettingsData must be instantiated using the "
                                                       "ScriptableObject.CreateInstance method instead of new SettingsData."}));
    // Despite the warning the object is usable: it has a native object, Awake has run, and the
    // name can be set and read below.
    ASSERT_NE(data->m_NativeObject, nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup Awake"}));
    data->set_name(NewString("Tuning"));
    EXPECT_EQ(Vorpex::StringToUtf8(data->get_name()), "Tuning");

    // Made by the engine: no warning.
    log.Clear();
    SettingsData* made = NuvraEngine::ScriptableObject::CreateInstance<SettingsData>();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    // TearDown handles game objects, so both scriptable objects are destroyed here by hand.
    DestroySingleObject(static_cast<Object*>(data->m_NativeObject));
    DestroySingleObject(static_cast<Object*>(made->m_NativeObject));
}

TEST_F(ObjectApiTest, CreateInstanceByNameLogsWhyItMadeNone)
{
    LogCapture log;
    EXPECT_EQ(NuvraEngine::ScriptableObject::CreateInstance(NewString("Nowhere")), nullptr);
    EXPECT_TRUE(Logged(log, "Instance of Nowhere couldn't be created because there is no script with that name."));

    // Gives the name ApiProbe a script asset. The lookup by name now succeeds, so the refusal
    // moves on to the next reason, the base class.
    CreateScriptAssetForClass(ApiProbe::VorpexClass());
    EXPECT_EQ(NuvraEngine::ScriptableObject::CreateInstance(NewString("ApiProbe")), nullptr);
    EXPECT_TRUE(Logged(log, "Instance of ApiProbe couldn't be created. The the script class needs to derive from "
                            "ScriptableObject."));

    // The name is found through the script asset, so the asset has to exist before CreateInstance
    // is called.
    CreateScriptAssetForClass(SettingsData::VorpexClass());
    auto* made = NuvraEngine::ScriptableObject::CreateInstance(NewString("SettingsData"));
    ASSERT_NE(made, nullptr);
    // The static type is just the base class; this checks that the instance has the class that was
    // asked for by name.
    EXPECT_EQ(ScriptingObjectClass(made), SettingsData::VorpexClass());
    DestroySingleObject(static_cast<Object*>(made->m_NativeObject));
}
} // namespace
} // namespace Nuvra::ScriptingTests
