/*
 * Turns the text of a room into parsed lines and reads wave files through the same line reader.
 * NextRaw moves the shared position and line number forward, Next tests the section's end marker,
 * and ParseLevelLine converts the split fields by a string of kinds. Sections must be read in the
 * order they stand in the text, because the reader only moves forward and learns the section from
 * its caller. Faults found while parsing leave through LevelTextReader::Fail, so the message
 * carries the asset and the last line read. LightSettingsOf then interprets a parsed lights line
 * by field position, so its indexes must agree with the kind strings.
 */
#include "Game/Run/Builder/LevelText.h"

#include "Game/Run/Tables/TableFormat.h"
#include "Game/Run/Tables/TableReaders.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <cmath>

namespace Game
{
namespace
{
// The fields each section reads, by kind: N the name, F a float, I an int.
// Fields past the string are never read, so a longer line is accepted.
constexpr const char* kSectionKinds[kLevelSectionCount] = {
    "I",            // header: the lightmap count
    "NFFFFFFFFF",   // placed objects: position, rotation, scale
    "NFFFFFFIFFFF", // geometry: position, rotation, lightmap index, scale-offset
    "NFFFFFF",      // floor tiles
    "NFFFFFF",      // obstacles
    "NFFFFFFFFF",   // props: three numbers that must parse
    "NFFFFFF",      // hidden blockers
    "NFFFFFFFFFFI", // projectors: near, far, field of view, aspect, ignored layers
    "NFFFFFFFFFFF", // lights: alpha, blue, green, red, intensity (then by kind)
    "NFFFFFF",      // anchors
};
// The lights section by kind: an unknown kind reads its place only.
constexpr const char* kLightKinds[] = {
    "NFFFFFFFFFFF",    // area
    "NFFFFFFFFFFFIFF", // directional with shadow mode, strength and bias
    "NFFFFFFFFFFFF",   // point: range
    "NFFFFFFFFFFFF",   // spot: spot angle
};
constexpr const char* kUnknownLightKinds = "NFFFFFF";
// A directional line this short keeps the default hard shadows.
constexpr int32_t kDirectionalShadowFields = 13;

// Indexed by the section's value, so the order must follow LevelSection. The anchors are last and
// have no entry.
constexpr const char* kEndMarkers[kLevelSectionCount - 1] = {
    "EndHeader", "EndPlacedObjects", "EndGeometry", "EndFloorTiles", "EndObstacles",
    "EndProps",  "EndHiddenBlockers", "EndProjectors", "EndLights",
};

const char* KindsOf(LevelSection section, const std::vector<std::string_view>& fields)
{
    // Lights are the one section whose layout depends on the line itself, through the name in
    // field 0.
    if (section != LevelSection::kLights)
        return kSectionKinds[static_cast<int32_t>(section)];
    switch (LightKindOf(fields.empty() ? std::string_view() : fields[0]))
    {
    case LevelLightKind::kUnknown:
        return kUnknownLightKinds;
    case LevelLightKind::kDirectional:
        // A directional line has either 12 fields or at least 15. With 12 it reads the plain
        // lights layout; from 13 on it takes the shadow layout, which needs 15, so a line of 13 or
        // 14 fields is refused as short.
        return fields.size() < static_cast<size_t>(kDirectionalShadowFields) ? kSectionKinds[8] : kLightKinds[1];
    case LevelLightKind::kArea:
        return kLightKinds[0];
    case LevelLightKind::kPoint:
        return kLightKinds[2];
    case LevelLightKind::kSpot:
        return kLightKinds[3];
    }
    return kUnknownLightKinds;
}
} // namespace

LevelLightKind LightKindOf(std::string_view name)
{
    // The match is exact and case-sensitive. The index found becomes the enum value, so
    // kLightKindNames must stay in the order of LevelLightKind.
    for (int32_t kind = 0; kind < 4; ++kind)
        if (name == LevelText::kLightKindNames[kind])
            return static_cast<LevelLightKind>(kind);
    return LevelLightKind::kUnknown;
}

namespace LevelText
{
const char* EndMarker(LevelSection section)
{
    const int32_t at = static_cast<int32_t>(section);
    return at < kLevelSectionCount - 1 ? kEndMarkers[at] : nullptr;
}

// The views point into the storage behind the line and are valid only as long as it is. The result
// has at least one entry: an empty line gives one empty field, and a trailing space adds an empty
// last field.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true)
    {
        const size_t space = line.find(' ', start);
        fields.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos)
            return fields;
        start = space + 1;
    }
}

bool IsComment(std::string_view line) { return line.starts_with(TableFormat::kCommentPrefix); }
} // namespace LevelText

LevelTextReader::LevelTextReader(std::string_view text, std::string assetName)
    : m_Text(text), m_AssetName(std::move(assetName))
{
}

void LevelTextReader::Fail(const std::string& reason) const
{
    const std::string message =
        "Level text " + m_AssetName + ", line " + std::to_string(m_LineNumber) + ": " + reason;
    Nuvra::Vorpex::RaiseException(System::FormatException::VorpexClass(), message.c_str());
}

// The returned view points into the reader's own copy of the text, so it must not outlive the
// reader. Blank lines are returned, not skipped.
bool LevelTextReader::NextRaw(std::string_view& line)
{
    while (m_Position < m_Text.size())
    {
        const size_t end = m_Text.find('\n', m_Position);
        const size_t stop = end == std::string::npos ? m_Text.size() : end;
        std::string_view current(m_Text.data() + m_Position, stop - m_Position);
        // Steps over the line break, if there is one. Text ending in a break yields no extra empty
        // line: after "a" and its break the position equals the size and the loop ends.
        m_Position = stop == m_Text.size() ? stop : stop + 1;
        // Counted before the comment test, so the number in a failure is the line's real place in
        // the text.
        ++m_LineNumber;
        // Removes the carriage return of a two-character line ending; otherwise no end marker
        // would compare equal and the last number would carry a stray character.
        if (!current.empty() && current.back() == '\r')
            current.remove_suffix(1);
        if (LevelText::IsComment(current))
            continue;
        line = current;
        return true;
    }
    return false;
}

bool LevelTextReader::Next(LevelSection section, LevelLine& line)
{
    std::string_view text;
    if (!NextRaw(text))
        return false;
    // Tested before parsing, since a marker would fail as a data line. The whole line must match.
    // The marker is consumed, so the next call can go straight on with the following section.
    if (const char* marker = LevelText::EndMarker(section); marker != nullptr && text == marker)
        return false;
    ParseLevelLine(*this, section, LevelText::SplitFields(text), line);
    return true;
}

void ParseLevelLine(const LevelTextReader& reader, LevelSection section, const std::vector<std::string_view>& fields,
                    LevelLine& line)
{
    const std::string_view kinds = KindsOf(section, fields);
    // This check is what allows the loop below to index fields by the length of the kinds.
    if (fields.size() < kinds.size())
        reader.Fail("the line has " + std::to_string(fields.size()) + " fields, its section needs " +
                    std::to_string(kinds.size()));
    // Clears what an earlier line left behind, so a field this section doesn't read as a number is
    // 0.
    line = LevelLine();
    line.lineNumber = reader.LineNumber();
    // Counts all fields on the line, including those past the kinds. LightSettingsOf relies on it
    // to tell the two directional layouts apart.
    line.fieldCount = static_cast<int32_t>(fields.size());
    // Numbers are stored at their field position, not packed: the lightmap index of a geometry
    // line is ints[7], and floats[7] stays 0. The longest kinds string has 15 entries, within
    // kMaxFields; a longer one than 16 would write past the arrays.
    for (size_t at = 0; at < kinds.size(); ++at)
    {
        const std::string_view field = fields[at];
        if (field.empty())
            reader.Fail("field " + std::to_string(at) + " is empty");
        if (kinds[at] == 'N')
        {
            line.name.assign(field);
            continue;
        }
        try
        {
            if (kinds[at] == 'I')
                line.ints[at] = TableReaders::ParseInt(field);
            else
                line.floats[at] = TableReaders::ParseFloat(field);
        }
        catch (const Nuvra::Vorpex::ManagedException&)
        {
            // Replaces the parser's exception with one that names the asset, line, field and text.
            reader.Fail("field " + std::to_string(at) + " (\"" + std::string(field) + "\") is not a number");
        }
    }
}

LevelLightSettings LightSettingsOf(const LevelLine& line, int32_t level, bool overlayVisible, float factor)
{
    constexpr int32_t kLastLevel = 6;
    // Light types by kind: area 3, directional 1, point 2, spot 0.
    constexpr int32_t kTypes[] = {3, 1, 2, 0};
    LevelLightSettings settings;
    const LevelLightKind kind = LightKindOf(line.name);
    if (kind == LevelLightKind::kUnknown)
        return settings;
    settings.known = true;
    settings.type = kTypes[static_cast<int32_t>(kind)];
    // The colour is stored as alpha, blue, green, red from field 7 on, hence the falling indexes.
    settings.red = line.Float(10);
    settings.green = line.Float(9);
    settings.blue = line.Float(8);
    settings.alpha = line.Float(7);
    settings.intensity = line.Float(11) * factor;
    const bool noShadows = level == kLastLevel && overlayVisible;
    if (kind == LevelLightKind::kDirectional)
    {
        settings.setsShadows = true;
        // The same limit as in KindsOf. Below it fields 12 to 14 were not parsed and would read as
        // 0, so fixed values are used instead.
        if (line.fieldCount < kDirectionalShadowFields)
        {
            settings.shadowMode = noShadows ? 0 : 1;
            settings.shadowStrength = 0.8f;
        }
        else
        {
            // Only the mode is suppressed on the last level; strength and bias still come from the
            // line.
            settings.shadowMode = noShadows ? 0 : line.Int(12);
            settings.shadowStrength = line.Float(13);
            settings.setsBias = true;
            settings.shadowBias = line.Float(14);
        }
    }
    else if (kind == LevelLightKind::kPoint)
    {
        settings.setsRange = true;
        settings.range = line.Float(12);
    }
    else if (kind == LevelLightKind::kSpot)
    {
        settings.setsSpotAngle = true;
        settings.spotAngle = line.Float(12);
    }
    return settings;
}

std::vector<WaveHeightReport> FindOffFloorSpawns(std::string_view text, const std::string& assetName)
{
    constexpr size_t kGroupStart = 5;
    constexpr size_t kGroupFields = 4;
    constexpr size_t kHeightField = 2;
    std::vector<WaveHeightReport> reports;
    LevelTextReader reader(text, assetName);
    std::string_view raw;
    int32_t counted = 0;
    while (reader.NextRaw(raw) && raw != LevelText::kWaveEndText)
    {
        if (raw.starts_with(LevelText::kWaveAnchorPrefix))
            continue;
        // Short lines count too, but comments and anchor lines don't, so a report's number can
        // differ from the one in a failure message.
        ++counted;
        const std::vector<std::string_view> fields = LevelText::SplitFields(raw);
        if (fields.size() <= 4)
            continue;
        int32_t groups = 0;
        try
        {
            groups = TableReaders::ParseInt(fields[4]);
        }
        catch (const Nuvra::Vorpex::ManagedException&)
        {
            reader.Fail("the group count is not a number");
        }
        // The sign is tested first because a negative count would turn into a huge size. Two
        // groups need 5 + 4 * 2 = 13 fields.
        if (groups < 0 || fields.size() < kGroupStart + kGroupFields * static_cast<size_t>(groups))
            reader.Fail("the line has " + std::to_string(fields.size()) + " fields for " + std::to_string(groups) +
                        " groups");
        for (int32_t group = 0; group < groups; ++group)
        {
            // Group 1 starts at 5 + 4 * 1 = 9, so its name is field 9 and its height, the second
            // coordinate, is field 11.
            const size_t first = kGroupStart + kGroupFields * static_cast<size_t>(group);
            float height = 0.0f;
            try
            {
                height = TableReaders::ParseFloat(fields[first + kHeightField]);
            }
            catch (const Nuvra::Vorpex::ManagedException&)
            {
                reader.Fail("a group height is not a number");
            }
            // Measured both ways from 0: 0.2 and -0.2 are reported, 0.05 is not.
            if (std::fabs(height) > kMaxSpawnHeight)
                reports.push_back({counted, std::string(fields[first]), height});
        }
    }
    return reports;
}

bool FindWaveAnchor(std::string_view text, const std::string& assetName, LevelLine& anchor)
{
    LevelTextReader reader(text, assetName);
    std::string_view raw;
    // This search runs to the end of the text and doesn't stop at the end text.
    while (reader.NextRaw(raw))
        if (raw.starts_with(LevelText::kWaveAnchorPrefix))
        {
            // Only the first match is parsed. If it is malformed the failure is raised; the search
            // doesn't go on to a later anchor.
            ParseLevelLine(reader, LevelSection::kAnchors, LevelText::SplitFields(raw), anchor);
            return true;
        }
    return false;
}
} // namespace Game
