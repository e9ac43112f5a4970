#pragma once
// One line of the screen log and the look it is made with. An entry is a
// copy of the list's entry prefab under the list's anchor, its label
// showing the text (and the style's extra text); each frame it drifts by
// the style's velocity (in game time) and reports finished, destroying its
// object, once that object is gone, the style's duration has run out (in
// real time, paused or not), or the game's flow state changed since the
// entry was made.
//
//   ScreenLogEntry* entry = ScreenLogEntry::Create(list, style, NewString("+3"));
//   if (entry->Update()) ...   // finished: drop it

#include "Platform/Vorpex/ClassRegistration.h"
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
}

namespace Game
{
class GameState;
class ScreenLogList;

class ScreenLogStyle : public System::Object
{
    VORPEX_CLASS(ScreenLogStyle, System::Object)
public:
    void ManagedConstructor() override;

    int32_t styleId;
    // Seconds of real time on screen; 0 keeps the entry until the flow
    // state changes.
    float duration;
    // Drift in the anchor's units per second.
    NuvraEngine::Vector3 velocity;
    // Where entries stand that are not placed explicitly.
    NuvraEngine::Vector3 position;
    // Shown after the entry's own text when set.
    System::String* extraText;
    NuvraEngine::Color colour;
};

class ScreenLogEntry : public System::Object
{
    VORPEX_CLASS(ScreenLogEntry, System::Object)
public:
    // At the style's position (the origin without a style).
    static ScreenLogEntry* Create(ScreenLogList* list, ScreenLogStyle* style, System::String* text);
    // Under `parent` at its local origin.
    static ScreenLogEntry* CreateUnder(ScreenLogList* list, ScreenLogStyle* style, NuvraEngine::GameObject* parent,
                                       System::String* text);
    // At the given local position under the anchor.
    static ScreenLogEntry* CreateAt(ScreenLogList* list, ScreenLogStyle* style, System::String* text, float x, float y,
                                    float z);

    void Move(float dx, float dy);
    // True once finished; the entry's object is destroyed by then.
    bool Update();

    ScreenLogStyle* style;
    NuvraEngine::GameObject* entryObject;
    float timer;
    GameState* phase;

private:
    static ScreenLogEntry* Make(ScreenLogList* list, ScreenLogStyle* style, System::String* text);
};
// The screen's text entries and their styles go by these names too.
using ScreenTextEntry = ScreenLogEntry;
using TextEntryStyle = ScreenLogStyle;
} // namespace Game
