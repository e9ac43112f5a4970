// The fixed name identifier table.

#include "Runtime/Animation/Motivo/NameIdTable.h"
#include "Runtime/Core/Utilities/Crc32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace Nuvra::Motivo
{
namespace
{
uint32_t Crc(const char* text)
{
    // The terminating zero is not part of the checksum.
    return Crc32(text, std::strlen(text));
}

TEST(NameIdTable, IdentifiersAreTheCrcOfTheNames)
{
    EXPECT_EQ(GetNameId(43), Crc("GravityWeight"));
    EXPECT_EQ(GetNameId(92), Crc("PositionX"));
    EXPECT_EQ(GetNameId(95), Crc("QuaternionX"));
    EXPECT_EQ(GetNameId(99), Crc("ScaleX"));
    EXPECT_EQ(std::string(GetNameIdTable()[102].m_Name), "DynamicCurve");
    // The order matters: these names must fill entries 0 to 11 exactly as listed.
    const char* const letters[] = {"T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W"};
    for (uint32_t i = 0; i < 12; ++i)
    {
        EXPECT_EQ(std::string(GetNameIdTable()[i].m_Name), letters[i]);
        EXPECT_EQ(GetNameId(i), Crc(letters[i]));
    }
}

// Run alone (ctest runs each case in a process of its own) the two threads
// make the table's first use.
TEST(NameIdTableThreaded, TwoFirstCallersBothSeeTheWholeTable)
{
    std::atomic<int> ready{0};
    std::atomic<int> complete{0};
    auto caller = [&] {
        ready.fetch_add(1);
        // Each thread spins until both have arrived, so that their calls to GetNameIdTable start
        // as close together as possible.
        while (ready.load() < 2)
        {
        }
        const NameIdEntry* table = GetNameIdTable();
        bool whole = true;
        // A table handed out before it was filled would show here as a null name or an identifier
        // that does not match its name.
        for (uint32_t i = 0; i < kNameIdCount; ++i)
            whole = whole && table[i].m_Name != nullptr && table[i].m_Id == Crc(table[i].m_Name);
        if (whole)
            complete.fetch_add(1);
    };
    std::thread first(caller);
    std::thread second(caller);
    // Both joins come before the count is read, and they keep the locals that the lambda captured
    // by reference alive while the threads run.
    first.join();
    second.join();
    EXPECT_EQ(complete.load(), 2);
}
} // namespace
} // namespace Nuvra::Motivo
