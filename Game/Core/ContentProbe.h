#pragma once
// A component holding one value of each field kind the game's components
// store in content: a whole number, a fraction, a switch, a text, a point,
// a reference to an object of the scene and a list. Content that carries it
// shows its script data written and read back whole; it does nothing else.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ContentProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ContentProbe, NuvraEngine::ScriptBehaviour)
public:
    int32_t count;
    float weight;
    bool armed;
    System::String* label;
    NuvraEngine::Vector3 offset;
    NuvraEngine::GameObject* target;
    System::Collections::Generic::List<int32_t>* steps;
};
} // namespace Game
