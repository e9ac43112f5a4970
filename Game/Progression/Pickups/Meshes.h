#pragma once
// Meshes: one model a kind-variant drop can show, and the variant it is
// shown for.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class Meshes : public System::Object
{
    VORPEX_CLASS(Meshes, System::Object)
public:
    int32_t variant;
    NuvraEngine::GameObject* mesh;
};
} // namespace Game
