/*
 * Defines and registers the managed classes the runtime's tests work on: constructors that chain
 * to their base, a finaliser that leaves a trace in native memory, and the tables of fields and
 * methods. State shared between tests lives in statics: a switch that makes construction raise, a
 * shared object reference, a token counter and the list of finalised tokens. A test takes a token
 * from the counter, gives it to an owner object, and later looks for it in a copy of the list.
 */
#include "Tests/Platform/Vorpex/TestClasses.h"

#include <atomic>
#include <mutex>

namespace Nuvra::VorpexTests
{
// While this is true, constructing a TestBase or a TestDerived raises. It is process-wide, so a
// test that sets it has to clear it again.
bool TestBase::s_ConstructorRaises = false;
System::Object* TestDerived::s_Shared = nullptr;

// The health is set before the raise, so an object whose constructor failed already holds 100.
void TestBase::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    m_Health = 100;
    if (s_ConstructorRaises)
        Vorpex::RaiseException(System::Exception::VorpexClass(), "constructor failed");
}

// The base runs first: if it raises, the name is never allocated and m_Name is not assigned.
void TestDerived::ManagedConstructor()
{
    TestBase::ManagedConstructor();
    m_Name = Vorpex::NewString("derived");
}

// Stores the reference it was given and returns that same field, so the caller can compare
// identities. The vector arrives by value and is reduced to its sum: (1, 2, 3) sets the speed to
// 6.
System::String* TestDerived::Rename(System::String* name, TestVector offset)
{
    m_Name = name;
    m_Speed = offset.Sum();
    return m_Name;
}

VORPEX_BEGIN_CLASS(SerializeField, "TestEngine", "SerializeField", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_INTERFACE(IDamageable, "Tests", "IDamageable", kTestImage)
    VORPEX_METHOD_EX("TakeDamage", &Self::TakeDamage, kMethodPublic | kMethodVirtual | kMethodAbstract)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(TestVector, "Tests", "TestVector", kTestImage, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_FIELD(z, kFieldPublic)
    VORPEX_METHOD(Sum)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(TestBase, "Tests", "TestBase", kTestImage, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(m_Health, kFieldPublic)
    VORPEX_METHOD_EX("Describe", &Self::Describe, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD(Reset)
    VORPEX_GENERIC_METHOD_DEFINITION("Find", 0, kMethodPublic)
    VORPEX_METHOD(Find)
    VORPEX_METHOD(Add)
    VORPEX_FIELD(s_ConstructorRaises, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(TestDerived, "Tests", "TestDerived", kTestImage, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(m_Speed, kFieldPrivate | kFieldInitOnly)
    VORPEX_FIELD(m_Name, kFieldPrivate, SerializeField)
    VORPEX_FIELD(m_Wide, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(s_Shared, kFieldPublic)
    VORPEX_METHOD_EX("Describe", &Self::Describe, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("Reset", static_cast<void (TestDerived::*)(int32_t)>(&Self::Reset), kMethodPublic)
    VORPEX_METHOD(Rename)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(TestNode, "Tests", "TestNode", kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Next, kFieldPublic)
    VORPEX_FIELD(m_Children, kFieldPublic)
    VORPEX_FIELD(m_Damage, kFieldPublic)
    VORPEX_IMPLEMENTS(IDamageable)
    VORPEX_METHOD_EX("TakeDamage", &Self::TakeDamage, kMethodPublic | kMethodVirtual | kMethodFinal)
VORPEX_END_CLASS()

namespace
{
std::mutex s_FinalizedMutex;
std::vector<FinalizedToken> s_Finalized; // guarded by s_FinalizedMutex
// Starts at 1, so a token field left at zero does not match the first tokens handed out.
std::atomic<int32_t> s_NextToken{1};
} // namespace

// Touches the object's own token and native memory only. It does not follow m_Partner, which may
// be finalised in the same collection.
void TestNativeOwner::Finalize()
{
    // Locked although finalisers should all run on the main thread: the
    // tests read the list to prove that they did.
    std::lock_guard<std::mutex> lock(s_FinalizedMutex);
    s_Finalized.push_back({m_Token, Vorpex::IsCollectorMainThread()});
}

// Returns a copy made under the lock, so the caller can walk it while further finalisers append.
std::vector<FinalizedToken> FinalizedTokens()
{
    std::lock_guard<std::mutex> lock(s_FinalizedMutex);
    return s_Finalized;
}

// Gives the value before the increment: 1, then 2, and so on. Relaxed order is enough, since the
// atomic addition alone makes tokens distinct and no other data is published through it.
int32_t NextNativeToken()
{
    return s_NextToken.fetch_add(1, std::memory_order_relaxed);
}

VORPEX_BEGIN_CLASS(TestNativeOwner, "Tests", "TestNativeOwner", kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Partner, kFieldPrivate)
    VORPEX_FIELD(m_Token, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ImpostorList, "System.Collections.Generic", "List`1", kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Count, kFieldPrivate)
    VORPEX_FIELD(m_Items, kFieldPrivate)
VORPEX_END_CLASS()
} // namespace Nuvra::VorpexTests
