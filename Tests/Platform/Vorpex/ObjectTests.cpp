/*
 * Exercises the life of a managed object as native code drives it: allocation, construction,
 * boxing, method calls and virtual lookup. Most tests go through the Scripting functions with
 * classes from TestClasses.h, while others call InvokerFor thunks directly or fill in method
 * records by hand. Arguments travel as an array of pointers to values, results come back as
 * objects, and exceptions come back through an out value. Some tests change state that outlives
 * them, such as the stress interval and the flag that makes a constructor raise, and must put it
 * back before they end.
 */
#include "Platform/Vorpex/ClassBuilder.h"
#include "Platform/Vorpex/GCStress.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/MethodInvoker.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/StackTrace.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Tests/Platform/Vorpex/TestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace Nuvra
{
namespace
{
using namespace VorpexTests;

// The cast is unchecked, so callers first assert that the exception is not null.
std::string MessageOf(ScriptingObjectPtr exception)
{
    return ScriptingStringToUtf8(static_cast<System::Exception*>(exception)->GetMessage()).c_str();
}

TEST(ScriptingObjectNew, AllocatesZeroedWithoutRunningTheManagedConstructor)
{
    ScriptingObjectPtr object = ScriptingObjectNew(TestDerived::VorpexClass());
    ASSERT_NE(object, nullptr);
    auto* derived = static_cast<TestDerived*>(object);
    EXPECT_EQ(ScriptingObjectClass(object), TestDerived::VorpexClass());
    // The constructor would have set 100, so a zero here shows that it has not run.
    EXPECT_EQ(derived->m_Health, 0);
    EXPECT_EQ(derived->m_Name, nullptr);

    // The constructor is a step of its own; the derived one runs its base's first.
    ScriptingObjectRunDefaultConstructor(object);
    EXPECT_EQ(derived->m_Health, 100);
    EXPECT_STREQ(ScriptingStringToUtf8(derived->m_Name).c_str(), "derived");
}

TEST(ScriptingObjectNew, ClassesWithoutInstancesGiveNull)
{
    // An interface, the string class and a null class each give null without raising. Boxing a
    // value class that has no instances does raise, as a later test shows.
    EXPECT_EQ(ScriptingObjectNew(IDamageable::VorpexClass()), nullptr);
    EXPECT_EQ(ScriptingObjectNew(System::String::VorpexClass()), nullptr);
    EXPECT_EQ(ScriptingObjectNew(nullptr), nullptr);
}

TEST(DefaultConstructor, CheckedFormReturnsTheExceptionAndKeepsTheObject)
{
    ScriptingObjectPtr object = ScriptingObjectNew(TestBase::VorpexClass());
    // The flag is static and affects each TestBase built while it is set, so it is held only
    // around the two calls that must fail.
    TestBase::s_ConstructorRaises = true;
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectRunDefaultConstructorChecked(object, &exception);
    EXPECT_THROW(ScriptingObjectRunDefaultConstructor(object), Vorpex::ManagedException);
    // Cleared before the ASSERT below, which returns from the test on failure and would leave the
    // flag set for later tests.
    TestBase::s_ConstructorRaises = false;
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(MessageOf(exception), "constructor failed");
    // What ran before the raise stays done.
    EXPECT_EQ(static_cast<TestBase*>(object)->m_Health, 100);

    // The variable still holds the first exception, so this also shows that a successful run
    // writes null over it.
    ScriptingObjectRunDefaultConstructorChecked(object, &exception);
    EXPECT_EQ(exception, nullptr);
}

TEST(Boxing, ValueFollowsTheHeaderAndReferencesPassThrough)
{
    TestVector vector{1.0f, 2.0f, 3.5f};
    ScriptingObjectPtr box = ScriptingValueBox(TestVector::VorpexClass(), &vector);
    EXPECT_EQ(ScriptingObjectClass(box), TestVector::VorpexClass());
    // The object header takes 16 bytes and the value starts right after it, so unboxing yields an
    // address inside the box, not a copy.
    EXPECT_EQ(ScriptingObjectUnbox(box), reinterpret_cast<char*>(box) + 16);
    EXPECT_EQ(static_cast<TestVector*>(ScriptingObjectUnbox(box))->z, 3.5f);

    int64_t number = -5;
    EXPECT_EQ(*static_cast<int64_t*>(ScriptingObjectUnbox(ScriptingValueBox(Vorpex::ClassOf<int64_t>(), &number))), -5);
    // Each primitive size copies exactly its own bytes, no more.
    const auto boxedBytes = [](ScriptingClassPtr klass, void* value, size_t size) {
        ScriptingObjectPtr box = ScriptingValueBox(klass, value);
        const auto* bytes = static_cast<const unsigned char*>(ScriptingObjectUnbox(box));
        EXPECT_EQ(ScriptingObjectClass(box), klass);
        // Comparing size bytes catches a copy that is too short, and the loop below catches one
        // that is too long.
        EXPECT_EQ(std::memcmp(bytes, value, size), 0);
        // The box's memory runs to at least 32 bytes, 16 past its header.
        for (size_t i = size; i < 12; ++i)
            EXPECT_EQ(bytes[i], 0u) << "byte " << i << " past a value of " << size;
    };
    bool flag = true;
    uint16_t half = 0xBEEF;
    int32_t word = -123456789;
    double wide = -2.5e300;
    boxedBytes(Vorpex::ClassOf<bool>(), &flag, 1);
    boxedBytes(Vorpex::ClassOf<uint16_t>(), &half, 2);
    boxedBytes(Vorpex::ClassOf<int32_t>(), &word, 4);
    boxedBytes(Vorpex::ClassOf<double>(), &wide, 8);

    ScriptingObjectPtr text = ScriptingStringNew("same");
    // For a reference class the argument is the address of the reference, and the result is that
    // same object, not a new box around it.
    EXPECT_EQ(ScriptingValueBox(System::String::VorpexClass(), &text), text);
}

// A value-type record that has no instances: abstract and without a constructor.
ScriptingClassPtr ValueClassWithoutInstances()
{
    // The slot is static, so repeated calls hand EnsureClass the same one.
    static Vorpex::ClassSlot slot;
    return Vorpex::EnsureClass(slot,
                               {Vorpex::ClassKind::kValueType, "Tests", "NoInstances", "Tests.dll",
                                Vorpex::kTypeAttributeAbstract},
                               [](Vorpex::ScriptingClass* klass) {
                                   // The sizes must agree with the box layout: a 4-byte value
                                   // after the 16-byte header makes an instance of 20.
                                   klass->m_ValueSize = 4;
                                   klass->m_InstanceSize = 20;
                               });
}

TEST(Boxing, RefusesWhatCannotBeBoxed)
{
    int32_t value = 7;
    // A null class or a null value pointer gives null quietly, unlike the class without instances
    // below.
    EXPECT_EQ(Vorpex::BoxValue(nullptr, &value), nullptr);
    EXPECT_EQ(Vorpex::BoxValue(Vorpex::ClassOf<int32_t>(), nullptr), nullptr);

    // A value class with no instances gets its error, then the raise a failed box makes.
    LogCapture log;
    // The capture must already exist when this runs, since the error is logged during the call.
    EXPECT_THROW(Vorpex::BoxValue(ValueClassWithoutInstances(), &value), Vorpex::ManagedException);
    // Counting the matches allows other log entries but demands that the error is reported exactly
    // once.
    int refusals = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        refusals += entry.m_Message == "Cannot create an instance of managed class 'Tests.NoInstances'" ? 1 : 0;
    EXPECT_EQ(refusals, 1);
}

// Static methods whose results cover primitive sizes of 1, 2, 4 and 8 bytes, plus a native
// pointer. The test calls them directly for the expected values and through their thunks for the
// boxes.
struct PrimitiveResults
{
    static bool Flag() { return true; }
    static uint16_t Half() { return 0xBEEF; }
    static int32_t Word() { return -123456789; }
    static double Wide() { return -2.5e300; }
    // Only the bits of this pointer are compared; it is never dereferenced.
    static void* Native() { return reinterpret_cast<void*>(uintptr_t{0x12345678}); }
};

// A thunk boxes a primitive result inline from the thread's batch, and
// through BoxValue when it cannot: either way the box has the primitive's
// class, the value's bytes and nothing after them, and the stress mode's
// collection still comes before each box.
TEST(Boxing, APrimitiveResultIsBoxedAsBoxValueBoxesIt)
{
    const auto checkBox = [](System::Object* box, ScriptingClassPtr klass, const void* value, size_t size) {
        // A fatal failure in a lambda leaves only the lambda, so the remaining boxes are still
        // checked.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(ScriptingObjectClass(box), klass);
        const auto* bytes = static_cast<const unsigned char*>(ScriptingObjectUnbox(box));
        EXPECT_EQ(std::memcmp(bytes, value, size), 0);
        // The box has at least 32 bytes, so the 16 after the header can be read. For a bool, bytes
        // 1 to 15 must be zero.
        for (size_t i = size; i < 16; ++i)
            EXPECT_EQ(bytes[i], 0u) << "byte " << i << " past a value of " << size;
    };
    // The interval is not local to this test, so the old value is kept and restored after both
    // passes.
    const uint32_t interval = Vorpex::GetGCStressInterval();
    for (uint32_t stress : {0u, 1u})
    {
        SCOPED_TRACE(stress != 0 ? "every box collects first" : "inline from the batch");
        Vorpex::SetGCStressInterval(stress);
        // Read after the interval is set, so the difference below covers only this pass.
        const size_t collections = Vorpex::GetCollectionCount();
        const bool flag = PrimitiveResults::Flag();
        const uint16_t half = PrimitiveResults::Half();
        const int32_t word = PrimitiveResults::Word();
        const double wide = PrimitiveResults::Wide();
        void* const native = PrimitiveResults::Native();
        // A static method without parameters needs neither an object nor an argument array.
        checkBox(Vorpex::InvokerFor<&PrimitiveResults::Flag>::Invoke(nullptr, nullptr), Vorpex::ClassOf<bool>(), &flag, 1);
        checkBox(Vorpex::InvokerFor<&PrimitiveResults::Half>::Invoke(nullptr, nullptr), Vorpex::ClassOf<uint16_t>(), &half, 2);
        checkBox(Vorpex::InvokerFor<&PrimitiveResults::Word>::Invoke(nullptr, nullptr), Vorpex::ClassOf<int32_t>(), &word, 4);
        checkBox(Vorpex::InvokerFor<&PrimitiveResults::Wide>::Invoke(nullptr, nullptr), Vorpex::ClassOf<double>(), &wide, 8);
        checkBox(Vorpex::InvokerFor<&PrimitiveResults::Native>::Invoke(nullptr, nullptr), Vorpex::ClassOf<void*>(),
                 &native, sizeof(void*));
        if (stress != 0)
        {
            // Five boxes with a collection before each give at least 5; the collector may run more
            // often on its own.
            EXPECT_GE(Vorpex::GetCollectionCount() - collections, 5u);
        }
    }
    Vorpex::SetGCStressInterval(interval);
}

TEST(MethodInvoke, PassesArgumentPointersAndBoxesTheResult)
{
    auto* object = Vorpex::New<TestDerived>();
    ScriptingMethodPtr rename = ScriptingClassFindMethod(TestDerived::VorpexClass(), "Rename", 2);
    ScriptingObjectPtr name = ScriptingStringNew("scout");
    TestVector offset{1.0f, 2.0f, 4.0f};
    // Each entry is the address of the argument. For a string that is the address of the
    // reference, so passing name itself would be one level short.
    void* arguments[] = {&name, &offset};
    ScriptingObjectPtr exception = nullptr;
    // Rename hands back a reference, which is returned as it is: the same pointer, not a box.
    EXPECT_EQ(ScriptingMethodInvoke(rename, object, arguments, &exception), name);
    EXPECT_EQ(exception, nullptr);
    // 1 + 2 + 4 = 7, so the struct's three fields have to arrive intact.
    EXPECT_EQ(object->m_Speed, 7.0f);

    // Static method: null object, result boxed.
    int32_t a = 40, b = 2;
    void* addArguments[] = {&a, &b};
    ScriptingObjectPtr sum = ScriptingMethodInvoke(ScriptingClassFindMethod(TestBase::VorpexClass(), "Add", 2), nullptr,
                                                   addArguments, &exception);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(sum)), 42);

    // A value type's method gets the value's fields as its object.
    ScriptingObjectPtr total = ScriptingMethodInvokeNoArgs(ScriptingClassFindMethod(TestVector::VorpexClass(), "Sum", 0),
                                                           &offset, &exception);
    EXPECT_EQ(*static_cast<float*>(ScriptingObjectUnbox(total)), 7.0f);
}

// Raise fails with a managed exception and Fail with a plain C++ one. The caller of an invoke must
// see both as managed exceptions.
struct Thrower
{
    static int32_t Raise() { Vorpex::RaiseOverflowException(); }
    static int32_t Fail() { throw std::runtime_error("native failure"); }
};

TEST(MethodInvoke, RaisedExceptionComesBackThroughTheOutValue)
{
    // A record made by hand, belonging to no class: a name and an invoker are enough for this
    // call, and the second record below does without the name.
    Vorpex::ScriptingMethod raise;
    raise.m_Name = "Raise";
    raise.m_Invoker = &Vorpex::InvokerFor<&Thrower::Raise>::Invoke;
    ScriptingObjectPtr exception = nullptr;
    // Taken before the calls, so that a frame left behind by an unwound method would show as a
    // larger depth.
    const int depth = Vorpex::GetStackDepth();
    EXPECT_EQ(ScriptingMethodInvokeNoArgs(&raise, nullptr, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(MessageOf(exception), "Arithmetic operation resulted in an overflow.");
    // The method's frame is gone however the call ended.
    EXPECT_EQ(Vorpex::GetStackDepth(), depth);

    Vorpex::ScriptingMethod fail;
    fail.m_Invoker = &Vorpex::InvokerFor<&Thrower::Fail>::Invoke;
    // The out value still holds the overflow exception, so the message check also proves that it
    // was replaced.
    EXPECT_EQ(ScriptingMethodInvokeNoArgs(&fail, nullptr, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(MessageOf(exception), "native failure");
    EXPECT_EQ(Vorpex::GetStackDepth(), depth);

}

TEST(VirtualMethod, ResolvesOverridesAndInterfaceMethodsForTheObject)
{
    ScriptingMethodPtr baseDescribe = FindMethodInClass(TestBase::VorpexClass(), "Describe", 0, 0);
    ScriptingMethodPtr derivedDescribe = FindMethodInClass(TestDerived::VorpexClass(), "Describe", 0, 0);
    ScriptingObjectPtr base = Vorpex::New<TestBase>();
    ScriptingObjectPtr derived = Vorpex::New<TestDerived>();
    // The base's record is resolved by the object's own class: the derived object gives the
    // override, the base object the record passed in.
    EXPECT_EQ(ScriptingObjectVirtualMethod(derived, baseDescribe), derivedDescribe);
    EXPECT_EQ(ScriptingObjectVirtualMethod(base, baseDescribe), baseDescribe);
    // Non-virtual methods come back unchanged.
    ScriptingMethodPtr reset = FindMethodInClass(TestBase::VorpexClass(), "Reset", 0, 0);
    EXPECT_EQ(ScriptingObjectVirtualMethod(derived, reset), reset);

    // Through the interface's method record, onto the object's own method.
    ScriptingMethodPtr interfaceMethod = FindMethodInClass(IDamageable::VorpexClass(), "TakeDamage", 1, 0);
    auto* node = Vorpex::New<TestNode>();
    ScriptingMethodPtr implementation = ScriptingObjectVirtualMethod(node, interfaceMethod);
    EXPECT_EQ(ScriptingMethodClass(implementation), TestNode::VorpexClass());
    int32_t amount = 5;
    void* arguments[] = {&amount};
    ScriptingObjectPtr exception = nullptr;
    // The interface's record can be invoked directly, without resolving it first. Both calls deal
    // 5 to the same node, hence 10.
    ScriptingMethodInvoke(interfaceMethod, node, arguments, &exception);
    ScriptingMethodInvoke(implementation, node, arguments, &exception);
    EXPECT_EQ(node->m_Damage, 10);
}

// A second class with the interface at another place in its objects.
class PaddingBase
{
public:
    // The virtual method gives this base a vtable pointer, and with the two fields it takes up
    // room between Object and the interface in ShieldedNode.
    virtual int64_t Padding() const { return m_Padding[0]; }
    int64_t m_Padding[2] = {};

protected:
    // Not virtual but protected, so nothing can be deleted through a PaddingBase pointer.
    ~PaddingBase() = default;
};

class ShieldedNode : public System::Object, public PaddingBase, public IDamageable
{
public:
    using VorpexBase = System::Object;
    // Doubled so that a hit on this class cannot be mistaken for one on TestNode, where a damage
    // of 1 counts as 1.
    void TakeDamage(int32_t amount) override { m_Damage += 2 * amount; }
    int32_t m_Damage = 0;

    static Vorpex::ScriptingClass* VorpexClass()
    {
        static Vorpex::ClassSlot slot;
        return Vorpex::EnsureClass(slot, {Vorpex::ClassKind::kReference, "Tests", "ShieldedNode", kTestImage, 0},
                                   [](Vorpex::ScriptingClass* klass) {
                                       Vorpex::ClassBuilder<ShieldedNode> builder(klass);
                                       (void)builder;
                                   });
    }
};

int32_t g_Missed = 0;
// Counts a null target instead of calling through it. Null arrives here both for a null argument
// and for an object whose class lacks the interface.
void HitTarget(IDamageable* target)
{
    if (target == nullptr)
        ++g_Missed;
    else
        target->TakeDamage(1);
}

TEST(InterfaceArgument, ReachesEachClassesInterfaceWhateverClassCameBeforeAndNullForNoneOrNull)
{
    // The thunk keeps the last class's interface offset: alternating classes,
    // a class without the interface and null must each still land right.
    auto* node = Vorpex::New<TestNode>();
    auto* shielded = Vorpex::New<ShieldedNode>();
    auto* plain = Vorpex::New<TestBase>();
    // Checks the premise of the test: applying TestNode's interface offset to a ShieldedNode must
    // miss its interface. If both offsets were equal, a stale one kept by the thunk would go
    // unnoticed.
    ASSERT_NE(static_cast<IDamageable*>(shielded), reinterpret_cast<IDamageable*>(
                                                       reinterpret_cast<char*>(shielded) +
                                                       (reinterpret_cast<char*>(static_cast<IDamageable*>(node)) -
                                                        reinterpret_cast<char*>(node))));
    // The counter is global, so running the test again in the same process would otherwise start
    // from the old count.
    g_Missed = 0;
    // Repeats try the kept offset, and changes of class try replacing it. The plain object and
    // null are each followed by a class that has the interface, so a miss must not spoil the next
    // hit.
    System::Object* order[] = {node, node, shielded, shielded, plain, node, nullptr, shielded, plain, plain};
    for (System::Object* target : order)
    {
        // The argument is an Object pointer though HitTarget takes an IDamageable pointer: finding
        // the interface inside the object is the thunk's work.
        void* arguments[] = {&target};
        Vorpex::InvokerFor<&HitTarget>::Invoke(nullptr, arguments);
    }
    // node appears three times at 1 each, giving 3; shielded three times at 2 each, giving 6;
    // plain three times and null once, giving 4 misses.
    EXPECT_EQ(node->m_Damage, 3);
    EXPECT_EQ(shielded->m_Damage, 6);
    EXPECT_EQ(g_Missed, 4);
}
} // namespace
} // namespace Nuvra
