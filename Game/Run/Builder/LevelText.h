#pragma once
// The level text of a room: ten sections in a fixed order, each of the
// first nine closed by its own end marker line, the tenth running to the
// end of the text. Fields are separated by single spaces (two spaces make
// an empty field); comment lines are skipped everywhere. Every section
// reads through one table of field kinds, so a short line, an empty field
// or a non-number fails in one place, with the asset and the line named,
// and no field past the end of a line is ever read.
//
//   LevelTextReader reader(text, "Levels/Combat1/1CaveA");
//   LevelLine line;
//   while (reader.Next(LevelSection::kGeometry, line))
//       Place(line.name, line.Vector(1), line.Int(7));
//   // false: the end marker was read (or the text ended: reader.AtEnd()).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game
{
enum class LevelSection : int32_t
{
    kHeader,
    kPlacedObjects,
    kGeometry,
    kFloorTiles,
    kObstacles,
    kProps,
    kHiddenBlockers,
    kProjectors,
    kLights,
    kAnchors,
};
inline constexpr int32_t kLevelSectionCount = 10;

// The four light kinds of a lights line, in the order of their light types
// (area 3, directional 1, point 2, spot 0); -1 for a name not among them.
enum class LevelLightKind : int32_t
{
    kUnknown = -1,
    kArea,
    kDirectional,
    kPoint,
    kSpot,
};
LevelLightKind LightKindOf(std::string_view name);

namespace LevelText
{
// The end marker of section `section` (null for the anchors, which run on
// to the end of the text).
const char* EndMarker(LevelSection section);
// The light kind names, by LevelLightKind.
inline constexpr const char* kLightKindNames[] = {"Area", "Directional", "Point", "Spot"};
// Wave files: the line that places the room's one anchor, and the line
// that ends the file.
inline constexpr std::string_view kWaveAnchorPrefix = "Anchor";
inline constexpr std::string_view kWaveEndText = "End";

// Splits at every single space: "a  b" gives "a", "", "b".
std::vector<std::string_view> SplitFields(std::string_view line);
// Whether the line is a comment of the text tables.
bool IsComment(std::string_view line);
} // namespace LevelText

// One parsed line. Field 0 is the name; the numbers of the fields the
// section reads are parsed into Float or Int by the section's kinds.
struct LevelLine
{
    static constexpr int32_t kMaxFields = 16;

    std::string name;
    int32_t fieldCount = 0;
    int32_t lineNumber = 0;
    std::array<float, kMaxFields> floats{};
    std::array<int32_t, kMaxFields> ints{};

    float Float(int32_t field) const { return floats[static_cast<size_t>(field)]; }
    int32_t Int(int32_t field) const { return ints[static_cast<size_t>(field)]; }
};

class LevelTextReader
{
public:
    LevelTextReader(std::string_view text, std::string assetName);

    // The next line of `section` parsed into `line`; false at the section's
    // end marker or at the end of the text (AtEnd tells which). A faulty
    // line raises System.FormatException naming the asset and the line.
    bool Next(LevelSection section, LevelLine& line);
    // The next non-comment line of the text as it stands (wave files), false
    // at the end.
    bool NextRaw(std::string_view& line);
    bool AtEnd() const { return m_Position >= m_Text.size(); }
    int32_t LineNumber() const { return m_LineNumber; }
    const std::string& AssetName() const { return m_AssetName; }

    // Raises the parse failure of the current line with the reason.
    [[noreturn]] void Fail(const std::string& reason) const;

private:
    std::string m_Text;
    std::string m_AssetName;
    size_t m_Position = 0;
    int32_t m_LineNumber = 0;
};

// Parses `fields` of one line by the kinds of `section` into `line`; raises
// through `reader` when the line is short or a field is faulty.
void ParseLevelLine(const LevelTextReader& reader, LevelSection section, const std::vector<std::string_view>& fields,
                    LevelLine& line);

// What a lights line sets on its light: a known kind sets type, colour
// (fields 10, 9, 8, 7 as red, green, blue, alpha), intensity times the
// factor and its kind's extras; an unknown kind sets nothing (known false).
struct LevelLightSettings
{
    bool known = false;
    int32_t type = 0;
    float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
    float intensity = 0.0f;
    bool setsShadows = false;
    int32_t shadowMode = 0;
    float shadowStrength = 0.0f;
    bool setsBias = false;
    float shadowBias = 0.0f;
    bool setsRange = false;
    float range = 0.0f;
    bool setsSpotAngle = false;
    float spotAngle = 0.0f;
};
// Directional shadows are off on the last level while the debug overlay shows.
LevelLightSettings LightSettingsOf(const LevelLine& line, int32_t level, bool overlayVisible, float factor);

// The spawn heights of a wave file that are off the floor: for every group
// line (more than 4 fields: label, x y z, n, then n groups of name x y z)
// the groups whose height is more than kMaxSpawnHeight from 0. Lines are
// numbered from 1 without comments and anchor lines; reading stops at the
// end text. A group line shorter than its count raises the parse failure.
struct WaveHeightReport
{
    int32_t lineNumber;
    std::string groupName;
    float height;
};
inline constexpr float kMaxSpawnHeight = 0.1f;
std::vector<WaveHeightReport> FindOffFloorSpawns(std::string_view text, const std::string& assetName);

// The wave file's anchor line (its first line starting with the anchor
// prefix), parsed as an anchors line; false when it has none.
bool FindWaveAnchor(std::string_view text, const std::string& assetName, LevelLine& anchor);
} // namespace Game
