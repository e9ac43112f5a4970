/*
 * Expands a composite format such as "{0,5:F2}" in one pass over its UTF-8 bytes. Plain bytes are
 * copied, and each item is read as an index, an optional alignment and an optional format before
 * its argument is rendered and padded. The number and space readers move the same cursor as the
 * main loop, so each step starts where the last one stopped. A malformed item or an index outside
 * the arguments raises FormatException, and no partial text is returned.
 */
#include "Game/Core/Support/CompositeFormat.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <charconv>
#include <string>

namespace Game
{
namespace
{
// The class library's limits on an item's index and alignment.
constexpr int32_t kMaxIndex = 1000000;
constexpr int32_t kMaxAlignment = 1000000;
constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kIndexOutside =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";

[[noreturn]] void RaiseFormat(const char* message)
{
    Nuvra::Vorpex::RaiseException(System::FormatException::VorpexClass(), message);
}

// Reads digits from `at` and leaves the cursor on the first character that is not one. Fails when
// there is no digit or the value reaches `limit`: 999999 passes for a limit of 1000000, 1000000
// does not.
bool ReadNumber(const std::string& text, size_t& at, int32_t limit, int32_t& value)
{
    const size_t start = at;
    int64_t number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    {
        // The limit is tested after every digit, so the number stays below ten times the limit and
        // a long run of digits cannot overflow.
        number = number * 10 + (text[at] - '0');
        if (number >= limit)
            return false;
        ++at;
    }
    value = static_cast<int32_t>(number);
    return at > start;
}

void SkipSpaces(const std::string& text, size_t& at)
{
    while (at < text.size() && text[at] == ' ')
        ++at;
}

// Alignment pads by characters, not bytes.
size_t CharacterCount(const std::string& utf8)
{
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx and are not counted, so a two-byte
    // letter such as C3 A9 adds one.
    size_t count = 0;
    for (unsigned char byte : utf8)
        count += (byte & 0xC0u) != 0x80u;
    return count;
}
} // namespace

System::String* CompositeFormat::Format(System::String* format, System::ArrayOf<System::Object*>* args)
{
    if (format == nullptr)
        Nuvra::Vorpex::RaiseException(System::ArgumentNullException::VorpexClass(),
                                      "Value cannot be null.\nParameter name: format");
    const std::string text = Nuvra::Vorpex::StringToUtf8(format).c_str();
    // A null array counts as no arguments: text without items still formats, while a well-formed
    // item fails the index check.
    const int32_t count = args != nullptr ? args->GetLength() : 0;
    std::string out;
    out.reserve(text.size() + 16);
    size_t at = 0;
    while (at < text.size())
    {
        // Looking at single bytes is enough, because a brace byte never occurs inside a multi-byte
        // UTF-8 character.
        const char c = text[at];
        if (c == '}')
        {
            if (at + 1 < text.size() && text[at + 1] == '}')
            {
                out += '}';
                at += 2;
                continue;
            }
            RaiseFormat(kBadFormat);
        }
        if (c != '{')
        {
            out += c;
            ++at;
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '{')
        {
            out += '{';
            at += 2;
            continue;
        }
        // The index must follow the brace at once: "{ 0}" is rejected, while "{0 }" passes because
        // spaces are skipped after the number.
        ++at;
        int32_t index = 0;
        if (!ReadNumber(text, at, kMaxIndex, index))
            RaiseFormat(kBadFormat);
        SkipSpaces(text, at);
        int32_t alignment = 0;
        bool leftAlign = false;
        if (at < text.size() && text[at] == ',')
        {
            ++at;
            SkipSpaces(text, at);
            if (at < text.size() && text[at] == '-')
            {
                leftAlign = true;
                ++at;
            }
            if (!ReadNumber(text, at, kMaxAlignment, alignment))
                RaiseFormat(kBadFormat);
            SkipSpaces(text, at);
        }
        std::string itemFormat;
        if (at < text.size() && text[at] == ':')
        {
            ++at;
            while (at < text.size() && text[at] != '}')
            {
                // Inside a format, doubled braces stand for one.
                if (text[at] == '{' && !(at + 1 < text.size() && text[at + 1] == '{'))
                    RaiseFormat(kBadFormat);
                if ((text[at] == '{' || text[at] == '}') && at + 1 < text.size() && text[at + 1] == text[at])
                    ++at;
                itemFormat += text[at++];
            }
        }
        if (at >= text.size() || text[at] != '}')
            RaiseFormat(kBadFormat);
        ++at;
        // Tested once the whole item is read, so a malformed item reports the format error first.
        // The index cannot be negative, since ReadNumber accepts no sign.
        if (index >= count)
            RaiseFormat(kIndexOutside);
        const std::string argument =
            NuvraEngine::FormatArgument((*args)[index], itemFormat.empty() ? nullptr : itemFormat.c_str()).c_str();
        const size_t width = CharacterCount(argument);
        // Compared before subtracting because the sizes are unsigned. "{0,5}" with "42" gets 3
        // spaces in front, "{0,-5}" gets them behind, and an argument wider than the alignment is
        // kept whole.
        const size_t pad = static_cast<size_t>(alignment) > width ? static_cast<size_t>(alignment) - width : 0;
        if (!leftAlign)
            out.append(pad, ' ');
        out += argument;
        if (leftAlign)
            out.append(pad, ' ');
    }
    return Nuvra::Vorpex::NewString(out.data(), out.size());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CompositeFormat, "Game", "CompositeFormat", NuvraEngine::kGameScriptImageName,
                   kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD(Format)
VORPEX_END_CLASS()
