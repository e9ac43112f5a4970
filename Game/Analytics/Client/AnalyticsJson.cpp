#include "Game/Analytics/Client/AnalyticsJson.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Game
{
int AnalyticsJson::s_LastErrorIndex = -1;
std::string AnalyticsJson::s_LastText;

namespace
{
constexpr const char* kWhitespace = " \t\n\r";
constexpr const char* kNumberBreak = " \t\n\r,:]}";
constexpr std::string_view kFalseWord = "false";
constexpr std::string_view kTrueWord = "true";
constexpr std::string_view kNullWord = "null";

bool IsOneOf(char c, const char* set)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

class Reader
{
public:
    explicit Reader(std::string_view text) : m_Text(text) {}

    size_t m_Index = 0;
    bool m_Success = true;

    void SkipWhitespace()
    {
        while (m_Index < m_Text.size() && IsOneOf(m_Text[m_Index], kWhitespace))
            ++m_Index;
    }

    int NextToken()
    {
        SkipWhitespace();
        if (m_Index == m_Text.size())
            return AnalyticsJson::kTokenNone;
        const char c = m_Text[m_Index++];
        switch (c)
        {
            case '"': return AnalyticsJson::kTokenString;
            case ',': return AnalyticsJson::kTokenComma;
            case ':': return AnalyticsJson::kTokenColon;
            case '[': return AnalyticsJson::kTokenArrayOpen;
            case ']': return AnalyticsJson::kTokenArrayClose;
            case '{': return AnalyticsJson::kTokenObjectOpen;
            case '}': return AnalyticsJson::kTokenObjectClose;
            default: break;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return AnalyticsJson::kTokenNumber;
        --m_Index;
        const std::string_view rest = m_Text.substr(m_Index);
        // "false" is only taken with more than four characters left, so a
        // cut-off "fals" is no token at all.
        if (rest.size() > 4 && rest.substr(0, 5) == kFalseWord)
        {
            m_Index += 5;
            return AnalyticsJson::kTokenFalse;
        }
        if (rest.size() >= 4 && rest.substr(0, 4) == kTrueWord)
        {
            m_Index += 4;
            return AnalyticsJson::kTokenTrue;
        }
        if (rest.size() >= 4 && rest.substr(0, 4) == kNullWord)
        {
            m_Index += 4;
            return AnalyticsJson::kTokenNull;
        }
        return AnalyticsJson::kTokenNone;
    }

    int PeekToken()
    {
        const size_t saved = m_Index;
        const int token = NextToken();
        m_Index = saved;
        return token;
    }

    AnalyticsValue Value(int depth)
    {
        switch (PeekToken())
        {
            case AnalyticsJson::kTokenObjectOpen: return Object(depth + 1);
            case AnalyticsJson::kTokenArrayOpen: return Array(depth + 1);
            case AnalyticsJson::kTokenString:
            {
                std::string text;
                if (!String(text))
                    return Fail();
                return AnalyticsValue::Text(std::move(text));
            }
            case AnalyticsJson::kTokenNumber: return Number();
            case AnalyticsJson::kTokenTrue: NextToken(); return AnalyticsValue::Bool(true);
            case AnalyticsJson::kTokenFalse: NextToken(); return AnalyticsValue::Bool(false);
            case AnalyticsJson::kTokenNull: NextToken(); return AnalyticsValue::Null();
            default: return Fail();
        }
    }

private:
    AnalyticsValue Fail()
    {
        // The failing index names the offending character, not the blank before it.
        SkipWhitespace();
        m_Success = false;
        return AnalyticsValue::Null();
    }

    AnalyticsValue Object(int depth)
    {
        if (depth > AnalyticsJson::kMaxNestingDepth)
            return Fail();
        auto table = MakeAnalyticsTable();
        NextToken();
        for (;;)
        {
            const int token = PeekToken();
            if (token == AnalyticsJson::kTokenComma)
            {
                NextToken();
                continue;
            }
            if (token == AnalyticsJson::kTokenObjectClose)
            {
                NextToken();
                return AnalyticsValue::Table(std::move(table));
            }
            // A document cut off inside an object is a failure too, not a
            // null that reads as a successful parse.
            if (token != AnalyticsJson::kTokenString)
                return Fail();
            std::string key;
            if (!String(key))
                return Fail();
            if (NextToken() != AnalyticsJson::kTokenColon)
                return Fail();
            AnalyticsValue value = Value(depth);
            if (!m_Success)
                return AnalyticsValue::Null();
            table->Set(key, std::move(value));
        }
    }

    AnalyticsValue Array(int depth)
    {
        if (depth > AnalyticsJson::kMaxNestingDepth)
            return Fail();
        auto list = std::make_shared<AnalyticsList>();
        NextToken();
        for (;;)
        {
            const int token = PeekToken();
            if (token == AnalyticsJson::kTokenComma)
            {
                NextToken();
                continue;
            }
            if (token == AnalyticsJson::kTokenArrayClose)
            {
                NextToken();
                return AnalyticsValue::List(std::move(list));
            }
            if (token == AnalyticsJson::kTokenNone)
                return Fail();
            AnalyticsValue value = Value(depth);
            if (!m_Success)
                return AnalyticsValue::Null();
            list->push_back(std::move(value));
        }
    }

    bool String(std::string& out)
    {
        SkipWhitespace();
        ++m_Index; // the opening quote
        while (m_Index < m_Text.size())
        {
            const char c = m_Text[m_Index++];
            if (c == '"')
                return true;
            if (c != '\\')
            {
                out.push_back(c);
                continue;
            }
            if (m_Index == m_Text.size())
                return false;
            const char escaped = m_Text[m_Index++];
            switch (escaped)
            {
                case '"':
                case '/':
                case '\\': out.push_back(escaped); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u':
                    if (m_Text.size() - m_Index < 4)
                        return false;
                    out += AnalyticsJson::kUnicodeEscapePrefix;
                    out.append(m_Text.substr(m_Index, 4));
                    out += AnalyticsJson::kUnicodeEscapeSuffix;
                    m_Index += 4;
                    break;
                default: break; // other escapes are dropped
            }
        }
        return false;
    }

    AnalyticsValue Number()
    {
        SkipWhitespace();
        size_t end = m_Index;
        while (end < m_Text.size() && !IsOneOf(m_Text[end], kNumberBreak))
            ++end;
        const std::string run(m_Text.substr(m_Index, end - m_Index));
        // A run the double parser does not take whole ("-", "1x") fails the
        // parse here rather than reading as some number.
        char* parsedEnd = nullptr;
        errno = 0;
        const double value = std::strtod(run.c_str(), &parsedEnd);
        if (run.empty() || parsedEnd != run.c_str() + run.size())
            return Fail();
        m_Index = end;
        return AnalyticsValue::Double(value);
    }

    std::string_view m_Text;
};

bool WriteString(std::string_view text, std::string& out)
{
    out.push_back('"');
    for (const char ch : text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c)
        {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                // Only printable ASCII is written; every other byte is dropped.
                if (c >= 32 && c <= 126)
                    out.push_back(ch);
                break;
        }
    }
    out.push_back('"');
    return true;
}

bool WriteValue(const AnalyticsValue& value, std::string& out)
{
    switch (value.kind)
    {
        case AnalyticsValue::Kind::Text: return WriteString(value.text, out);
        case AnalyticsValue::Kind::Char: return WriteString(std::string_view(&value.character, 1), out);
        case AnalyticsValue::Kind::Bool: out += value.boolean ? "true" : "false"; return true;
        case AnalyticsValue::Kind::Float: out += FloatToText(value.single); return true;
        case AnalyticsValue::Kind::Table:
        {
            if (!value.table)
                return false;
            out.push_back('{');
            bool first = true;
            for (const AnalyticsTable::Entry& entry : value.table->Entries())
            {
                if (!first)
                    out.push_back(',');
                first = false;
                WriteString(entry.first, out);
                out.push_back(':');
                if (!WriteValue(entry.second, out))
                    return false;
            }
            out.push_back('}');
            return true;
        }
        case AnalyticsValue::Kind::List:
        {
            if (!value.list)
                return false;
            out.push_back('[');
            bool first = true;
            for (const AnalyticsValue& element : *value.list)
            {
                if (!first)
                    out.push_back(',');
                first = false;
                if (!WriteValue(element, out))
                    return false;
            }
            out.push_back(']');
            return true;
        }
        case AnalyticsValue::Kind::Null:
        case AnalyticsValue::Kind::Double: return false;
    }
    return false;
}
} // namespace

AnalyticsValue AnalyticsJson::Parse(const std::optional<std::string_view>& text)
{
    s_LastText = text ? std::string(*text) : std::string();
    if (!text)
        return AnalyticsValue::Null();
    Reader reader(*text);
    AnalyticsValue value = reader.Value(0);
    s_LastErrorIndex = reader.m_Success ? -1 : static_cast<int>(reader.m_Index);
    return reader.m_Success ? value : AnalyticsValue::Null();
}

std::string AnalyticsJson::GetLastErrorSnippet()
{
    if (s_LastErrorIndex == -1)
        return std::string();
    const int length = static_cast<int>(s_LastText.size());
    if (length == 0)
        return std::string();
    const int e = s_LastErrorIndex;
    const int end = e + 15 >= length ? length - 1 : e + 15;
    const int start = e - 5 < 0 ? 0 : e - 5;
    if (start > end)
        return std::string();
    return s_LastText.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1));
}

int AnalyticsJson::PeekToken(std::string_view text)
{
    Reader reader(text);
    return reader.PeekToken();
}

std::optional<std::string> AnalyticsJson::Serialize(const AnalyticsValue& value)
{
    std::string out;
    out.reserve(2000);
    if (!WriteValue(value, out))
        return std::nullopt;
    return out;
}
} // namespace Game
