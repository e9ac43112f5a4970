// Engine objects and their managed wrappers: one wrapper per object, made on
// request (also when threads race for it), kept alive by the object, read as
// destroyed once the object is gone; the class tables behind them.

#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFlags.h"

#include "Platform/Vorpex/ScriptingThread.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "ScriptingAPI/Obj.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Tests/Runtime/Scripting/EngineStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace ScriptingTests;
using NuvraEngine::Obj;

// The first request makes the wrapper and binds it to the object. A second request must return the
// same pointer, so managed code can compare wrappers by identity.
TEST(ScriptingWrappers, AnObjectHasOneWrapperOfItsClass)
{
    StandInTexture2D* texture = ProduceStandIn<StandInTexture2D>();
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(texture);
    // The checks below read class, ID and native pointer through the wrapper, so a null one has to
    // end the test here.
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(GetOrCreateScriptingWrapper(texture), wrapper);
    EXPECT_EQ(ScriptingObjectClass(wrapper), ManagedTexture2D::VorpexClass());
    EXPECT_EQ(GetManagedInstanceID(wrapper), texture->GetInstanceID());
    EXPECT_EQ(GetCachedNativePointer(wrapper), texture);
    // The way back from the bare instance ID must reach the same wrapper, not make a second one
    // for the same object.
    EXPECT_EQ(InstanceIDToScriptingObject(texture->GetInstanceID()), wrapper);
    DestroySingleObject(texture);
}

// Only the first request for an object can race, so each of the twenty rounds makes a fresh
// texture for its four threads.
TEST(ScriptingWrappers, ThreadsRacingForAWrapperAllGetTheFirstOneBound)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round)
    {
        StandInTexture2D* texture = ProduceStandIn<StandInTexture2D>();
        // Counts the threads that are attached and about to ask. Each spins until the count
        // reaches four, so the requests start close together; otherwise the first thread could
        // finish binding before the last one exists.
        std::atomic<int> ready{0};
        // Addresses only, compared after the threads end: a wrapper is kept
        // alive by its object's pinned handle, not by this array.
        uintptr_t seen[kThreads] = {};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            // The index is captured by value because the loop goes on changing it while the
            // threads run; everything else is shared by reference and outlives them, as they are
            // joined within the round.
            threads.emplace_back([&, t] {
                // A native thread attaches itself to the scripting domain before it asks for
                // managed objects, and detaches as its last step.
                Vorpex::ScriptingThread* attached = ScriptingThreadAttach(ScriptingCurrentDomain());
                ready.fetch_add(1);
                while (ready.load() < kThreads)
                {
                }
                // Each thread writes only its own element, so the array needs no lock; the joins
                // make the values visible to the main thread.
                seen[t] = reinterpret_cast<uintptr_t>(GetOrCreateScriptingWrapper(texture));
                ScriptingThreadDetach(attached);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // The object's own cached wrapper is the reference value: a thread that lost the race but
        // returned a wrapper it had made itself would differ from it.
        const uintptr_t bound = reinterpret_cast<uintptr_t>(texture->GetCachedScriptingObject());
        for (uintptr_t wrapper : seen)
            EXPECT_EQ(wrapper, bound);
        // Comes after the comparison, because destroying the texture ends what keeps the wrapper
        // alive.
        DestroySingleObject(texture);
    }
}

// A weak handle on the object's wrapper: it reads null once the collector
// has taken the wrapper.
__attribute__((noinline)) ScriptingGCHandle WrapAndWatch(Object* object)
{
    // The strong pointer exists only inside this call. With inlining it could stay in the test's
    // frame or registers, where a collector that scans stacks would take it for a reference.
    return ScriptingGCHandleNewWeak(GetOrCreateScriptingWrapper(object));
}

// Overwrites 16 KB of stack below the caller, where finished calls may have left the wrapper's
// address.
__attribute__((noinline)) void ScrubStack()
{
    char scratch[16 * 1024];
    std::memset(scratch, 0, sizeof(scratch));
    // The empty assembly statement takes the buffer's address and declares memory as touched, so
    // the compiler cannot drop the memset as a store nobody reads.
    asm volatile("" : : "r"(scratch) : "memory");
}

// Hands back only a bool, so the wrapper's address stays out of the test's own frame before the
// next collection.
__attribute__((noinline)) bool WatchedIsAlive(ScriptingGCHandle watch)
{
    return ScriptingGCHandleTarget(watch) != nullptr;
}

// Two collections with one difference between them: the object exists during the first and is gone
// before the second. The weak handle observes both without influencing either.
TEST(ScriptingWrappers, TheObjectKeepsItsWrapperAliveThroughCollections)
{
    StandInTexture2D* texture = ProduceStandIn<StandInTexture2D>();
    const ScriptingGCHandle watch = WrapAndWatch(texture);
    // Nothing managed refers to the wrapper now; only the object's handle does.
    ScrubStack();
    ScriptingCollectGarbage();
    EXPECT_TRUE(WatchedIsAlive(watch));

    // Once the object is destroyed its handle goes, and so does the wrapper.
    DestroySingleObject(texture);
    // Scrubbed a second time because the liveness check and the destruction above may have left
    // the address on the stack again.
    ScrubStack();
    ScriptingCollectGarbage();
    EXPECT_FALSE(WatchedIsAlive(watch));
    // The weak handle is separate from its target: it is still allocated after the wrapper is
    // collected and has to be freed on its own.
    ScriptingGCHandleFree(watch);
}

// Managed code can hold a wrapper longer than its object lives. Such a reference must then compare
// equal to null although the wrapper itself is still there.
TEST(ScriptingWrappers, AWrapperKeptAfterItsObjectIsDestroyedReadsAsDestroyed)
{
    StandInTexture2D* texture = ProduceStandIn<StandInTexture2D>();
    Obj<ManagedTexture2D> kept = static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(texture));
    // No native pointer to this second texture is kept; the last line of the test gets it back
    // from the wrapper in order to destroy it.
    Obj<ManagedTexture2D> other = static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(ProduceStandIn<StandInTexture2D>()));
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept == nullptr);
    EXPECT_FALSE(kept == other);

    // Read before the destruction, since the texture pointer may not be used afterwards.
    const int32_t id = texture->GetInstanceID();
    DestroySingleObject(texture);
    // Destruction clears the wrapper's native pointer but leaves its instance ID, so the wrapper
    // can still tell which object it stood for.
    EXPECT_EQ(GetManagedInstanceID(kept.Get()), id);
    EXPECT_EQ(GetCachedNativePointer(kept.Get()), nullptr);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(kept == nullptr);
    // A destroyed reference equals an empty one, and the next line shows that it still equals
    // itself. The other texture stays valid, so the change touches one wrapper only.
    EXPECT_TRUE(kept == Obj<ManagedTexture2D>());
    EXPECT_TRUE(kept == kept);
    EXPECT_TRUE(other);
    DestroySingleObject(static_cast<Object*>(GetCachedNativePointer(other.Get())));
}

TEST(ScriptingWrappers, AScriptComponentWithoutItsInstanceGetsNoWrapper)
{
    auto* component = static_cast<Nuvra::ScriptBehaviour*>(
        ProduceObject(ClassIDs::ScriptBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    // The component was produced without a managed instance. The request must answer null and, as
    // the next line checks, must not bind a plain wrapper as a substitute.
    EXPECT_EQ(GetOrCreateScriptingWrapper(component), nullptr);
    EXPECT_EQ(component->GetCachedScriptingObject(), nullptr);
    DestroySingleObject(component);
}

TEST(ScriptingWrappers, AClassWithoutAManagedClassIsWrappedAsItsNearestBase)
{
    StandInCubemap* cubemap = ProduceStandIn<StandInCubemap>();     // no managed class: its base Texture2D's
    StandInTexture3D* volume = ProduceStandIn<StandInTexture3D>(); // a managed class of its own
    ScriptingObjectPtr cubemapWrapper = GetOrCreateScriptingWrapper(cubemap);
    ScriptingObjectPtr volumeWrapper = GetOrCreateScriptingWrapper(volume);
    ASSERT_NE(cubemapWrapper, nullptr);
    ASSERT_NE(volumeWrapper, nullptr);
    // The cubemap takes the class of Texture2D, its nearest base that has one, while the 3D
    // texture gets its own class and shows that the fallback is not used for everything.
    EXPECT_EQ(ScriptingObjectClass(cubemapWrapper), ManagedTexture2D::VorpexClass());
    EXPECT_EQ(ScriptingObjectClass(volumeWrapper), NuvraEngine::Texture3D::VorpexClass());
    DestroySingleObject(cubemap);
    DestroySingleObject(volume);
}

// Answers every request with nothing found and counts the three kinds of look-up, so a test can
// tell which route an ID took. It is installed for exactly its own lifetime, so instances must end
// in reverse order of creation.
class CountingPersistentManager : public PersistentManagerInterface
{
public:
    CountingPersistentManager() { m_Previous = SetPersistentManagerInterface(this); }
    // Puts back the interface that was installed before, so later tests do not call into a
    // destroyed object.
    ~CountingPersistentManager() override { SetPersistentManagerInterface(m_Previous); }

    Object* LoadObject(int32_t) override
    {
        ++m_Loads;
        return nullptr;
    }
    Object* FindLoadedPendingObject(int32_t) override
    {
        ++m_PendingLookups;
        return nullptr;
    }
    bool IsObjectAvailable(int32_t) override { return false; }
    void MakeObjectUnpersistent(int32_t, bool) override {}
    void InstanceIDToLocal(int32_t, int32_t& fileID, int64_t& pathID) override
    {
        fileID = 0;
        pathID = 0;
    }
    int32_t LocalToInstanceID(int32_t, int64_t) override { return 0; }
    Object* FindOrCreateObject(int32_t) override
    {
        ++m_Creates;
        return nullptr;
    }

    int m_Creates = 0;
    int m_Loads = 0;
    int m_PendingLookups = 0;

private:
    PersistentManagerInterface* m_Previous;
};

TEST(ScriptingWrappers, InstanceIDsResolveOnlyWhenThereIsSomethingToResolve)
{
    CountingPersistentManager persistentManager;
    // Zero stands for no object. Both entry points must answer null without asking the persistent
    // manager, which the sum of the counters below confirms.
    EXPECT_EQ(InstanceIDToScriptingObject(0), nullptr);
    EXPECT_EQ(ScriptingWrapperForInstanceID(0, 0), nullptr);
    EXPECT_EQ(persistentManager.m_Loads + persistentManager.m_PendingLookups, 0);

    // A stored object not loaded yet: loaded normally, only looked for on a loading thread.
    EXPECT_EQ(ScriptingWrapperForInstanceID(1000, 0), nullptr);
    EXPECT_EQ(persistentManager.m_Loads, 1);
    // With this flag the load count stays at 1 and only the pending look-up is counted. A
    // different ID keeps the two calls independent.
    EXPECT_EQ(ScriptingWrapperForInstanceID(1002, kTransferResolveImmediately), nullptr);
    EXPECT_EQ(persistentManager.m_Loads, 1);
    EXPECT_EQ(persistentManager.m_PendingLookups, 1);
    EXPECT_EQ(persistentManager.m_Creates, 1); // not found anywhere: the unread object is asked for
}

TEST(ScriptingClassTables, MapManagedClassesBackToEngineClasses)
{
    struct Case
    {
        ScriptingClassPtr m_Class;
        int32_t m_ClassID;
        // The answer when base classes do not count. GameTransformScript shows the difference: 114
        // through its script base, but -1 as an exact match. Int32 is the reverse case, with a
        // pseudo ID only in the exact look-up.
        int32_t m_ExactClassID;
    };
    const Case cases[] = {
        {ManagedTexture2D::VorpexClass(), 28, 28},
        {ManagedTransform::VorpexClass(), 4, 4},
        {ManagedScriptBehaviour::VorpexClass(), 114, 114},
        // The data-asset base has no engine class of its name: it is a script object.
        {ManagedScriptableObject::VorpexClass(), 114, -1},
        // A script named like an engine class is still a script.
        {GameTransformScript::VorpexClass(), 114, -1},
        {System::String::VorpexClass(), -1, -1},
        {ScriptingClassFromName(ScriptingCoreLibraryImage(), "System", "Int32"), -1, kPseudoClassIDInt32},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetClassIDForScriptingClass(c.m_Class), c.m_ClassID) << ScriptingClassName(c.m_Class);
        EXPECT_EQ(GetClassIDForScriptingClassExact(c.m_Class), c.m_ExactClassID) << ScriptingClassName(c.m_Class);
    }
    // The opposite direction: ID 0 is the managed Object class, and IDs beyond either end of the
    // table give null instead of reading outside it.
    EXPECT_EQ(GetScriptingClassForClassID(0), NuvraEngine::Object::VorpexClass());
    EXPECT_EQ(GetScriptingClassForClassID(100000), nullptr);
    EXPECT_EQ(GetScriptingClassForClassID(-1), nullptr);
}

TEST(ScriptingWrappers, StaticCallbacksReceiveTheObjectsWrapper)
{
    StandInTexture2D* texture = ProduceStandIn<StandInTexture2D>();
    ScriptingObjectPtr result =
        InvokeStaticWithObject(ScriptingClassFindMethod(ObjectProbe::VorpexClass(), "InstanceIDOf", 1), texture);
    ASSERT_NE(result, nullptr);
    // The managed method returns its integer boxed, so the result is an object whose value is
    // reached by unboxing.
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(result)), texture->GetInstanceID());
    DestroySingleObject(texture);
}

// The caller owns the handle slot. The function receives it by reference, fills it on the first
// call and looks through it on later ones.
TEST(PointerWrappers, ARecordKeepsOneWrapperInItsHandleSlot)
{
    int record = 0;
    // Zero means that no wrapper has been made yet.
    ScriptingGCHandle slot = 0;
    ScriptingObjectPtr wrapper = GetOrCreatePointerWrapper(&record, slot, ManagedNativeHandle::VorpexClass());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(static_cast<ManagedNativeHandle*>(wrapper)->m_NativeHandle, &record);
    EXPECT_EQ(GetOrCreatePointerWrapper(&record, slot, ManagedNativeHandle::VorpexClass()), wrapper);

    // A slot whose handle was freed gets a new wrapper.
    ScriptingGCHandleFree(slot);
    // The variable still holds the freed handle's value, so the function has to notice that it
    // leads to no wrapper and write a new handle into the slot.
    ScriptingObjectPtr renewed = GetOrCreatePointerWrapper(&record, slot, ManagedNativeHandle::VorpexClass());
    EXPECT_NE(renewed, wrapper);
    EXPECT_EQ(ScriptingGCHandleTarget(slot), renewed);
    // A null record gives null even though the slot holds a live handle at this point.
    EXPECT_EQ(GetOrCreatePointerWrapper(nullptr, slot, ManagedNativeHandle::VorpexClass()), nullptr);
    ScriptingGCHandleFree(slot);
}
} // namespace
} // namespace Nuvra
