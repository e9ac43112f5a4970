// The developer console's fixed floors: the small test layout, the
// catalogue of room kinds, the large grid of identical combat rooms and
// the scripted floor with named room layouts. Each lays out its positions
// itself; while TestFloors is set the placing steps take the rooms in
// position order, so every room's role is fixed.

#include "Game/Run/Generation/RunGenerator.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"

#include <iterator>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// The gaps make list index and position drift apart: index 5 is position 6, index 8 is position 10
// and index 9 is position 12. GenerateTestLayout assigns roles by index, so inserting or removing
// an entry shifts every later role.
constexpr int32_t kTestLayoutPositions[] = {0, 1, 2, 3, 4, 6, 7, 8, 10, 12, 13};
constexpr int32_t kScriptedPositions[] = {0, 1, 2, 4, 5, 7, 8, 9, 11, 12, 14, 17, 19};
// Must match what GenerateCatalogueFloor hands out. Its loops draw 2, 6 and 18 rooms, which leaves
// 17 for the placing calls, whose arguments 1, 7 and 9 add up to that.
constexpr int32_t kCatalogueRooms = 43;
constexpr int32_t kLargeFloorRooms = 650;
constexpr int32_t kLargeFloorRows = 36;
// The scripted floor's room layouts, found under this folder.
constexpr const char* kScriptedPathPrefix = "Levels/Scripted/";
constexpr const char* kScriptedRoomSuffix = "_room";
constexpr const char* kScriptedExitSuffix = "_exit";

// Writes no kind fields, so it expects a record that has not been given another role. Both fixed
// floors pass marked as true for one room only, index 9, which is position 12 and the exit.
void Combat(RoomData* room, int32_t tier, int32_t variant, bool marked)
{
    room->Category = 0;
    room->Tier = tier;
    room->Variant = variant;
    room->SetMarked(marked);
}

void SideRoomA(RoomData* room, int32_t param)
{
    room->Category = 1;
    room->Kind = 0;
    // Set along with the parameter because 0 is a value in use: the test layout passes 0, 1 and 2.
    room->HasKindParam = true;
    room->KindParam = param;
}

void SideRoomB(RoomData* room)
{
    room->Category = 2;
    room->Kind = 1;
    room->KindFlag = true;
}

// The name is stored bare, while the path gets folder, suffix and a fixed 1: "ScriptedStart" with
// the room suffix gives "Levels/Scripted/ScriptedStart_room1".
void NameLayout(RoomData* room, const char* name, const char* suffix)
{
    room->PrefabName = NewString(name);
    room->PrefabPath = NewString((std::string(kScriptedPathPrefix) + name + suffix + "1").c_str());
}
} // namespace

// Replaces both lists with new ones and fills them in step, so entry i of each stands for the same
// position. The order of the input becomes the index order that the fixed floors rely on.
void RunGenerator::LayOutPositions(const int32_t* positions, int32_t count)
{
    Rooms = Nuvra::Vorpex::New<List<RoomData*>>();
    UnassignedPositions = Nuvra::Vorpex::New<List<int32_t>>();
    for (int32_t i = 0; i < count; ++i)
    {
        UnassignedPositions->Add(positions[i]);
        Rooms->Add(RoomData::New(positions[i]));
    }
}

bool RunGenerator::GenerateTestLayout()
{
    LayOutPositions(kTestLayoutPositions, static_cast<int32_t>(std::size(kTestLayoutPositions)));
    for (int32_t i = 0; i < Rooms->GetCount(); ++i)
        (*Rooms)[i]->SetFloorLevel(1);
    RowCount = 5;
    // In position order: 0 combat, 1-3 side B, 4 combat, 6 side B, 7-10
    // side A, 12 the exit, 13 side B.
    auto at = [this](int32_t i) { return (*Rooms)[i]; };
    Combat(at(0), 0, 2, false);
    for (int32_t i = 1; i <= 3; ++i)
        SideRoomB(at(i));
    Combat(at(4), 2, 3, false);
    SideRoomB(at(5));
    // Indexes 6, 7 and 8 are positions 7, 8 and 10 and get the parameters 0, 1 and 2.
    for (int32_t i = 6; i <= 8; ++i)
        SideRoomA(at(i), i - 6);
    Combat(at(9), 1, 2, true);
    SideRoomB(at(10));
    // Roles were given by index without drawing rooms, so the positions are still listed as
    // unassigned until this clears them.
    UnassignedPositions->Clear();
    return true;
}

bool RunGenerator::GenerateTestFloors()
{
    DevConsole* console = DevConsole::get_Instance();
    // The large map wins over the scripted floor when both are set; without a console the choice
    // falls to ScriptedFloor alone.
    if (console != nullptr && console->LargeTestMap)
        return GenerateLargeTestFloor();
    if (ScriptedFloor)
        return GenerateScriptedFloor();
    return GenerateCatalogueFloor();
}

bool RunGenerator::GenerateCatalogueFloor()
{
    int32_t positions[kCatalogueRooms];
    for (int32_t i = 0; i < kCatalogueRooms; ++i)
        positions[i] = i;
    LayOutPositions(positions, kCatalogueRooms);
    // A starting value only: the loops below overwrite the level of each room they draw.
    for (int32_t i = 0; i < Rooms->GetCount(); ++i)
        (*Rooms)[i]->SetFloorLevel(NuvraEngine::Random::Range(1, 4));
    RowCount = 8;

    PlaceSideRoomsB(1);
    for (int32_t i = 0; i < 2; ++i)
    {
        RoomData* room = TakeRandomRoom();
        room->Category = 5;
        room->Kind = 9;
        room->FloorLevel = 7;
        // The two rooms differ in this alone: true on the first, false on the second.
        room->CardStateC = i == 0;
    }
    PlaceSideRoomsA(7);
    PlaceSpecialRooms(9);
    // One default combat room and one of each tier for every level 1..6.
    const int32_t levelOrLevel = Level;
    // Uses the room's own source value as its level when that is positive, otherwise the
    // generator's Level.
    auto levelOf = [levelOrLevel](RoomData* room) { return room->SourceValue > 0 ? room->SourceValue : levelOrLevel; };
    for (int32_t value = 1; value <= 6; ++value)
    {
        RoomData* room = TakeRandomRoom();
        room->MakeDefaultCombat(value);
        room->FloorLevel = levelOf(room);
    }
    for (int32_t k = 0; k < 18; ++k)
    {
        RoomData* room = TakeRandomRoom();
        // The remainder gives the level and the quotient the tier, so each pair comes up once: k =
        // 13 gives source value 2 and tier 2. The value is always 1 to 6 here, so levelOf returns
        // it unless SetCombat changes it.
        room->SourceValue = k % 6 + 1;
        room->SetCombat(k / 6);
        room->FloorLevel = levelOf(room);
    }
    return true;
}

bool RunGenerator::GenerateLargeTestFloor()
{
    // Read without a null test, since GenerateTestFloors comes here only after finding a console.
    DevConsole* console = DevConsole::get_Instance();
    // Has to run before the room loop, which reads ForcedRoomVariant; a walkthrough therefore gets
    // tier 0 in every room.
    if (console->LevelWalkthrough)
    {
        console->ForcedLevel = 1;
        console->ForcedRoomVariant = 0;
    }
    int32_t positions[kLargeFloorRooms];
    for (int32_t i = 0; i < kLargeFloorRooms; ++i)
        positions[i] = i;
    LayOutPositions(positions, kLargeFloorRooms);
    RowCount = kLargeFloorRows;
    for (int32_t i = 0; i < Rooms->GetCount(); ++i)
    {
        RoomData* room = TakeRandomRoom();
        room->SetFloorLevel(Level);
        // The console's forced variant is passed as the tier, and the variant itself stays 0.
        Combat(room, console->ForcedRoomVariant, 0, false);
    }
    return true;
}

bool RunGenerator::GenerateScriptedFloor()
{
    LayOutPositions(kScriptedPositions, static_cast<int32_t>(std::size(kScriptedPositions)));
    RowCount = 6;
    auto at = [this](int32_t i) { return (*Rooms)[i]; };
    // Indexes again, not positions: at(3) is position 4 and at(9) is position 12. Of the five
    // combat rooms, four get a named layout; at(1) gets none here.
    Combat(at(0), 0, 1, false);
    NameLayout(at(0), "ScriptedStart", kScriptedRoomSuffix);
    Combat(at(1), 1, 1, false);
    SideRoomA(at(2), 1);
    Combat(at(3), 1, 2, false);
    at(3)->ExtraContent = true;
    NameLayout(at(3), "ScriptedChallenge", kScriptedRoomSuffix);
    at(4)->KindFlag = true;
    at(4)->Category = 6;
    at(4)->Kind = 6;
    Combat(at(5), 0, 0, false);
    NameLayout(at(5), "ScriptedAmbush", kScriptedRoomSuffix);
    SideRoomB(at(6));
    SideRoomB(at(7));
    at(8)->SetupSpecial(true, 0);
    Combat(at(9), 1, 2, true);
    NameLayout(at(9), "ScriptedExit", kScriptedExitSuffix);
    for (int32_t i = 10; i <= 12; ++i)
        SideRoomB(at(i));
    for (int32_t i = 0; i < Rooms->GetCount(); ++i)
        at(i)->SetFloorLevel(Level);
    UnassignedPositions->Clear();
    return true;
}
} // namespace Game
