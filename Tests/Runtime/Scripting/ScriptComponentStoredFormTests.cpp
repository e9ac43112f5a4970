// A script component's stored form: written into a serialized file by our
// writer and loaded back through the persistent manager, with its script
// linked before its data is read.

#include "Runtime/Scripting/ScriptBehaviour.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Tests/Runtime/Scripting/ScriptFieldTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Runtime/Scripting/ScriptManagerScope.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/FileReadingScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Nuvra::ScriptingTests::FieldTests
{
namespace
{
// Writes script components to serialized files, loads them back and compares the result with what
// was stored. The tests build live objects, give them path IDs in a SerializedFileWriter, write
// the file and destroy the originals. A fresh PathNamePersistentManager then turns path and path
// ID into instance IDs, by which the loaded objects are found in the object ID map. Captured log
// entries show either the expected report or, where loading should be silent, a failure. A second
// fixture at the end uses no files and checks that cloning and unused-asset collection follow
// script fields.
class ScriptComponentStoredFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Classes join their image when first named; scripts find them there.
        Golden::VorpexClass();
        ListBase::VorpexClass();
        ListDerived::VorpexClass();
        DirectScriptable::VorpexClass();
        ScriptableRef::VorpexClass();
        // mkdtemp writes the final name over the six X characters in place, so this has to be a
        // writable array and not a pointer to a literal.
        char folderTemplate[] = "/tmp/nuvra-script-stored-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        m_Folder = folderTemplate;
        m_Path = m_Folder + "/level0";
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    // Rebuild takes no arguments, so Init has to supply the class name, namespace and image before
    // it. The caller destroys the returned asset.
    ScriptAsset* MakeScript(const char* className)
    {
        auto* script =
            static_cast<ScriptAsset*>(ProduceObject(ScriptAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Init(EngineString(), className, "Tests", kTestImage, false);
        script->Rebuild();
        return script;
    }
    // Setting the script is enough for the component to get its instance, as the tests rely on
    // GetInstance right afterwards. No game object is attached, which is why a report about such a
    // component names '<null>'. The caller destroys it.
    Nuvra::ScriptBehaviour* MakeComponent(ScriptAsset* script)
    {
        auto* component = static_cast<Nuvra::ScriptBehaviour*>(
            ProduceObject(Nuvra::ScriptBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->SetScript(PPtr<ScriptAsset>(script));
        return component;
    }

    ScriptManagerScope m_Scripts;
    std::string m_Folder;
    std::string m_Path;
};

// A separate fixture keeps the parameter to the one test that needs both forms; the other tests
// fix the type tree choice themselves.
class ScriptComponentStoredFormReaders : public ScriptComponentStoredFormTest,
                                         public ::testing::WithParamInterface<bool>
{
};

// With type trees the component is read guided by its stored tree, without
// them by the plain reader.
TEST_P(ScriptComponentStoredFormReaders, LoadedComponentHasItsScriptInstanceAndItsFields)
{
    {
        ScriptAsset* script = MakeScript("Golden");
        Nuvra::ScriptBehaviour* component = MakeComponent(script);
        auto* golden = static_cast<Golden*>(component->GetInstance());
        ASSERT_NE(golden, nullptr);
        golden->m_Int = 1234;
        golden->m_Text = static_cast<System::String*>(ScriptingStringNew("stored"));
        component->SetName("named");

        // The stored tree: "Base" of type "ScriptBehaviour", own fields, then the script's.
        TypeTree tree;
        BuildObjectTypeTree(*component, tree, kTransferNoFlags);
        EXPECT_STREQ(tree.Root().GetFieldName(), "Base");
        EXPECT_STREQ(tree.Root().GetTypeName(), "ScriptBehaviour");
        std::vector<std::string> children;
        // The walk goes over direct children only, so the nodes nested inside a PPtr or a string
        // do not show up in the list.
        for (TypeTreeIterator child = tree.Root().FirstChild(); child; child = child.NextSibling())
            children.push_back(std::string(child.GetFieldName()) + ":" + child.GetTypeName());
        // The first four entries belong to the component and the other five to Golden. The order
        // matters as much as the types: a file without type trees carries no description of its
        // layout, so the reader depends on exactly this sequence.
        EXPECT_EQ(children, (std::vector<std::string>{"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8",
                                                      "m_Script:PPtr<ScriptAsset>", "m_Name:string", "m_Flag:UInt8",
                                                      "m_Int:int", "m_Short:SInt16", "m_Text:string", "m_Float:float"}));

        // The last argument decides whether type trees go into the file. The expectations after
        // loading are the same for both values.
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, GetParam());
        // The numbers are path IDs inside the file, not instance IDs; the loading half uses the
        // same 1 and 2 to find the objects again.
        writer.AddObject(*script, 1);
        writer.AddObject(*component, 2);
        ASSERT_TRUE(writer.WriteToFile(m_Path.c_str()));
        // With the originals gone before the load, the objects found later can only come from the
        // file.
        DestroySingleObject(component);
        DestroySingleObject(script);
    }

    FileReadingScope reading;
    // Declared after the reading scope, so it is destroyed first and file reading stays available
    // for as long as the manager exists.
    PathNamePersistentManager persistent(PersistentManager::kCacheBlockCount);
    EXPECT_EQ(persistent.LoadFileCompletely(m_Path.c_str()), 0);
    const int32_t scriptID = persistent.PathAndPathIDToInstanceID(m_Path.c_str(), 1);
    const int32_t componentID = persistent.PathAndPathIDToInstanceID(m_Path.c_str(), 2);
    // A missing object and an object of another type both end as null here, so the assertion below
    // covers the two cases.
    auto* component = dynamic_cast<Nuvra::ScriptBehaviour*>(FindInObjectIDMap(componentID));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetScriptInstanceID(), scriptID);
    auto* golden = static_cast<Golden*>(component->GetInstance());
    ASSERT_NE(golden, nullptr);
    EXPECT_EQ(ScriptingObjectClass(golden), Golden::VorpexClass());
    EXPECT_EQ(golden->m_Int, 1234);
    EXPECT_EQ(std::string(ScriptingStringToUtf8(golden->m_Text).c_str()), "stored");
    EXPECT_STREQ(component->GetName(), "named");
    DestroySingleObject(component);
    DestroySingleObject(FindInObjectIDMap(scriptID));
}
// Bool() yields false and true, so the test runs once without type trees and once with them.
INSTANTIATE_TEST_SUITE_P(TypeTrees, ScriptComponentStoredFormReaders, ::testing::Bool());

// The component still refers to its script, but the script has no entry in the file and is not
// mapped to another one. The load as a whole is still expected to succeed with 0; only the
// instance is absent.
TEST_F(ScriptComponentStoredFormTest, MissingScriptLoadsWithoutAnInstanceAndIsReported)
{
    {
        // The script is not written with the component.
        ScriptAsset* script = MakeScript("Golden");
        Nuvra::ScriptBehaviour* component = MakeComponent(script);
        // Type trees are off, so nothing in the file describes the script's fields once the class
        // is unknown.
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, false);
        writer.AddObject(*component, 2);
        ASSERT_TRUE(writer.WriteToFile(m_Path.c_str()));
        DestroySingleObject(component);
        DestroySingleObject(script);
    }
    FileReadingScope reading;
    PathNamePersistentManager persistent(PersistentManager::kCacheBlockCount);
    LogCapture log;
    EXPECT_EQ(persistent.LoadFileCompletely(m_Path.c_str()), 0);
    auto* component = dynamic_cast<Nuvra::ScriptBehaviour*>(
        FindInObjectIDMap(persistent.PathAndPathIDToInstanceID(m_Path.c_str(), 2)));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetInstance(), nullptr);
    bool reported = false;
    bool unknown = false; // the script's fields stay unread: the size report cannot name it
    for (const LogCapture::Entry& entry : log.Entries())
    {
        reported = reported ||
                   entry.m_Message == "The referenced script on this Behaviour (Game Object '<null>') is missing!";
        // rfind with position 0 can match only at the start, so this compares the beginning of the
        // message and ignores the rest. The check above needs the whole text to be equal.
        unknown = unknown || entry.m_Message.rfind("A script behaviour (script unknown or not yet loaded)", 0) == 0;
    }
    EXPECT_TRUE(reported);
    EXPECT_TRUE(unknown);
    DestroySingleObject(component);
}

// The script no loaded object has read yet: the component reached alone
// through a reference, or read before its script in the file's order. Its
// script is read first, so the component keeps its class and its fields.
TEST_F(ScriptComponentStoredFormTest, ScriptNotYetReadIsReadBeforeTheComponentsFields)
{
    {
        ScriptAsset* script = MakeScript("Golden");
        Nuvra::ScriptBehaviour* component = MakeComponent(script);
        auto* golden = static_cast<Golden*>(component->GetInstance());
        ASSERT_NE(golden, nullptr);
        golden->m_Int = 4321;
        golden->m_Text = static_cast<System::String*>(ScriptingStringNew("kept"));
        // The component first: a whole-file read meets it before its script.
        // Its script type names the script, as the data writer stores it.
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        // The second argument of AddScriptType is the script's path ID, 2, named here before the
        // script itself is added on the next line.
        writer.AddObject(*component, 1, -1, writer.AddScriptType(0, 2));
        writer.AddObject(*script, 2);
        ASSERT_TRUE(writer.WriteToFile(m_Path.c_str()));
        DestroySingleObject(component);
        DestroySingleObject(script);
    }
    // Each pass has its own manager and destroys what it loaded, so the second pass also starts
    // with the script unread. Without that, the whole-file case would find the script already
    // there.
    for (const bool wholeFile : {false, true})
    {
        SCOPED_TRACE(wholeFile ? "the whole file" : "the component alone");
        FileReadingScope reading;
        PathNamePersistentManager persistent(PersistentManager::kCacheBlockCount);
        LogCapture log;
        // Both IDs are taken before anything is loaded: LoadObject needs the component's ID to
        // start from, and the script's ID is the value its stored reference must resolve to.
        const int32_t componentID = persistent.PathAndPathIDToInstanceID(m_Path.c_str(), 1);
        const int32_t scriptID = persistent.PathAndPathIDToInstanceID(m_Path.c_str(), 2);
        if (wholeFile)
            EXPECT_EQ(persistent.LoadFileCompletely(m_Path.c_str()), 0);
        else
            EXPECT_NE(persistent.LoadObject(componentID), nullptr);
        auto* component = dynamic_cast<Nuvra::ScriptBehaviour*>(FindInObjectIDMap(componentID));
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetScriptInstanceID(), scriptID);
        // The script has to be loaded even in the pass that asked for the component alone.
        EXPECT_NE(dynamic_cast<ScriptAsset*>(FindInObjectIDMap(scriptID)), nullptr);
        auto* golden = static_cast<Golden*>(component->GetInstance());
        ASSERT_NE(golden, nullptr);
        EXPECT_EQ(golden->m_Int, 4321);
        EXPECT_EQ(std::string(ScriptingStringToUtf8(golden->m_Text).c_str()), "kept");
        // A single log entry of whatever kind fails the test. ADD_FAILURE does not return, so the
        // objects below are still destroyed.
        for (const LogCapture::Entry& entry : log.Entries())
            ADD_FAILURE() << entry.m_Message;
        DestroySingleObject(component);
        DestroySingleObject(FindInObjectIDMap(scriptID));
    }
}

// A field naming a script object of another file whose script nothing has
// read yet (a scene's field naming a data object below Resources): the
// object's script is read when the field asks for it, so the field holds
// the object with its own fields instead of null.
TEST_F(ScriptComponentStoredFormTest, FieldNamingAScriptObjectOfAnotherFileHoldsIt)
{
    const std::string resources = m_Folder + "/resources.assets";
    {
        ScriptAsset* dataScript = MakeScript("DirectScriptable");
        Nuvra::ScriptBehaviour* data = MakeComponent(dataScript);
        auto* table = static_cast<DirectScriptable*>(data->GetInstance());
        ASSERT_NE(table, nullptr);
        table->m_Own = 77;
        SerializedFileWriter dataWriter(kSerializedFileCurrentVersion, false, true);
        dataWriter.AddObject(*dataScript, 1);
        dataWriter.AddObject(*data, 2, -1, dataWriter.AddScriptType(0, 1));
        ASSERT_TRUE(dataWriter.WriteToFile(resources.c_str()));

        ScriptAsset* holderScript = MakeScript("ScriptableRef");
        Nuvra::ScriptBehaviour* holder = MakeComponent(holderScript);
        // The field holds a managed instance in memory. On writing it has to become a reference to
        // the data component, which lives in the other file.
        static_cast<ScriptableRef*>(holder->GetInstance())->m_Ref = table;
        SerializedFileWriter sceneWriter(kSerializedFileCurrentVersion, false, true);
        const int32_t external = sceneWriter.AddExternalReference("resources.assets");
        // Ties the data component's instance ID to path ID 2 of the external file, so the holder's
        // field is stored as "object 2 in resources.assets". It has to be in place before the
        // scene is written, while the data component is still alive.
        sceneWriter.MapExternalObject(data->GetInstanceID(), external, 2);
        sceneWriter.AddObject(*holderScript, 1);
        sceneWriter.AddObject(*holder, 2, -1, sceneWriter.AddScriptType(0, 1));
        ASSERT_TRUE(sceneWriter.WriteToFile(m_Path.c_str()));
        // Destruction waits until both files are written, because the holder's field points at the
        // data object's instance until then.
        for (Object* object : {static_cast<Object*>(holder), static_cast<Object*>(holderScript),
                               static_cast<Object*>(data), static_cast<Object*>(dataScript)})
            DestroySingleObject(object);
    }
    for (const bool wholeFile : {true, false})
    {
        SCOPED_TRACE(wholeFile ? "the whole scene file" : "the holder alone");
        FileReadingScope reading;
        PathNamePersistentManager persistent(PersistentManager::kCacheBlockCount);
        // The scene stores the other file by its bare name, but the file lies in the temporary
        // folder; the remap leads from one to the other. The ID lookups below use the same bare
        // name, so they mean the same file as the stored reference.
        persistent.SetPathRemap("resources.assets", resources.c_str());
        LogCapture log;
        const int32_t holderID = persistent.PathAndPathIDToInstanceID(m_Path.c_str(), 2);
        const int32_t holderScriptID = persistent.PathAndPathIDToInstanceID(m_Path.c_str(), 1);
        const int32_t dataID = persistent.PathAndPathIDToInstanceID("resources.assets", 2);
        const int32_t dataScriptID = persistent.PathAndPathIDToInstanceID("resources.assets", 1);
        // Either way only the scene file is asked for. Whatever comes from resources.assets is
        // loaded because the field refers to it.
        if (wholeFile)
            EXPECT_EQ(persistent.LoadFileCompletely(m_Path.c_str()), 0);
        else
            EXPECT_NE(persistent.LoadObject(holderID), nullptr);
        auto* holder = dynamic_cast<Nuvra::ScriptBehaviour*>(FindInObjectIDMap(holderID));
        ASSERT_NE(holder, nullptr);
        auto* instance = static_cast<ScriptableRef*>(holder->GetInstance());
        ASSERT_NE(instance, nullptr);
        ASSERT_NE(instance->m_Ref, nullptr);
        EXPECT_EQ(ScriptingObjectClass(instance->m_Ref), DirectScriptable::VorpexClass());
        // Equal IDs prove that the field holds the object from the other file and not a new
        // instance of the same class.
        EXPECT_EQ(GetManagedInstanceID(instance->m_Ref), dataID);
        EXPECT_EQ(instance->m_Ref->m_Own, 77);
        auto* data = dynamic_cast<Nuvra::ScriptBehaviour*>(FindInObjectIDMap(dataID));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetScriptInstanceID(), dataScriptID);
        for (const LogCapture::Entry& entry : log.Entries())
            ADD_FAILURE() << entry.m_Message;
        // Four objects came in, two from each file. They are destroyed so that the next pass again
        // meets a data script nothing has read.
        DestroySingleObject(holder);
        DestroySingleObject(data);
        DestroySingleObject(FindInObjectIDMap(holderScriptID));
        DestroySingleObject(FindInObjectIDMap(dataScriptID));
    }
}

TEST_F(ScriptComponentStoredFormTest, DataShorterThanTheClassIsReportedWithTheScriptsName)
{
    {
        // The component's data is written for a one-field class, but the
        // stored script names a class with two more fields.
        ScriptAsset* script = MakeScript("ListBase");
        Nuvra::ScriptBehaviour* component = MakeComponent(script);
        ASSERT_NE(component->GetInstance(), nullptr);
        // The rename comes after the component got its ListBase instance, and neither Rebuild nor
        // SetScript follows. The component therefore still writes ListBase's single field, while
        // the stored script says ListDerived.
        script->Init(EngineString(), "ListDerived", "Tests", kTestImage, false);
        // Without type trees the data is read as the current layout.
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, false);
        writer.AddObject(*script, 1);
        writer.AddObject(*component, 2);
        ASSERT_TRUE(writer.WriteToFile(m_Path.c_str()));
        DestroySingleObject(component);
        DestroySingleObject(script);
    }
    FileReadingScope reading;
    PathNamePersistentManager persistent(PersistentManager::kCacheBlockCount);
    LogCapture log;
    // The result is not checked, since this test is about the report alone.
    persistent.LoadFileCompletely(m_Path.c_str());
    bool reported = false;
    for (const LogCapture::Entry& entry : log.Entries())
        reported = reported || entry.m_Message.rfind("A script behaviour (probably Tests.ListDerived?) has a different "
                                                     "serialization layout when loading.",
                                                     0) == 0;
    EXPECT_TRUE(reported);
    const int32_t componentID = persistent.PathAndPathIDToInstanceID(m_Path.c_str(), 2);
    DestroySingleObject(FindInObjectIDMap(componentID));
    DestroySingleObject(FindInObjectIDMap(persistent.PathAndPathIDToInstanceID(m_Path.c_str(), 1)));
}
} // namespace
} // namespace Nuvra::ScriptingTests::FieldTests

namespace Nuvra::ScriptingTests::FieldTests
{
namespace
{
// Reference walks of whole objects reach the script's fields.
class ScriptComponentReferenceWalkTest : public ScriptFrameTest
{
protected:
    void SetUp() override
    {
        SelfScript::VorpexClass();
        TextureRef::VorpexClass();
        ScriptFrameTest::SetUp();
    }
};

// The field points at its own instance, the simplest internal reference. A plain copy of the value
// would leave the clone pointing at the source.
TEST_F(ScriptComponentReferenceWalkTest, CloneCopiesTheScriptsFieldsAndRemapsItsInternalReferences)
{
    Nuvra::ScriptBehaviour* component = AddScript(SelfScript::VorpexClass());
    auto* self = InstanceOf<SelfScript>(component);
    ASSERT_NE(self, nullptr);
    self->m_Self = self;

    auto* copy = dynamic_cast<GameObject*>(CloneObject(*m_GameObject));
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->QueryComponent<Nuvra::ScriptBehaviour>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, component);
    auto* copiedSelf = InstanceOf<SelfScript>(copied);
    ASSERT_NE(copiedSelf, nullptr);
    EXPECT_EQ(copiedSelf->m_Self, copiedSelf); // the copy's own, not the source's
    EXPECT_EQ(self->m_Self, self);
    // The copy is a second hierarchy beside the fixture's m_GameObject, so the test destroys it
    // itself.
    DestroyGameObjectHierarchy(*copy);
}

TEST_F(ScriptComponentReferenceWalkTest, UnusedAssetCollectionFollowsAScriptFieldToItsAsset)
{
    auto* kept = ProduceStandIn<StandInTexture2D>();
    auto* dropped = ProduceStandIn<StandInTexture2D>();
    // The IDs are saved now because the collection is expected to destroy one texture, after which
    // its pointer must not be used.
    const int32_t keptID = kept->GetInstanceID();
    const int32_t droppedID = dropped->GetInstanceID();
    Nuvra::ScriptBehaviour* component = AddScript(TextureRef::VorpexClass());
    // The field holds the managed wrapper, not the native texture, so the collection has to get
    // from the script's field through the wrapper to the asset. Nothing in the test refers to the
    // other texture this way.
    InstanceOf<TextureRef>(component)->m_Ref = static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(kept));

    ConsoleCapture quiet;
    GenericSlowGarbageCollector::CollectUnusedAssets(false);
    EXPECT_NE(FindInObjectIDMap(keptID), nullptr);
    EXPECT_EQ(FindInObjectIDMap(droppedID), nullptr);
    // The expectation above does not stop the test when it fails, so the survivor is looked up
    // again before it is destroyed.
    if (Object* survivor = FindInObjectIDMap(keptID))
        DestroySingleObject(survivor);
}
} // namespace
} // namespace Nuvra::ScriptingTests::FieldTests
