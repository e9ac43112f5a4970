// The stored form of a rectangle transform: the five layout values after the
// transform's data, and data that stored the anchored position under its
// old name.

#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// All ten floats differ, so a field that is skipped, doubled or swapped changes the comparison in
// the test that uses this. The caller owns the object and hands it to DestroySingleObject.
RectTransform* MakeWithLayout()
{
    RectTransform* rect = MakeObject<RectTransform>();
    rect->ResetToDefaults();
    rect->SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect->SetAnchorMax(Vector2f(0.3f, 0.4f));
    rect->SetAnchoredPosition(Vector2f(5.0f, 6.0f));
    rect->SetSizeDelta(Vector2f(7.0f, 8.0f));
    rect->SetPivot(Vector2f(0.9f, 1.0f));
    return rect;
}

TEST(RectTransformTransfer, TheLayoutFollowsTheTransformDataInStoredOrder)
{
    RectTransform* source = MakeWithLayout();

    // A copy between live objects holds only the local values and the layout.
    dynamic_array<uint8_t> bytes(kMemSerialization);
    {
        // The writer and its provider live in this inner scope, and the bytes are examined only
        // after Finish has succeeded.
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer(kTransferCopyLiveObjects);
        writer.GetCachedWriter().Open(&provider);
        source->VirtualTransferWrite(writer);
        ASSERT_TRUE(writer.GetCachedWriter().Finish());
    }
    const Quaternionf& r = source->GetLocalRotation();
    const Vector3f& p = source->GetLocalPosition();
    // The order is rotation (4 floats), position (3), three ones, then the five layout pairs (10).
    // That makes 20 floats, or 80 bytes with no names or padding between them.
    const std::vector<float> expected = {r.x,  r.y,  r.z,  r.w,  p.x,  p.y,  p.z,  1.0f, 1.0f, 1.0f,
                                         0.1f, 0.2f, 0.3f, 0.4f, 5.0f, 6.0f, 7.0f, 8.0f, 0.9f, 1.0f};
    // This has to stop the test on a mismatch: the memcpy below copies bytes.size() bytes into a
    // vector sized from expected, so a longer buffer would run past its end.
    ASSERT_EQ(bytes.size(), expected.size() * sizeof(float));
    std::vector<float> stored(expected.size());
    std::memcpy(stored.data(), bytes.data(), bytes.size());
    EXPECT_EQ(stored, expected);

    RectTransform* copy = MakeObject<RectTransform>();
    copy->ResetToDefaults();
    MemoryCacheReader provider(bytes);
    // The reader gets the same flag as the writer. The bytes carry no field names, so both sides
    // must visit the same fields in the same order.
    BinaryStreamReader reader(kTransferCopyLiveObjects, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    copy->VirtualTransferRead(reader);
    // Comparing Close with the full size shows that the read used up the whole buffer, with
    // nothing left over.
    EXPECT_EQ(reader.GetCachedReader().Close(), bytes.size());
    EXPECT_EQ(copy->GetAnchorMin(), Vector2f(0.1f, 0.2f));
    EXPECT_EQ(copy->GetAnchorMax(), Vector2f(0.3f, 0.4f));
    EXPECT_EQ(copy->GetAnchoredPosition(), Vector2f(5.0f, 6.0f));
    EXPECT_EQ(copy->GetSizeDelta(), Vector2f(7.0f, 8.0f));
    EXPECT_EQ(copy->GetPivot(), Vector2f(0.9f, 1.0f));

    DestroySingleObject(source);
    DestroySingleObject(copy);
}

// Layout values as older data stored them: the anchored position as "m_Position".
struct OldRectTransformData
{
    Vector2f m_AnchorMin{0.1f, 0.2f};
    Vector2f m_AnchorMax{0.3f, 0.4f};
    Vector2f m_Position{-12.0f, 34.0f};
    Vector2f m_SizeDelta{7.0f, 8.0f};
    Vector2f m_Pivot{0.0f, 1.0f};

    // The guided read goes by these names, so they matter as much as the order. No rotation,
    // position or scale is written, so the reader also has to cope with a tree that lacks the
    // transform's own data.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_AnchorMin, "m_AnchorMin");
        transfer.Transfer(m_AnchorMax, "m_AnchorMax");
        transfer.Transfer(m_Position, "m_Position");
        transfer.Transfer(m_SizeDelta, "m_SizeDelta");
        transfer.Transfer(m_Pivot, "m_Pivot");
    }
};

TEST(RectTransformTransfer, StoredPositionIsReadIntoTheAnchoredPosition)
{
    // The class's start-up registers the old name (and its message handler).
    MessageTableScope table{&RectTransform::InitializeClass};
    OldRectTransformData old;
    // Stores the five pairs together with a type tree describing them, rooted at the class name
    // given here.
    const StoredData stored = StoreWithTree(old, "RectTransform");
    RectTransform* rect = MakeObject<RectTransform>();
    rect->ResetToDefaults();

    MemoryCacheReader provider(stored.m_Bytes);
    // The reader follows the stored tree, which is how a value under another name can reach the
    // right member.
    TypeTreeGuidedReader reader(kTransferNoFlags, rect->GetMemoryLabel(), stored.m_Tree.Root(), 0,
                                stored.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    rect->VirtualTransferGuidedRead(reader);
    EXPECT_EQ(reader.GetCachedReader().Close(), stored.m_Bytes.size());
    EXPECT_FALSE(reader.GetCachedReader().HasError());

    // No other stored pair is (-12, 34), so finding it here shows that the value came from
    // m_Position.
    EXPECT_EQ(rect->GetAnchoredPosition(), Vector2f(-12.0f, 34.0f));
    EXPECT_EQ(rect->GetAnchorMin(), Vector2f(0.1f, 0.2f));
    EXPECT_EQ(rect->GetAnchorMax(), Vector2f(0.3f, 0.4f));
    EXPECT_EQ(rect->GetSizeDelta(), Vector2f(7.0f, 8.0f));
    EXPECT_EQ(rect->GetPivot(), Vector2f(0.0f, 1.0f));
    DestroySingleObject(rect);
}
} // namespace
} // namespace Nuvra::Testing
