// The JSON text parser: one left-to-right pass over the UTF-16 code units,
// driven by a table of twelve states with a stack of pending keys and the
// chain of open containers (each container's node names its parent), so no
// recursion. It accepts what the writer produces and is lenient where the
// stored format always was: trailing commas, text after the top-level
// object and a closing bracket of the other kind are accepted. Positions in
// failure messages are code-unit indices.
//
// Every failure logs one error line and raises (JsonLog::Error); no partial
// document is returned.

#include "Game/World/Json/JsonArrayNode.h"
#include "Game/World/Json/JsonLog.h"
#include "Game/World/Json/JsonNumbers.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonParseState.h"
#include "Game/World/Json/JsonValueNode.h"

#include "Platform/Vorpex/GCVector.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/Word.h"

#include <string>
#include <string_view>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// The member an array text is parsed under (JsonArrayNode::Parse).
constexpr char16_t kArrayWrapperKey[] = u"array";

// Space, line and paragraph separators, and U+0009..U+000D and U+0085.
bool IsWhiteSpace(char16_t c)
{
    // U+00A0, the no-break space, counts as white space here too, so it may stand between tokens
    // like an ordinary space.
    if (c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0)
        return true;
    // Nothing from U+00A1 to U+167F is white space, so ordinary letters leave here before the
    // longer test.
    if (c < 0x1680)
        return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Unicode decimal digits (category Nd) of the basic plane: each run is ten
// code points from its zero. Only ASCII digits make a number; the others
// start one and fail as an invalid number, as any reader of the format must.
bool IsDecimalDigit(char16_t c)
{
    // The zeros must stay in ascending order, because the loop stops at the first zero above the
    // character. For "A" (0x41) the first run ends at 0x39 and the next zero is 0x0660, so the
    // answer is false after two steps.
    static constexpr char16_t kZeros[] = {
        0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6,
        0x0D66, 0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80,
        0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0,
        0xFF10};
    for (char16_t zero : kZeros)
    {
        if (c < zero)
            return false;
        if (c <= zero + 9)
            return true;
    }
    return false;
}

// Holds the state of one parse and is used for a single Run. The text is a view into the string's
// own characters, so the string has to outlive the parser.
class Parser
{
public:
    // The string must not be null; JsonObjectNode::Parse tests that before it builds a parser.
    explicit Parser(const System::String* text) : m_Text(text->GetChars(), static_cast<size_t>(text->GetLength())) {}

    JsonObjectNode* Run();

private:
    [[noreturn]] void Fail(const char* expected, int64_t position) const;
    [[noreturn]] void FailWith(const char* message) const;
    size_t SkipWhiteSpace(size_t position) const;
    // On entry the position is at the opening quote; on return it is at the closing quote, and the
    // step at the bottom of Run's loop moves past it.
    System::String* ParseText(size_t& position) const;
    void Store(JsonValueNode* container, JsonValueNode* value);
    // "}" or "]": the finished container moves into its parent, or is the
    // result when it has none.
    JsonObjectNode* Close(bool isObject);
    bool Matches(size_t position, std::u16string_view word) const;

    std::u16string_view m_Text;
    // The innermost open container, null until the first bracket is read. Its parent links lead
    // outwards to the top-level object.
    JsonValueNode* m_Current = nullptr;
    // Keys whose values are not stored yet, innermost last. In {"a":{"b":1}} the stack grows to a,
    // b; the number takes b, and closing the inner object takes a.
    Nuvra::Vorpex::GCVector<System::String*> m_Keys;
    // Tells Run that Close returned the result. The returned pointer alone is not the signal,
    // since a nested container gives null and parsing goes on.
    bool m_Done = false;
};

void Parser::FailWith(const char* message) const
{
    JsonLog::Error(NewString(message));
}

void Parser::Fail(const char* expected, int64_t position) const
{
    const std::string message =
        std::string("JSON parse error: ") + expected + " expected at position " + std::to_string(position);
    FailWith(message.c_str());
}

size_t Parser::SkipWhiteSpace(size_t position) const
{
    while (position < m_Text.size() && IsWhiteSpace(m_Text[position]))
        ++position;
    return position;
}

System::String* Parser::ParseText(size_t& position) const
{
    // An opening quote that is the last unit of the text fails here too, as no closing quote can
    // follow it.
    if (position >= m_Text.size() || m_Text[position] != u'"' || position + 1 == m_Text.size())
        Fail("\"", static_cast<int64_t>(position));
    size_t close = m_Text.find(u'"', position + 1);
    while (close != std::u16string_view::npos && m_Text[close - 1] == u'\\')
        close = m_Text.find(u'"', close + 1);
    if (close == std::u16string_view::npos)
        Fail("\"", static_cast<int64_t>(position + 1));
    // The text between the quotes, without them: quotes at 4 and 8 give three units from 5.
    const std::u16string_view raw = m_Text.substr(position + 1, close - position - 1);
    position = close;

    // \uXXXX escapes decode in one pass, left to right: what an escape
    // produces is never read again, so an escaped backslash stays one.
    if (raw.find(u'\\') == std::u16string_view::npos)
        return Nuvra::Vorpex::NewStringFromUtf16(raw.data(), raw.size());
    std::u16string decoded;
    decoded.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == u'\\' && i + 5 < raw.size() && raw[i + 1] == u'u')
        {
            const int a = Nuvra::HexDigitValue(raw[i + 2]);
            const int b = Nuvra::HexDigitValue(raw[i + 3]);
            const int c = Nuvra::HexDigitValue(raw[i + 4]);
            const int d = Nuvra::HexDigitValue(raw[i + 5]);
            if (a >= 0 && b >= 0 && c >= 0 && d >= 0)
            {
                decoded.push_back(static_cast<char16_t>((a << 12) | (b << 8) | (c << 4) | d));
                // Five here and one from the loop step pass the six units of the escape.
                i += 5;
                continue;
            }
        }
        decoded.push_back(raw[i]);
    }
    return Nuvra::Vorpex::NewStringFromUtf16(decoded.data(), decoded.size());
}

// An array takes the value at its end. An object takes it under the most recent pending key, which
// is used up by this, so each value stored in an object must have had its key pushed first.
void Parser::Store(JsonValueNode* container, JsonValueNode* value)
{
    if (container != nullptr && container->kind == JsonNodeKind::Array)
    {
        container->arrayNode->Add(value);
        return;
    }
    if (container != nullptr && container->kind == JsonNodeKind::Object && !m_Keys.empty())
    {
        System::String* key = m_Keys.back();
        m_Keys.pop_back();
        // A key that occurs twice in the text keeps its first place and gets the later value.
        container->objectNode->Set(key, value);
        return;
    }
    FailWith("JSON parse error: the enclosing container is neither an object nor an array");
}

JsonObjectNode* Parser::Close(bool isObject)
{
    JsonValueNode* parent = m_Current->parent;
    if (parent == nullptr)
    {
        m_Done = true;
        return m_Current->objectNode;
    }
    // The finished container gets a new node without a parent link; the node that carried the link
    // while it was open is left behind. That is why nodes of a finished document do not point
    // upwards.
    JsonValueNode* finished = isObject ? JsonValueNode::FromObject(m_Current->objectNode)
                                       : JsonValueNode::FromArray(m_Current->arrayNode);
    if (parent->kind != JsonNodeKind::Object && parent->kind != JsonNodeKind::Array)
        FailWith("JSON parse error: the enclosing container is neither an object nor an array");
    Store(parent, finished);
    m_Current = parent;
    return nullptr;
}

// The position must be inside the text, or the subtraction would wrap; Run checks this before each
// state. Only the prefix is compared: "truex" matches "true" and then fails at the "x", which is
// no separator.
bool Parser::Matches(size_t position, std::u16string_view word) const
{
    return m_Text.size() - position >= word.size() && m_Text.substr(position, word.size()) == word;
}

// Each state leaves the position on the last unit it used, and the bottom of the loop steps past
// it. A state that only chooses the next one steps back first, so that the next state sees the
// same character. A new state must keep to this, or a character is skipped or read twice.
JsonObjectNode* Parser::Run()
{
    // The top level has to be an object, so a text that starts with "[" fails at once.
    JsonParseState state = JsonParseState::ObjectStart;
    size_t position = 0;
    for (;;)
    {
        position = SkipWhiteSpace(position);
        if (position >= m_Text.size())
            FailWith("JSON parse error: the text ended before the document");
        const char16_t c = m_Text[position];
        switch (state)
        {
        case JsonParseState::ObjectStart:
        case JsonParseState::ArrayStart:
        {
            const bool isObject = state == JsonParseState::ObjectStart;
            if (c != (isObject ? u'{' : u'['))
                Fail(isObject ? "{" : "[", static_cast<int64_t>(position));
            JsonValueNode* opened = isObject ? JsonValueNode::FromObject(New<JsonObjectNode>())
                                             : JsonValueNode::FromArray(New<JsonArrayNode>());
            // The link to the enclosing container must be set before m_Current is replaced, as
            // Close finds its way back through it.
            opened->parent = m_Current;
            m_Current = opened;
            state = isObject ? JsonParseState::Key : JsonParseState::Value;
            break;
        }
        case JsonParseState::ObjectEnd:
        case JsonParseState::ArrayEnd:
        {
            const bool isObject = state == JsonParseState::ObjectEnd;
            if (c != (isObject ? u'}' : u']'))
                Fail(isObject ? "}" : "]", static_cast<int64_t>(position));
            JsonObjectNode* result = Close(isObject);
            if (m_Done)
                return result;
            state = JsonParseState::ValueSeparator;
            break;
        }
        // Reached after "{" and after a comma in an object. Accepting "}" here covers both the
        // empty object and a trailing comma, as in {"a":1,}.
        case JsonParseState::Key:
            if (c == u'}')
            {
                --position;
                state = JsonParseState::ObjectEnd;
                break;
            }
            m_Keys.push_back(ParseText(position));
            state = JsonParseState::KeyValueSeparator;
            break;
        // Chooses the state from the first character alone and consumes nothing. In an array "]"
        // is accepted here, which covers [] and [1,].
        case JsonParseState::Value:
            if (c == u'"')
                state = JsonParseState::TextValue;
            else if (c == u'-' || IsDecimalDigit(c))
                state = JsonParseState::NumberValue;
            else if (c == u'[')
                state = JsonParseState::ArrayStart;
            else if (c == u'{')
                state = JsonParseState::ObjectStart;
            else if (c == u't' || c == u'f')
                state = JsonParseState::BoolValue;
            else if (c == u'n')
                state = JsonParseState::NullValue;
            else if (c == u']' && m_Current->kind == JsonNodeKind::Array)
                state = JsonParseState::ArrayEnd;
            else if (c == u']')
                FailWith(("JSON parse error: \"]\" outside an array at position " + std::to_string(position)).c_str());
            else
                FailWith(("JSON parse error: no value starts at position " + std::to_string(position)).c_str());
            // The same character is read again in the new state.
            --position;
            break;
        case JsonParseState::KeyValueSeparator:
            if (c != u':')
                Fail(":", static_cast<int64_t>(position));
            state = JsonParseState::Value;
            break;
        // The bracket read, not the kind of the open container, selects the end state. After a
        // comma the container's kind decides: an object needs a key next, an array a value.
        case JsonParseState::ValueSeparator:
            if (c == u'}')
            {
                --position;
                state = JsonParseState::ObjectEnd;
            }
            else if (c == u']')
            {
                --position;
                state = JsonParseState::ArrayEnd;
            }
            else if (c == u',')
            {
                state = m_Current->kind == JsonNodeKind::Object ? JsonParseState::Key : JsonParseState::Value;
            }
            else
            {
                FailWith(("JSON parse error: no separator at position " + std::to_string(position)).c_str());
            }
            break;
        case JsonParseState::TextValue:
            Store(m_Current, JsonValueNode::FromText(ParseText(position)));
            state = JsonParseState::ValueSeparator;
            break;
        case JsonParseState::NumberValue:
        {
            // The candidate runs to the next ",", "]" or "}" (or the end),
            // white space included; the position ends on its last unit.
            size_t stop = position + 1;
            // In {"a":12 } the number starts at 5 and the scan stops at 8, so "12 " is parsed and
            // the position is set to 7. Since the whole stretch must be one number, "12 34" is
            // refused.
            while (stop < m_Text.size() && m_Text[stop] != u',' && m_Text[stop] != u']' && m_Text[stop] != u'}')
                ++stop;
            const std::optional<double> number = ParseJsonNumber(m_Text.substr(position, stop - position));
            if (!number)
                FailWith(("JSON parse error: no valid number at position " + std::to_string(position)).c_str());
            Store(m_Current, JsonValueNode::FromNumber(*number));
            position = stop - 1;
            state = JsonParseState::ValueSeparator;
            break;
        }
        case JsonParseState::BoolValue:
            if (c == u't')
            {
                if (!Matches(position, u"true"))
                    Fail("true", static_cast<int64_t>(position));
                Store(m_Current, JsonValueNode::FromBool(true));
                // Leaves the position on the final "e"; the loop adds the fourth step.
                position += 3;
            }
            else
            {
                if (!Matches(position, u"false"))
                    Fail("false", static_cast<int64_t>(position));
                Store(m_Current, JsonValueNode::FromBool(false));
                position += 4;
            }
            state = JsonParseState::ValueSeparator;
            break;
        case JsonParseState::NullValue:
            if (!Matches(position, u"null"))
                Fail("null", static_cast<int64_t>(position));
            Store(m_Current, JsonValueNode::Make(JsonNodeKind::Null));
            position += 3;
            state = JsonParseState::ValueSeparator;
            break;
        }
        ++position;
        // A complete document has already returned from the end state, so running out of text here
        // means that a container is still open.
        if (position >= m_Text.size())
            FailWith("JSON parse error: the text ended before the document");
    }
}
} // namespace

// Run returns as soon as the top-level object closes, so whatever follows it is not looked at.
JsonObjectNode* JsonObjectNode::Parse(System::String* text)
{
    if (text == nullptr || text->GetLength() == 0)
        return nullptr;
    Parser parser(text);
    return parser.Run();
}

// Wraps the text as {"array":...} so that the object parser can read it. The prefix is nine units
// long, so positions in failure messages are nine higher than in the caller's text. A missing or
// empty text leaves no value after the colon and fails at position 9.
JsonArrayNode* JsonArrayNode::Parse(System::String* text)
{
    std::u16string wrapped = u"{\"";
    wrapped += kArrayWrapperKey;
    wrapped += u"\":";
    if (text != nullptr)
        wrapped.append(text->GetChars(), static_cast<size_t>(text->GetLength()));
    wrapped += u"}";
    JsonObjectNode* holder =
        JsonObjectNode::Parse(Nuvra::Vorpex::NewStringFromUtf16(wrapped.data(), wrapped.size()));
    JsonValueNode* member = holder != nullptr ? holder->GetValue(NewString("array")) : nullptr;
    // A valid value of another kind, such as 5, gives null without a failure.
    return member != nullptr && member->kind == JsonNodeKind::Array ? member->arrayNode : nullptr;
}
} // namespace Game
