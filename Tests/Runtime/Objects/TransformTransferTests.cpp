// The stored form of a transform: the plain stream layout with its child and
// father references, the read that resolves them and reclassifies the scale,
// and the copy between live objects that leaves the links alone.

#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Compares the bytes a Transform writes with a sequence put together by hand, then reads those
// bytes into a second transform and checks its values and links. WriteObject and ReadObject wrap
// the binary stream; the Append helpers build the expected bytes in stream order. Writing and
// reading must use the same flags, since these decide which fields the stream holds. Transforms
// from Make belong to the fixture, which cuts their links before destroying them.
class TransformTransfer : public ::testing::Test
{
protected:
    ~TransformTransfer() override
    {
        for (Transform* transform : m_Made)
        {
            // The copy read in the first test lists children and a father that SetParent had
            // linked around another transform. Both directions are therefore emptied directly,
            // without going through SetParent, before the object is destroyed.
            transform->GetChildrenInternal().clear();
            transform->SetParentInternal(nullptr);
            DestroySingleObject(transform);
        }
    }
    Transform* Make()
    {
        Transform* transform = MakeObject<Transform>();
        transform->ResetToDefaults();
        m_Made.push_back(transform);
        return transform;
    }

    std::vector<Transform*> m_Made;
};

dynamic_array<uint8_t> WriteObject(Object& object, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer(flags);
    writer.GetCachedWriter().Open(&provider);
    object.VirtualTransferWrite(writer);
    // Finish has to run before bytes is returned, as the writer is cached. A failure is recorded,
    // but the function still hands back what was written.
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

bool ReadObject(Object& object, const dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(flags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    object.VirtualTransferRead(reader);
    const uint64_t end = reader.GetCachedReader().Close();
    // An error-free read is not enough: the end position must equal the byte count, so a read that
    // stops early and leaves bytes over also fails.
    return !reader.GetCachedReader().HasError() && end == bytes.size();
}

// Adds the value's raw bytes in the machine's byte order, without padding, so T must be trivially
// copyable. Callers name T to fix the width: a reference takes 4 + 8 = 12 bytes.
template <class T>
void Append(std::vector<uint8_t>& bytes, T value)
{
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// An in-memory reference: the instance ID as file ID, path ID 0.
void AppendReference(std::vector<uint8_t>& bytes, const Object* target)
{
    Append<int32_t>(bytes, target != nullptr ? target->GetInstanceID() : 0);
    Append<int64_t>(bytes, 0);
}

void AppendLocalValues(std::vector<uint8_t>& bytes, const Transform& t)
{
    const Quaternionf& r = t.GetLocalRotation();
    const Vector3f& p = t.GetLocalPosition();
    const Vector3f& s = t.GetLocalScale();
    // The order is part of the layout: rotation with w last, then position, then scale, which
    // makes 10 * 4 = 40 bytes.
    for (float value : {r.x, r.y, r.z, r.w, p.x, p.y, p.z, s.x, s.y, s.z})
        Append<float>(bytes, value);
}

TEST_F(TransformTransfer, PlainStreamHoldsTenFloatsThenChildrenThenFather)
{
    Transform* father = Make();
    Transform* t = Make();
    Transform* first = Make();
    Transform* second = Make();
    first->SetParent(t);
    second->SetParent(t);
    t->SetParent(father);
    // Set after the links are made, so linking cannot alter the values. The rotation has unit
    // length already, since 0.36 + 0.64 = 1.
    t->SetLocalTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), Vector3f(2.0f, 2.0f, 2.0f));

    // The whole stream comes to 92 bytes: 12 for the game object, 40 for the local values, 4 for
    // the child count, 24 for two children and 12 for the father.
    std::vector<uint8_t> expected;
    AppendReference(expected, nullptr); // no game object
    AppendLocalValues(expected, *t);
    Append<int32_t>(expected, 2);
    AppendReference(expected, first);
    AppendReference(expected, second);
    AppendReference(expected, father);
    const dynamic_array<uint8_t> bytes = WriteObject(*t, kTransferNoFlags);
    EXPECT_EQ(ToVector(bytes), expected);

    // Read into a fresh transform: links resolved, scale bits recomputed.
    Transform* copy = Make();
    ASSERT_TRUE(ReadObject(*copy, bytes, kTransferNoFlags));
    EXPECT_EQ(copy->GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy->GetLocalRotation(), t->GetLocalRotation());
    EXPECT_EQ(copy->GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(copy->GetOwnScaleBits(), 1);
    // Stops the test on a wrong count, because GetChild below needs both indices to exist.
    ASSERT_EQ(copy->GetChildrenCount(), 2u);
    EXPECT_EQ(&copy->GetChild(0), first);
    EXPECT_EQ(&copy->GetChild(1), second);
    EXPECT_EQ(copy->GetParent(), father);
}

TEST_F(TransformTransfer, CopyBetweenLiveObjectsMovesOnlyTheLocalValues)
{
    Transform* source = Make();
    Transform* child = Make();
    // Gives the source a link that could be written, so its absence from the stream means
    // something.
    child->SetParent(source);
    source->SetLocalScale(Vector3f(1.0f, 2.0f, 3.0f));

    std::vector<uint8_t> expected;
    // Just the 40 bytes of local values are expected: no game object, child count, children or
    // father.
    AppendLocalValues(expected, *source);
    const dynamic_array<uint8_t> bytes = WriteObject(*source, kTransferCopyLiveObjects);
    EXPECT_EQ(ToVector(bytes), expected);

    Transform* target = Make();
    Transform* targetChild = Make();
    targetChild->SetParent(target);
    ASSERT_TRUE(ReadObject(*target, bytes, kTransferCopyLiveObjects));
    EXPECT_EQ(target->GetLocalScale(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(target->GetOwnScaleBits(), 2);
    // The target keeps its own child and does not take over the source's. The scale bits above are
    // not in the stream, so 2 has to come from classifying (1, 2, 3) on reading.
    ASSERT_EQ(target->GetChildrenCount(), 1u);
    EXPECT_EQ(&target->GetChild(0), targetChild);
}
} // namespace
} // namespace Nuvra::Testing
