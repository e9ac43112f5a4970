#include "Runtime/Core/Callbacks/DeferredStatic.h"

#include "Runtime/Player/RuntimeInitialize.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
// Counts its constructions and destructions, per slot kind.
template <int Kind>
struct Counted
{
    static inline int s_Constructed = 0;
    static inline int s_Destroyed = 0;
    Counted() { ++s_Constructed; }
    ~Counted() { ++s_Destroyed; }
    alignas(32) int m_Value = 42;
};

// The slots live for the process, as deferred statics do; the runtime's
// clean-up destroys whatever they made.
DeferredStatic<Counted<0>> s_AtStaticInit("Tests", "AtStaticInit", kMemUtility, kDeferredStaticCreateAtStaticInit, 0);
DeferredStatic<Counted<1>> s_AtRuntimeInit("Tests", "AtRuntimeInit", kMemUtility,
                                           kDeferredStaticCreateAtRuntimeInit, 0);
DeferredStatic<Counted<2>> s_NeverTouched("Tests", "NeverTouched", kMemUtility, kDeferredStaticCreateOnFirstAccess,
                                          0);
DeferredStatic<Counted<3>> s_OnFirstAccess("Tests", "AVeryLongObjectNameThatDoesNotFitInThirtyTwoBytes",
                                           kMemUtility, kDeferredStaticCreateOnFirstAccess, 0);

TEST(DeferredStatic, EachModeMakesItsObjectAtItsOwnTime)
{
    ASSERT_TRUE(IsRuntimeInitialized());
    // Made during static initialisation and by the runtime's start-up.
    EXPECT_EQ(Counted<0>::s_Constructed, 1);
    EXPECT_NE(s_AtStaticInit.GetIfExists(), nullptr);
    EXPECT_EQ(Counted<1>::s_Constructed, 1);
    ASSERT_NE(s_AtRuntimeInit.GetIfExists(), nullptr);
    EXPECT_EQ(s_AtRuntimeInit.Get()->m_Value, 42);

    // On first access: absent until then, made once, aligned as its type needs.
    EXPECT_EQ(s_OnFirstAccess.GetIfExists(), nullptr);
    Counted<3>* object = s_OnFirstAccess.Get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(s_OnFirstAccess.Get(), object);
    EXPECT_EQ(Counted<3>::s_Constructed, 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 32, 0u);
}

TEST(DeferredStatic, AnObjectMadeOnFirstAccessThatIsNeverAccessedIsNeverMade)
{
    EXPECT_EQ(s_NeverTouched.GetIfExists(), nullptr);
    EXPECT_EQ(Counted<2>::s_Constructed, 0);

    s_NeverTouched.GetSlot().Destroy(); // what the runtime's clean-up calls

    EXPECT_EQ(Counted<2>::s_Destroyed, 0);
    EXPECT_EQ(s_NeverTouched.GetIfExists(), nullptr);
}

TEST(DeferredStatic, DestructionFreesTheObjectOnceAndKeepsTheNames)
{
    ASSERT_NE(s_OnFirstAccess.Get(), nullptr);
    const int destroyedBefore = Counted<3>::s_Destroyed;

    s_OnFirstAccess.GetSlot().Destroy();
    s_OnFirstAccess.GetSlot().Destroy();

    EXPECT_EQ(Counted<3>::s_Destroyed, destroyedBefore + 1);
    EXPECT_EQ(s_OnFirstAccess.GetIfExists(), nullptr);
    // Names are cut at 31 characters.
    EXPECT_EQ(std::string(s_OnFirstAccess.GetSlot().GetObjectName()), "AVeryLongObjectNameThatDoesNotF");
    EXPECT_EQ(std::string(s_OnFirstAccess.GetSlot().GetAreaName()), "Tests");
    EXPECT_EQ(s_OnFirstAccess.GetSlot().GetLabel(), kMemUtility);
}
} // namespace
} // namespace Nuvra
