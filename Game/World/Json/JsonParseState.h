#pragma once
// The parser's states, in the order of its state table (JsonParser.cpp).

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
enum class JsonParseState : int32_t
{
    ObjectStart = 0,
    ArrayStart = 1,
    ObjectEnd = 2,
    ArrayEnd = 3,
    Key = 4,
    Value = 5,
    KeyValueSeparator = 6,
    ValueSeparator = 7,
    TextValue = 8,
    NumberValue = 9,
    BoolValue = 10,
    NullValue = 11,
};
VORPEX_ENUM(JsonParseState, "Game", "JsonParseState", NuvraEngine::kGameScriptImageName)
} // namespace Game
