#pragma once
// What the tween arena tests share: a probe component that traces the
// messages a tween sends it, argument tables written in one expression, and
// boxing of the value kinds tables hold.

#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedHashtable.h"
#include "ScriptingAPI/Component.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace Game::Testing
{
// Traces "<object> <message> <value>" for every message a tween sends.
class TweenProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TweenProbe, NuvraEngine::ScriptBehaviour)
public:
    // Callbacks without a parameter entry come with no value.
    void Began();
    void Value(System::Object* value);
    void Ended();
    void EndedWith(System::Object* value);
};

void RegisterTweenProbes();

using TweenEntry = std::pair<const char*, System::Object*>;
// A table with the entries in order (keys as written).
System::Collections::Hashtable* Table(std::initializer_list<TweenEntry> entries);

System::Object* BoxInt(int32_t value);
System::Object* BoxDouble(double value);
System::Object* BoxEase(EaseKind kind);
System::Object* BoxLoop(int32_t loopKind);
System::Object* Text(const char* text);
// A boxed float, Vector2/3, Colour or Rect as text; "null"; a text in quotes.
std::string Describe(System::Object* value);
} // namespace Game::Testing
