#pragma once
// The kinds of value a JSON node holds; stored as a 32-bit number.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
enum class JsonNodeKind : int32_t
{
    Text = 0,
    Number = 1,
    Object = 2,
    Array = 3,
    Bool = 4,
    Null = 5,
};
VORPEX_ENUM(JsonNodeKind, "Game", "JsonNodeKind", NuvraEngine::kGameScriptImageName)
} // namespace Game
