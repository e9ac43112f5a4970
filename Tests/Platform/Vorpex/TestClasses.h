#pragma once
// Managed classes the runtime's tests are written against.

#include "Platform/Vorpex/Vorpex.h"

#include <cstdint>
#include <vector>

namespace Nuvra::VorpexTests
{
inline constexpr const char* kTestImage = "Assembly-CSharp.dll";

class SerializeField : public System::Attribute
{
    VORPEX_CLASS(SerializeField, System::Attribute)
};

class IDamageable
{
    VORPEX_INTERFACE(IDamageable)
    virtual void TakeDamage(int32_t amount) = 0;

protected:
    ~IDamageable() = default;
};

enum class TestColor : int32_t
{
    kRed,
    kGreen,
};
VORPEX_ENUM(TestColor, "Tests", "TestColor", kTestImage)

enum class TestWideEnum : int64_t
{
    kSmall,
    kHuge = int64_t(1) << 40,
};
VORPEX_ENUM(TestWideEnum, "Tests", "TestWideEnum", kTestImage)

struct TestVector
{
    VORPEX_VALUE_TYPE(TestVector)
    float x, y, z;
    float Sum() const { return x + y + z; }
};

// Base with one field; its managed constructor raises when asked to.
class TestBase : public System::Object
{
    VORPEX_CLASS(TestBase, System::Object)
    void ManagedConstructor() override;
    virtual int32_t Describe() { return 1; }
    void Reset() { m_Health = 0; }
    int32_t Find() { return 10; }
    static int32_t Add(int32_t a, int32_t b) { return a + b; }

    int32_t m_Health;

    static bool s_ConstructorRaises;
};

// Derived with two fields (and, not serialized, an enum and a static).
class TestDerived : public TestBase
{
    VORPEX_CLASS(TestDerived, TestBase)
    void ManagedConstructor() override;
    int32_t Describe() override { return 2; }
    void Reset(int32_t health) { m_Health = health; }
    System::String* Rename(System::String* name, TestVector offset);

    float m_Speed;
    System::String* m_Name;
    TestWideEnum m_Wide;
    static System::Object* s_Shared;
};

// Holds references for the heap and liveness tests.
class TestNode : public System::Object, public IDamageable
{
    VORPEX_CLASS(TestNode, System::Object)
    void TakeDamage(int32_t amount) override { m_Damage += amount; }

    System::Object* m_Next;
    System::ArrayOf<System::Object*>* m_Children;
    int32_t m_Damage;
};

// Owns native data (a token standing for a native resource): its finaliser
// hands the token back, noting whether it ran on the main thread.
class TestNativeOwner : public System::Object
{
    VORPEX_CLASS(TestNativeOwner, System::Object)
    void Finalize();

    TestNativeOwner* m_Partner;
    int32_t m_Token;
};

// The tokens whose owners have been finalised, and whether each finaliser
// ran on the main thread. Plain memory: the finaliser records ints only.
struct FinalizedToken
{
    int32_t m_Token;
    bool m_OnMainThread;
};
std::vector<FinalizedToken> FinalizedTokens();
int32_t NextNativeToken();

// Named "List`1" like the core library's list, but in the game's image.
class ImpostorList : public System::Object
{
    VORPEX_CLASS(ImpostorList, System::Object)
    int32_t m_Count;
    System::ArrayOf<int32_t>* m_Items;
};
} // namespace Nuvra::VorpexTests
