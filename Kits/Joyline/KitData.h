#pragma once
// The kit's data: the actions a game reads by name, their categories, the
// map categories and layouts, the custom controllers the game feeds, and
// the maps each player starts with per controller type. Written as text
// under Content and read once when the kit starts; a text with any faulty
// line is refused whole.
//
//   # a comment
//   actionCategory 0 Default
//   mapCategory 0 1 Default            id, user-assignable (0/1), name
//   layout 0 Default
//   player 1 Second                    players beyond player 0
//   action 0 axis 0 MoveHorizontal "Move horizontal"
//   custom 0 2 4 TouchControls         player, axes, buttons, tag
//   map joystick 0 0                   a default map: type, category, layout
//   bind MoveHorizontal leftStickX full positive
//   bind Fire "left ctrl"              range and pole default to full, positive
//   map custom 0 0 TouchControls       a custom controller's map names its tag
//   bind Fire "button 2" invert
//
//   KitData data;
//   if (!data.Parse(text, error)) ErrorString(error.c_str());

#include "Kits/Joyline/MapRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Joyline
{
struct ActionRecord
{
    int32_t m_Id = 0;
    std::string m_Name;
    std::string m_DescriptiveName;
    int32_t m_Type = kActionButton;
    int32_t m_CategoryId = 0;
};

struct NamedRecord
{
    int32_t m_Id = 0;
    std::string m_Name;
    bool m_UserAssignable = false; // map categories only
};

struct CustomControllerRecord
{
    int32_t m_PlayerId = 0;
    int32_t m_AxisCount = 0;
    int32_t m_ButtonCount = 0;
    std::string m_Tag;
};

struct DefaultMapRecord
{
    std::string m_Tag; // a custom controller's tag; empty for the other types
    MapRecord m_Map;   // controller id 0 until it is given to a controller
};

class KitData
{
public:
    // Replaces everything on success; leaves the data as it was and names
    // the first faulty line in error otherwise.
    bool Parse(const std::string& text, std::string& error);

    const ActionRecord* FindAction(const std::string& name) const;
    const ActionRecord* FindAction(int32_t id) const;
    const NamedRecord* FindMapCategory(int32_t id) const;
    const NamedRecord* FindMapCategory(const std::string& name) const;
    const NamedRecord* FindLayout(int32_t id) const;
    const NamedRecord* FindLayout(const std::string& name) const;

    std::vector<ActionRecord> m_Actions;
    std::vector<NamedRecord> m_ActionCategories;
    std::vector<NamedRecord> m_MapCategories;
    std::vector<NamedRecord> m_Layouts;
    std::vector<NamedRecord> m_Players; // beyond player 0
    std::vector<CustomControllerRecord> m_CustomControllers;
    std::vector<DefaultMapRecord> m_DefaultMaps;
};

// Whitespace-separated tokens; a token in double quotes may hold spaces.
// False for an unterminated quote.
bool SplitTokens(const std::string& line, std::vector<std::string>& tokens);
// The text's lines without their '\n' (a last line without one included).
std::vector<std::string> SplitLines(const std::string& text);
// A whole token as a decimal int; false for anything else.
bool ParseInt(const std::string& token, int32_t& value);
} // namespace Nuvra::Joyline
