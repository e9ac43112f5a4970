#include "Runtime/Text/FontCharacterTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra
{
namespace
{
// The font's character record as far as the table cares, plus a payload
// that shows which record is kept.
struct TestCharacter
{
    uint32_t m_Index;
    float m_Advance;
    int32_t m_Size;
    uint32_t m_Style;
};

std::vector<FontCharacterKey> KeysOf(const FontCharacterTable<TestCharacter>& table)
{
    std::vector<FontCharacterKey> keys;
    for (const TestCharacter& character : table)
        keys.push_back(GetFontCharacterKey(character));
    return keys;
}

TEST(FontCharacterTable, KeepsRecordsInKeyOrder)
{
    FontCharacterTable<TestCharacter> table;
    // Inserted out of order; an index above 2^31 sorts as unsigned, a
    // negative size as signed, a style above 2^31 as unsigned.
    const TestCharacter characters[] = {
        {66, 0, 0, 0},  {4000000000u, 0, 0, 0}, {65, 0, 13, 0}, {65, 0, 12, 1},
        {65, 0, 12, 0}, {65, 0, -1, 0},         {65, 0, 0, 0},  {65, 0, 12, 0x80000000u},
    };
    for (const TestCharacter& character : characters)
        EXPECT_TRUE(table.Insert(character).second);

    const std::vector<FontCharacterKey> keys = KeysOf(table);
    const FontCharacterKey expected[] = {
        {65, -1, 0}, {65, 0, 0}, {65, 12, 0}, {65, 12, 1}, {65, 12, 0x80000000u},
        {65, 13, 0}, {66, 0, 0}, {4000000000u, 0, 0},
    };
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(keys[i].m_Index, expected[i].m_Index) << i;
        EXPECT_EQ(keys[i].m_Size, expected[i].m_Size) << i;
        EXPECT_EQ(keys[i].m_Style, expected[i].m_Style) << i;
    }
}

TEST(FontCharacterTable, FindsExactKeysOnly)
{
    FontCharacterTable<TestCharacter> table;
    table.Insert({65, 1.5f, 12, 0});
    table.Insert({65, 2.5f, 12, 1});
    table.Insert({300, 3.5f, 12, 0});

    auto found = table.Find({65, 12, 1});
    ASSERT_NE(found, table.end());
    EXPECT_EQ(found->m_Advance, 2.5f);
    EXPECT_EQ(table.Find({65, 12, 2}), table.end()); // between two records
    EXPECT_EQ(table.Find({64, 12, 0}), table.end()); // before the first
    EXPECT_EQ(table.Find({301, 0, 0}), table.end()); // after the last
    const FontCharacterTable<TestCharacter> empty;
    EXPECT_EQ(empty.Find({65, 12, 0}), empty.end());
}

TEST(FontCharacterTable, InsertingAPresentKeyKeepsTheStoredRecord)
{
    FontCharacterTable<TestCharacter> table;
    table.Insert({65, 1.0f, 12, 0});
    const auto [position, inserted] = table.Insert({65, 9.0f, 12, 0});
    EXPECT_FALSE(inserted);
    EXPECT_EQ(position->m_Advance, 1.0f);
    EXPECT_EQ(table.size(), 1u);
}
} // namespace
} // namespace Nuvra
