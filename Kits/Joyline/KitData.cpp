/*
 * Reads the kit's text into records and finds those records again by id or name. KitData::Parse
 * splits the text into lines and tokens, hands the entries to a DataReader, and has the reader
 * check the default maps after the last line. The reader fills a scratch KitData that replaces the
 * caller's object only when no check failed. Order in the text matters: action categories come
 * before their actions, players before their custom controllers, actions before the binds that
 * name them, and a bind belongs to the nearest map entry above it.
 */
#include "Kits/Joyline/KitData.h"

#include "Kits/Joyline/ElementNames.h"

#include <charconv>
#include <cstdio>

namespace Nuvra::Joyline
{
namespace
{
constexpr size_t kMaxDataBytes = 1024 * 1024;
// Counted in bytes, not characters, so a name in multi-byte text reaches the limit with fewer
// characters.
constexpr size_t kMaxNameBytes = 128;

// Scans in listing order and returns a pointer into the vector's own storage. The pointer goes
// stale when that vector grows or is replaced, so use it before adding records.
template <class Record>
const Record* FindById(const std::vector<Record>& records, int32_t id)
{
    for (const Record& record : records)
        if (record.m_Id == id)
            return &record;
    return nullptr;
}

// The first match in listing order wins. The reader keeps actions unique by name as well as by id;
// the other named records are unique by id alone.
template <class Record>
const Record* FindByName(const std::vector<Record>& records, const std::string& name)
{
    for (const Record& record : records)
        if (record.m_Name == name)
            return &record;
    return nullptr;
}

// An empty name can reach this test because a quoted "" is split into an empty token.
bool ValidName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxNameBytes;
}

// Turns one tokenized entry at a time into a record of the KitData it refers to but does not own.
// The handlers share a pattern: check everything first, on failure set problem and return false,
// and append only at the end, so a refused entry adds no record.
class DataReader
{
public:
    explicit DataReader(KitData& data) : m_Data(data) {}

    // Needs at least one token. Success leaves problem untouched, and Parse relies on that: it
    // tests the text of problem, not the returned value.
    bool Line(const std::vector<std::string>& tokens, std::string& problem)
    {
        const std::string& kind = tokens[0];
        if (kind == "actionCategory" || kind == "layout" || kind == "player")
            return Named(tokens, kind == "actionCategory" ? m_Data.m_ActionCategories
                                 : kind == "layout"       ? m_Data.m_Layouts
                                                          : m_Data.m_Players,
                         problem);
        if (kind == "mapCategory")
            return MapCategory(tokens, problem);
        if (kind == "action")
            return Action(tokens, problem);
        if (kind == "custom")
            return Custom(tokens, problem);
        if (kind == "map")
            return Map(tokens, problem);
        if (kind == "bind")
            return Bind(tokens, problem);
        problem = "unknown entry \"" + kind + "\"";
        return false;
    }

    // Call once, after the last entry. The message carries no line number because the records do
    // not keep theirs.
    bool Finish(std::string& problem)
    {
        // Maps name categories and layouts that may be listed after them.
        for (const DefaultMapRecord& map : m_Data.m_DefaultMaps)
        {
            if (!m_Data.FindMapCategory(map.m_Map.m_CategoryId) || !m_Data.FindLayout(map.m_Map.m_LayoutId))
            {
                problem = "a default map names an unknown map category or layout";
                return false;
            }
        }
        return true;
    }

private:
    bool Named(const std::vector<std::string>& tokens, std::vector<NamedRecord>& into, std::string& problem)
    {
        NamedRecord record;
        // The comma expression stores the message and then yields false. ParseInt accepts a minus
        // sign, so a negative id needs its own test.
        if (tokens.size() != 3 || !ParseInt(tokens[1], record.m_Id) || record.m_Id < 0 || !ValidName(tokens[2]))
            return problem = "expected: " + tokens[0] + " <id> <name>", false;
        // Player 0 exists without an entry, so "player 0 Main" is refused like a repeated id.
        // Comparing addresses limits this to the player list; id 0 stays valid for layouts and
        // action categories.
        if (FindById(into, record.m_Id) || (&into == &m_Data.m_Players && record.m_Id == 0))
            return problem = "id " + tokens[1] + " is listed twice", false;
        record.m_Name = tokens[2];
        into.push_back(record);
        return true;
    }

    bool MapCategory(const std::vector<std::string>& tokens, std::string& problem)
    {
        NamedRecord record;
        int32_t assignable = 0;
        // The flag is read as a number and then limited to 0 and 1, so "2" is refused rather than
        // taken as true.
        if (tokens.size() != 4 || !ParseInt(tokens[1], record.m_Id) || record.m_Id < 0 ||
            !ParseInt(tokens[2], assignable) || (assignable != 0 && assignable != 1) || !ValidName(tokens[3]))
            return problem = "expected: mapCategory <id> <0|1> <name>", false;
        if (m_Data.FindMapCategory(record.m_Id))
            return problem = "id " + tokens[1] + " is listed twice", false;
        record.m_UserAssignable = assignable == 1;
        record.m_Name = tokens[3];
        m_Data.m_MapCategories.push_back(record);
        return true;
    }

    bool Action(const std::vector<std::string>& tokens, std::string& problem)
    {
        ActionRecord record;
        // The count is tested first, so the short-circuit keeps tokens[1] to tokens[4] in range.
        // Six tokens is the most: action 0 axis 0 MoveHorizontal "Move horizontal" uses all six,
        // the quoted pair counting as one.
        if (tokens.size() < 5 || tokens.size() > 6 || !ParseInt(tokens[1], record.m_Id) || record.m_Id < 0 ||
            (tokens[2] != "axis" && tokens[2] != "button") || !ParseInt(tokens[3], record.m_CategoryId) ||
            !ValidName(tokens[4]))
            return problem = "expected: action <id> <axis|button> <category> <name> [descriptive name]", false;
        if (!FindById(m_Data.m_ActionCategories, record.m_CategoryId))
            return problem = "unknown action category " + tokens[3], false;
        // Id and name must both be new, since bind entries find actions by name and bindings then
        // refer to them by id.
        if (m_Data.FindAction(record.m_Id) || m_Data.FindAction(tokens[4]))
            return problem = "action " + tokens[4] + " is listed twice", false;
        if (m_Data.m_Actions.size() >= static_cast<size_t>(kMaxActions))
            return problem = "too many actions", false;
        record.m_Type = tokens[2] == "axis" ? kActionAxis : kActionButton;
        record.m_Name = tokens[4];
        record.m_DescriptiveName = tokens.size() == 6 ? tokens[5] : tokens[4];
        m_Data.m_Actions.push_back(record);
        return true;
    }

    bool Custom(const std::vector<std::string>& tokens, std::string& problem)
    {
        CustomControllerRecord record;
        if (tokens.size() != 5 || !ParseInt(tokens[1], record.m_PlayerId) || !ParseInt(tokens[2], record.m_AxisCount) ||
            !ParseInt(tokens[3], record.m_ButtonCount) || !ValidName(tokens[4]) || record.m_AxisCount < 0 ||
            record.m_AxisCount > kMaxCustomElements || record.m_ButtonCount < 0 ||
            record.m_ButtonCount > kMaxCustomElements)
            return problem = "expected: custom <player> <axes 0..64> <buttons 0..64> <tag>", false;
        // Player 0 needs no entry; another player must already be listed above this line.
        if (record.m_PlayerId != 0 && !FindById(m_Data.m_Players, record.m_PlayerId))
            return problem = "unknown player " + tokens[1], false;
        record.m_Tag = tokens[4];
        m_Data.m_CustomControllers.push_back(record);
        return true;
    }

    bool Map(const std::vector<std::string>& tokens, std::string& problem)
    {
        DefaultMapRecord record;
        // A short entry gets -1 without touching tokens[1], so the type < 0 test below covers it
        // together with an unknown type name. A custom map needs its tag and so five tokens, the
        // other types exactly four. Category and layout are only parsed here; Finish looks them
        // up.
        const int32_t type = tokens.size() >= 4 ? ControllerTypeFromName(tokens[1].c_str()) : -1;
        const size_t expected = type == kControllerCustom ? 5 : 4;
        if (type < 0 || tokens.size() != expected || !ParseInt(tokens[2], record.m_Map.m_CategoryId) ||
            !ParseInt(tokens[3], record.m_Map.m_LayoutId))
            return problem = "expected: map <keyboard|mouse|joystick|custom> <category> <layout> [tag]", false;
        record.m_Map.m_ControllerType = type;
        if (type == kControllerCustom)
            record.m_Tag = tokens[4];
        m_Data.m_DefaultMaps.push_back(record);
        return true;
    }

    bool Bind(const std::vector<std::string>& tokens, std::string& problem)
    {
        if (m_Data.m_DefaultMaps.empty())
            return problem = "bind before any map", false;
        if (tokens.size() < 3 || tokens.size() > 6)
            return problem = "expected: bind <action> <element> [full|positive|negative] [positive|negative] [invert]",
                   false;
        // The reference stays valid through this method because nothing here adds to
        // m_DefaultMaps.
        MapRecord& map = m_Data.m_DefaultMaps.back().m_Map;
        const ActionRecord* action = m_Data.FindAction(tokens[1]);
        if (action == nullptr)
            return problem = "unknown action " + tokens[1], false;
        ElementMapRecord binding;
        binding.m_ActionId = action->m_Id;
        // The map's controller type decides how the element name is read, so the map has to be
        // known before its bindings.
        if (!ElementFromName(map.m_ControllerType, tokens[2], binding.m_ElementType, binding.m_ElementIndex))
            return problem = "unknown element \"" + tokens[2] + "\"", false;
        // The optional words are taken in fixed order, each step moving next only if its word is
        // present. The range is tried first: "full negative" gives a full range with negative
        // pole, while a lone "negative" sets the range and leaves the pole at its default. To set
        // the pole, write the range before it.
        size_t next = 3;
        if (next < tokens.size() && (tokens[next] == "full" || tokens[next] == "positive" || tokens[next] == "negative"))
        {
            binding.m_AxisRange = tokens[next] == "full" ? kAxisRangeFull
                                  : tokens[next] == "positive" ? kAxisRangePositive
                                                               : kAxisRangeNegative;
            ++next;
        }
        if (next < tokens.size() && (tokens[next] == "positive" || tokens[next] == "negative"))
            binding.m_Pole = tokens[next++] == "positive" ? kPolePositive : kPoleNegative;
        if (next < tokens.size() && tokens[next] == "invert")
            binding.m_Invert = true, ++next;
        // Each step checked next against the size before advancing, so next is at most the size.
        // If they differ, tokens[next] exists and is the first word that did not fit, such as one
        // after "invert".
        if (next != tokens.size())
            return problem = "unexpected \"" + tokens[next] + "\"", false;
        if (map.m_ElementMaps.size() >= static_cast<size_t>(kMaxElementMapsPerMap))
            return problem = "too many bindings in one map", false;
        map.m_ElementMaps.push_back(binding);
        return true;
    }

    KitData& m_Data;
};
} // namespace

// Empty lines are kept so that Parse counts lines as an editor does: "a\n\nb" gives "a", "" and
// "b". A final '\n' adds no extra line, and empty text gives none.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool SplitTokens(const std::string& line, std::vector<std::string>& tokens)
{
    tokens.clear();
    size_t at = 0;
    while (at < line.size())
    {
        const char c = line[at];
        // '\r' counts as whitespace, so text with "\r\n" line ends yields the same tokens.
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++at;
            continue;
        }
        // A quote is special only where a token starts; inside a bare token it is an ordinary
        // character. There is no escape, so a quoted token cannot contain a quote.
        if (c == '"')
        {
            const size_t close = line.find('"', at + 1);
            if (close == std::string::npos)
                return false;
            tokens.push_back(line.substr(at + 1, close - at - 1));
            at = close + 1;
            continue;
        }
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        tokens.push_back(line.substr(at, end - at));
        at = end;
    }
    return true;
}

bool ParseInt(const std::string& token, int32_t& value)
{
    // from_chars skips no spaces and takes no '+'. The stop == end test refuses "12x", where
    // parsing halts after 12, and a number too large for int32_t comes back as an error.
    const char* end = token.data() + token.size();
    auto [stop, error] = std::from_chars(token.data(), end, value);
    return !token.empty() && error == std::errc() && stop == end;
}

bool KitData::Parse(const std::string& text, std::string& error)
{
    if (text.size() > kMaxDataBytes)
    {
        error = "kit data is larger than 1 MB";
        return false;
    }
    // Everything is read into a separate object, so an early return at any faulty line leaves the
    // current data as it was.
    KitData parsed;
    DataReader reader(parsed);
    std::vector<std::string> tokens;
    int32_t lineNumber = 0;
    std::string problem;
    for (const std::string& line : SplitLines(text))
    {
        ++lineNumber;
        // For a quoted "" as first token, tokens[0][0] reads the string's terminator, which is not
        // '#'; the line goes on to the reader and is refused as an unknown entry.
        if (!SplitTokens(line, tokens))
            problem = "unterminated quote";
        else if (tokens.empty() || tokens[0][0] == '#')
            continue;
        else
            reader.Line(tokens, problem);
        if (!problem.empty())
        {
            char prefix[64];
            std::snprintf(prefix, sizeof(prefix), "Input kit data line %d: ", lineNumber);
            error = prefix + problem;
            return false;
        }
    }
    if (!reader.Finish(problem))
    {
        error = "Input kit data: " + problem;
        return false;
    }
    *this = std::move(parsed);
    return true;
}

// The pointers returned by these lookups point into this object's vectors, so a later successful
// Parse invalidates them.
const ActionRecord* KitData::FindAction(const std::string& name) const { return FindByName(m_Actions, name); }
const ActionRecord* KitData::FindAction(int32_t id) const { return FindById(m_Actions, id); }
const NamedRecord* KitData::FindMapCategory(int32_t id) const { return FindById(m_MapCategories, id); }
const NamedRecord* KitData::FindMapCategory(const std::string& name) const { return FindByName(m_MapCategories, name); }
const NamedRecord* KitData::FindLayout(int32_t id) const { return FindById(m_Layouts, id); }
const NamedRecord* KitData::FindLayout(const std::string& name) const { return FindByName(m_Layouts, name); }
} // namespace Nuvra::Joyline
