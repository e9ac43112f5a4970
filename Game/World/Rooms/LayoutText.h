#pragma once
// LayoutText: one line of a room layout (a combat room's wave file) read
// into what it stands for. Fields are separated by single spaces; the first
// field of a record line is a label nobody reads; numbers are read the same
// whatever the process locale says.
//
//   LayoutLine line = ParseLayoutLine("Group1 0 0 4 1 Enemies/MeleeChaser 3 0 3");
//   line.kind == LayoutLineKind::kGroup; line.entries[0].name == "Enemies/MeleeChaser"
//
// A group line announces n entries and must hold 5 + 4n fields; a shorter
// line or a field that is no number comes back as kMalformed with the
// reason, and nothing past it is read.

#include "ScriptingAPI/Math/Vectors.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game
{
enum class LayoutLineKind
{
    kEnd,
    kIgnored,
    kSpot,
    kExit,
    kGroup,
    kMalformed,
};

struct LayoutEntryLine
{
    std::string m_Name;
    NuvraEngine::Vector3 m_Position;
};

struct LayoutLine
{
    LayoutLineKind m_Kind = LayoutLineKind::kIgnored;
    NuvraEngine::Vector3 m_Position;
    std::vector<LayoutEntryLine> m_Entries;
    std::string m_Error;
};

LayoutLine ParseLayoutLine(std::string_view raw);
} // namespace Game
