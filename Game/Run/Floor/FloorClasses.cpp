// The class description of the floor's level builder.

#include "Game/Run/LevelBuilder.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TextAsset.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

// Describes LevelBuilder to the scripting runtime as "Game", "LevelBuilder" in the game's script
// image: first the fields for level text, tiles, lightmaps and layouts, then the methods that
// build floors and rooms. Entries go by member name, so a member renamed in the class has to be
// renamed here as well. The table holds no behaviour; the methods' code belongs to LevelBuilder
// itself.
VORPEX_BEGIN_CLASS(Game::LevelBuilder, "Game", "LevelBuilder", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(LevelText, kFieldPublic)
    VORPEX_FIELD(TileTextureUnit, kFieldPublic)
    VORPEX_FIELD(TileTextureScaleFactor, kFieldPublic)
    VORPEX_FIELD(LightmapNames, kFieldPublic)
    VORPEX_FIELD(LightmapBase, kFieldPublic)
    VORPEX_FIELD(LightmapTotal, kFieldPublic)
    VORPEX_FIELD(LayoutLevel, kFieldPublic)
    VORPEX_FIELD(LayoutsTier0, kFieldPublic)
    VORPEX_FIELD(LayoutsTier1, kFieldPublic)
    VORPEX_FIELD(LayoutsTier2, kFieldPublic)
    VORPEX_FIELD(CurrentRoom, kFieldPublic)
    VORPEX_FIELD(ObstacleCount, kFieldPublic)
    VORPEX_METHOD(BuildFloor)
    VORPEX_METHOD(BuildAuthoredFloor)
    VORPEX_METHOD(BuildRoom)
    VORPEX_METHOD(RefreshLayoutNames)
    VORPEX_METHOD(SetLayoutLevel)
    VORPEX_METHOD(ChooseLayout)
    VORPEX_METHOD(BuildRoomFromText)
    VORPEX_METHOD(ApplyLightmaps)
    VORPEX_METHOD(ValidateWaveFile)
    VORPEX_METHOD(CombineChildMeshes)
VORPEX_END_CLASS()
