#pragma once
// KeyLabel: the name of the keyboard key that one entry of the game's key
// table is bound to, written in words ("Left Shift"), refreshed every
// frame so a rebinding shows at once. With mouseAware set, the two main
// mouse buttons show as a mouse sprite instead of a name.
//
//   label->keyIndex = 2;                         // the table's third binding
//   KeyLabel::SplitWords(NewString("LeftShift")) // "Left Shift"

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class UILabel;

class KeyLabel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KeyLabel, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kSpaceKey = 32;
    static constexpr int32_t kMouseLeft = 323;
    static constexpr int32_t kMouseRight = 324;
    static constexpr const char* kSpaceText = "SPACE";
    static constexpr const char* kWordSeparator = " ";
    static constexpr const char* kMouseLeftSprite = "mouse_left";
    static constexpr const char* kMouseRightSprite = "mouse_right";
    static constexpr const char* kMouseOtherSprite = "mouse_other";

    void Start();
    void Update();
    void Refresh();
    void ShowMouseSprite();

    // The table entry's current key code; 0 for an entry the table lacks.
    static int32_t ResolveKey(int32_t index);
    // A separator before each upper-case letter that follows a lower-case one.
    static System::String* SplitWords(System::String* text);

    // Serialized.
    int32_t keyIndex;
    bool mouseAware;
    // Runtime.
    UILabel* label;
    Kite::KiteSprite* sprite;
    System::String* lastText;
};
} // namespace Game
