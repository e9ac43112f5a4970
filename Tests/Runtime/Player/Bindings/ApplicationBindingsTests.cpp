// Application from scripts: what the player reports about itself, its
// folders, quitting, URLs handed to the platform unchanged, and the
// subscription to the engine's log: the forwarder registered once, the
// main-thread and any-thread lists, the legacy handler, a failing
// subscriber, and logging threads borrowing the runtime's foreign-thread
// slots.

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Player/ApplicationPlatformServices.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "ScriptingAPI/Core/Application.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptManagerScope.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra::PlayerBindingTests
{
using NuvraEngine::Application;

// A script's log subscriber: records "<name> <message> <type>".
class LogListener : public System::Object
{
    VORPEX_CLASS(LogListener, System::Object)
    void Hear(System::String* message, System::String* stackTrace, NuvraEngine::LogType type);
    // Records the message before raising, so the list proves that the subscriber was reached.
    void Fail(System::String* message, System::String* stackTrace, NuvraEngine::LogType type);

    // Not copied: the text must outlive the listener, which is why Bind is given string literals.
    const char* m_Name;
};

namespace
{
// Guards the list, because subscribers may also be called on worker threads.
std::mutex s_HeardMutex;
std::vector<std::string> s_Heard;

// Returns a copy made under the lock, so a comparison cannot overlap with an append.
std::vector<std::string> Heard()
{
    std::lock_guard<std::mutex> lock(s_HeardMutex);
    return s_Heard;
}

void Hear(const std::string& what)
{
    std::lock_guard<std::mutex> lock(s_HeardMutex);
    s_Heard.push_back(what);
}
} // namespace

void LogListener::Hear(System::String* message, System::String*, NuvraEngine::LogType type)
{
    // An unqualified Hear would find this member itself, so the free function is named through its
    // namespace. The type is written as its number: a listener "main" hearing the plain log "on
    // main" records "main on main 3", and a warning ends in 2.
    PlayerBindingTests::Hear(std::string(m_Name) + " " + Vorpex::StringToUtf8(message).c_str() + " " +
                             std::to_string(static_cast<int>(type)));
}

void LogListener::Fail(System::String* message, System::String*, NuvraEngine::LogType)
{
    PlayerBindingTests::Hear(std::string(m_Name) + " fails on " + Vorpex::StringToUtf8(message).c_str());
    Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "subscriber failed");
}

// Bind finds its method by name and parameter count, so a handler has to be listed here to be
// bound.
VORPEX_BEGIN_CLASS(LogListener, "Tests", "LogListener", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Hear)
    VORPEX_METHOD(Fail)
VORPEX_END_CLASS()

namespace
{
class RecordingPlatformServices final : public ApplicationPlatformServices
{
public:
    // Stores its own copy of the text, so the entries do not depend on the caller's buffer.
    void OpenPlatformURL(const char* url) override { m_Opened.push_back(url); }
    int32_t GetInternetReachability() override { return m_Reachability; }

    std::vector<std::string> m_Opened;
    int32_t m_Reachability = 0;
};

TEST(ApplicationBindings, ThePlayerReportsAHandheldPlayingNonEditorPlatform)
{
    EXPECT_EQ(static_cast<int32_t>(Application::get_platform()), 8);
    EXPECT_TRUE(Application::get_isHandheldPlatform());
    EXPECT_FALSE(Application::get_isEditor());
    EXPECT_TRUE(Application::get_isPlaying());

    ScopedManager<PlayerSettings> settings(kPlayerSettingsIndex);
    settings->absoluteURL = "https://example.test/game/";
    EXPECT_EQ(Utf8(Application::get_absoluteURL()), "https://example.test/game/");
    EXPECT_FALSE(Utf8(Application::get_nuvraVersion()).empty());
}

TEST(ApplicationBindings, DebugReportsTheBuildSettingsDebugFlag)
{
    // Checked before any build settings are installed: the answer is then false, not a failure.
    EXPECT_FALSE(NuvraEngine::Debug::get_isDebugBuild()); // no build settings yet
    ScopedManager<BuildSettings> build(kBuildSettingsIndex);
    // Both values in turn show that the flag is read at each call and not remembered from the
    // first.
    for (const bool flag : {true, false})
    {
        build->isDebugBuild = flag;
        EXPECT_EQ(NuvraEngine::Debug::get_isDebugBuild(), flag);
    }
}

TEST(ApplicationBindings, TheFoldersFollowTheDataPathAndTheDocumentsFolder)
{
    const std::string data = Utf8(Application::get_dataPath());
    // With fewer than four characters the subtraction below would wrap around and substr would
    // throw, so the test stops here instead.
    ASSERT_GE(data.size(), 4u);
    EXPECT_EQ(data.substr(data.size() - 4), "Data");
    EXPECT_EQ(Utf8(Application::get_streamingAssetsPath()), data + "/Raw");

    // The documents folder is made with its missing parents.
    const std::string documents = ApplicationRoot() + "/Documents";
    // The root itself must be absent, or the creation of missing parents would not be put to the
    // test.
    ASSERT_FALSE(std::filesystem::exists(ApplicationRoot()));
    EXPECT_EQ(Utf8(Application::get_persistentDataPath()), documents);
    EXPECT_TRUE(std::filesystem::is_directory(documents));

    // A file in its place: the empty text, never null.
    std::filesystem::remove_all(documents);
    // A plain file now holds the name, so the folder cannot be created there.
    std::ofstream(documents) << "not a folder";
    System::String* none = Application::get_persistentDataPath();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(Utf8(none), "");
    std::filesystem::remove(documents);
}

TEST(ApplicationBindings, QuitRaisesTheQuitFlagAndCancelQuitClearsIt)
{
    ScopedManager<InputManager> input(kInputManagerIndex);
    EXPECT_FALSE(input->ShouldQuit());
    Application::Quit();
    EXPECT_TRUE(input->ShouldQuit());
    Application::CancelQuit();
    EXPECT_FALSE(input->ShouldQuit());
}

TEST(ApplicationBindings, URLsReachThePlatformAsOneUnchangedArgument)
{
    RecordingPlatformServices platform;
    ApplicationPlatformServices* previous = SetApplicationPlatformServices(&platform);
    // Spaces, quotes, a pipe and substitutions would be split or changed if a shell or an escaping
    // step came between. The text must arrive as one string, byte for byte.
    const char* hostile = "https://example.test/?q=1&r=$(touch /tmp/owned); echo `id` | sh > x 'y' \"z\"";
    Application::OpenURL(Vorpex::NewString(hostile));
    // Leading dashes must pass through as text too, not be taken for options.
    Application::OpenURL(Vorpex::NewString("--help -n"));
    EXPECT_EQ(platform.m_Opened, (std::vector<std::string>{hostile, "--help -n"}));

    for (int32_t reachability : {0, 1, 2})
    {
        platform.m_Reachability = reachability;
        EXPECT_EQ(static_cast<int32_t>(Application::get_internetReachability()), reachability);
    }
    // The recorder lives on this stack frame, so it must be uninstalled before the test returns.
    SetApplicationPlatformServices(previous);
    // Until the shell installs its services nothing is reachable.
    EXPECT_EQ(static_cast<int32_t>(Application::get_internetReachability()), 0);
}

// --- The log subscription ------------------------------------------------------

class ApplicationLogSubscription : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(s_HeardMutex);
        s_Heard.clear();
    }
    void TearDown() override
    {
        // These statics outlive the fixture: left set, they would hand the next test's messages to
        // this test's listeners. The forwarder goes as well, since the registration test expects
        // its first call to add one.
        Application::s_MainThreadLogSubscribers.store(nullptr);
        Application::s_AnyThreadLogSubscribers.store(nullptr);
        Application::s_LegacyLogCallback.store(nullptr);
        Application::SetLogCallbackDefined(false);
    }

    // Makes a listener and a delegate to one of its three-parameter methods: "Hear" records,
    // "Fail" records and raises.
    static Application::LogCallback* Bind(const char* name, const char* method = "Hear")
    {
        LogListener* listener = Vorpex::New<LogListener>();
        listener->m_Name = name;
        return static_cast<Application::LogCallback*>(Vorpex::NewDelegate(
            Application::LogCallback::VorpexClass(), listener, LogListener::VorpexClass()->FindMethod(method, 3, 0)));
    }

    // Joins before returning, so whatever the message causes on the worker has happened and tests
    // can compare at once.
    static void LogOnAWorker(const char* message)
    {
        std::thread worker([message] { LogString(message); });
        worker.join();
    }

    // Optional, so that a test can end the script manager midway and start it again.
    std::optional<ScriptingTests::ScriptManagerScope> m_Scripts{std::in_place};
    ConsoleCapture m_Quiet;
};

TEST_F(ApplicationLogSubscription, TheForwarderIsRegisteredOnce)
{
    auto& callbacks = GetGlobalCallbacks().m_LogMessage;
    // Other code may have callbacks registered, so the counts are compared with this one and not
    // with fixed numbers.
    const uint32_t before = callbacks.GetCount();
    Application::SetLogCallbackDefined(true);
    Application::SetLogCallbackDefined(true);
    EXPECT_EQ(callbacks.GetCount(), before + 1);
    // Adding a subscriber needs the forwarder too, but it is already registered, so the count
    // stays at before + 1.
    Application::add_logMessageReceived(Bind("a"));
    EXPECT_EQ(callbacks.GetCount(), before + 1);
    Application::SetLogCallbackDefined(false);
    EXPECT_EQ(callbacks.GetCount(), before);
}

TEST_F(ApplicationLogSubscription, WorkerThreadMessagesReachOnlyTheAnyThreadSubscribers)
{
    Application::add_logMessageReceived(Bind("main"));
    Application::add_logMessageReceivedAnyThread(Bind("any"));
    LogString("on main");
    WarningString("also on main");
    LogOnAWorker("on worker");
    // For each main-thread message the main-thread list is called ahead of the any-thread list.
    // The worker's message skips the first list altogether.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"main on main 3", "any on main 3", "main also on main 2",
                                                 "any also on main 2", "any on worker 3"}));
}

TEST_F(ApplicationLogSubscription, RemovedSubscribersHearNoMore)
{
    Application::LogCallback* first = Bind("first");
    Application::add_logMessageReceived(first);
    Application::add_logMessageReceived(Bind("second"));
    Application::remove_logMessageReceived(first);
    LogString("one");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"second one 3"}));
}

TEST_F(ApplicationLogSubscription, TheLegacyHandlerIsReplacedAndRemoved)
{
    Application::RegisterLogCallback(Bind("h1"));
    // The second handler takes the place of the first instead of joining it, so "one" is heard by
    // h2 alone.
    Application::RegisterLogCallback(Bind("h2"));
    LogString("one");
    Application::RegisterLogCallback(nullptr);
    LogString("two");
    // Threaded: it moves to the any-thread list.
    Application::RegisterLogCallback(Bind("h3"), true);
    // Logged on a worker because a handler on the main-thread list would not hear it, which tells
    // the two lists apart.
    LogOnAWorker("three");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"h2 one 3", "h3 three 3"}));
}

TEST_F(ApplicationLogSubscription, ASubscriberThatRaisesEndsTheChainForThatMessage)
{
    Application::add_logMessageReceived(Bind("a"));
    Application::add_logMessageReceived(Bind("b", "Fail"));
    Application::add_logMessageReceived(Bind("c"));
    Application::add_logMessageReceivedAnyThread(Bind("any"));
    LogString("first");
    LogString("second");
    // The exception in "b" keeps the message from "c" and from the any-thread list, which comes
    // later. It removes nobody: the second message starts at "a" again.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a first 3", "b fails on first", "a second 3", "b fails on second"}));
}

TEST_F(ApplicationLogSubscription, NothingIsForwardedWithoutTheScriptAssemblyManager)
{
    Application::add_logMessageReceived(Bind("a"));
    // Ends the script manager while the subscription stays in Application's static list. That is
    // why "heard" arrives after the restart without subscribing again.
    m_Scripts.reset();
    LogString("unheard");
    m_Scripts.emplace();
    LogString("heard");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a heard 3"}));
}

// Regression: managed code ran on a logging thread the runtime did not
// know. With every foreign-thread slot held elsewhere the message does not
// reach the scripts; with one free it does, and the slot is given back.
TEST_F(ApplicationLogSubscription, AWorkerWithoutAFreeThreadSlotSkipsTheSubscribers)
{
    Application::add_logMessageReceivedAnyThread(Bind("any"));
    std::mutex mutex;
    std::condition_variable changed;
    // The counter and the flag are shared by the holders and this thread, and are touched only
    // with the mutex held.
    int attached = 0;
    bool release = false;
    std::vector<std::thread> holders;
    for (int i = 0; i < kForeignThreadSlotCount; ++i)
    {
        holders.emplace_back([&] {
            // Attaches before counting itself, so the count never runs ahead of the slots really
            // taken.
            AttachCurrentThreadToScripting(ScriptingCurrentDomain());
            std::unique_lock<std::mutex> lock(mutex);
            ++attached;
            changed.notify_all();
            // Waiting gives up the mutex, which lets the other holders count themselves. The
            // predicate covers spurious wake-ups and a release set before the wait begins.
            changed.wait(lock, [&] { return release; });
            lock.unlock();
            DetachCurrentThreadFromScripting();
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Logging earlier could still find a free slot. Holders and this thread wait on the same
        // condition variable, so the notifications go to all: waking just one could pick a holder
        // and leave this thread asleep.
        changed.wait(lock, [&] { return attached == kForeignThreadSlotCount; });
    }
    // The holders are let go only after this returns, so a logging thread that waited for a slot
    // would hang the test. The message has to be dropped instead.
    LogOnAWorker("no slot");
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    // Once all are joined, every holder has detached, so the next worker is sure to find a slot.
    for (std::thread& holder : holders)
        holder.join();

    LogOnAWorker("slot free");
    LogOnAWorker("slot given back");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"any slot free 3", "any slot given back 3"}));
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
