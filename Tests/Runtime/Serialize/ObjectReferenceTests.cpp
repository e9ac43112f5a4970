/*
 * Checks how references between objects are stored, read back, remapped and followed. A fixture
 * owns the objects a test makes and keeps a persistent manager installed, which turns instance IDs
 * into (file ID, path ID) pairs and back. The transfer flags pick the stored form: with the
 * serialized-file flag a reference goes through that manager, without it the instance ID itself is
 * stored. Other tests walk an object's fields with a remapper or collector, and the last sends a
 * whole object through writing, optional byte swapping and reading.
 */
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/ObjectFakes.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Runtime/Serialize/InPlaceByteSwapper.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
using Testing::CountingPersistentManager;
using Testing::ScopedPersistentManager;

// Objects made for a test and destroyed with it.
class ObjectReferenceTest : public ::testing::Test
{
protected:
    // A destructor's body runs before the members go, so the objects are destroyed while
    // m_Installed and the persistent manager still exist.
    ~ObjectReferenceTest() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }
    template <class T> T* Make()
    {
        T* object = MakeTestObject<T>();
        m_Objects.push_back(object);
        return object;
    }
    Testing::StandInTexture2D* MakeTexture()
    {
        Testing::StandInTexture2D* texture = Testing::ProduceStandIn<Testing::StandInTexture2D>();
        m_Objects.push_back(texture);
        return texture;
    }

    // The persistent manager of these tests: (file ID 1, path ID = instance ID).
    CountingPersistentManager m_PersistentManager;
    // Must be declared after m_PersistentManager: members are initialised in declaration order,
    // and this one takes a reference to it.
    ScopedPersistentManager m_Installed{m_PersistentManager};

private:
    std::vector<Object*> m_Objects;
};

// Builds the stored bytes of a reference by hand: four for the file ID, then eight for the path
// ID, in the running machine's byte order. Reference(1, 7) is 1, 0, 0, 0, 7 and seven zeros on a
// little-endian machine. There is no padding between the two, so one copy of a struct with these
// fields would not normally do.
std::vector<uint8_t> Reference(int32_t fileID, int64_t pathID)
{
    std::vector<uint8_t> bytes(12);
    std::memcpy(bytes.data(), &fileID, 4);
    std::memcpy(bytes.data() + 4, &pathID, 8);
    return bytes;
}

// Without the flag the instance ID takes the place of the file ID and the path ID is zero; with
// it, ID 7 becomes the pair (1, 7). A null PPtr is (0, 0) either way, so it does not go out as (1,
// 0).
TEST_F(ObjectReferenceTest, StoredFormsWithAndWithoutTheSerializedFileFlag)
{
    EveryKindObject* target = Make<EveryKindObject>();
    const int32_t id = target->GetInstanceID();
    PPtr<Object> null;
    PPtr<Object> seven = PPtr<Object>::FromInstanceID(7);
    ImmediatePtr<EveryKindObject> nullPointer;
    ImmediatePtr<EveryKindObject> pointer(target);
    dynamic_array<PPtr<Object>> list(kMemSerialization);
    list.push_back(seven);
    list.push_back(null);

    struct Case
    {
        const char* m_Field;
        uint32_t m_Flags;
        std::function<dynamic_array<uint8_t>(uint32_t)> m_Write;
        std::vector<uint8_t> m_Expected;
    };
    // A list is a four-byte count and then its items back to back: 4 bytes, 12 for ID 7 and 12
    // zeros for the null item, 28 in all. A null item keeps its place.
    auto listBytes = Bytes({2, 0, 0, 0});
    for (uint8_t byte : Reference(7, 0))
        listBytes.push_back(byte);
    listBytes.resize(listBytes.size() + 12, 0);
    const Case cases[] = {
        {"null PPtr", kTransferSerializedFile, [&](uint32_t f) { return WriteToBytes(null, f); }, Reference(0, 0)},
        {"null PPtr", kTransferNoFlags, [&](uint32_t f) { return WriteToBytes(null, f); }, Reference(0, 0)},
        {"PPtr 7", kTransferNoFlags, [&](uint32_t f) { return WriteToBytes(seven, f); },
         Bytes({7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"PPtr 7", kTransferSerializedFile, [&](uint32_t f) { return WriteToBytes(seven, f); }, Reference(1, 7)},
        {"null ImmediatePtr", kTransferSerializedFile, [&](uint32_t f) { return WriteToBytes(nullPointer, f); },
         Reference(0, 0)},
        {"ImmediatePtr", kTransferNoFlags, [&](uint32_t f) { return WriteToBytes(pointer, f); }, Reference(id, 0)},
        {"ImmediatePtr", kTransferSerializedFile, [&](uint32_t f) { return WriteToBytes(pointer, f); },
         Reference(1, id)},
        {"reference list", kTransferNoFlags, [&](uint32_t f) { return WriteToBytes(list, f); }, listBytes},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(ToVector(testCase.m_Write(testCase.m_Flags)), testCase.m_Expected)
            << testCase.m_Field << " flags " << testCase.m_Flags;
}

TEST_F(ObjectReferenceTest, ReadReferencesResolveOnlyToTheirTargetClass)
{
    EveryKindObject* object = Make<EveryKindObject>();
    Testing::StandInTexture2D* texture = MakeTexture();

    // Through the persistent manager with the flag; the word itself without.
    PPtr<Object> stored;
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(ToArray(Reference(1, 4242)), stored, kTransferSerializedFile));
    EXPECT_EQ(stored.GetInstanceID(), 4242);
    // Without the flag 35 is taken as the instance ID and the path ID 4242 is ignored.
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(ToArray(Reference(35, 4242)), stored));
    EXPECT_EQ(stored.GetInstanceID(), 35);

    // A pointer takes the object of the ID only when it is of the target class.
    ImmediatePtr<EveryKindObject> pointer;
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(ToArray(Reference(object->GetInstanceID(), 0)), pointer));
    EXPECT_EQ(pointer.Get(), object);
    // The pointer still holds object from the read before, so this shows that a target of the
    // wrong class clears it instead of leaving the old value. The read still returns true: a class
    // mismatch does not count as a failed read.
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(ToArray(Reference(texture->GetInstanceID(), 0)), pointer));
    EXPECT_EQ(pointer.Get(), nullptr);
    PPtr<EveryKindObject> wrongClass;
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(ToArray(Reference(texture->GetInstanceID(), 0)), wrongClass));
    EXPECT_EQ(wrongClass.Dereference(), nullptr);

    // Asked to resolve at once, an unread target is created by the persistent manager.
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(ToArray(Reference(1, 300)), pointer,
                                                  kTransferSerializedFile | kTransferResolveImmediately));
    // The pair (1, 300) maps to instance ID 300. The list covers the whole test, so the exact
    // match also shows that no earlier read asked the manager to find or create an object.
    EXPECT_EQ(m_PersistentManager.m_FindOrCreateIDs, std::vector<int32_t>{300});
}

// Records what a remapper hands its functor; answers the ID plus an offset.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    // Logs the ID and flags before working out an answer, so m_Calls keeps the order of the walk.
    // While m_Answer is unset the ID comes back unchanged; a test that wants other IDs must set it
    // before the walk.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        m_Calls.emplace_back(instanceID, metaFlags);
        return m_Answer ? m_Answer(instanceID) : instanceID;
    }
    std::vector<std::pair<int32_t, uint32_t>> m_Calls;
    std::function<int32_t(int32_t)> m_Answer;
};

// The functor is called in the order the fields are transferred. Items of m_Targets arrive with
// the holder's flags and the strong flag combined, while m_Immediate, with no flags on it or
// around it, arrives with 0.
TEST_F(ObjectReferenceTest, RemapperOrsTheMetaFlagsOfEnclosingFields)
{
    EveryKindObject* object = Make<EveryKindObject>();
    EveryKindObject* other = Make<EveryKindObject>();
    object->m_Strong = other;
    object->m_Weak = PPtr<Object>::FromInstanceID(5);
    object->m_Immediate = other;
    object->m_Holder.m_Targets.push_back(PPtr<Object>::FromInstanceID(6));
    object->m_Holder.m_Targets.push_back(PPtr<Object>::FromInstanceID(7));
    object->m_Holder.m_Single = PPtr<Object>::FromInstanceID(8);

    RecordingFunctor functor;
    ReferenceRemapper remapper(kTransferNoFlags, false);
    remapper.SetGenerateIDFunctor(&functor);
    object->VirtualTransferRemap(remapper);

    const int32_t otherID = other->GetInstanceID();
    // The ID of other is expected twice, because the remapper reports each reference and not each
    // distinct target.
    const std::vector<std::pair<int32_t, uint32_t>> expected = {
        {otherID, kMetaStrongReference},
        {5, kMetaReferenceField},
        {otherID, 0},
        {6, kHolderMetaFlags | kMetaStrongReference},
        {7, kHolderMetaFlags | kMetaStrongReference},
        {8, kHolderMetaFlags | kMetaReferenceField},
    };
    EXPECT_EQ(functor.m_Calls, expected);
    EXPECT_EQ(remapper.GetMetaFlags(), 0u); // every push was popped
    EXPECT_EQ(object->m_Holder.m_Targets[0].GetInstanceID(), 6); // results not stored
}

TEST_F(ObjectReferenceTest, RemapperStoresAnswersAndChecksTheClassOfPointers)
{
    EveryKindObject* object = Make<EveryKindObject>();
    EveryKindObject* first = Make<EveryKindObject>();
    EveryKindObject* second = Make<EveryKindObject>();
    Testing::StandInTexture2D* texture = MakeTexture();
    object->m_Strong = first;
    object->m_Immediate = first;
    object->m_Holder.m_Targets.push_back(PPtr<Object>::FromInstanceID(6));

    // Every reference to the first object moves to the second; the pointer
    // is then remapped to a texture, which it cannot hold.
    RecordingFunctor functor;
    // The two rules tell the references apart: those to first become second, and any other ID
    // rises by 100, so 6 becomes 106.
    functor.m_Answer = [&](int32_t id) { return id == first->GetInstanceID() ? second->GetInstanceID() : id + 100; };
    ReferenceRemapper remapper(kTransferNoFlags, true);
    remapper.SetGenerateIDFunctor(&functor);
    object->VirtualTransferRemap(remapper);
    EXPECT_EQ(object->m_Strong.GetInstanceID(), second->GetInstanceID());
    EXPECT_EQ(object->m_Immediate.Get(), second);
    EXPECT_EQ(object->m_Holder.m_Targets[0].GetInstanceID(), 106);

    // The remapper still points at the same functor, so replacing its answer is enough for a
    // second walk.
    functor.m_Answer = [&](int32_t) { return texture->GetInstanceID(); };
    object->VirtualTransferRemap(remapper);
    EXPECT_EQ(object->m_Immediate.Get(), nullptr);
}

// The starting object's own ID belongs to the result. Each object reached is walked once, so when
// second leads back to first the walk does not start over.
TEST_F(ObjectReferenceTest, CollectorFollowsStrongReferencesOnceThroughCycles)
{
    EveryKindObject* first = Make<EveryKindObject>();
    EveryKindObject* second = Make<EveryKindObject>();
    EveryKindObject* weaklyHeld = Make<EveryKindObject>();
    EveryKindObject* stored = Make<EveryKindObject>();
    // first <-> second strongly; first -> weaklyHeld by a plain reference and
    // by a pointer without flags; second -> stored (ID 2, served by the
    // persistent manager when it is asked to load it) through the holder's
    // strong list.
    first->m_Strong = second;
    second->m_Strong = first;
    first->m_Weak = weaklyHeld;
    first->m_Immediate = weaklyHeld;
    second->m_Holder.m_Targets.push_back(PPtr<Object>::FromInstanceID(2));
    // The key 2 is the ID that the reference carries, not the instance ID of stored, which is why
    // the set below holds 2. The fixture still owns the object.
    m_PersistentManager.m_Stored[2] = stored;

    InstanceIDSet ids;
    CollectReferencedIDs(*first, ids);

    EXPECT_EQ(ids, (InstanceIDSet{first->GetInstanceID(), second->GetInstanceID(), 2}));
    EXPECT_EQ(first->m_RemapWalks, 1);
    EXPECT_EQ(second->m_RemapWalks, 1);
    EXPECT_EQ(stored->m_RemapWalks, 1);
    EXPECT_EQ(weaklyHeld->m_RemapWalks, 0);
    EXPECT_EQ(m_PersistentManager.m_LoadedIDs, std::vector<int32_t>{2});
}

// The every-kind object with its references through write and read, and
// write, byte swap and swapped read, with and without the serialized-file
// flag (the persistent manager maps instance IDs to pairs and back).
TEST_F(ObjectReferenceTest, EveryKindObjectRoundTrips)
{
    EveryKindObject* target = Make<EveryKindObject>();
    EveryKindObject* original = Make<EveryKindObject>();
    original->m_Record = EveryKindRecord::MakeSample(5);
    original->m_Strong = target;
    original->m_Weak = PPtr<Object>::FromInstanceID(4242);
    original->m_Immediate = target;
    original->m_Holder.m_Targets.push_back(target);
    original->m_Holder.m_Targets.push_back(PPtr<Object>());
    original->m_Holder.m_Single = PPtr<Object>::FromInstanceID(-77);

    for (const uint32_t flags : {uint32_t(kTransferNoFlags), uint32_t(kTransferSerializedFile)})
    {
        for (const bool swapped : {false, true})
        {
            // Each round writes fresh bytes, because the swapper changes them in place and would
            // spoil them for the next round.
            dynamic_array<uint8_t> bytes(kMemSerialization);
            {
                MemoryCacheWriter provider(bytes);
                BinaryStreamWriter writer(flags);
                writer.GetCachedWriter().Open(&provider);
                original->VirtualTransferWrite(writer);
                ASSERT_TRUE(writer.GetCachedWriter().Finish());
            }
            EveryKindObject* copy = Make<EveryKindObject>();
            MemoryCacheReader provider(bytes);
            uint64_t end = 0;
            if (swapped)
            {
                // The swapper is passed to original like any other transfer, so the walk over its
                // fields decides where each value lies and how wide it is. Ending anywhere but at
                // the size would mean that the walk and the written bytes disagree.
                InPlaceByteSwapper swapper(bytes);
                original->TransferOwnFields(swapper);
                ASSERT_EQ(swapper.Position(), bytes.size());
                SwappedBinaryStreamReader reader(flags | kTransferSwapEndian, kMemSerialization);
                reader.GetCachedReader().Open(&provider, 0, bytes.size());
                copy->VirtualTransferReadSwapped(reader);
                end = reader.GetCachedReader().Close();
            }
            else
            {
                BinaryStreamReader reader(flags, kMemSerialization);
                reader.GetCachedReader().Open(&provider, 0, bytes.size());
                copy->VirtualTransferRead(reader);
                end = reader.GetCachedReader().Close();
            }
            SCOPED_TRACE(testing::Message() << "flags " << flags << (swapped ? " swapped" : ""));
            // The reader must end exactly where the data does, which catches a skipped field even
            // when its value happens to match.
            EXPECT_EQ(end, bytes.size());
            EXPECT_TRUE(copy->m_Record == original->m_Record);
            EXPECT_EQ(copy->m_Strong.Dereference(), target);
            EXPECT_EQ(copy->m_Weak.GetInstanceID(), 4242);
            EXPECT_EQ(copy->m_Immediate.Get(), target);
            ASSERT_EQ(copy->m_Holder.m_Targets.size(), 2u);
            EXPECT_EQ(copy->m_Holder.m_Targets[0].GetInstanceID(), target->GetInstanceID());
            EXPECT_TRUE(copy->m_Holder.m_Targets[1].IsNull());
            // With the serialized-file flag a negative ID has to survive being widened to an
            // eight-byte path ID and narrowed again.
            EXPECT_EQ(copy->m_Holder.m_Single.GetInstanceID(), -77);
        }
    }
}
} // namespace
} // namespace Nuvra
