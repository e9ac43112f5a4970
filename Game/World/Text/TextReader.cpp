/*
 * Reads lines, comma-separated records and key=value pairs from a byte array of UTF-8 text.
 * ReadLine, ReadCSV and ReadDictionary all take their lines from ReadLineUnits, which moves the
 * shared offset forward, so calls can be mixed and each goes on where the last one stopped.
 * Nothing moves the offset back; reading again needs a new reader. Work is done on native UTF-16
 * text, and managed strings are made only for results.
 */
#include "Game/World/Text/TextReader.h"

#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/UnicodeText.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string_view>

namespace Game
{
namespace
{
// Tab, CR and LF lie in this range, so skipping it also skips blank lines and leading tabs. A
// space is 32 and stays.
constexpr uint8_t kLastControlByte = 31;
constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';
constexpr char16_t kEquals = u'=';

std::u16string Units(const char* utf8)
{
    const std::string_view text(utf8);
    std::u16string units(Nuvra::Vorpex::CountUtf16Units(text.data(), text.size()), u'\0');
    Nuvra::Vorpex::DecodeUtf8ToUtf16(text.data(), text.size(), units.data());
    return units;
}

// This and the four functions below decode their text once, on first use, and hand out the same
// string afterwards.
const std::u16string& EscapeText()
{
    static const std::u16string s_Text = Units(Names::kTextEscape);
    return s_Text;
}
const std::u16string& LineSeparator()
{
    static const std::u16string s_Text = Units(Names::kTextLineSeparator);
    return s_Text;
}
const std::u16string& QuotePair()
{
    static const std::u16string s_Text = Units(Names::kTextQuotePair);
    return s_Text;
}
const std::u16string& QuotePairReplacement()
{
    static const std::u16string s_Text = Units(Names::kTextQuotePairReplacement);
    return s_Text;
}
const std::u16string& CommentPrefix()
{
    static const std::u16string s_Text = Units(Names::kTextCommentPrefix);
    return s_Text;
}

void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to)
{
    // An empty pattern is found at every position, so the loop would never end. Searching on after
    // the inserted text keeps a replacement that contains the pattern from being replaced again.
    if (from.empty())
        return;
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

System::String* ToString(std::u16string_view units)
{
    return Nuvra::Vorpex::NewStringFromUtf16(units.data(), units.size());
}

bool IsSpace(char16_t unit)
{
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == u'\u00A0' || unit == u'\u2028' ||
           unit == u'\u2029' || unit == u'\u3000' || unit == u'\uFEFF';
}

std::u16string_view Trim(std::u16string_view text)
{
    // Only the view shrinks and no text is copied, so the result is valid only as long as the text
    // behind it.
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}
} // namespace

TextReader* TextReader::New(System::ArrayOf<uint8_t>* bytes)
{
    TextReader* reader = Nuvra::Vorpex::New<TextReader>();
    // The array is kept, not copied. A null one gives a reader that is already at its end.
    reader->buffer = bytes;
    reader->offset = 0;
    reader->cells = Nuvra::Vorpex::New<Cells>();
    reader->afterReturn = false;
    return reader;
}

TextReader* TextReader::New(NuvraEngine::TextAsset* asset)
{
    return New(asset != nullptr ? asset->get_bytes() : nullptr);
}

bool TextReader::get_canRead() const
{
    return buffer != nullptr && offset < buffer->GetLength();
}

bool TextReader::ReadLineUnits(bool skipControl, std::u16string& line)
{
    const int32_t length = buffer != nullptr ? buffer->GetLength() : 0;
    const uint8_t* bytes = buffer != nullptr ? buffer->GetData() : nullptr;
    // Skipping also takes the LF left over from a CR LF pair. A caller that does not skip has to
    // step over it, which is what afterReturn is for.
    if (skipControl)
        while (offset < length && bytes[offset] <= kLastControlByte)
            ++offset;
    afterReturn = false;
    if (offset >= length)
        return false;
    int32_t end = offset;
    // Searching bytes before decoding is sound, because in UTF-8 the bytes of a multi-byte
    // character are all 128 or more and never look like CR or LF.
    while (end < length && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    const char* start = reinterpret_cast<const char*>(bytes + offset);
    const size_t count = static_cast<size_t>(end - offset);
    line.resize(Nuvra::Vorpex::CountUtf16Units(start, count));
    line.resize(Nuvra::Vorpex::DecodeUtf8ToUtf16(start, count, line.data()));
    afterReturn = end < length && bytes[end] == '\r';
    // Past the one break byte that ended the line (or the end).
    offset = end < length ? end + 1 : end;
    return true;
}

System::String* TextReader::ReadLine(bool skipControl)
{
    std::u16string line;
    if (!ReadLineUnits(skipControl, line))
        return nullptr;
    return ToString(line);
}

TextReader::Cells* TextReader::ReadCSV()
{
    // The same list is returned from every call and emptied here, so a caller must copy the cells
    // it wants to keep before reading the next record.
    cells->Clear();
    std::u16string line;
    if (!ReadLineUnits(true, line))
        return nullptr;
    ReplaceAll(line, EscapeText(), LineSeparator());

    bool quoted = false;
    // fieldStart marks the first unit of the current field and at the unit being looked at. For
    // a,"b,c",d the first comma adds a, the comma inside the quotes is passed over, the closing
    // quote adds b,c and jumps over the comma after it, and d is added after the loop.
    size_t fieldStart = 0;
    size_t at = 0;
    for (;;)
    {
        if (at >= line.size())
        {
            if (!quoted)
                break;
            // A break inside quotes: the field goes on with the next line,
            // read as it is. A CR LF pair is one break, not two.
            if (afterReturn && offset < buffer->GetLength() && buffer->GetData()[offset] == '\n')
                ++offset;
            std::u16string next;
            if (!ReadLineUnits(false, next))
                return nullptr; // still quoted at the end of the data: the record is dropped
            ReplaceAll(next, EscapeText(), LineSeparator());
            // The line only grows at its end, so fieldStart and at stay right and the scan goes on
            // at the joined separator.
            line += LineSeparator();
            line += next;
            continue;
        }
        const char16_t unit = line[at];
        if (quoted)
        {
            if (unit != kQuote)
            {
                ++at;
                continue;
            }
            if (at + 1 < line.size() && line[at + 1] == kQuote)
            {
                at += 2; // a doubled quote stays in the field
                continue;
            }
            std::u16string field = line.substr(fieldStart, at - fieldStart);
            ReplaceAll(field, QuotePair(), QuotePairReplacement());
            cells->Add(ToString(field));
            quoted = false;
            if (at + 1 >= line.size())
                return cells;
            // Stepping over the comma as well keeps it from adding an empty cell after the quoted
            // one.
            at += line[at + 1] == kComma ? 2 : 1;
            fieldStart = at;
            continue;
        }
        if (unit == kQuote)
        {
            quoted = true;
            fieldStart = at + 1;
        }
        else if (unit == kComma)
        {
            cells->Add(ToString(std::u16string_view(line).substr(fieldStart, at - fieldStart)));
            fieldStart = at + 1;
        }
        ++at;
    }
    // Nothing is added after a final comma: a,b, gives two cells, while a,,b gives three with an
    // empty one in the middle.
    if (fieldStart < line.size())
        cells->Add(ToString(std::u16string_view(line).substr(fieldStart)));
    return cells;
}

TextReader::Pairs* TextReader::ReadDictionary()
{
    Pairs* pairs = Nuvra::Vorpex::New<Pairs>();
    std::u16string line;
    while (ReadLineUnits(true, line))
    {
        if (line.compare(0, CommentPrefix().size(), CommentPrefix()) == 0)
            continue;
        const size_t split = line.find(kEquals);
        // Skips lines with no equals sign, with nothing before it or with nothing after it. Only
        // the first sign splits, so a=b=c gives the key a and the value b=c.
        if (split == std::u16string::npos || split == 0 || split + 1 >= line.size())
            continue;
        // Trimmed before the escapes are replaced, so line separators they put at either end of
        // the value are kept.
        std::u16string value(Trim(std::u16string_view(line).substr(split + 1)));
        ReplaceAll(value, EscapeText(), LineSeparator());
        pairs->Set(ToString(Trim(std::u16string_view(line).substr(0, split))), ToString(value));
    }
    return pairs;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TextReader, "Game", "TextReader", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(buffer, kFieldPrivate)
    VORPEX_FIELD(offset, kFieldPrivate)
    VORPEX_FIELD(cells, kFieldPrivate)
    VORPEX_FIELD(afterReturn, kFieldPrivate)
    VORPEX_METHOD(ReadLine)
    VORPEX_METHOD(ReadCSV)
    VORPEX_METHOD(ReadDictionary)
VORPEX_END_CLASS()
