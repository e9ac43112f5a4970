/*
 * Checks a growable byte buffer: copies get their own aligned storage with the same capacity, size
 * and owner word, and appending grows the buffer without losing earlier bytes. Capacity and size
 * are tested apart, since a stream can have reserved storage and no content.
 */
#include "Runtime/Core/Services/CommandDataStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra
{
namespace
{
TEST(CommandDataStream, CopyOwnsItsBytes)
{
    CommandDataStream source;
    const char text[] = "SetRenderTarget;DrawMesh;";
    // sizeof counts the terminating zero, so 26 bytes are stored.
    ASSERT_TRUE(source.Append(text, sizeof(text)));
    source.m_OwnerWord = 0x1234;

    const CommandDataStream copy(source);
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.GetData()) % CommandDataStream::kDataAlignment, 0u);
    EXPECT_EQ(copy.GetCapacity(), source.GetCapacity());
    EXPECT_EQ(copy.GetSize(), sizeof(text));
    EXPECT_EQ(copy.m_OwnerWord, 0x1234u);
    EXPECT_EQ(std::memcmp(copy.GetData(), text, sizeof(text)), 0);

    // Writing on into the source leaves the copy as it was.
    const char more[] = "Blit;";
    // The source now holds 26 + 6 = 32 bytes while the copy must stay at 26.
    ASSERT_TRUE(source.Append(more, sizeof(more)));
    EXPECT_EQ(copy.GetSize(), sizeof(text));
    EXPECT_EQ(std::memcmp(copy.GetData(), text, sizeof(text)), 0);
}

TEST(CommandDataStream, CopyOfAnEmptyStreamHasItsCapacity)
{
    CommandDataStream source;
    ASSERT_TRUE(source.Reserve(256));
    const CommandDataStream copy(source);
    EXPECT_NE(copy.GetData(), nullptr);
    EXPECT_EQ(copy.GetCapacity(), 256u);
    EXPECT_EQ(copy.GetSize(), 0u);

    // With nothing reserved there is no storage to copy, so the pointer stays null.
    const CommandDataStream fresh;
    const CommandDataStream copyOfFresh(fresh);
    EXPECT_EQ(copyOfFresh.GetData(), nullptr);
    EXPECT_EQ(copyOfFresh.GetCapacity(), 0u);
}

TEST(CommandDataStream, AppendGrowsAndKeepsWhatWasWritten)
{
    CommandDataStream stream;
    for (uint8_t i = 0; i < 200; ++i)
        ASSERT_TRUE(stream.Append(&i, 1));
    // Stops here on a short stream, so the loop below cannot read past its end.
    ASSERT_EQ(stream.GetSize(), 200u);
    EXPECT_GE(stream.GetCapacity(), 200u);
    for (uint8_t i = 0; i < 200; ++i)
        EXPECT_EQ(stream.GetData()[i], i);
    // A null source with a nonzero length is refused and leaves the size unchanged.
    EXPECT_FALSE(stream.Append(nullptr, 4));
    EXPECT_EQ(stream.GetSize(), 200u);
}
} // namespace
} // namespace Nuvra
