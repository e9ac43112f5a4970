/*
 * Checks how UTF16String converts UTF-8, copies, and borrows outside characters, and above all who
 * owns the units after each step. Empty text is a null pointer with length 0 and nothing owned.
 */
#include "Runtime/Core/Containers/UTF16String.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
std::u16string Units(const UTF16String& text)
{
    // The length is passed along, so the comparison does not depend on a terminator.
    return text.GetText() == nullptr ? std::u16string() : std::u16string(text.GetText(), text.GetLength());
}

TEST(UTF16String, ConvertsFromUtf8IntoOwnedStorage)
{
    // The literal is split because the hex escape would otherwise take the following "e" as
    // another digit.
    const UTF16String text("Gr\xC3\xBC\xC3\x9F"
                           "e \xF0\x9F\x98\x80");
    EXPECT_TRUE(text.OwnsData());
    EXPECT_EQ(Units(text), u"Gr\u00FC\u00DFe \U0001F600");
    // Six characters of one unit each, plus a surrogate pair for the last one.
    EXPECT_EQ(text.GetLength(), 8);

    const UTF16String empty("");
    EXPECT_EQ(empty.GetText(), nullptr);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_FALSE(empty.OwnsData());

    // An overlong sequence is illegal UTF-8; it discards the whole text, including the valid "ab".
    const UTF16String illegal("ab\xC0\xAF");
    EXPECT_EQ(illegal.GetLength(), 0);
}

TEST(UTF16String, CopiesOwnTheirUnits)
{
    UTF16String original("copy me");
    UTF16String copy(original);
    EXPECT_TRUE(copy.OwnsData());
    EXPECT_NE(copy.GetText(), original.GetText());
    EXPECT_EQ(Units(copy), u"copy me");

    UTF16String assigned("something else");
    assigned = original;
    EXPECT_EQ(Units(assigned), u"copy me");
    assigned = UTF16String("");
    EXPECT_EQ(assigned.GetText(), nullptr);
    EXPECT_FALSE(assigned.OwnsData());
}

TEST(UTF16String, BorrowsCharactersWithoutCopying)
{
    const char16_t characters[] = u"managed";
    UTF16String text("owned first");
    text.BorrowFrom(characters, 7);
    EXPECT_EQ(text.GetText(), characters);
    EXPECT_EQ(text.GetLength(), 7);
    EXPECT_FALSE(text.OwnsData());

    // A copy of a borrowing string owns its own units.
    const UTF16String copy(text);
    EXPECT_TRUE(copy.OwnsData());
    EXPECT_EQ(Units(copy), u"managed");

    // A null pointer overrides the count of 3.
    text.BorrowFrom(nullptr, 3);
    EXPECT_EQ(text.GetText(), nullptr);
    EXPECT_EQ(text.GetLength(), 0);
}
} // namespace
} // namespace Nuvra
