#pragma once
// LocalizedTextMesh: at start, the 3-D text mesh on the same object shows
// the localised text of `key`; with no key the mesh keeps its authored
// text. A key without a text mesh beside it is a set-up fault (the
// null-reference error).

#include "ScriptingAPI/Component.h"

namespace System
{
class String;
}

namespace Game
{
class LocalizedTextMesh : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LocalizedTextMesh, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    System::String* key;
};
} // namespace Game
