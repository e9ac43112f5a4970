/*
 * Parses table text into managed lists and arrays. Each reader pulls lines from a LineCutter and
 * skips comments; ReadRowsOf is the shared core for integer and float rows, over the whole text or
 * one section, and has ParseRecord drop each line's label and parse the rest. ReadLabels and
 * ReadColumn split lines themselves and do not apply the comma alias. A bad field raises a managed
 * exception, so a caller gets a complete result or none, and no state is kept between calls.
 */
#include "Game/Run/Tables/TableReaders.h"

#include "Game/Run/Tables/TableFormat.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace Game::TableReaders
{
namespace
{
using namespace TableFormat;

[[noreturn]] void RaiseFormat(std::string_view field)
{
    const std::string message = "Input string was not in a correct format: \"" + std::string(field) + "\"";
    Nuvra::Vorpex::RaiseException(System::FormatException::VorpexClass(), message.c_str());
}

[[noreturn]] void RaiseOverflow(std::string_view field, const char* type)
{
    const std::string message =
        "Value was either too large or too small for " + std::string(type) + ": \"" + std::string(field) + "\"";
    Nuvra::Vorpex::RaiseException(System::OverflowException::VorpexClass(), message.c_str());
}

// A fixed ASCII set, so the process locale has no say in what Trim removes.
bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view field)
{
    while (!field.empty() && IsWhiteSpace(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && IsWhiteSpace(field.back()))
        field.remove_suffix(1);
    return field;
}

// The text cut at either line break, empty pieces kept: each call hands
// out the next line until the text is used up.
class LineCutter
{
public:
    // Holds a view, not a copy, and the lines it hands out point into the same text, so the
    // caller's buffer must outlive them.
    explicit LineCutter(std::string_view text) : m_Text(text) {}
    bool Next(std::string_view& line)
    {
        if (m_Done)
            return false;
        const std::string_view breakA = kLineBreakA;
        const std::string_view breakB = kLineBreakB;
        // "a\r\nb\n" gives "a", "b" and an empty last line, and an empty text gives one empty
        // line. A lone "\r" is no break and stays in its line.
        for (size_t at = m_Start; at < m_Text.size(); ++at)
        {
            size_t length = 0;
            if (m_Text.compare(at, breakA.size(), breakA) == 0)
                length = breakA.size();
            else if (m_Text.compare(at, breakB.size(), breakB) == 0)
                length = breakB.size();
            if (length == 0)
                continue;
            line = m_Text.substr(m_Start, at - m_Start);
            m_Start = at + length;
            return true;
        }
        // The piece after the last break is a line too, empty or not.
        line = m_Text.substr(m_Start);
        m_Done = true;
        return true;
    }

private:
    std::string_view m_Text;
    size_t m_Start = 0;
    bool m_Done = false;
};

bool StartsWith(std::string_view line, std::string_view prefix)
{
    return line.compare(0, prefix.size(), prefix) == 0;
}

// Looks at the very start of the line only: an indented "//" is read as a record.
bool IsComment(std::string_view line)
{
    return StartsWith(line, kCommentPrefix);
}

bool IsSectionHeader(std::string_view line)
{
    return StartsWith(line, kSectionPrefix);
}

// Only the start of the heading is compared, so "D1" matches "#D1" but also "#D10". Where one
// label begins another, the shorter one's section has to come first in the text.
bool IsHeaderOf(std::string_view line, std::string_view label)
{
    const std::string_view prefix = kSectionPrefix;
    return StartsWith(line, prefix) && StartsWith(line.substr(prefix.size()), label);
}

// The fields of a record line at single spaces, empty fields kept.
template <class Visit>
void ForEachField(std::string_view line, Visit&& visit)
{
    // "a  b" with two spaces gives "a", an empty field and "b". An empty line gives one empty
    // field.
    size_t start = 0;
    for (;;)
    {
        const size_t space = line.find(' ', start);
        if (space == std::string_view::npos)
        {
            visit(line.substr(start));
            return;
        }
        visit(line.substr(start, space - start));
        start = space + 1;
    }
}

// A record's values (every field after the label), the alias read as a
// space.
template <class T, class Parse>
System::ArrayOf<T>* ParseRecord(std::string_view line, Parse parse, std::string& scratch, std::vector<T>& values)
{
    // Works on a copy because the source is a read-only view; the caller passes in the buffers so
    // they are reused from line to line. "tier1,60 5 3 1" becomes "tier1 60 5 3 1" and yields {60,
    // 5, 3, 1}.
    scratch.assign(line);
    for (char& c : scratch)
        if (c == kSeparatorAlias)
            c = ' ';
    values.clear();
    bool label = true;
    // The first field is dropped unparsed, so a blank line gives an empty row. A doubled or
    // trailing space leaves an empty field after the label, which the parser rejects.
    ForEachField(std::string_view(scratch), [&](std::string_view field) {
        if (label)
            label = false;
        else
            values.push_back(parse(field));
    });
    System::ArrayOf<T>* row = Nuvra::Vorpex::NewArray<T>(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*row)[static_cast<int32_t>(i)] = values[i];
    return row;
}

// Rows of the whole text (label empty: no section) or of the first section
// headed by the label.
template <class T, class Parse>
System::Collections::Generic::List<System::ArrayOf<T>*>* ReadRowsOf(std::string_view text, const std::string_view* label,
                                                                    Parse parse)
{
    auto* rows = Nuvra::Vorpex::New<System::Collections::Generic::List<System::ArrayOf<T>*>>();
    std::string scratch;
    std::vector<T> values;
    bool inside = label == nullptr;
    LineCutter lines(text);
    std::string_view line;
    while (lines.Next(line))
    {
        // Without a label, headings are not recognised: "#D1" would be taken as a record and add
        // an empty row.
        if (label != nullptr)
        {
            if (IsSectionHeader(line))
            {
                // The next heading ends the read, so a second section under the same label is not
                // reached. If no heading matches, the list comes back empty and nothing is raised.
                if (inside)
                    break;
                inside = IsHeaderOf(line, *label);
                continue;
            }
            if (!inside)
                continue;
        }
        if (IsComment(line))
            continue;
        rows->Add(ParseRecord<T>(line, parse, scratch, values));
    }
    return rows;
}
} // namespace

int32_t ParseInt(std::string_view field)
{
    std::string_view digits = Trim(field);
    // from_chars reads a minus itself; a plus is dropped, and a second sign
    // after either is a format fault.
    if (!digits.empty() && digits.front() == '+')
    {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            RaiseFormat(field);
    }
    if (digits.empty() || digits.front() == '+' || (digits.front() == '-' && digits.size() == 1))
        RaiseFormat(field);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    if (error == std::errc::result_out_of_range)
        RaiseOverflow(field, "an Int32");
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 with the end
    // short of the field; this test turns that into a format fault.
    if (error != std::errc() || end != digits.data() + digits.size())
        RaiseFormat(field);
    return value;
}

float ParseFloat(std::string_view field)
{
    std::string_view number = Trim(field);
    if (!number.empty() && number.front() == '+')
    {
        number.remove_prefix(1);
        if (!number.empty() && number.front() == '-')
            RaiseFormat(field);
    }
    if (number.empty() || number.front() == '+')
        RaiseFormat(field);
    // Digit-group commas of the integer part are dropped; the point is
    // always '.', whatever the process locale says.
    std::string plain;
    const size_t point = std::min(number.find_first_of(".eE"), number.size());
    for (size_t i = 0; i < number.size(); ++i)
    {
        // "1,234.5" becomes "1234.5". A comma without a digit before it, or one after the point,
        // is kept and then fails the character check below, as in ",5" or "1.2,3".
        if (number[i] == ',' && i < point && i > 0 && std::isdigit(static_cast<unsigned char>(number[i - 1])))
            continue;
        plain.push_back(number[i]);
    }
    for (char c : plain)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            RaiseFormat(field); // no hex, no infinity or NaN words
    float value = 0.0f;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
    {
        // Underflow towards zero is not an overflow: the value is 0.
        double wide = 0.0;
        // The float parse reports the same error for too large and too small, so a double tells
        // them apart: 1e-50 is below 1 and gives 0, while 1e50 is not and raises.
        const auto [wideEnd, wideError] = std::from_chars(plain.data(), plain.data() + plain.size(), wide);
        if (wideError == std::errc() && wideEnd == plain.data() + plain.size() && std::fabs(wide) < 1.0)
            return wide < 0.0 ? -0.0f : 0.0f;
        RaiseOverflow(field, "a Single");
    }
    if (error != std::errc() || end != plain.data() + plain.size())
        RaiseFormat(field);
    return value;
}

RowList* ReadRows(std::string_view text)
{
    return ReadRowsOf<int32_t>(text, nullptr, &ParseInt);
}

RowList* ReadSectionRows(std::string_view text, std::string_view label)
{
    return ReadRowsOf<int32_t>(text, &label, &ParseInt);
}

FloatRowList* ReadSectionFloatRows(std::string_view text, std::string_view label)
{
    return ReadRowsOf<float>(text, &label, &ParseFloat);
}

LabelList* ReadLabels(std::string_view text)
{
    auto* labels = Nuvra::Vorpex::New<LabelList>();
    LineCutter lines(text);
    std::string_view line;
    while (lines.Next(line))
    {
        if (IsComment(line))
            continue;
        // Cuts at a space only, so "RoomA,40 5" gives the label "RoomA,40". A blank line has no
        // space and raises.
        const size_t space = line.find(' ');
        if (space == std::string_view::npos)
        {
            const std::string message = "A label line has no space after its label: \"" + std::string(line) + "\"";
            Nuvra::Vorpex::RaiseException(System::ArgumentOutOfRangeException::VorpexClass(), message.c_str());
        }
        // The length is passed because the view points into the larger text and has no terminator
        // after the label.
        labels->Add(Nuvra::Vorpex::NewString(line.data(), space));
    }
    return labels;
}

IntArray* ReadColumn(std::string_view text)
{
    std::vector<int32_t> values;
    LineCutter lines(text);
    std::string_view line;
    while (lines.Next(line))
    {
        if (IsComment(line))
            continue;
        int32_t field = 0;
        ForEachField(line, [&](std::string_view text) {
            // Takes the second field and leaves the rest unparsed: "a 5 x" gives 5. A line with a
            // single field adds nothing, so later values move up one index.
            if (field++ == 1)
                values.push_back(ParseInt(text));
        });
    }
    IntArray* column = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*column)[static_cast<int32_t>(i)] = values[i];
    return column;
}

IntList* FirstColumn(RowList* rows)
{
    auto* column = Nuvra::Vorpex::New<IntList>();
    for (int32_t i = 0; i < rows->GetCount(); ++i)
    {
        IntArray* row = (*rows)[i];
        // Rows come without their label, so element 0 is the first value after it. The number in
        // the message counts records from 0, with comment lines left out.
        if (row->GetLength() == 0)
        {
            const std::string message = "Index was outside the bounds of the array: row " + std::to_string(i) +
                                        " of a first-column table has no value";
            Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), message.c_str());
        }
        column->Add((*row)[0]);
    }
    return column;
}
} // namespace Game::TableReaders
