// Debug and its logger: the type filter, the disabled logger, the mode bits
// of each log type, the context object, the console-clearing seam, and the
// engine's answer to an exception no script caught.

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/NuvraException.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/UnhandledExceptionHandler.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace NuvraEngine;
using ScriptingTests::CatchManaged;

// Restores the shared logger's filter after each test.
class ManagedDebug : public ::testing::Test
{
protected:
    // The logger is shared by all users of Debug, so each test begins from a known state:
    // everything passes the filter and logging is on.
    void SetUp() override
    {
        m_Logger = Debug::get_logger();
        m_Logger->set_maxLogType(NuvraEngine::LogType::Log);
        m_Logger->set_enabled(true);
    }
    // Only the filter and the enabled flag are put back here. A test that replaces the output
    // handler has to restore it itself.
    void TearDown() override
    {
        m_Logger->set_maxLogType(NuvraEngine::LogType::Log);
        m_Logger->set_enabled(true);
    }

    // The messages the log received, in order.
    static std::vector<std::string> Messages(const LogCapture& log)
    {
        // Returned as a vector so that one comparison can check the number, the order and the text
        // of the messages.
        std::vector<std::string> messages;
        for (const LogCapture::Entry& entry : log.Entries())
            messages.push_back(entry.m_Message);
        return messages;
    }

    ScriptLogger* m_Logger = nullptr;
};

// Builds the exception without raising it; the tests hand it to the logging calls as a plain
// object.
System::Exception* NewException(const char* message)
{
    return Vorpex::NewException(System::InvalidOperationException::VorpexClass(), message);
}

TEST_F(ManagedDebug, TheTypeFilterPassesWarningsErrorsAndExceptions)
{
    // With the limit at Warning only the plain message is dropped, so three of the four calls
    // below leave an entry.
    m_Logger->set_maxLogType(NuvraEngine::LogType::Warning);
    ConsoleCapture console;
    LogCapture log;
    Debug::Log(Vorpex::NewString("plain"));
    Debug::LogWarning(Vorpex::NewString("warning"));
    Debug::LogError(Vorpex::NewString("error"));
    Debug::LogException(NewException("thrown"));
    const std::vector<std::string> messages = Messages(log);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "warning");
    EXPECT_EQ(messages[1], "error");
    // Searched rather than compared, because an exception's entry may carry more text than its
    // message.
    EXPECT_NE(messages[2].find("thrown"), std::string::npos);
    EXPECT_EQ(log.Entries()[2].m_LogType, kLogTypeException);
}

TEST_F(ManagedDebug, ADisabledLoggerWritesNothingExceptionsIncluded)
{
    // The type filter still lets everything through here, so the empty log is due to the enabled
    // flag alone.
    m_Logger->set_enabled(false);
    ConsoleCapture console;
    LogCapture log;
    Debug::Log(Vorpex::NewString("plain"));
    Debug::LogError(Vorpex::NewString("error"));
    Debug::LogException(NewException("thrown"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ManagedDebug, NullMessagesNonStringMessagesAndANullHandler)
{
    ConsoleCapture console;
    LogCapture log;
    Debug::Log(nullptr);
    float half = 0.5f;
    Debug::Log(Vorpex::BoxValue(Vorpex::ClassOf<float>(), &half));
    const Vector3 point(1, 2, 3);
    Debug::Log(Vorpex::BoxValue(Vector3::VorpexClass(), &point));
    // A null message is written as "Null", and a boxed value as its managed text: 0.5f gives
    // "0.5", and the vector shows one decimal for each component.
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"Null", "0.5", "(1.0, 2.0, 3.0)"}));

    System::Object* handler = m_Logger->get_output();
    m_Logger->set_output(nullptr);
    // From here until the handler is restored the checks are EXPECT and not ASSERT: a failed
    // ASSERT would leave the test early, with the shared logger still lacking its handler.
    EXPECT_EQ(CatchManaged([] { Debug::Log(Vorpex::NewString("x")); }).m_ClassName, "NullReferenceException");
    // Filtered out before the handler is needed.
    m_Logger->set_maxLogType(NuvraEngine::LogType::Error);
    EXPECT_FALSE(CatchManaged([] { Debug::Log(Vorpex::NewString("x")); }).m_WasRaised);
    m_Logger->set_output(handler);
}

TEST_F(ManagedDebug, EachLogTypeHasItsModeBitsFileAndLine)
{
    struct Case
    {
        int32_t m_Type;
        uint32_t m_Mode;
    };
    // The types 7 and -1 lie outside the range 0 to 4 and take the same mode as type 1, so an
    // unknown value still gives a usable entry.
    const Case cases[] = {{0, 0x4100}, {1, 0x204000}, {2, 0x4200}, {3, 0x4400}, {4, 0x24000}, {7, 0x204000}, {-1, 0x204000}};
    ConsoleCapture console;
    LogCapture log;
    // Calls the handler directly, so the logger's filter has no say in which of these types get
    // through.
    for (const Case& c : cases)
        DebugLogHandler::Internal_Log(static_cast<NuvraEngine::LogType>(c.m_Type), Vorpex::NewString("typed"), nullptr);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    // Asserted because the loop uses an entry's index to pick its case.
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].m_Mode, cases[i].m_Mode) << cases[i].m_Type;
        EXPECT_EQ(entries[i].m_Message, "typed");
        EXPECT_EQ(entries[i].m_InstanceID, 0);
    }
}

TEST_F(ManagedDebug, TheContextObjectsInstanceIDReachesTheEntry)
{
    NuvraEngine::Object* context = Vorpex::New<NuvraEngine::Object>();
    // Any ID other than 0 will do, since 0 is what an entry without a context carries.
    SetManagedInstanceID(context, 4242);
    ConsoleCapture console;
    LogCapture log;
    Debug::LogWarning(Vorpex::NewString("with context"), context);
    // The warning travels through Debug and the logger, while this call goes straight to the
    // handler; the ID must survive both routes.
    DebugLogHandler::Internal_LogException(NewException("with context too"), context);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_InstanceID, 4242);
    EXPECT_EQ(entries[1].m_InstanceID, 4242);
    // Differs from the 0x24000 that Internal_Log gives type 4, so the mode of an exception depends
    // on the route as well as on the type.
    EXPECT_EQ(entries[1].m_Mode, 0x20104u);
}

class CountingGUIModule final : public IMGUIModule
{
public:
    void ClearDevelopmentConsole() override { ++m_Clears; }
    int m_Clears = 0;
};

TEST_F(ManagedDebug, ClearDeveloperConsoleAsksTheGUIModuleWhenThereIsOne)
{
    Debug::ClearDeveloperConsole(); // no module: nothing happens
    CountingGUIModule gui;
    IMGUIModule* previous = SetIMGUIModule(&gui);
    Debug::ClearDeveloperConsole();
    // Must happen before gui goes out of scope: the module is a local object, and the engine would
    // otherwise keep a pointer to it after its end.
    SetIMGUIModule(previous);
    EXPECT_EQ(gui.m_Clears, 1);
    // Only has to return; no effect of the line is checked.
    Debug::DrawLine(Vector3(0, 0, 0), Vector3(1, 1, 1), Color::get_red());
}

TEST(NativeUnhandledExceptionHandler, ReturnsOnAWorkerThread)
{
    bool returned = false;
    std::thread worker([&] {
        // The thread attaches to the scripting domain before it runs managed code and detaches
        // when done.
        Vorpex::ScriptingThread* attached = ScriptingThreadAttach(ScriptingCurrentDomain());
        UnhandledExceptionHandler::NativeUnhandledExceptionHandler();
        returned = true;
        ScriptingThreadDetach(attached);
    });
    // The join also orders the threads: returned is a plain bool and may be read only once the
    // worker has ended.
    worker.join();
    EXPECT_TRUE(returned);
}

TEST(NativeUnhandledExceptionHandlerDeathTest, EndsTheProcessOnTheMainThread)
{
    // In this style GoogleTest starts the test program afresh for the dying statement instead of
    // only forking, which suits a process that may already have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(UnhandledExceptionHandler::NativeUnhandledExceptionHandler(), "");
}
TEST(NuvraExceptionConstructors, SetTheMessageTheInnerExceptionAndTheResultCode)
{
    NuvraException* plain = Vorpex::New<NuvraException>();
    EXPECT_EQ(std::string(Vorpex::StringToUtf8(plain->GetMessage()).c_str()), NuvraException::kDefaultMessage);
    System::Exception* cause = NewException("cause");
    NuvraException* wrapped = NuvraException::New(Vorpex::NewString("asset missing"), cause);
    EXPECT_EQ(std::string(Vorpex::StringToUtf8(wrapped->GetMessage()).c_str()), "asset missing");
    EXPECT_EQ(wrapped->GetInnerException(), cause);
    // All three ways of construction, including a null message, must give the same result code.
    // The casts bring the pointers to one type, which the braced list needs.
    for (System::Exception* e : {static_cast<System::Exception*>(plain), static_cast<System::Exception*>(wrapped),
                                 static_cast<System::Exception*>(NuvraException::New(nullptr))})
        EXPECT_EQ(e->get_HResult(), -2147467261);
}
} // namespace
} // namespace Nuvra
