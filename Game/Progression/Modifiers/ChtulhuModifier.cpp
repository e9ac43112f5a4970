#include "Game/Progression/Modifiers/ChtulhuModifier.h"

#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* ChtulhuModifier::GetName() { return Nuvra::Vorpex::NewString("Chtulhu"); }

// The run generator and the card map own these steps; the modifier's two
// operations are theirs under its name.
void ChtulhuModifier::ConfigureRoom(RoomData* record) { RunGenerator::MakeSpecialModifierRoom(record); }

void ChtulhuModifier::RebuildRoom(RoomData* record) { RoomCardMap::RebuildRoom(record); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChtulhuModifier, "Game", "ChtulhuModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_METHOD(ConfigureRoom)
    VORPEX_METHOD(RebuildRoom)
VORPEX_END_CLASS()
