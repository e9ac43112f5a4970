// An exception that escapes a finaliser: reported through the domain's
// unhandled-exception event (the exception, then its inner one), the drain
// goes on with the next finaliser and the process with it.

#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/UnhandledExceptions.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/UnhandledExceptionHandler.h"
#include "Tests/Platform/Vorpex/CleanCollection.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Nuvra::ScriptingTests
{
// Finalisers that record their order, one of them raising.
class FinalizerProbe : public System::Object
{
    VORPEX_CLASS(FinalizerProbe, System::Object)
    void Finalize();

    int32_t m_Token;
    bool m_Raises;
};

namespace
{
std::vector<int32_t> s_FinalizedTokens;
}

void FinalizerProbe::Finalize()
{
    s_FinalizedTokens.push_back(m_Token);
    if (!m_Raises)
        return;
    System::Exception* inner = Vorpex::NewException(System::ArgumentException::VorpexClass(), "inner cause");
    System::Exception* outer = Vorpex::NewException(System::InvalidOperationException::VorpexClass(), "finaliser failed");
    outer->m_InnerException = inner;
    Vorpex::RaiseException(outer);
}

VORPEX_BEGIN_CLASS(FinalizerProbe, "Tests", "FinalizerProbe", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()

namespace
{
// Made on a worker thread that then ends: no stale copy of a probe's
// address can stay on a stack the collector scans (the sanitizer's larger
// frames outgrow the main thread's scrubbing).
void DropProbes(int32_t firstToken)
{
    std::thread worker([firstToken] {
        ScriptingThreadPtr attached = ScriptingThreadAttach(ScriptingCurrentDomain());
        for (int32_t i = 0; i < 3; ++i)
        {
            FinalizerProbe* probe = Vorpex::New<FinalizerProbe>();
            probe->m_Token = firstToken + i;
            probe->m_Raises = i == 0;
        }
        ScriptingThreadDetach(attached);
    });
    worker.join();
}

// Drains until the three probes from firstToken have run; false if they never do.
bool FinalizeProbes(int32_t firstToken)
{
    auto allRan = [&] {
        int ran = 0;
        for (int32_t token : s_FinalizedTokens)
            ran += (token >= firstToken && token < firstToken + 3) ? 1 : 0;
        return ran == 3;
    };
    return VorpexTests::CollectAndDrainUntil(allRan, [] {});
}

// Each exception entry's message and trace. An entry's message names the
// innermost exception of its chain; the outer ones show in its trace.
std::vector<std::string> ExceptionMessages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_LogType == kLogTypeException)
            messages.push_back(entry.m_Message + "\n" + entry.m_StackTrace);
    return messages;
}

TEST(FinalizerUnhandledException, IsReportedOutermostFirstAndTheDrainGoesOn)
{
    ScriptingInvocation registerCatcher(NuvraEngine::kEngineImageName, "NuvraEngine", "UnhandledExceptionHandler",
                                        "RegisterUECatcher");
    ASSERT_NE(registerCatcher.m_Method, nullptr);
    registerCatcher.InvokeChecked();

    ConsoleCapture console;
    LogCapture log;
    DropProbes(100);
    // Ending the process here would end the test: the drain stands in for a
    // finaliser thread, where the engine's handler returns.
    ASSERT_TRUE(FinalizeProbes(100));
    const std::vector<std::string> messages = ExceptionMessages(log);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("finaliser failed"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("inner cause"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[1].find("finaliser failed"), std::string::npos) << messages[1];
    EXPECT_NE(messages[1].find("inner cause"), std::string::npos) << messages[1];
    EXPECT_FALSE(Vorpex::IsRunningFinalizers());
    Vorpex::RemoveUnhandledExceptionHandler(&NuvraEngine::UnhandledExceptionHandler::OnUnhandledException);
}

TEST(FinalizerUnhandledException, WithoutTheCatcherIsDroppedAndTheDrainGoesOn)
{
    ConsoleCapture console;
    LogCapture log;
    DropProbes(200);
    ASSERT_TRUE(FinalizeProbes(200));
    EXPECT_TRUE(ExceptionMessages(log).empty());
}
} // namespace
} // namespace Nuvra::ScriptingTests
