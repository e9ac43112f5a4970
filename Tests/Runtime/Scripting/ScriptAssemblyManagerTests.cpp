// The script assembly manager: loaded from a global managers file written by
// our writer and woken in its order, its script set's stored form, and what
// its destruction leaves.

#include "Runtime/Scripting/ScriptAssemblyManager.h"

#include "Runtime/Core/Logging/StackTraceProvider.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "ScriptingAPI/Component.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptManagerScope.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/FileReadingScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Nuvra::ScriptingTests
{
namespace
{
// An empty script class, enough for a script asset read from the file to be matched to a class.
class ManagedScript : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ManagedScript, NuvraEngine::ScriptBehaviour)
};
// The class name, namespace and image must agree with the strings given to the script asset's Init
// below, since the asset finds its class by them.
VORPEX_BEGIN_CLASS(ManagedScript, "Tests", "ManagedScript", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()

std::vector<std::string> g_Steps;



// Takes ints so that numbers and character literals can share one list; each value is cut down to
// a single byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// Writes a manager and a script to a real file, destroys both, loads the manager back through the
// persistent manager, and then checks what waking set up and what destroying it takes down.
TEST(ScriptAssemblyManager, LoadsFromTheGlobalManagersFileAndWakesInOrder)
{
    // Called for its effect: a class joins its image when first named, and the script asset could
    // not find it by name before that.
    ManagedScript::VorpexClass();
    // mkdtemp replaces the X characters in place, so this has to be a writable array. Afterwards
    // it holds the folder's real name, which the clean-up at the end uses.
    char folderTemplate[] = "/tmp/nuvra-script-manager-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string path = std::string(folderTemplate) + "/globalgamemanagers";

    // The manager at entry 5's path ID, one script listed twice, and the
    // script asset in the same file; an empty name between two assemblies.
    {
        // The source objects live only in this block. They are gone before the load, so whatever
        // is found later was read from the file.
        auto* manager = static_cast<ScriptAssemblyManager*>(
            ProduceObject(ScriptAssemblyManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        auto* script = static_cast<ScriptAsset*>(ProduceObject(ScriptAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Init(EngineString(), "ManagedScript", "Tests", kTestImage, false);
        manager->RegisterScript(script->GetInstanceID());
        dynamic_array<EngineString> names(kMemTempAlloc);
        names.push_back(EngineString("NuvraEngine.dll"));
        // The empty entry takes index 1 and pushes the test image to index 2, which the image
        // checks below rely on.
        names.push_back(EngineString());
        names.push_back(EngineString(kTestImage));
        manager->SetAssemblyNames(names);

        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        // The path IDs 6 and 7 are the ones used below to ask for the two objects.
        writer.AddObject(*manager, 6);
        writer.AddObject(*script, 7);
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
        DestroySingleObject(script);
        DestroySingleObject(manager);
    }

    // Declared before the persistent manager, so it is destroyed after it and file reading stays
    // available for as long as the manager exists.
    FileReadingScope reading;
    PathNamePersistentManager persistent(PersistentManager::kCacheBlockCount);
    const int32_t managerID = persistent.PathAndPathIDToInstanceID(path.c_str(), 6);
    const int32_t scriptID = persistent.PathAndPathIDToInstanceID(path.c_str(), 7);
    g_Steps.clear();
    // The lambda captures nothing and records into the global list, which is cleared first so that
    // only this load's steps are compared.
    SetScriptAssemblyManagerStepObserver([](const char* step) { g_Steps.push_back(step); });
    LogCapture log;
    ConsoleCapture quietConsole;
    // The cast gives null both when nothing was loaded and when the object has another type, so
    // the one assertion below covers both.
    auto* manager = dynamic_cast<ScriptAssemblyManager*>(ResolveInstanceId(managerID));
    // Removed before the first assertion that could leave the test, so no observer stays behind
    // for later tests.
    SetScriptAssemblyManagerStepObserver(nullptr);
    ASSERT_NE(manager, nullptr);
    SetManagerInTable(kScriptAssemblyManagerIndex, manager);

    // Compares the whole list, so a missing, extra or reordered step fails.
    EXPECT_EQ(g_Steps, (std::vector<std::string>{"images", "RegisterUECatcher", "class caches", "class tables",
                                                 "stack-trace provider"}));
    // Only the reports of classes and methods of modules not built yet.
    for (const LogCapture::Entry& entry : log.Entries())
        EXPECT_TRUE(entry.m_Message.rfind("Unable to find ", 0) == 0) << entry.m_Message;
    EXPECT_EQ(GetStackTraceProvider(), &ScriptingStackTraceProvider);

    // The empty name keeps its index with a null image.
    EXPECT_NE(manager->GetAssemblyImage(0), nullptr);
    EXPECT_EQ(manager->GetAssemblyImage(1), nullptr);
    EXPECT_NE(manager->GetAssemblyImage(2), nullptr);
    EXPECT_EQ(manager->GetAssemblyIndex(manager->GetAssemblyImage(2)), 2);
    // A null image gives -1, not 1, although the entry at index 1 has a null image: an empty name
    // must never be taken for an assembly.
    EXPECT_EQ(manager->GetAssemblyIndex(nullptr), -1);
    EXPECT_EQ(manager->GetAssemblyImage(2), GetScriptAssemblyImage(2));

    // The stored reference, a place in the file, comes back as the script's new instance ID.
    EXPECT_EQ(manager->GetScripts(), (std::set<int32_t>{scriptID}));
    ScriptAsset* script = FindScriptAssetByClass(ManagedScript::VorpexClass());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetInstanceID(), scriptID);

    DestroySingleObject(script);
    DestroySingleObject(manager);
    // Destroying the manager also undoes its global effects: the stack-trace provider, the
    // assembly count and the manager look-up are all reset.
    EXPECT_EQ(GetStackTraceProvider(), nullptr);
    EXPECT_EQ(GetScriptAssemblyCount(), 0u);
    EXPECT_EQ(GetScriptAssemblyManager(), nullptr);

    // The assemblies are closed now, so they are opened again and the class cache is rebuilt from
    // them for the tests that follow in this process.
    OpenDefaultScriptAssemblies();
    RefreshEngineClassCache();
    std::filesystem::remove_all(folderTemplate);
}

TEST(ScriptAssemblyManager, TheScriptSetStoresInstanceIDsWithoutAFileAndKeepsOneOfEach)
{
    ScriptManagerScope scope;
    ScriptAssemblyManager* manager = scope.Get();
    // Registered as 9 then 5, so the ascending order in the bytes can only come from the set.
    manager->RegisterScript(9);
    manager->RegisterScript(5);
    dynamic_array<EngineString> names(kMemTempAlloc);
    names.push_back(EngineString("A.dll"));
    manager->SetAssemblyNames(names);

    // Without a file: each ID with a zero path ID, in set order.
    const std::vector<uint8_t> written = Testing::WriteFieldsToBytes(*manager, kTransferNoFlags);
    // Count 2, then 5 and 9, each as a four-byte ID and an eight-byte path ID of zero: 4 + 2 * 12
    // = 28 bytes. The names follow: count 1, length 5, the five characters and three bytes of
    // padding, 16 more, so 44 in total.
    EXPECT_EQ(written, Bytes({2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              1, 0, 0, 0, 5, 0, 0, 0, 'A', '.', 'd', 'l', 'l', 0, 0, 0}));

    // The same script twice reads as one entry; the IDs come back unchanged.
    const std::vector<uint8_t> twice = Bytes({3, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 0, 0, 9, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The input lists 9, 4 and 9 again, then a name count of zero. The last entry has path ID 7,
    // which changes nothing: without a file the ID alone counts.
    Testing::ReadFieldsFromBytes(*manager, twice, kTransferNoFlags);
    // Reading replaces the old contents: the registered 5 is gone, and so is the assembly name.
    EXPECT_EQ(manager->GetScripts(), (std::set<int32_t>{4, 9}));
    EXPECT_TRUE(manager->GetAssemblyNames().empty());
}
} // namespace
} // namespace Nuvra::ScriptingTests
