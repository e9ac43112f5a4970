/*
 * Runs a table of status codes through StatusHelper and checks how each is classified. In the
 * table, codes below 200 are not final, except the negative one; 400 and 404 are errors and final;
 * and of the 3xx codes 300, 302, 305 and 307 redirect, while 304, 306, 308 and 399 are final.
 */
#include "Runtime/Network/WebRequest/StatusHelper.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
TEST(StatusHelper, ClassifiesCodes)
{
    StatusHelper fresh;
    EXPECT_EQ(fresh.GetStatusCode(), 0);

    struct Case
    {
        int64_t code;
        bool error;
        bool final;
        bool redirect;
    } cases[] = {
        {100, false, false, false}, {101, false, false, false}, {200, false, true, false},
        {299, false, true, false},  {300, false, false, true},  {302, false, false, true},
        {304, false, true, false},  {305, false, false, true},  {306, false, true, false},
        {307, false, false, true},  {308, false, true, false},  {399, false, true, false},
        {400, true, true, false},   {404, true, true, false},   {-7, false, true, false},
    };
    for (const Case& c : cases)
    {
        // A new helper per case keeps one code's state out of the next.
        StatusHelper status;
        EXPECT_EQ(status.SetStatusCode(c.code), 0);
        EXPECT_EQ(status.GetStatusCode(), c.code);
        EXPECT_EQ(status.IsError(), c.error) << c.code;
        EXPECT_EQ(status.IsFinalStatus(), c.final) << c.code;
        EXPECT_EQ(status.IsRedirect(), c.redirect) << c.code;
    }
}
} // namespace
} // namespace Nuvra
