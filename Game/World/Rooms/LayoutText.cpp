/*
 * Turns one raw layout line into a LayoutLine by testing it in a fixed order: end marker,
 * ignorable lines, spot, exit, and otherwise a group. Split cuts the line into views, and
 * ParsePoint and ParseNumber read numbers from them. Field counts are checked before fields are
 * indexed, and each failure leaves through Malformed as a new line that carries only the reason.
 */
#include "Game/World/Rooms/LayoutText.h"

#include "Game/Core/GameNames.h"

#include <charconv>
#include <cstdint>

namespace Game
{
namespace
{
// Label, x, y, z and entry count come before a group's first entry.
constexpr size_t kGroupHead = 5;
constexpr size_t kEntryFields = 4;
constexpr size_t kPointFields = 4;

// The views point into raw, so its storage must outlive them. A run of spaces yields no empty
// field: "a  b" gives two.
std::vector<std::string_view> Split(std::string_view raw)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start <= raw.size())
    {
        const size_t end = raw.find(' ', start);
        const size_t stop = end == std::string_view::npos ? raw.size() : end;
        if (stop > start)
            fields.push_back(raw.substr(start, stop - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return fields;
}

// from_chars reads the C locale's format whatever the process locale is.
template <class T>
bool ParseNumber(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole field must be consumed, so "3x" fails although a 3 was read.
    return result.ec == std::errc() && result.ptr == end;
}

// The caller guarantees three fields from first on. The point is written only when all three
// parse. The error counts fields from one: first 1 and axis 2 report field 4.
bool ParsePoint(const std::vector<std::string_view>& fields, size_t first, NuvraEngine::Vector3& point,
                std::string& error)
{
    float values[3] = {};
    for (size_t axis = 0; axis < 3; ++axis)
    {
        if (!ParseNumber(fields[first + axis], values[axis]))
        {
            error = "field " + std::to_string(first + axis + 1) + " ('" + std::string(fields[first + axis]) +
                    "') is not a number";
            return false;
        }
    }
    point = NuvraEngine::Vector3(values[0], values[1], values[2]);
    return true;
}

LayoutLine Malformed(std::string error)
{
    LayoutLine line;
    line.m_Kind = LayoutLineKind::kMalformed;
    line.m_Error = std::move(error);
    return line;
}

// A spot or exit line: the prefix, then x y z.
LayoutLine PointLine(const std::vector<std::string_view>& fields, LayoutLineKind kind)
{
    if (fields.size() < kPointFields)
        return Malformed("the line has " + std::to_string(fields.size()) + " fields, a point needs 4");
    LayoutLine line;
    line.m_Kind = kind;
    if (!ParsePoint(fields, 1, line.m_Position, line.m_Error))
        return Malformed(line.m_Error);
    return line;
}
} // namespace

LayoutLine ParseLayoutLine(std::string_view raw)
{
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    LayoutLine line;
    // Tested before the prefixes, so an exact end marker wins even if it also begins like an
    // ignored line.
    if (raw == Names::kLayoutEndMarker)
    {
        line.m_Kind = LayoutLineKind::kEnd;
        return line;
    }
    if (raw.empty() || raw.starts_with(Names::kLayoutCommentPrefix) || raw.starts_with(Names::kLayoutIgnoredPrefix))
        return line;
    const std::vector<std::string_view> fields = Split(raw);
    if (raw.starts_with(Names::kLayoutSpotPrefix))
        return PointLine(fields, LayoutLineKind::kSpot);
    if (raw.starts_with(Names::kLayoutExitPrefix))
        return PointLine(fields, LayoutLineKind::kExit);

    if (fields.size() < kGroupHead)
        return Malformed("the line has " + std::to_string(fields.size()) + " fields, a group needs at least 5");
    int32_t count = 0;
    if (!ParseNumber(fields[4], count) || count < 0)
        return Malformed("the entry count '" + std::string(fields[4]) + "' is not a whole number");
    // Two entries need 5 + 4 * 2 = 13 fields; extra ones are ignored. The negative count is
    // already refused, as the cast would make it huge.
    const size_t needed = kGroupHead + kEntryFields * static_cast<size_t>(count);
    if (fields.size() < needed)
        return Malformed("the line has " + std::to_string(fields.size()) + " fields for " + std::to_string(count) +
                         " entries, which need " + std::to_string(needed));
    line.m_Kind = LayoutLineKind::kGroup;
    if (!ParsePoint(fields, 1, line.m_Position, line.m_Error))
        return Malformed(line.m_Error);
    for (int32_t entry = 0; entry < count; ++entry)
    {
        // Entry 1 has its name at index 5 + 4 = 9 and its x at index 10.
        const size_t first = kGroupHead + kEntryFields * static_cast<size_t>(entry);
        LayoutEntryLine parsed;
        parsed.m_Name = std::string(fields[first]);
        if (!ParsePoint(fields, first + 1, parsed.m_Position, line.m_Error))
            return Malformed(line.m_Error);
        line.m_Entries.push_back(std::move(parsed));
    }
    return line;
}
} // namespace Game
