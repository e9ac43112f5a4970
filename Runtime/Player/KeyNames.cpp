/*
 * Builds one table of key names, indexed by key code, and serves lookups in both directions. Code
 * to name reads the table directly and needs no set-up call; name to code goes through a hash map
 * that exists only between BuildKeyNameMap and FreeKeyNameMap. The map's keys point into the
 * table's strings, so the table is complete before the map is filled and does not change
 * afterwards.
 */
#include "Runtime/Player/KeyNames.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Nuvra
{
namespace
{
struct NamedKey
{
    int32_t m_Code;
    const char* m_Name;
};

// Keys named one by one; the runs (characters, letters, keypad digits,
// function keys, world keys, mouse and joystick buttons) are generated below.
constexpr NamedKey kNamedKeys[] = {
    {8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"}, {27, "escape"}, {32, "space"},
    {127, "delete"}, {91, "["}, {92, "\\"}, {93, "]"}, {94, "^"}, {95, "_"}, {96, "`"},
    {266, "[.]"}, {267, "[/]"}, {268, "[*]"}, {269, "[-]"}, {270, "[+]"}, {271, "enter"}, {272, "equals"},
    {273, "up"}, {274, "down"}, {275, "right"}, {276, "left"}, {277, "insert"}, {278, "home"}, {279, "end"},
    {280, "page up"}, {281, "page down"}, {300, "numlock"}, {301, "caps lock"}, {302, "scroll lock"},
    {303, "right shift"}, {304, "left shift"}, {305, "right ctrl"}, {306, "left ctrl"}, {307, "right alt"},
    {308, "left alt"}, {309, "right cmd"}, {310, "left cmd"}, {311, "left super"}, {312, "right super"},
    {313, "alt gr"}, {314, "compose"}, {315, "help"}, {316, "print screen"}, {317, "sys req"}, {318, "break"},
    {319, "menu"}, {320, "power"}, {321, "euro"}, {322, "undo"},
};

// The joystick runs join without a gap: 330 + 20 = 350, and 11 joysticks of 20 buttons end at 569,
// the last code of the table.
constexpr int32_t kFirstJoystickButtonKey = 330;   // any joystick, buttons 0-19
constexpr int32_t kFirstNumberedJoystickKey = 350; // joysticks 1-11, buttons 0-19 each
constexpr int32_t kButtonsPerJoystick = 20;

using KeyNameTable = std::array<std::string, kKeyCodeCount>;

// Codes that no step below fills keep an empty string, which BuildKeyNameMap skips. Code 0 is one
// of them, so KeyNameToCode can return 0 for a name it does not find.
KeyNameTable MakeKeyNameTable()
{
    KeyNameTable names;
    for (const NamedKey& key : kNamedKeys)
        names[key.m_Code] = key.m_Name;
    for (int32_t code = 33; code <= 64; ++code)
        if (code != 37)
            names[code] = std::string(1, static_cast<char>(code));
    for (int32_t code = 97; code <= 122; ++code)
        names[code] = std::string(1, static_cast<char>(code));
    for (int32_t i = 0; i <= 95; ++i)
        names[160 + i] = "world " + std::to_string(i);
    for (int32_t i = 0; i <= 9; ++i)
        names[256 + i] = "[" + std::to_string(i) + "]";
    for (int32_t i = 1; i <= 15; ++i)
        names[281 + i] = "f" + std::to_string(i);
    for (int32_t i = 0; i <= 6; ++i)
        names[323 + i] = "mouse " + std::to_string(i);
    for (int32_t button = 0; button < kButtonsPerJoystick; ++button)
        names[kFirstJoystickButtonKey + button] = "joystick button " + std::to_string(button);
    for (int32_t code = kFirstNumberedJoystickKey; code < kKeyCodeCount; ++code)
    {
        // Code 391 lies 41 past the first: 41 / 20 + 1 gives joystick 3, and 41 % 20 gives button
        // 1.
        const int32_t joystick = (code - kFirstNumberedJoystickKey) / kButtonsPerJoystick + 1;
        const int32_t button = (code - kFirstNumberedJoystickKey) % kButtonsPerJoystick;
        names[code] = "joystick " + std::to_string(joystick) + " button " + std::to_string(button);
    }
    return names;
}

const KeyNameTable& GetKeyNameTable()
{
    static const KeyNameTable s_Names = MakeKeyNameTable();
    return s_Names;
}

// Views into the table, which lives for the whole process.
std::unique_ptr<std::unordered_map<std::string_view, int32_t>> s_NameToCode;
} // namespace

int32_t KeyNameToCode(const char* name)
{
    if (name == nullptr || *name == '\0' || s_NameToCode == nullptr)
        return 0;
    const auto found = s_NameToCode->find(name);
    return found != s_NameToCode->end() ? found->second : 0;
}

const char* KeyCodeToName(int32_t code)
{
    if (code < 0 || code >= kKeyCodeCount)
        return "";
    // The pointer stays valid after FreeKeyNameMap, which drops the map but not the table.
    return GetKeyNameTable()[code].c_str();
}

void BuildKeyNameMap()
{
    // A repeated call keeps the existing map; after FreeKeyNameMap, a call fills a new one from
    // the same table.
    if (s_NameToCode != nullptr)
        return;
    const KeyNameTable& names = GetKeyNameTable();
    s_NameToCode = std::make_unique<std::unordered_map<std::string_view, int32_t>>();
    for (int32_t code = 0; code < kKeyCodeCount; ++code)
        if (!names[code].empty())
            s_NameToCode->emplace(names[code], code);
}

void FreeKeyNameMap()
{
    s_NameToCode.reset();
}
} // namespace Nuvra
