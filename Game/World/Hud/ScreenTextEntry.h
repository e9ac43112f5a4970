#pragma once
// One short-lived line of text on the game's interface (a value, a message,
// a counter with an icon), made from the screen log's entry prefab and
// looked after by ScreenLogList. The style says how the label looks, where
// the line starts, how it drifts and how long it lives; a line also ends
// as soon as the current flow state's location mode differs from the one
// it was made in.
//
//   ScreenTextEntry* entry = ScreenTextEntry::Create(anchor, style, NewString("+3"));
//   if (entry != nullptr && entry->Tick()) ...   // ended and destroyed: drop it

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class GameObject;
class Object;
class Transform;
} // namespace NuvraEngine

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class UILabel;

class TextEntryStyle : public System::Object
{
    VORPEX_CLASS(TextEntryStyle, System::Object)
public:
    void ManagedConstructor() override;

    // Written after the separator behind the text when there is no icon.
    System::String* suffix;
    NuvraEngine::Object* font;
    int32_t fontSize;
    // The label's overflow setting.
    int32_t labelSetting;
    NuvraEngine::Color color;
    int32_t effectStyle;
    NuvraEngine::Color effectColor;
    NuvraEngine::Vector2 effectDistance;
    NuvraEngine::Vector2 startPosition;
    // Seconds of real time; 0 keeps the line until the mode changes.
    float lifetime;
    // Enables the tweener on the label's object once the line is set up.
    bool enableExtra;
    bool drift;
    // Along the line's own axes in world units, times driftSpeed, per
    // second of game time.
    NuvraEngine::Vector3 driftDirection;
    float driftSpeed;
    // The icon's sprite; empty for a line without an icon.
    System::String* iconName;
    float iconScale;
    // The icon's scale while the location mode is 1 (the floor's map).
    float iconScaleMode1;
    int32_t styleId;
};

// Two scale records kept beside the style; they hold only their scales.
class TextEntryScales : public System::Object
{
    VORPEX_CLASS(TextEntryScales, System::Object)
public:
    void ManagedConstructor() override;
    float iconScale;
    float iconScaleMode1;
};

class TextEntryIconScales : public System::Object
{
    VORPEX_CLASS(TextEntryIconScales, System::Object)
public:
    void ManagedConstructor() override;
    float iconScale;
    float iconScaleMode1;
};

// On the entry prefab: the line's label and its icon.
class ScreenTextEntryView : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ScreenTextEntryView, NuvraEngine::ScriptBehaviour)
public:
    UILabel* label;
    Kite::KiteSprite* icon;
};

class ScreenTextEntry : public System::Object
{
    VORPEX_CLASS(ScreenTextEntry, System::Object)
public:
    // Between the text and the style's suffix.
    static constexpr const char* kSuffixSeparator = " ";

    // Each answers null, with an error logged, when the screen log, its
    // entry prefab (or the prefab's view), the style or the parent is missing.
    // At the style's start position; at the origin in location mode 2 or
    // without a flow state.
    static ScreenTextEntry* Create(NuvraEngine::GameObject* parent, TextEntryStyle* style, System::String* text);
    // Under the anchor at its origin.
    static ScreenTextEntry* CreateAt(NuvraEngine::GameObject* parent, TextEntryStyle* style,
                                     NuvraEngine::Transform* anchor, System::String* text);
    static ScreenTextEntry* CreateAt(NuvraEngine::GameObject* parent, TextEntryStyle* style, System::String* text,
                                     float x, float y, float z);

    // The location mode of the flow's current state; 0 without one.
    static int32_t CurrentMode();

    ScreenTextEntryView* get_View() { return view; }
    void set_View(ScreenTextEntryView* value) { view = value; }
    void Offset(float dx, float dy);
    // One frame; true once the line has ended and its object is destroyed.
    bool Tick();
    bool Destroy();

    TextEntryStyle* style;
    float age;
    int32_t mode;
    ScreenTextEntryView* view;

private:
    bool Setup(NuvraEngine::GameObject* parent, TextEntryStyle* style, System::String* text);
    static ScreenTextEntry* Make(NuvraEngine::GameObject* parent, TextEntryStyle* style, System::String* text);
};
} // namespace Game
