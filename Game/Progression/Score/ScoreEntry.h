#pragma once
// One named score of the score table: the name the player entered and the
// score it was entered with.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class ScoreEntry : public System::Object
{
    VORPEX_CLASS(ScoreEntry, System::Object)
public:
    static ScoreEntry* Create(System::String* entryName, int32_t entryScore);

    System::String* name;
    int32_t score;
};
} // namespace Game
