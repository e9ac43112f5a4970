/*
 * Checks the order in which a table of start-up and clean-up functions runs them. Each record
 * carries a name as its user data, and Init and Cleanup append that name with a prefix to the
 * shared list s_Events, so one comparison covers both which functions ran and in what order. The
 * fixture gives every test an empty list and a fresh table.
 */
#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
std::vector<std::string> s_Events;

// Reads the user data as a C string, so a record using this function must not pass null.
void Init(void* name) { s_Events.push_back(std::string("init ") + static_cast<const char*>(name)); }
void Cleanup(void* name) { s_Events.push_back(std::string("cleanup ") + static_cast<const char*>(name)); }

class InitCleanupTableTest : public testing::Test
{
protected:
    void SetUp() override { s_Events.clear(); }
    InitCleanupTable m_Table;
};

TEST_F(InitCleanupTableTest, InitialisesByAscendingOrderAndCleansUpInReverse)
{
    // Add takes a plain void pointer, hence the casts; the functions only read the text.
    m_Table.Add(&Init, &Cleanup, 1, const_cast<char*>("one"));
    m_Table.Add(&Init, &Cleanup, 0, const_cast<char*>("zero"));
    m_Table.Add(&Init, &Cleanup, -1, const_cast<char*>("minus one"));

    m_Table.RunInitialization();
    m_Table.RunCleanup();

    EXPECT_EQ(s_Events, (std::vector<std::string>{"init minus one", "init zero", "init one", "cleanup one",
                                                  "cleanup zero", "cleanup minus one"}));
}

TEST_F(InitCleanupTableTest, RecordsOfEqualOrderKeepTheOrderInWhichTheyWereAdded)
{
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (const char* name : names)
        m_Table.Add(&Init, nullptr, 0, const_cast<char*>(name));
    // Added last but sorted to the front by its lower order, while the five records of order 0
    // stay as they were added.
    m_Table.Add(&Init, nullptr, -5, const_cast<char*>("first"));

    m_Table.RunInitialization();

    EXPECT_EQ(s_Events, (std::vector<std::string>{"init first", "init a", "init b", "init c", "init d", "init e"}));
}

InitCleanupTable* s_GrowingTable = nullptr;

void InitAddingARecord(void*)
{
    s_Events.push_back("init adder");
    // Order -10 sorts before everything, but the pass has sorted already: the
    // record is appended and still initialised in this pass.
    s_GrowingTable->Add(&Init, &Cleanup, -10, const_cast<char*>("added"));
}

TEST_F(InitCleanupTableTest, ARecordAddedDuringInitialisationRunsInTheSamePass)
{
    s_GrowingTable = &m_Table;
    m_Table.Add(&InitAddingARecord, nullptr, 0, nullptr);
    m_Table.Add(&Init, nullptr, 1, const_cast<char*>("later"));

    m_Table.RunInitialization();

    // The added record has the lowest order of the three and still comes last, after order 1.
    EXPECT_EQ(s_Events, (std::vector<std::string>{"init adder", "init later", "init added"}));
    s_GrowingTable = nullptr;
}

TEST_F(InitCleanupTableTest, ASecondPassRunsOnlyNewRecordsAndNullFunctionsAreSkipped)
{
    m_Table.Add(&Init, nullptr, 0, const_cast<char*>("old"));
    m_Table.Add(nullptr, &Cleanup, 0, const_cast<char*>("cleanup only"));
    m_Table.RunInitialization();
    m_Table.Add(&Init, nullptr, -1, const_cast<char*>("new"));

    m_Table.RunInitialization();
    m_Table.RunCleanup();

    // The second pass leaves "old" alone. The last event is the prefix "cleanup " followed by the
    // record's name, "cleanup only".
    EXPECT_EQ(s_Events, (std::vector<std::string>{"init old", "init new", "cleanup cleanup only"}));
    EXPECT_EQ(m_Table.GetCount(), 3u);
}

using InitCleanupTableDeathTest = InitCleanupTableTest;

TEST_F(InitCleanupTableDeathTest, The351stRecordStopsTheProcess)
{
    // Records with two null functions still take up a place each.
    for (uint32_t i = 0; i < InitCleanupTable::kMaxRecords; ++i)
        m_Table.Add(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(m_Table.GetCount(), 350u);

    // The statement runs in a child process, so the test process itself survives the stop.
    EXPECT_DEATH(m_Table.Add(nullptr, nullptr, 0, nullptr), "");
}
} // namespace
} // namespace Nuvra
