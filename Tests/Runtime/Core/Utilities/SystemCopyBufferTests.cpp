/*
 * Checks that the copy buffer starts empty, that each set replaces the text before it, and that
 * setting null clears it.
 */
#include "Runtime/Core/Utilities/SystemCopyBuffer.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
TEST(SystemCopyBuffer, StartsEmptyAndKeepsTheLastText)
{
    EXPECT_EQ(GetSystemCopyBuffer(), "");
    SetSystemCopyBuffer("first");
    SetSystemCopyBuffer("copied text");
    EXPECT_EQ(GetSystemCopyBuffer(), "copied text");
    SetSystemCopyBuffer(nullptr);
    EXPECT_EQ(GetSystemCopyBuffer(), "");
}
} // namespace
} // namespace Nuvra
