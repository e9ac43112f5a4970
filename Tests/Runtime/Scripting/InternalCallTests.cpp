// The internal-call registry and the managed wrappers' slots: names resolve
// by the full signature and then by the text before "(", later registration
// wins, an unregistered call raises on every call, a resolved slot is kept.

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Object.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
using ScriptingTests::CatchManaged;

struct TestVector3
{
    float x, y, z;
};
// The signature builder writes this managed name wherever a TestVector3 parameter occurs, so the
// local struct appears as "NuvraEngine.Vector3&" in the expected strings below.
VORPEX_MANAGED_NAME(TestVector3, "NuvraEngine.Vector3")

float ClockTime() { return 1.5f; }
// Returns a value other than ClockTime's, so a test can tell by 2.5 or 1.5 which registration a
// call reached.
float OtherClockTime() { return 2.5f; }
int32_t AddNumbers(int32_t a, int32_t b) { return a + b; }
void WriteVector(NuvraEngine::Object* self, TestVector3& value) { value = {1, 2, 3}; }

// An InstanceInternalCall leaves its receiver out of the written parameter list, while an
// InternalCall writes a leading Object* as "NuvraEngine.Object". The INTERNAL_get_position and
// WorldToScreenPoint rows show the difference. Type names are joined by commas without spaces,
// void* becomes System.IntPtr and an array gets "[]".
TEST(InternalCallSignatures, AreWrittenFromTheParameterTypes)
{
    using namespace Vorpex;
    struct Case
    {
        const char* m_Generated;
        const char* m_Expected;
    };
    const Case cases[] = {
        {InternalCall<"NuvraEngine.Time::get_time", float()>::GetSignature(), "NuvraEngine.Time::get_time()"},
        {InternalCall<"NuvraEngine.Random::Range", float(float, float)>::GetSignature(),
         "NuvraEngine.Random::Range(System.Single,System.Single)"},
        {InstanceInternalCall<"NuvraEngine.Transform::INTERNAL_get_position",
                              void(NuvraEngine::Object*, TestVector3&)>::GetSignature(),
         "NuvraEngine.Transform::INTERNAL_get_position(NuvraEngine.Vector3&)"},
        {InternalCall<"NuvraEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
                      void(NuvraEngine::Object*, TestVector3&, TestVector3&)>::GetSignature(),
         "NuvraEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(NuvraEngine.Object,NuvraEngine.Vector3&,"
         "NuvraEngine.Vector3&)"},
        {InternalCall<"NuvraEngine.Component::GetComponentFastPath", void(System::Type*, void*)>::GetSignature(),
         "NuvraEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)"},
        {InternalCall<"NuvraEngine.Mesh::SetTriangles", void(System::ArrayOf<int32_t>*, bool, System::String*)>::
             GetSignature(),
         "NuvraEngine.Mesh::SetTriangles(System.Int32[],System.Boolean,System.String)"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.m_Generated, c.m_Expected);
}

TEST(InternalCallRegistry, ResolvesTheFullSignatureFirstThenTheNameBeforeTheParentheses)
{
    // No test removes a registration again, so each test registers under names of its own. A
    // shared name would let one test's function answer in another.
    RegisterInternalCall("Tests.Clock::get_time", &ClockTime);
    RegisterInternalCall("Tests.Clock::get_time(System.Int32)", &OtherClockTime);

    // "get_time()" was never registered in this full form, so the lookup falls back to the text
    // before "(" and finds ClockTime.
    EXPECT_EQ(Vorpex::ResolveInternalCall("Tests.Clock::get_time()").m_Function,
              Vorpex::AsInternalCallFunction(&ClockTime));
    // Both registrations could answer here; the exact signature must win over the shorter name.
    EXPECT_EQ(Vorpex::ResolveInternalCall("Tests.Clock::get_time(System.Int32)").m_Function,
              Vorpex::AsInternalCallFunction(&OtherClockTime));
    EXPECT_EQ(Vorpex::ResolveInternalCall("Tests.Clock::get_time").m_Function,
              Vorpex::AsInternalCallFunction(&ClockTime));
    // No "(" and no such name: nothing; a prefix of a name is not the name.
    EXPECT_EQ(Vorpex::ResolveInternalCall("Tests.Clock::get_tim").m_Function, nullptr);
    // With parentheses both lookups are tried, the full text and then "Tests.Clock::get_tim", and
    // both must miss.
    EXPECT_EQ(Vorpex::ResolveInternalCall("Tests.Clock::get_tim()").m_Function, nullptr);
}

TEST(InternalCallRegistry, ALaterRegistrationReplacesTheFunction)
{
    RegisterInternalCall("Tests.Replaced::Now", &ClockTime);
    RegisterInternalCall("Tests.Replaced::Now", &OtherClockTime);
    EXPECT_EQ(Vorpex::ResolveInternalCall("Tests.Replaced::Now()").m_Function,
              Vorpex::AsInternalCallFunction(&OtherClockTime));
}

TEST(InternalCallWrappers, AnUnregisteredCallRaisesOnEveryCallAndResolvesOnceRegistered)
{
    using Call = Vorpex::InternalCall<"Tests.Late::Add", int32_t(int32_t, int32_t)>;
    // Several attempts are needed: a slot that remembered its first failure, or kept a bad
    // pointer, would show only from the second call on.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto raised = CatchManaged([] { Call::Invoke(1, 2); });
        EXPECT_EQ(raised.m_Message, "Tests.Late::Add(System.Int32,System.Int32)");
        EXPECT_EQ(raised.m_ClassName, "MissingMethodException");
    }
    // The slot stayed empty, so a registration made now is found.
    RegisterInternalCall("Tests.Late::Add", &AddNumbers);
    // 2 + 3 = 5 comes from AddNumbers, which proves that the same wrapper searched the registry
    // again after its failures.
    EXPECT_EQ(Call::Invoke(2, 3), 5);
}

TEST(InternalCallWrappers, KeepTheFunctionTheyResolvedFirst)
{
    using Call = Vorpex::InternalCall<"Tests.Cached::Now", float()>;
    // This must precede the first Invoke, because a call with nothing registered raises
    // MissingMethodException.
    RegisterInternalCall("Tests.Cached::Now", &ClockTime);
    EXPECT_EQ(Call::Invoke(), 1.5f);
    RegisterInternalCall("Tests.Cached::Now", &OtherClockTime);
    // Still 1.5 and not 2.5: the registry now holds OtherClockTime, but the wrapper no longer asks
    // it. A replacement therefore has to be registered before the wrapper's first successful call.
    EXPECT_EQ(Call::Invoke(), 1.5f);
}

TEST(InternalCallWrappers, PassTheReceiverFirstAndWriteStructuresByReference)
{
    RegisterInternalCall("Tests.Transform::INTERNAL_get_position", &WriteVector);
    TestVector3 value{};
    // A null receiver is enough, since WriteVector never reads self. The structure starts at zero,
    // so the 3 in z can only have been written through the reference.
    Vorpex::InstanceInternalCall<"Tests.Transform::INTERNAL_get_position",
                                 void(NuvraEngine::Object*, TestVector3&)>::Invoke(nullptr, value);
    EXPECT_EQ(value.z, 3.0f);
}

// The call that resolves the slot passes its arguments on its own path: the
// receiver, a structure written by reference and a value must arrive there
// as they do once the slot is resolved.
NuvraEngine::Object* s_SeenReceiver = nullptr;
void ScaleVector(NuvraEngine::Object* self, TestVector3& value, float factor)
{
    s_SeenReceiver = self;
    value = {value.x * factor, value.y * factor, value.z * factor};
}

TEST(InternalCallWrappers, TheResolvingCallAndLaterCallsPassTheSameArguments)
{
    using Call = Vorpex::InstanceInternalCall<"Tests.Transform::ScaleVector",
                                              void(NuvraEngine::Object*, TestVector3&, float)>;
    RegisterInternalCall("Tests.Transform::ScaleVector", &ScaleVector);
    // An invented address, suitably aligned and not null, that is only compared and never
    // dereferenced. Being non-null, it differs from the value s_SeenReceiver is reset to.
    auto* receiver = reinterpret_cast<NuvraEngine::Object*>(alignof(NuvraEngine::Object) * 16);
    // The first pass resolves the slot and the second uses the kept pointer. Receiver and
    // structure are reset in each pass, so the second cannot succeed on what the first left
    // behind; x goes from 1 to 2 and z from 3 to 6.
    for (int call = 0; call < 2; ++call)
    {
        s_SeenReceiver = nullptr;
        TestVector3 value{1.0f, 2.0f, 3.0f};
        Call::Invoke(receiver, value, 2.0f);
        EXPECT_EQ(s_SeenReceiver, receiver) << call;
        EXPECT_EQ(value.x, 2.0f) << call;
        EXPECT_EQ(value.z, 6.0f) << call;
    }
}

TEST(InternalCallWrappers, RefuseAFunctionRegisteredWithAnotherType)
{
    // A native body of the wrong shape would corrupt the call: refused, as if absent.
    RegisterInternalCall("Tests.Mismatch::Add", &AddNumbers);
    LogCapture log;
    // The name does match through the text before "(", so it is the comparison of function types,
    // int32_t(int32_t, int32_t) against float(float), that refuses the call.
    const auto raised = CatchManaged([] { Vorpex::InternalCall<"Tests.Mismatch::Add", float(float)>::Invoke(1.0f); });
    EXPECT_EQ(raised.m_Message, "Tests.Mismatch::Add(System.Single)");
    EXPECT_EQ(raised.m_ClassName, "MissingMethodException");
    // The refusal also leaves exactly one log entry, besides the exception.
    ASSERT_EQ(log.Entries().size(), 1u);
}

int s_RegistrarRuns = 0;
void RegisterStartupBindings()
{
    ++s_RegistrarRuns;
    RegisterInternalCall("Tests.Startup::Add", &AddNumbers);
}

TEST(InternalCallRegistry, ModuleRegistrarsRunAtStartUpBeforeTheRuntimeInitialises)
{
    AddInternalCallRegistrar(&RegisterStartupBindings);
    AddInternalCallRegistrar(&RegisterStartupBindings); // once only
    // Cleared after both additions, so the count below covers only the runs made by the start
    // itself.
    s_RegistrarRuns = 0;
    // The start succeeds although the data folder does not exist. It is asserted because the
    // checks after it depend on the registrars having run.
    ASSERT_TRUE(StartScriptingRuntimeForDataFolder("/nonexistent/Data"));
    EXPECT_EQ(s_RegistrarRuns, 1);
    // The extra parentheses keep the commas between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((Vorpex::InternalCall<"Tests.Startup::Add", int32_t(int32_t, int32_t)>::Invoke(4, 5)), 9);
}
} // namespace
} // namespace Nuvra
