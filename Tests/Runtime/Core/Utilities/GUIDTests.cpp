#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Core/Utilities/Hash128.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra
{
namespace
{
GUID GUIDFromBytes(const uint8_t (&bytes)[16])
{
    GUID guid;
    std::memcpy(guid.m_Data, bytes, sizeof(bytes));
    return guid;
}

TEST(GUIDToString, GivesEachByteLowNibbleFirst)
{
    const uint8_t bytes[16] = {0x12, 0xAB, 0x00, 0xFF, 0x01, 0x23, 0x45, 0x67,
                               0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x20, 0x30, 0xF0};
    EXPECT_EQ(GUIDToString(GUIDFromBytes(bytes)), "21ba00ff1032547698badcfe0102030f");
    EXPECT_EQ(GUIDToString(GUID()), "00000000000000000000000000000000");
}

TEST(GUID, GenerateGivesDistinctRandomUuids)
{
    GUID first, second;
    GenerateGUID(first);
    GenerateGUID(second);
    EXPECT_NE(first, GUID());
    EXPECT_NE(first, second);

    // A random UUID: version 4 in the high nibble of byte 6, variant 10 in the top bits of byte 8.
    uint8_t bytes[16];
    std::memcpy(bytes, first.m_Data, sizeof(bytes));
    EXPECT_EQ(bytes[6] >> 4, 4);
    EXPECT_EQ(bytes[8] >> 6, 2);

    ClearGUID(first);
    EXPECT_EQ(first, GUID());
}

TEST(Hash128ToString, GivesBytesInStorageOrderHighNibbleFirst)
{
    Hash128 hash;
    const uint8_t bytes[16] = {0x12, 0xAB, 0x00, 0xFF, 0x01, 0x23, 0x45, 0x67,
                               0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x20, 0x30, 0xF0};
    std::memcpy(&hash.m_Low, bytes, 8);
    std::memcpy(&hash.m_High, bytes + 8, 8);
    EXPECT_EQ(Hash128ToString(hash), "12ab00ff0123456789abcdef102030f0");
}
} // namespace
} // namespace Nuvra
