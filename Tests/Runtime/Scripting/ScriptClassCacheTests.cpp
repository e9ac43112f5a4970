// Script method caches: the script type of a class, the table of methods the
// engine calls with each entry's checks, sharing through the script
// assembly manager's table, and classes whose cache keys hash alike.

#include "Runtime/Scripting/ScriptClassCache.h"

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "Tests/Runtime/Scripting/EngineStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptManagerScope.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::ScriptingTests
{
namespace
{
using NuvraEngine::ScriptBehaviour;
using Enumerator = System::Collections::IEnumerator*;

#define NUVRA_CACHE_SCRIPT(Name, Base, ...)                                                                \
    class Name : public Base                                                                               \
    {                                                                                                      \
        VORPEX_CLASS(Name, Base)                                                                           \
        __VA_ARGS__                                                                                        \
    };

NUVRA_CACHE_SCRIPT(CoroutineStart, ScriptBehaviour, Enumerator Start() { return nullptr; })
NUVRA_CACHE_SCRIPT(PlainStart, ScriptBehaviour, void Start() {} void Awake() {})
NUVRA_CACHE_SCRIPT(CoroutineUpdate, ScriptBehaviour, Enumerator Update() { return nullptr; })
NUVRA_CACHE_SCRIPT(UpdateWithInt, ScriptBehaviour, void Update(int32_t) {})
NUVRA_CACHE_SCRIPT(HalfAudioFilter, ScriptBehaviour, void OnAudioFilterRead(System::ArrayOf<float>*) {})
NUVRA_CACHE_SCRIPT(WholeAudioFilter, ScriptBehaviour, void OnAudioFilterRead(System::ArrayOf<float>*, int32_t) {})
NUVRA_CACHE_SCRIPT(ObjectMessages, ScriptBehaviour, void OnTriggerEnter(System::Object*) {}
                   void OnBecameVisible(System::Object*) {} void OnBecameInvisible() {})
NUVRA_CACHE_SCRIPT(TypedMessages, ScriptBehaviour, void OnApplicationPause(bool) {} void OnApplicationFocus(bool) {}
                   void OnCollisionEnter(NuvraEngine::Collision*) {}
                   void OnCollisionEnter2D(NuvraEngine::Collision2D*) {} void OnJointBreak(float) {})
NUVRA_CACHE_SCRIPT(MistypedMessages, ScriptBehaviour, void OnApplicationPause(float) {}
                   void OnCollisionEnter(NuvraEngine::Collision2D*) {})
NUVRA_CACHE_SCRIPT(StaticUpdate, ScriptBehaviour, static void Update() {})
NUVRA_CACHE_SCRIPT(BaseUpdate, ScriptBehaviour, void Update() {} void LateUpdate() {})
NUVRA_CACHE_SCRIPT(DerivedUpdate, BaseUpdate, void Update() {})
NUVRA_CACHE_SCRIPT(AbstractScript, ScriptBehaviour, void Update() {})
NUVRA_CACHE_SCRIPT(NotAScript, System::Object, void Update() {})
// Two classes whose cache keys ("Assembly-Tests.dll:Tests:<name>") have
// the same MurmurHash2A, found once by a birthday search over "Collide<n>".
NUVRA_CACHE_SCRIPT(Collide37016, ScriptBehaviour, void Update() {})
NUVRA_CACHE_SCRIPT(Collide162875, ScriptBehaviour, void LateUpdate() {})
#undef NUVRA_CACHE_SCRIPT

template <class T>
class GenericScript : public ScriptBehaviour
{
    VORPEX_CLASS(GenericScript, ScriptBehaviour)
};

VORPEX_BEGIN_CLASS(CoroutineStart, "Tests", "CoroutineStart", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(PlainStart, "Tests", "PlainStart", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(CoroutineUpdate, "Tests", "CoroutineUpdate", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(UpdateWithInt, "Tests", "UpdateWithInt", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(HalfAudioFilter, "Tests", "HalfAudioFilter", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnAudioFilterRead)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(WholeAudioFilter, "Tests", "WholeAudioFilter", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnAudioFilterRead)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(ObjectMessages, "Tests", "ObjectMessages", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnBecameVisible)
    VORPEX_METHOD(OnBecameInvisible)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(TypedMessages, "Tests", "TypedMessages", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnApplicationPause)
    VORPEX_METHOD(OnApplicationFocus)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(OnCollisionEnter2D)
    VORPEX_METHOD(OnJointBreak)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(MistypedMessages, "Tests", "MistypedMessages", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnApplicationPause)
    VORPEX_METHOD(OnCollisionEnter)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(StaticUpdate, "Tests", "StaticUpdate", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(BaseUpdate, "Tests", "BaseUpdate", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(DerivedUpdate, "Tests", "DerivedUpdate", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(AbstractScript, "Tests", "AbstractScript", kTestImage, kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(NotAScript, "Tests", "NotAScript", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Collide37016, "Tests", "Collide37016", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Collide162875, "Tests", "Collide162875", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(LateUpdate)
VORPEX_END_CLASS()
VORPEX_BEGIN_GENERIC_CLASS(GenericScript, T, "Tests", "GenericScript`1", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()

ScriptingMethodPtr MethodOf(ScriptingClassPtr klass, const char* name)
{
    return ScriptingClassFindMethod(klass, name, -1);
}

// Every test has a script assembly manager in the table and the messages numbered.
class ScriptClassCacheTest : public ::testing::Test
{
protected:
    // Builds a cache with a context object, capturing what the build logs.
    ScriptClassCache* Build(ScriptingClassPtr klass)
    {
        ScriptClassCache* cache = FindOrBuildScriptClassCache(klass, m_Context);
        m_Built.push_back(cache);
        return cache;
    }
    void TearDown() override
    {
        // Each build holds the unit its table entry would own.
        for (ScriptClassCache* cache : m_Built)
            if (m_Manager.Get()->FindScriptCache(cache->GetKey()) != cache)
                cache->Release();
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const LogCapture::Entry& entry : m_Log.Entries())
            messages.push_back(entry.m_Message);
        return messages;
    }

    ScriptManagerScope m_Manager;
    StandInTexture2D* m_Context = ProduceStandIn<StandInTexture2D>();
    LogCapture m_Log;
    std::vector<ScriptClassCache*> m_Built;
};

TEST_F(ScriptClassCacheTest, StartIsStoredAsACoroutineOnlyWhereOneMayBe)
{
    ScriptClassCache* coroutine = Build(CoroutineStart::VorpexClass());
    EXPECT_EQ(coroutine->GetScriptType(), kScriptTypeScriptBehaviour);
    EXPECT_EQ(coroutine->GetMethod(kScriptMethodStart), nullptr);
    EXPECT_EQ(coroutine->GetMethod(kScriptMethodCoroutineStart), MethodOf(CoroutineStart::VorpexClass(), "Start"));

    ScriptClassCache* plain = Build(PlainStart::VorpexClass());
    EXPECT_EQ(plain->GetMethod(kScriptMethodStart), MethodOf(PlainStart::VorpexClass(), "Start"));
    EXPECT_EQ(plain->GetMethod(kScriptMethodCoroutineStart), MethodOf(PlainStart::VorpexClass(), "Start"));
    EXPECT_EQ(plain->GetMethod(kScriptMethodAwake), MethodOf(PlainStart::VorpexClass(), "Awake"));
    EXPECT_EQ(plain->GetMethod(kScriptMethodUpdate), nullptr);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScriptClassCacheTest, RefusedMethodsLogTheirErrorAndLeaveTheEntryEmpty)
{
    struct Case
    {
        ScriptingClassPtr m_Class;
        int32_t m_Index;
        const char* m_Message;
    };
    const Case cases[] = {
        {CoroutineUpdate::VorpexClass(), kScriptMethodUpdate,
         "Script error (CoroutineUpdate): Update() can not be a coroutine."},
        {UpdateWithInt::VorpexClass(), kScriptMethodUpdate, "Script error (UpdateWithInt): Update() can not take parameters."},
        {HalfAudioFilter::VorpexClass(), kScriptMethodOnAudioFilterRead,
         "Script error (HalfAudioFilter): OnAudioFilterRead.\nThe function must have exactly 2 parameters.\n"
         "The function will be ignored."},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        ScriptClassCache* cache = Build(c.m_Class);
        EXPECT_EQ(cache->GetMethod(c.m_Index), nullptr) << c.m_Message;
        const std::vector<LogCapture::Entry> entries = m_Log.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.m_Message;
        EXPECT_EQ(entries[0].m_Message, c.m_Message);
        // Every check's error: an error entry from the cache's source, naming
        // the context object and the manager.
        EXPECT_EQ(entries[0].m_Mode, 0x804u);
        EXPECT_EQ(entries[0].m_File, "Runtime/Scripting/ScriptClassCache");
        EXPECT_EQ(entries[0].m_InstanceID, m_Context->GetInstanceID());
        EXPECT_EQ(entries[0].m_Identifier, m_Manager.Get()->GetInstanceID());
    }

    // The full signature passes.
    m_Log.Clear();
    ScriptClassCache* whole = Build(WholeAudioFilter::VorpexClass());
    EXPECT_EQ(whole->GetMethod(kScriptMethodOnAudioFilterRead), MethodOf(WholeAudioFilter::VorpexClass(), "OnAudioFilterRead"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScriptClassCacheTest, AMessageParameterOfTheCoreObjectClassNeedsAMessageWithAParameter)
{
    ScriptClassCache* cache = Build(ObjectMessages::VorpexClass());
    int32_t messageCount = 0;
    for (size_t i = 0; i < GetMessageIdentifierCount(); ++i)
        messageCount += GetMessageIdentifierAt(i).m_MessageID >= 0 ? 1 : 0;
    EXPECT_EQ(cache->GetMethodCount(), static_cast<size_t>(kScriptMethodCount + messageCount));
    EXPECT_EQ(cache->GetMethod(kScriptMethodCount + kOnTriggerEnter.m_MessageID),
              MethodOf(ObjectMessages::VorpexClass(), "OnTriggerEnter"));
    EXPECT_EQ(cache->GetMethod(kScriptMethodCount + kOnBecameVisible.m_MessageID), nullptr);
    EXPECT_EQ(cache->GetMethod(kScriptMethodCount + kOnBecameInvisible.m_MessageID),
              MethodOf(ObjectMessages::VorpexClass(), "OnBecameInvisible"));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Script error: OnBecameVisible\n"
                                                    "The message may not have any parameters.\n"
                                                    "The message will be ignored."}));
}

// Regression: handlers whose one parameter is a value type or a collision
// record were refused, so no script heard its pause, focus or collisions.
TEST_F(ScriptClassCacheTest, MessagesWithValueAndCollisionParametersReachHandlersOfThatType)
{
    ScriptClassCache* cache = Build(TypedMessages::VorpexClass());
    const struct
    {
        const MessageIdentifier& message;
        const char* method;
    } accepted[] = {{kOnApplicationPause, "OnApplicationPause"}, {kOnApplicationFocus, "OnApplicationFocus"},
                    {kOnCollisionEnter, "OnCollisionEnter"},     {kOnCollisionEnter2D, "OnCollisionEnter2D"},
                    {kOnJointBreak, "OnJointBreak"}};
    for (const auto& entry : accepted)
        EXPECT_EQ(cache->GetMethod(kScriptMethodCount + entry.message.m_MessageID),
                  MethodOf(TypedMessages::VorpexClass(), entry.method))
            << entry.method;
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    // The wrong type is still refused, naming the message (in the messages' order).
    ScriptClassCache* wrong = Build(MistypedMessages::VorpexClass());
    EXPECT_EQ(wrong->GetMethod(kScriptMethodCount + kOnApplicationPause.m_MessageID), nullptr);
    EXPECT_EQ(wrong->GetMethod(kScriptMethodCount + kOnCollisionEnter.m_MessageID), nullptr);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].rfind("Script error: OnCollisionEnter\n", 0), 0u) << Messages()[0];
    EXPECT_EQ(Messages()[1].rfind("Script error: OnApplicationPause\n", 0), 0u) << Messages()[1];
}

TEST_F(ScriptClassCacheTest, OnlyTheMostDerivedInstanceMethodOfANameCounts)
{
    EXPECT_EQ(Build(StaticUpdate::VorpexClass())->GetMethod(kScriptMethodUpdate), nullptr);

    ScriptClassCache* derived = Build(DerivedUpdate::VorpexClass());
    EXPECT_EQ(derived->GetMethod(kScriptMethodUpdate), MethodOf(DerivedUpdate::VorpexClass(), "Update"));
    EXPECT_NE(derived->GetMethod(kScriptMethodUpdate), MethodOf(BaseUpdate::VorpexClass(), "Update"));
    // A base's method the derived class does not hide is found.
    EXPECT_EQ(derived->GetMethod(kScriptMethodLateUpdate), MethodOf(BaseUpdate::VorpexClass(), "LateUpdate"));
}

TEST_F(ScriptClassCacheTest, UnusableClassesGetTheirTypeAnEmptyTableAndTheirMessage)
{
    struct Case
    {
        ScriptingClassPtr m_Class;
        int32_t m_Type;
        const char* m_Message;
    };
    const Case cases[] = {
        {AbstractScript::VorpexClass(), -4, "The class named 'Tests.AbstractScript' is abstract. The script class can't be abstract!"},
        {GenericScript<int32_t>::VorpexClass(), -6,
         "The class named 'Tests.GenericScript`1<System.Int32>' is generic. Generic ScriptBehaviours are not supported!"},
        {NotAScript::VorpexClass(), -2,
         "The class named 'Tests.NotAScript' is not derived from ScriptBehaviour or ScriptableObject!"},
        {nullptr, -7, "The referenced script on this Behaviour is missing!"},
    };
    for (const Case& c : cases)
    {
        ScriptClassCache* cache = Build(c.m_Class);
        EXPECT_EQ(cache->GetScriptType(), c.m_Type) << c.m_Message;
        EXPECT_EQ(cache->GetMethodCount(), 0u) << c.m_Message;
        EXPECT_FALSE(IsUsableScriptType(cache->GetScriptType()));
        const std::string fullName = c.m_Class != nullptr ? c.m_Class->FullName() : "";
        EXPECT_EQ(GetScriptTypeMessage(cache->GetScriptType(), fullName.c_str()), c.m_Message);
    }
    EXPECT_EQ(GetScriptTypeMessage(-1, ""), "The class named 'Unknown' is not yet initialized!");
    EXPECT_EQ(GetScriptTypeMessage(0, "Tests.PlainStart"), "");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScriptClassCacheTest, HoldersOfOneClassShareOneCacheThatLeavesTheTableWithTheLast)
{
    ScriptAssemblyManager* manager = m_Manager.Get();
    ScriptClassCache* first = FindOrBuildScriptClassCache(PlainStart::VorpexClass(), nullptr);
    first->Retain();
    ScriptClassCache* second = FindOrBuildScriptClassCache(PlainStart::VorpexClass(), nullptr);
    second->Retain();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetReferenceCount(), 3); // the table's unit and two holders
    EXPECT_EQ(manager->FindScriptCache(GetScriptClassCacheKey(PlainStart::VorpexClass())), first);

    first->Release();
    EXPECT_EQ(manager->GetScriptCacheCount(), 1u);
    second->Release();
    EXPECT_EQ(manager->GetScriptCacheCount(), 0u);
    EXPECT_EQ(manager->FindScriptCache(GetScriptClassCacheKey(PlainStart::VorpexClass())), nullptr);
}

// Regression: the table was keyed by the key's 32-bit hash, so the second
// class of a colliding pair got the first one's methods.
TEST_F(ScriptClassCacheTest, ClassesWhoseKeysHashAlikeKeepCachesOfTheirOwn)
{
    const EngineString firstKey = GetScriptClassCacheKey(Collide37016::VorpexClass());
    const EngineString secondKey = GetScriptClassCacheKey(Collide162875::VorpexClass());
    EXPECT_EQ(firstKey, "Assembly-Tests.dll:Tests:Collide37016");
    ASSERT_EQ(HashScriptClassCacheKey(firstKey), HashScriptClassCacheKey(secondKey));

    ScriptClassCache* first = FindOrBuildScriptClassCache(Collide37016::VorpexClass(), nullptr);
    first->Retain();
    ScriptClassCache* second = FindOrBuildScriptClassCache(Collide162875::VorpexClass(), nullptr);
    second->Retain();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->GetNameHash(), second->GetNameHash());
    EXPECT_EQ(first->GetMethod(kScriptMethodUpdate), MethodOf(Collide37016::VorpexClass(), "Update"));
    EXPECT_EQ(first->GetMethod(kScriptMethodLateUpdate), nullptr);
    EXPECT_EQ(second->GetMethod(kScriptMethodUpdate), nullptr);
    EXPECT_EQ(second->GetMethod(kScriptMethodLateUpdate), MethodOf(Collide162875::VorpexClass(), "LateUpdate"));
    EXPECT_EQ(m_Manager.Get()->GetScriptCacheCount(), 2u);
    first->Release();
    second->Release();
    EXPECT_EQ(m_Manager.Get()->GetScriptCacheCount(), 0u);
}

TEST(ScriptClassCacheKeys, NestedClassesNameTheirOuterClassesAndNoClassHasItsOwnKey)
{
    EXPECT_EQ(GetScriptClassCacheKey(nullptr), "ClassNotFound");
    EXPECT_EQ(GetScriptClassCacheKey(ScriptBehaviour::VorpexClass()), "NuvraEngine.dll:NuvraEngine:ScriptBehaviour");
}
} // namespace
} // namespace Nuvra::ScriptingTests
