/*
 * Checks the shared record of managed classes and methods that GetCommonScriptingClasses builds on
 * first use, with a fake look-up backend in place of a managed runtime. The fake installs itself
 * for its lifetime, notes each request and hands out numbered handles that can be turned back into
 * names. A test creates the fake first, then asks for the record and compares requests, names and
 * logged errors. The record is process-wide, so the fixture releases it around each test;
 * otherwise handles from an earlier fake would be reused.
 */
#include "Runtime/Scripting/CommonScriptingClasses.h"

#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// A managed runtime that knows every class and method except those it is
// told to leave out, and records what it was asked.
class FakeScriptingRuntime : public ScriptingLookupBackend
{
public:
    FakeScriptingRuntime() { m_Previous = SetScriptingLookupBackend(this); }
    ~FakeScriptingRuntime() override { SetScriptingLookupBackend(m_Previous); }

    ScriptingClassPtr FindClass(const char* assembly, const char* nameSpace, const char* name) override
    {
        const std::string fullName = std::string(nameSpace) + "." + name;
        // Noted before the check for missing names, so a failed look-up counts as a request too.
        m_Requests.push_back(fullName);
        if (std::string(assembly) != "NuvraEngine.dll" || m_Missing.count(fullName) != 0)
            return nullptr;
        if (m_OnFindClass)
            m_OnFindClass();
        m_Names.push_back(fullName);
        // The size is taken after the push, so numbering starts at 1 and no handle is ever null,
        // which would read as "not found".
        return Handle<Vorpex::ScriptingClass>(m_Names.size());
    }

    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, uint8_t& flag) override
    {
        // The handle must come from this fake: for a null class Index wraps round and at() throws.
        const std::string fullName = m_Names.at(Index(klass)) + "::" + name;
        m_Requests.push_back(fullName);
        if (m_Missing.count(fullName) != 0)
            return nullptr;
        // Written only on success, so for a missing method the caller's value stands.
        flag = kMethodFlag;
        m_Names.push_back(fullName);
        return Handle<Vorpex::ScriptingMethod>(m_Names.size());
    }

    template <class T>
    static T* Handle(size_t index)
    {
        // Handles are made-up addresses that nothing may dereference. The third name gets 48, and
        // Index turns that back into 48 / 16 - 1 = 2, its place in m_Names.
        return reinterpret_cast<T*>(index * 16);
    }
    template <class T>
    static size_t Index(T* handle)
    {
        return reinterpret_cast<uintptr_t>(handle) / 16 - 1;
    }
    std::string NameOf(const void* handle) const
    {
        return m_Names.at(reinterpret_cast<uintptr_t>(handle) / 16 - 1);
    }

    static constexpr uint8_t kMethodFlag = 0x5A;
    std::set<std::string> m_Missing;
    std::vector<std::string> m_Requests;
    std::vector<std::string> m_Names;
    // A plain function pointer, so a hook can't capture and has to share state through globals or
    // statics.
    void (*m_OnFindClass)() = nullptr;

private:
    ScriptingLookupBackend* m_Previous = nullptr;
};

class CommonScriptingClassesTest : public testing::Test
{
protected:
    void SetUp() override { ReleaseCommonScriptingClasses(); }
    void TearDown() override { ReleaseCommonScriptingClasses(); }
};

TEST_F(CommonScriptingClassesTest, LooksUpEveryEntryInOrderFromTheEngineAssembly)
{
    FakeScriptingRuntime runtime;
    LogCapture log;

    const CommonScriptingClasses* classes = GetCommonScriptingClasses();

    ASSERT_NE(classes, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    // 116 entries: 69 classes and 47 methods, each method after its class.
    EXPECT_EQ(runtime.m_Requests.size(), 69u + 2 * 47u);
    EXPECT_EQ(runtime.m_Requests.front(), "NuvraEngine._AndroidJNIHelper");
    EXPECT_EQ(runtime.m_Requests.back(), "NuvraEngine.WWW");
    EXPECT_EQ(runtime.NameOf(classes->m_Playable), "NuvraEngine.Experimental.Director.Playable");
    EXPECT_EQ(runtime.NameOf(classes->m_FormerlySerializedAsAttribute),
              "NuvraEngine.Serialization.FormerlySerializedAsAttribute");
    EXPECT_EQ(runtime.NameOf(classes->m_SphericalHarmonicsL2), "NuvraEngine.Rendering.SphericalHarmonicsL2");
    EXPECT_EQ(runtime.NameOf(classes->m_ApplicationCallLogCallback.m_Method),
              "NuvraEngine.Application::CallLogCallback");
    EXPECT_EQ(classes->m_ApplicationCallLogCallback.m_Flag, FakeScriptingRuntime::kMethodFlag);
    EXPECT_EQ(runtime.NameOf(classes->m_GameCenterPlatformTriggerUsersCallbackWrapper.m_Method),
              "NuvraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::TriggerUsersCallbackWrapper");
    EXPECT_EQ(runtime.NameOf(classes->m_ADBannerViewFireBannerWasLoaded.m_Method),
              "NuvraEngine.iOS.ADBannerView::FireBannerWasLoaded");
    // Built once: a second access looks nothing up.
    const size_t requests = runtime.m_Requests.size();
    EXPECT_EQ(GetCommonScriptingClasses(), classes);
    EXPECT_EQ(runtime.m_Requests.size(), requests);
}

// Regression: the first use may come from the scene loader's thread while
// the main thread asks too; the record is built once and every thread gets
// the same complete one.
class CommonScriptingClassesThreaded : public CommonScriptingClassesTest
{
};

TEST_F(CommonScriptingClassesThreaded, ThreadsAskingAtOnceShareOneBuild)
{
    FakeScriptingRuntime runtime;
    // Each look-up yields, so a second build would overlap the first.
    runtime.m_OnFindClass = [] { std::this_thread::yield(); };
    constexpr int kThreads = 4;
    std::atomic<int> ready{0};
    // Each thread writes only its own slot and the main thread reads them after the joins, so the
    // array needs no lock.
    const CommonScriptingClasses* seen[kThreads] = {};
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index)
        threads.emplace_back([&, index] {
            // Start together.
            ready.fetch_add(1);
            // Spins until all four threads have arrived, so their first accesses fall as close
            // together as possible.
            while (ready.load() < kThreads)
                std::this_thread::yield();
            seen[index] = GetCommonScriptingClasses();
        });
    for (std::thread& thread : threads)
        thread.join();

    ASSERT_NE(seen[0], nullptr);
    for (const CommonScriptingClasses* classes : seen)
        EXPECT_EQ(classes, seen[0]);
    EXPECT_EQ(runtime.m_Requests.size(), 69u + 2 * 47u) << "one build's look-ups, not several";
    EXPECT_EQ(runtime.NameOf(seen[0]->m_ApplicationCallLogCallback.m_Method),
              "NuvraEngine.Application::CallLogCallback");
}

TEST_F(CommonScriptingClassesTest, MissingRequiredEntriesAreLoggedAndMissingOptionalOnesAreSilent)
{
    FakeScriptingRuntime runtime;
    // Vector3 is an optional class, so its absence is silent. SendMouseEvents is reported through
    // the two methods that need it, which makes four messages from four missing names.
    runtime.m_Missing = {"NuvraEngine.Object", "NuvraEngine.Vector3", "NuvraEngine.Application::CallLogCallback",
                         "NuvraEngine.SendMouseEvents"};
    LogCapture log;
    ConsoleCapture console;

    const CommonScriptingClasses* classes = GetCommonScriptingClasses();

    ASSERT_NE(classes, nullptr);
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        messages.push_back(entry.m_Message);
        EXPECT_EQ(entry.m_LogType, kLogTypeError);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Unable to find method CallLogCallback in [NuvraEngine.dll]NuvraEngine.Application",
                            "Unable to find type [NuvraEngine.dll]NuvraEngine.Object",
                            "Unable to find method DoSendMouseEvents in [NuvraEngine.dll]NuvraEngine.SendMouseEvents",
                            "Unable to find method SetMouseMoved in [NuvraEngine.dll]NuvraEngine.SendMouseEvents",
                        }));
    EXPECT_EQ(classes->m_Object, nullptr);
    EXPECT_EQ(classes->m_Vector3, nullptr);
    EXPECT_EQ(classes->m_ApplicationCallLogCallback.m_Method, nullptr);
    // The fake left the flag alone, so this is the record's own initial value.
    EXPECT_EQ(classes->m_ApplicationCallLogCallback.m_Flag, 0);
    EXPECT_NE(classes->m_Vector2, nullptr);
}

TEST_F(CommonScriptingClassesTest, WithoutAManagedRuntimeEveryEntryIsNull)
{
    // No fake is installed here, so the look-ups go to whatever backend is in place by default.
    LogCapture log;
    ConsoleCapture console;

    const CommonScriptingClasses* classes = GetCommonScriptingClasses();

    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(classes->m_Object, nullptr);
    EXPECT_EQ(classes->m_SetupCoroutineInvokeMoveNext.m_Method, nullptr);
    // 36 required classes and 47 methods.
    EXPECT_EQ(log.Entries().size(), 83u);
}

// At namespace scope because the look-up hook below can't capture a local.
const CommonScriptingClasses* s_SeenDuringBuild = nullptr;

TEST_F(CommonScriptingClassesTest, ReleaseThenAccessRebuildsAndTheBridgeRebuildsOnReload)
{
    FakeScriptingRuntime runtime;
    runtime.m_OnFindClass = [] {
        // Runs in the middle of a build. The null check limits it to the first look-up, and the
        // pointer it gets must be the record still being filled.
        if (s_SeenDuringBuild == nullptr)
            s_SeenDuringBuild = GetCommonScriptingClasses(); // already current: no second build starts
    };
    s_SeenDuringBuild = nullptr;
    const CommonScriptingClasses* first = GetCommonScriptingClasses();
    EXPECT_EQ(s_SeenDuringBuild, first);
    const size_t requestsPerBuild = runtime.m_Requests.size();

    // The script classes go away: the record is released, and the next access builds it anew.
    ReleaseScriptingClassCaches();
    EXPECT_NE(GetCommonScriptingClasses(), nullptr);
    EXPECT_EQ(runtime.m_Requests.size(), 2 * requestsPerBuild);

    // The script classes are reloaded: the bridge rebuilds the record at once.
    runtime.m_Missing = {"NuvraEngine.Vector2"};
    RebuildScriptingClassCaches();
    // Counted before the record is asked for again, so the rebuild was done by the bridge itself.
    // The total is exact although Vector2 is missing, because a failed look-up is still one
    // request.
    EXPECT_EQ(runtime.m_Requests.size(), 3 * requestsPerBuild);
    EXPECT_EQ(GetCommonScriptingClasses()->m_Vector2, nullptr);
}
} // namespace
} // namespace Nuvra
