// The run's table readers over table texts: line breaks and the empty last
// line, labels and fields, the alias separator, difficulty and fixed
// sections, comments, the column reader, the number faults and floats that
// read alike under a comma-decimal locale.

#include "Game/Run/Tables/TableReaders.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using namespace TableReaders;
using Rows = std::vector<std::vector<int32_t>>;

Rows Values(RowList* rows)
{
    Rows values;
    for (int32_t i = 0; i < rows->GetCount(); ++i)
        values.emplace_back((*rows)[i]->GetData(), (*rows)[i]->GetData() + (*rows)[i]->GetLength());
    return values;
}

std::vector<int32_t> Values(IntArray* array)
{
    return std::vector<int32_t>(array->GetData(), array->GetData() + array->GetLength());
}

std::vector<int32_t> Values(IntList* list)
{
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        values.push_back((*list)[i]);
    return values;
}

Nuvra::Vorpex::ScriptingClass* RaisedClass(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        return raised.GetException()->GetScriptingClass();
    }
    return nullptr;
}

Nuvra::Vorpex::ScriptingClass* FormatFault() { return System::FormatException::VorpexClass(); }
Nuvra::Vorpex::ScriptingClass* OverflowFault() { return System::OverflowException::VorpexClass(); }
Nuvra::Vorpex::ScriptingClass* IndexFault() { return System::IndexOutOfRangeException::VorpexClass(); }

TEST(TableReaders, RowsKeepEmptyLinesAndAFinalLineBreakMakesOneMoreEmptyRow)
{
    struct Case
    {
        const char* m_Text;
        Rows m_Rows;
    };
    const Case cases[] = {
        {"a 3 4 5", {{3, 4, 5}}},
        {"a 3 4 5\n", {{3, 4, 5}, {}}},
        {"a 3 4 5\r\nb 6\r\n", {{3, 4, 5}, {6}, {}}},     // a Windows line end is one break
        {"a 1\n\nlabel\nb 2", {{1}, {}, {}, {2}}},        // a blank line and a label alone are empty rows
        {"// heading\na 1\n// note\nb -2", {{1}, {-2}}}, // comments are no rows
        {"a,7 8", {{7, 8}}},                             // the alias separates as a space does
        {"a +7 -0 \t9", {{7, 0, 9}}},                     // signs and white space around the digits
        {"a -2147483648 2147483647", {{-2147483648, 2147483647}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Values(ReadRows(c.m_Text)), c.m_Rows) << c.m_Text;

    // The trailing empty row stops a first-column read with the index error.
    EXPECT_EQ(Values(FirstColumn(ReadRows("a 3\nb 4"))), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(RaisedClass([] { FirstColumn(ReadRows("a 3\nb 4\n")); }), IndexFault());
    EXPECT_EQ(RaisedClass([] { FirstColumn(ReadRows("a 3\nlabel")); }), IndexFault());
}

TEST(TableReaders, EmptyOrForeignFieldsAreFormatFaultsAndBigNumbersOverflow)
{
    struct Case
    {
        const char* m_Text;
        Nuvra::Vorpex::ScriptingClass* (*m_Fault)();
    };
    const Case cases[] = {
        {"a 3  4", &FormatFault},  // two spaces: an empty field between
        {"a 3 ", &FormatFault},    // a trailing space
        {"a 3.5", &FormatFault},   // not an integer
        {"a x", &FormatFault},
        {"a 4x", &FormatFault},
        {"a -", &FormatFault},
        {"a +-3", &FormatFault},
        {"a --3", &FormatFault},
        {"a 0x10", &FormatFault},
        {"a 2147483648", &OverflowFault},
        {"a -2147483649", &OverflowFault},
        {"a 99999999999999999999", &OverflowFault},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedClass([&] { ReadRows(c.m_Text); }), c.m_Fault()) << c.m_Text;
}

TEST(TableReaders, ASectionRunsFromItsHeaderToTheNextHeaderAndMatchesByPrefix)
{
    const char* text = "a 1\n"
                       "#D1\n"
                       "b 10\n"
                       "#D2\n"
                       "c 20\n"
                       "// a comment neither counts nor ends the section\n"
                       "d 21\n"
                       "#D3\n"
                       "e 30\n";
    EXPECT_EQ(Values(ReadSectionRows(text, "D2")), (Rows{{20}, {21}}));
    // The last section runs to the end of the text, its empty last line too.
    EXPECT_EQ(Values(ReadSectionRows(text, "D3")), (Rows{{30}, {}}));
    // An absent label is an empty result, not a fault.
    EXPECT_EQ(ReadSectionRows(text, "D4")->GetCount(), 0);
    // Only the first matching header is read; a header for 20 matches 2.
    EXPECT_EQ(Values(ReadSectionRows("#D20\na 5\n#D2\na 6", "D2")), (Rows{{5}}));
    // Lines before the header and faults outside the section are not read.
    EXPECT_EQ(Values(ReadSectionRows("x bad\n#Spare\ns 4\n#D1\ny bad", "Spare")), (Rows{{4}}));
}

TEST(TableReaders, LabelsAndTheColumnSplitOnlyAtSpaces)
{
    LabelList* labels = ReadLabels("1Cave 3 1\n// skipped\n12Hall,2 5");
    ASSERT_EQ(labels->GetCount(), 2);
    EXPECT_EQ(std::string(Nuvra::Vorpex::StringToUtf8((*labels)[0]).c_str()), "1Cave");
    // No alias replacement: the label runs up to the first space.
    EXPECT_EQ(std::string(Nuvra::Vorpex::StringToUtf8((*labels)[1]).c_str()), "12Hall,2");
    EXPECT_EQ(RaisedClass([] { ReadLabels("1Cave 3\nlonely"); }), System::ArgumentOutOfRangeException::VorpexClass());
    EXPECT_EQ(RaisedClass([] { ReadLabels("1Cave 3\n"); }), System::ArgumentOutOfRangeException::VorpexClass());

    // The second field of lines with two or more fields; the alias stays
    // inside the first field.
    EXPECT_EQ(Values(ReadColumn("a 12 99\nlabel\n// c 5\nb,7 8\n")), (std::vector<int32_t>{12, 8}));
    EXPECT_EQ(RaisedClass([] { ReadColumn("a  5"); }), FormatFault());
}

TEST(TableReaders, FloatsReadThePointWhateverTheProcessLocaleSays)
{
    const std::vector<float> expected = {2.5f, -0.25f, 100.0f, 3.0f, 1250.5f};
    for (const char* name : {"C", "de_DE.UTF-8"})
    {
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " (the locales-all package provides it)";
        std::locale::global(std::locale(name));
        // The alias turns "1,250.5" into two fields in a row read, so the
        // group separator shows through the parser alone.
        FloatRowList* rows = ReadSectionFloatRows("#D1\nt 2.5 -0.25 1e2 +3", "D1");
        ASSERT_EQ(rows->GetCount(), 1) << name;
        std::vector<float> values((*rows)[0]->GetData(), (*rows)[0]->GetData() + (*rows)[0]->GetLength());
        values.push_back(ParseFloat("1,250.5"));
        EXPECT_EQ(values, expected) << name;
        EXPECT_EQ(RaisedClass([] { ParseFloat("2,5"); }), nullptr) << name; // a group comma, read as 25
        EXPECT_EQ(ParseFloat("2,5"), 25.0f) << name;
        EXPECT_EQ(RaisedClass([] { ParseFloat("inf"); }), FormatFault()) << name;
        EXPECT_EQ(RaisedClass([] { ParseFloat(""); }), FormatFault()) << name;
        EXPECT_EQ(RaisedClass([] { ParseFloat("1e39"); }), OverflowFault()) << name;
        EXPECT_EQ(ParseFloat("1e-50"), 0.0f) << name;
    }
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}
} // namespace
} // namespace Game::Testing
