#include "Classes/Desktop/DesktopKeys.h"

#include "Runtime/Player/KeyNames.h"

#include <SDL.h>

namespace Nuvra
{
namespace
{
struct KeyMapping
{
    SDL_Keycode m_Key;
    int32_t m_Code;
};

// The keys outside the character range; their codes are the key table's.
constexpr KeyMapping kKeys[] = {
    {SDLK_KP_0, 256},
    {SDLK_KP_1, 257},
    {SDLK_KP_2, 258},
    {SDLK_KP_3, 259},
    {SDLK_KP_4, 260},
    {SDLK_KP_5, 261},
    {SDLK_KP_6, 262},
    {SDLK_KP_7, 263},
    {SDLK_KP_8, 264},
    {SDLK_KP_9, 265},
    {SDLK_KP_PERIOD, 266},
    {SDLK_KP_DIVIDE, 267},
    {SDLK_KP_MULTIPLY, 268},
    {SDLK_KP_MINUS, 269},
    {SDLK_KP_PLUS, 270},
    {SDLK_KP_ENTER, 271},
    {SDLK_KP_EQUALS, 272},
    {SDLK_UP, 273},
    {SDLK_DOWN, 274},
    {SDLK_RIGHT, 275},
    {SDLK_LEFT, 276},
    {SDLK_INSERT, 277},
    {SDLK_HOME, 278},
    {SDLK_END, 279},
    {SDLK_PAGEUP, 280},
    {SDLK_PAGEDOWN, 281},
    {SDLK_F1, 282},
    {SDLK_F2, 283},
    {SDLK_F3, 284},
    {SDLK_F4, 285},
    {SDLK_F5, 286},
    {SDLK_F6, 287},
    {SDLK_F7, 288},
    {SDLK_F8, 289},
    {SDLK_F9, 290},
    {SDLK_F10, 291},
    {SDLK_F11, 292},
    {SDLK_F12, 293},
    {SDLK_F13, 294},
    {SDLK_F14, 295},
    {SDLK_F15, 296},
    {SDLK_NUMLOCKCLEAR, 300},
    {SDLK_CAPSLOCK, 301},
    {SDLK_SCROLLLOCK, 302},
    {SDLK_RSHIFT, 303},
    {SDLK_LSHIFT, 304},
    {SDLK_RCTRL, 305},
    {SDLK_LCTRL, 306},
    {SDLK_RALT, 307},
    {SDLK_LALT, 308},
    // The logo keys of PC keyboards are the super keys here.
    {SDLK_LGUI, 311},
    {SDLK_RGUI, 312},
    {SDLK_MODE, 313},
    {SDLK_HELP, 315},
    {SDLK_PRINTSCREEN, 316},
    {SDLK_SYSREQ, 317},
    {SDLK_MENU, 319},
    {SDLK_APPLICATION, 319},
    {SDLK_POWER, 320},
    {SDLK_UNDO, 322},
    {SDLK_PAUSE, 19},
    {SDLK_CLEAR, 12},
};

// Latin-1 characters of other layouts are the "world" keys, whose codes
// are the characters' own.
constexpr int32_t kFirstWorldKey = 160;
constexpr int32_t kLastWorldKey = 255;
} // namespace

int32_t EngineKeyCode(int32_t sdlKey)
{
    // Control keys, space, the printable ASCII characters (lower case, as a
    // key with no modifier types them) and delete keep their character as
    // their code; characters the table has no name for get none.
    if (sdlKey > 0 && sdlKey < 128)
        return *KeyCodeToName(sdlKey) != '\0' ? sdlKey : 0;
    if (sdlKey >= kFirstWorldKey && sdlKey <= kLastWorldKey)
        return sdlKey;
    for (const KeyMapping& mapping : kKeys)
        if (mapping.m_Key == sdlKey)
            return mapping.m_Code;
    return 0;
}
} // namespace Nuvra
