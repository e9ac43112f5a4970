#pragma once
// Meshes: one model a kind-variant drop can show, and the variant it is
// shown for; the upgrade pickup keys its entries by upgrade id instead.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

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
class Meshes : public System::Object
{
    VORPEX_CLASS(Meshes, System::Object)
public:
    int32_t variant;
    NuvraEngine::GameObject* mesh;
    System::String* key;
};
} // namespace Game
