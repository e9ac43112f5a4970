/*
 * Checks how a program type is read from a blob: four magic bytes, then four bytes of type, lowest
 * byte first. A result of 0 stands for no type, whether the range is short, empty, null, reversed
 * or starts with other bytes.
 */
#include "Runtime/Core/Services/GpuProgramBlob.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra
{
namespace
{
TEST(GpuProgramBlob, TypeOnlyFromAWholeHeaderWithTheMagic)
{
    struct Case
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
        uint32_t m_Type;
    };
    const Case cases[] = {
        {"exactly the header", {0xA6, 0xC8, 0x02, 0x0C, 0x05, 0x00, 0x00, 0x00}, 5},
        {"header and body", {0xA6, 0xC8, 0x02, 0x0C, 0x01, 0x02, 0x03, 0x04, 0xFF}, 0x04030201u},
        {"magic only", {0xA6, 0xC8, 0x02, 0x0C}, 0},
        {"seven bytes", {0xA6, 0xC8, 0x02, 0x0C, 0x05, 0x00, 0x00}, 0},
        {"other magic", {0x0C, 0x02, 0xC8, 0xA6, 0x05, 0x00, 0x00, 0x00}, 0},
        {"empty", {}, 0},
    };
    for (const Case& c : cases)
    {
        const uint8_t* begin = c.m_Bytes.data();
        EXPECT_EQ(GetGpuProgramTypeFromBlob(begin, begin + c.m_Bytes.size()), c.m_Type) << c.m_Name;
    }
    EXPECT_EQ(GetGpuProgramTypeFromBlob(nullptr, nullptr), 0u);
    const uint8_t header[] = {0xA6, 0xC8, 0x02, 0x0C, 0x05, 0x00, 0x00, 0x00};
    EXPECT_EQ(GetGpuProgramTypeFromBlob(header + 8, header), 0u); // reversed range
}
} // namespace
} // namespace Nuvra
