// Finding managed classes and methods by name, and the class caches built
// when the script assemblies have been opened.

#include "Runtime/Scripting/ScriptingClassSearch.h"

#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedHashtable.h"
#include "Runtime/Scripting/CommonClassLibraryCache.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace ScriptingTests;

std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    return messages;
}

TEST(ScriptingClassSearch, TheFirstListedAssemblyWinsAndUnopenedOnesAreSkipped)
{
    {
        ScopedScriptAssemblies assemblies({nullptr, "First.dll", "Second.dll"});
        EXPECT_EQ(FindScriptingClassInAssemblies("Second.dll", "Tests", "Shared"), SharedInFirst::VorpexClass());
    }
    {
        ScopedScriptAssemblies assemblies({"Second.dll", "First.dll"});
        EXPECT_EQ(FindScriptingClassInAssemblies("First.dll", "Tests", "Shared"), SharedInSecond::VorpexClass());
        // The class library comes before every script assembly; names are exact.
        EXPECT_EQ(FindScriptingClassInAssemblies("Second.dll", "System", "String"), System::String::VorpexClass());
        EXPECT_EQ(FindScriptingClassInAssemblies("First.dll", "tests", "Shared"), nullptr);
    }
}

TEST(ScriptingClassSearch, TheEngineLookUpsAnswerThroughIt)
{
    EXPECT_EQ(FindScriptingClass("Anything.dll", "Tests", "Turret"), Turret::VorpexClass());
    LogCapture log;
    EXPECT_EQ(RequireScriptingClass("Assembly-Tests.dll", "Tests", "Cannon"), nullptr);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Unable to find type [Assembly-Tests.dll]Tests.Cannon"});
}

TEST(ScriptingClassSearch, AMissingMethodIsReportedOnceAndLeavesNull)
{
    LogCapture log;
    EXPECT_EQ(RequireScriptingMethod("Assembly-Tests.dll", "Tests", "Turret", "Reload"), nullptr);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Unable to find method Reload in [Assembly-Tests.dll]Tests.Turret"});
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x1u);
    EXPECT_EQ(log.Entries()[0].m_Line, 28);
    EXPECT_EQ(RequireScriptingMethod("Assembly-Tests.dll", "Tests", "Turret", "Fire"), TurretMethod("Fire"));
}

TEST(ScriptingClassSearch, MethodSearchesStopWhereTheyAreTold)
{
    // Turret derives from System.Object, which declares nothing by these names.
    EXPECT_EQ(FindScriptingMethodWithFlags(Turret::VorpexClass(), "Fire", Vorpex::kFindMethodThisClassOnly),
              TurretMethod("Fire"));
    EXPECT_EQ(FindScriptingMethodWithFlags(nullptr, "Fire", 0), nullptr);
    EXPECT_EQ(FindScriptingMethodUpTo("Fire", Turret::VorpexClass(), nullptr), TurretMethod("Fire"));
    EXPECT_EQ(FindScriptingMethodUpTo("Fire", Turret::VorpexClass(), Turret::VorpexClass()), nullptr);
    EXPECT_EQ(SkipGenericDefinitionsUpTo(Turret::VorpexClass(), nullptr), Turret::VorpexClass());
}

std::vector<std::string> s_CacheEvents;
void BuildFirstCache() { s_CacheEvents.push_back("first"); }
void BuildSecondCache() { s_CacheEvents.push_back("second"); }
void ReleaseCache() {}

TEST(CommonClassLibraryCache, BuildsTheModuleCachesFirstThenTheClassLibraryEntries)
{
    RegisterScriptingClassCacheCallbacks(&BuildFirstCache, &ReleaseCache);
    RegisterScriptingClassCacheCallbacks(&BuildSecondCache, &ReleaseCache);
    s_CacheEvents.clear();
    CommonClassLibraryCache cache;
    LogCapture log;
    ConsoleCapture console;
    BuildCommonScriptingClasses(cache);

    EXPECT_EQ(s_CacheEvents, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(cache.m_EngineImage, ScriptingClassImage(FindScriptingClass("NuvraEngine.dll", "NuvraEngine", "Object")));
    EXPECT_EQ(cache.m_String, System::String::VorpexClass());
    EXPECT_NE(cache.m_IEnumeratorMoveNext, nullptr);
    EXPECT_EQ(cache.m_SingleArray, ScriptingArrayClass(cache.m_Single, 1));
    // The callback classes, Dispose and the untyped collections are there,
    // so no class library entry is reported missing.
    EXPECT_NE(cache.m_MulticastDelegate, nullptr);
    EXPECT_NE(cache.m_IDisposableDispose, nullptr);
    EXPECT_EQ(cache.m_Hashtable, System::Collections::Hashtable::VorpexClass());
    EXPECT_EQ(cache.m_ArrayList, System::Collections::ArrayList::VorpexClass());
    for (const std::string& message : Messages(log))
        EXPECT_EQ(message.find("[mscorlib.dll]"), std::string::npos) << message;
}

int s_CountingBuilderRuns = 0;
void CountingBuilder() { ++s_CountingBuilderRuns; }

// Fills the builder lists until they refuse, and exits with 0 when every
// refusal was reported and no refused builder runs.
void FillCacheBuildersAndExit()
{
    constexpr int kAttempts = 80;
    LogCapture log;
    int registered = 0;
    size_t refusals = 0;
    for (int i = 0; i < kAttempts; ++i)
    {
        RegisterScriptingClassCacheCallbacks(&CountingBuilder, &ReleaseCache);
        size_t now = 0;
        for (const std::string& message : Messages(log))
            now += message == "Callback registration failed. Increase kMaxCallback." ? 1 : 0;
        // Each refused pair is reported for its build and its clear list.
        if (now == refusals)
            ++registered;
        refusals = now;
    }
    s_CountingBuilderRuns = 0;
    RebuildScriptingClassCaches();
    const bool refusedTheRest = registered < kAttempts && refusals == 2u * static_cast<size_t>(kAttempts - registered);
    std::_Exit(refusedTheRest && s_CountingBuilderRuns == registered ? 0 : 1);
}

TEST(ScriptingClassCacheBuildersDeathTest, ASixtyFifthBuilderIsRefused)
{
    // In a process of its own: the full lists would refuse every later test's builders.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FillCacheBuildersAndExit(), testing::ExitedWithCode(0), "");
}
} // namespace
} // namespace Nuvra
