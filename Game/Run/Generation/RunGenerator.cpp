// The generator's construction, its grid helpers and its class description.

#include "Game/Run/Generation/RunGenerator.h"

#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RunGenerator::ManagedConstructor()
{
    GameState::ManagedConstructor();
    MarkedGroup = -1;
}

int32_t RunGenerator::RowOfPosition(int32_t position)
{
    int32_t row = 1;
    while (position >= row * (row + 1) / 2)
        ++row;
    return row;
}

RoomData* RunGenerator::FindRoomAt(int32_t position)
{
    if (Rooms == nullptr)
        return nullptr;
    for (int32_t i = 0; i < Rooms->GetCount(); ++i)
        if ((*Rooms)[i]->Index == position)
            return (*Rooms)[i];
    return nullptr;
}

bool RunGenerator::Generate() { return false; }
bool RunGenerator::GenerateTestLayout() { return false; }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RunGenerator, "Game", "RunGenerator", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
