// The level builder on the test content's level texts: the lightmap index
// across rooms, the tiles' texture placement, obstacle names, lights, the
// wave file's anchor, the layout choice, and the faults of level texts and
// wave files reported with their asset and line.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Run/Builder/LevelText.h"
#include "Game/Run/LevelBuilder.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ManagedException.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Obj.h"

#include <gtest/gtest.h>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Null becomes "", so an object or path without a string can go straight into a trace line. The
// text is copied into a std::string, so Utf8(x).c_str() as a Trace argument stays valid until that
// call returns.
std::string Utf8(System::String* text) { return text == nullptr ? "" : Nuvra::Vorpex::StringToUtf8(text).c_str(); }

class LevelBuilderTests : public CoreArenaTest
{
};

// The index shows up again in the room's name (index 1 gives "Room 1"). A record of category 0 has
// its layout looked up below a Combat folder: "9Missing" is reported at Levels/Combat9/9Missing.
RoomData* CombatRecord(int32_t index, const char* layout)
{
    RoomData* record = RoomData::New(index);
    record->Category = 0;
    record->PrefabName = NewString(layout);
    return record;
}

// Looks at direct children only, in sibling order, so the first of several equal names wins and a
// grandchild is not found. Without a match the answer is null; the scenarios use the result at
// once and so rely on the builder having made the group.
GameObject* Child(GameObject* parent, const char* name)
{
    NuvraEngine::Transform* transform = parent->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        if (Utf8(transform->GetChild(i)->get_gameObject()->get_name()) == name)
            return transform->GetChild(i)->get_gameObject();
    return nullptr;
}

// Joins the direct children's names in sibling order with ", ". A group without children gives "",
// which is how the blockers line shows that the group exists but is empty.
std::string Names(GameObject* group)
{
    std::string names;
    NuvraEngine::Transform* transform = group->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        names += (names.empty() ? "" : ", ") + Utf8(transform->GetChild(i)->get_gameObject()->get_name());
    return names;
}

// --- A floor of two rooms -----------------------------------------------------------------------

void TwoRoomFloor(GameArena&)
{
    // The lights ask the debug overlay whether it shows.
    MakeCore({})->AddComponent<DebugOverlay>();
    // The order of the list is the order of building: 9BuildA has to come first so that 9BuildB
    // finds earlier lightmaps to count past.
    auto* rooms = Nuvra::Vorpex::New<System::Collections::Generic::List<RoomData*>>();
    rooms->Add(CombatRecord(0, "9BuildA"));
    rooms->Add(CombatRecord(1, "9BuildB"));
    LevelBuilder* builder = Nuvra::Vorpex::New<LevelBuilder>();
    // After the call CurrentRoom is the room built last, which is why everything below reads Room
    // 1 and not Room 0.
    builder->BuildFloor(rooms);

    GameObject* second = Obj<Room>(builder->CurrentRoom) ? builder->CurrentRoom->get_gameObject() : nullptr;
    // Kept for the anchors further down: positions are world positions, and this room stands at x
    // 75, so its own position has to be subtracted to get back the numbers of the wave file.
    const NuvraEngine::Vector3 at = second->get_transform()->get_position();
    // PrefabPath is read back from the record after the build. CombatRecord sets only the layout
    // name, so Wave9BuildB_1 is a value that the build itself wrote there.
    Trace("room %s at %g %g %g, active %d, wave file %s", Utf8(second->get_name()).c_str(), at.x, at.y, at.z,
          second->get_activeSelf(), Utf8((*rooms)[1]->PrefabPath).c_str());
    // Lightmaps of the second room come after the first room's three.
    auto* geometry = Child(second, "Geometry")->get_transform()->GetChild(0)->get_gameObject();
    // Worked through: 5 lightmaps in total with a base of 2 leaves the 3 of the first room, so the
    // second room's own begin at index 3 and field 1 lands on 5 - 2 + 1 = 4.
    Trace("geometry %s: lightmap base %d of %d, so field 1 indexes %d", Utf8(geometry->get_name()).c_str(),
          builder->LightmapBase, builder->LightmapTotal,
          LevelBuilder::GeometryLightmapIndex(1, builder->LightmapTotal, builder->LightmapBase));
    // A tile 8 units in x and 4 in z from the room.
    auto* tile = Child(second, "Floor Tiles")->get_transform()->GetChild(0)->get_gameObject();
    // The room is still inactive here, so the search passes true to include inactive objects; a
    // search of active objects alone would not find the renderer.
    NuvraEngine::Material* material = tile->GetComponentInChildren<NuvraEngine::Renderer>(true)->get_material();
    // The expected offset fits the tile's place in the room divided by -16: 8 in x gives -0.5 and
    // 4 in z gives -0.25. The scale is the same on both axes.
    const NuvraEngine::Vector2 scale = material->get_mainTextureScale();
    const NuvraEngine::Vector2 shift = material->get_mainTextureOffset();
    Trace("tile %s: scale %g %g, offset %g %g", Utf8(tile->get_name()).c_str(), scale.x, scale.y, shift.x, shift.y);
    // The names carry 0 and 2 while the count is 2, so an obstacle's number is neither its place
    // in the group nor a running count of those built. Code that finds obstacles by name must
    // allow for such gaps.
    Trace("obstacles: %s; count %d", Names(Child(second, "Obstacles")).c_str(), builder->ObstacleCount);
    Trace("blockers: %s", Names(Child(second, "Blockers")).c_str());

    // The lights as the engine holds them: colour and intensity.
    auto* lights = builder->CurrentRoom->lights;
    // Read from the light components and not from the level text, so the trace shows what was
    // applied. The text lists a light's channels from alpha to red, while this line prints red to
    // alpha.
    for (int32_t i = 0; i < lights->GetCount(); ++i)
    {
        NuvraEngine::Light* light = (*lights)[i];
        const NuvraEngine::Color colour = light->get_color();
        Trace("%s: colour %g %g %g %g, intensity %g", Utf8(light->get_gameObject()->get_name()).c_str(), colour.r,
              colour.g, colour.b, colour.a, light->get_intensity());
    }
    // The wave file's anchor is the only one; the level text's two are not read.
    std::string anchors;
    // Goes through all children instead of calling Child, which would stop at the first match; a
    // second anchor would then go unseen. Each match adds one pair, so "(4 4)" also proves that
    // there is just one.
    for (int32_t i = 0; i < second->get_transform()->get_childCount(); ++i)
    {
        NuvraEngine::Transform* child = second->get_transform()->GetChild(i);
        if (Utf8(child->get_gameObject()->get_name()) == LevelBuilder::kAnchorName)
        {
            const NuvraEngine::Vector3 p = child->get_position();
            // The cast cuts off the fraction, which is enough for whole-numbered anchors: an
            // anchor at x 79 in a room at 75 prints 4.
            anchors += "(" + std::to_string(static_cast<int>(p.x - at.x)) + " " +
                       std::to_string(static_cast<int>(p.z - at.z)) + ")";
        }
    }
    Trace("anchors %s", anchors.c_str());
}

TEST_F(LevelBuilderTests, AFloorBuildsEverySectionOfItsRoomsAfterTheRoomsBeforeThem)
{
    const ArenaRun run = Run(&TwoRoomFloor);
    // Stops the test before the trace is compared and prints the scenario's errors, since a run
    // that broke off would otherwise show up only as a list of lines that differ.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 room Room 1 at 75 0 0, active 0, wave file Wave9BuildB_1",
        "0 geometry Geometry 0: lightmap base 2 of 5, so field 1 indexes 4",
        "0 tile Tile 0: scale 0.1925 0.1925, offset -0.5 -0.25",
        // "TestCrate(Clone)" has 16 characters: its first 10, then the number.
        "0 obstacles: TestCrate(0, TestCrate(2; count 2",
        "0 blockers: ",
        "0 Light 0: colour 1 0.5 0.25 0.5, intensity 2",
        // Fields 7-10 are alpha, blue, green, red: 1 0 0 0 is an opaque black.
        "0 Light 1: colour 0 0 0 1, intensity 1",
        // An unknown kind keeps a new light's white of intensity 1.
        "0 Light 2: colour 1 1 1 1, intensity 1",
        "0 anchors (4 4)",
    };
    // The whole list is compared, so order and number of lines count too: a Trace call added to
    // the scenario needs its line here. The leading 0 fits a scenario that steps no frame.
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = {
        "0 error Level builder: no obstacle prefab Missing",
        "0 error Level builder: no blocker prefab Missing",
    };
    // A missing prefab costs one error and only its own object. The build goes on, as the lights
    // and anchors traced after the obstacles and blockers show.
    EXPECT_EQ(ScenarioLog(run), errors);
}

// --- Layout choice, rechoose and the missing text -------------------------------------------------

void LayoutChoice(GameArena&)
{
    LevelBuilder* builder = Nuvra::Vorpex::New<LevelBuilder>();
    // A list of one name keeps it; of two, the drawn one leaves.
    auto* names = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    names->Add(NewString("1OnlyA"));
    // Both arguments may be evaluated in either order. That does no harm here, because a single
    // name stays in the list and the count is 1 before and after the pick.
    Trace("one name: %s, left %d", Utf8(builder->PickLayoutName(names)).c_str(), names->GetCount());
    names->Add(NewString("1OnlyB"));
    // The pick has a statement of its own so that the count below is surely read after it. The
    // list holds 1OnlyA and 1OnlyB at this point, and the trace gives only the count, not which of
    // them was drawn.
    builder->PickLayoutName(names);
    Trace("two names: left %d", names->GetCount());
    names->Clear();
    try
    {
        // An empty list raises instead of answering null. The line after it is reached only if
        // nothing was raised, and its text would then break the expected trace.
        builder->PickLayoutName(names);
        Trace("an empty list answered");
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        Trace("empty list: %s", Utf8(raised.GetException()->GetMessage()).c_str());
    }

    // Rechoosing a room of modifier kind 11 drops the modifier first.
    RoomData* record = RoomData::New(3);
    record->Category = 1;
    record->HasModifier = true;
    record->ModifierKind = LevelBuilder::kRechooseModifier;
    // "Old" serves as a marker: if the layout were not chosen anew it would still stand in the
    // record, whereas the trace expects SideA.
    record->PrefabName = NewString("Old");
    // The second argument asks for the new choice; FaultyTexts passes false and keeps the layout
    // it names. SideA has no level text here, yet a room object comes back, inactive and named
    // after record index 3.
    GameObject* room = builder->BuildRoom(record, true, 1.0f, 2.0f, 3.0f);
    Trace("rechosen: modifier %d, layout %s, room %s active %d", record->HasModifier,
          Utf8(record->PrefabName).c_str(), Utf8(room->get_name()).c_str(), room->get_activeSelf());

    // A floor whose room has no level text keeps that room active and empty.
    auto* rooms = Nuvra::Vorpex::New<System::Collections::Generic::List<RoomData*>>();
    // The missing layout comes first on purpose: only then does Room 1 show that the floor goes on
    // after a room without text.
    rooms->Add(CombatRecord(0, "9Missing"));
    rooms->Add(CombatRecord(1, "9Plain"));
    builder->BuildFloor(rooms);
    GameObject* plain = builder->CurrentRoom->get_gameObject();
    Trace("after the missing text: room %s built, active %d, children %d", Utf8(plain->get_name()).c_str(),
          plain->get_activeSelf(), plain->get_transform()->get_childCount());
}

TEST_F(LevelBuilderTests, LayoutsAreDrawnOnceTheRechooseDropsKindElevenAndAMissingTextLeavesAnEmptyRoom)
{
    const ArenaRun run = Run(&LayoutChoice);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 one name: 1OnlyA, left 1",
        "0 two names: left 1",
        "0 empty list: Level builder: the level has no layout left for the tier",
        "0 rechosen: modifier 0, layout SideA, room Room 3 active 0",
        // The plain room has no wave file: both anchors of its level text.
        "0 after the missing text: room Room 1 built, active 0, children 9",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The side room's text is game content; the test content has none.
    const std::vector<std::string> errors = {
        "0 error Level builder: no level text at Levels/Special/SideA",
        "0 error Level builder: no level text at Levels/Combat9/9Missing",
    };
    // The errors stand in scenario order, the rechosen room before the floor. 9Plain adds none, so
    // a room without a wave file is not reported by the build.
    EXPECT_EQ(ScenarioLog(run), errors);
}

// --- Faulty level texts ----------------------------------------------------------------------------

const char* const kFaultyTexts[] = {"9ShortLine", "9EmptyField", "9NotNumber", "9NoEndMarker"};

void FaultyTexts(GameArena&)
{
    for (const char* layout : kFaultyTexts)
    {
        // Each text gets a builder of its own, so nothing left over from a build that raised
        // halfway can change the result of the next text.
        LevelBuilder* builder = Nuvra::Vorpex::New<LevelBuilder>();
        try
        {
            GameObject* room = builder->BuildRoom(CombatRecord(0, layout), false, 0.0f, 0.0f, 0.0f);
            // Reached by the text without an end marker: running out of lines inside a section
            // raises nothing and returns the room with what was built so far, here 2 children.
            Trace("%s: built, active %d, children %d", layout, room->get_activeSelf(),
                  room->get_transform()->get_childCount());
        }
        catch (const Nuvra::Vorpex::ManagedException& raised)
        {
            // Catching inside the loop lets the remaining texts run, so one scenario covers all
            // four. The message must name asset, line and, where it applies, field, because
            // content authors have nothing else to find the fault by.
            Trace("%s: %s", layout, Utf8(raised.GetException()->GetMessage()).c_str());
        }
    }
}

TEST_F(LevelBuilderTests, AFaultyLineRaisesWithItsAssetAndLineAndATextEndingInsideASectionStopsTheBuild)
{
    const ArenaRun run = Run(&FaultyTexts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 9ShortLine: Level text 9ShortLine, line 5: the line has 11 fields, its section needs 12",
        "0 9EmptyField: Level text 9EmptyField, line 6: field 2 is empty",
        "0 9NotNumber: Level text 9NotNumber, line 7: field 3 (\"one\") is not a number",
        // Geometry and tiles are built; the sections after the cut are not.
        "0 9NoEndMarker: built, active 0, children 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Lights lines ------------------------------------------------------------------------------------

struct LightCase
{
    // The line as it would stand in a level text, without its line break; LightLines adds that.
    // Fields are counted from 1 with the kind as field 1, so a plain line has 12 of them.
    const char* line;
    int32_t level;
    bool overlay;
    // type, shadows set, mode, strength, bias, range
    int32_t type;
    bool setsShadows;
    // For a directional light this is 1, or field 13 if the line has 15 fields. Level 6 with the
    // overlay turns either into 0, while strength and bias keep their values.
    int32_t mode;
    // A directional line of 12 fields gets 0.8; one of 15 gives its own in field 14, with the bias
    // in field 15.
    float strength;
    float bias;
    // Taken from field 13 of a Point line, 9 in the table. The same place holds the shadow mode on
    // a directional line, so the kind has to be known before the extras are read.
    float range;
};

// The second and third rows differ only in the overlay, which separates its effect from that of
// level 6: mode 0 with it, 1 without. The fifth row shows that the overlay wins even over a mode
// written in the line.
const LightCase kLightCases[] = {
    {"Directional 0 0 0 0 0 0 1 1 1 1 1", 1, false, 1, true, 1, 0.8f, 0.0f, 0.0f},
    {"Directional 0 0 0 0 0 0 1 1 1 1 1", 6, true, 1, true, 0, 0.8f, 0.0f, 0.0f},
    {"Directional 0 0 0 0 0 0 1 1 1 1 1", 6, false, 1, true, 1, 0.8f, 0.0f, 0.0f},
    {"Directional 0 0 0 0 0 0 1 1 1 1 1 2 0.4 0.05", 3, false, 1, true, 2, 0.4f, 0.05f, 0.0f},
    {"Directional 0 0 0 0 0 0 1 1 1 1 1 2 0.4 0.05", 6, true, 1, true, 0, 0.4f, 0.05f, 0.0f},
    {"Point 0 0 0 0 0 0 1 1 1 1 1 9", 1, false, 2, false, 0, 0.0f, 0.0f, 9.0f},
    {"Area 0 0 0 0 0 0 1 1 1 1 1", 1, false, 3, false, 0, 0.0f, 0.0f, 0.0f},
};

void LightLines(GameArena&)
{
    for (const LightCase& test : kLightCases)
    {
        LevelTextReader reader(std::string(test.line) + "\n", "lights");
        LevelLine line;
        reader.Next(LevelSection::kLights, line);
        // The 0.5 handed in must come back unchanged as the intensity; the comparison below checks
        // that for every kind.
        const LevelLightSettings got = LightSettingsOf(line, test.level, test.overlay, 0.5f);
        // Floats are compared exactly. That works because the values are parsed or passed on, not
        // calculated, so "0.4" in the text and 0.4f in the table are the same number.
        const bool same = got.type == test.type && got.setsShadows == test.setsShadows &&
                          got.shadowMode == test.mode && got.shadowStrength == test.strength &&
                          got.shadowBias == test.bias && got.range == test.range && got.intensity == 0.5f;
        Trace("%s on level %d%s: %s", test.line, test.level, test.overlay ? " with the overlay" : "",
              same ? "as expected" : "differs");
    }
    // A directional line of 13 or 14 fields asks for fields it does not have.
    try
    {
        // The 13th field opens the shadow extras, after which strength and bias are due as well.
        // Reading the line is enough to raise; LightSettingsOf is not reached.
        LevelTextReader reader("Directional 0 0 0 0 0 0 1 1 1 1 1 2\n", "lights");
        LevelLine line;
        reader.Next(LevelSection::kLights, line);
        Trace("13 fields answered");
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        Trace("%s", Utf8(raised.GetException()->GetMessage()).c_str());
    }
}

TEST_F(LevelBuilderTests, LightLinesSetTheirKindsExtrasAndShadowsByLevelAndOverlay)
{
    const ArenaRun run = Run(&LightLines);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    // Guards the indexing below. The one line beyond the table's 7 cases comes from the 13-field
    // line, so 8 are expected.
    ASSERT_EQ(run.m_Trace.size(), std::size(kLightCases) + 1);
    for (size_t i = 0; i < std::size(kLightCases); ++i)
        EXPECT_NE(run.m_Trace[i].find("as expected"), std::string::npos) << run.m_Trace[i];
    EXPECT_EQ(run.m_Trace.back(), "0 Level text lights, line 1: the line has 13 fields, its section needs 15");
}

// --- Wave files and the pure rules -------------------------------------------------------------------

void WaveFiles(GameArena&)
{
    // The path has no file extension, and its last part is the name that the build of 9BuildB
    // writes into the record's PrefabPath.
    const char* path = "Levels/Combat9/Waves/Difficulty0/Wave9BuildB_1";
    LevelBuilder::ValidateWaveFile(NewString(path));
    // A missing file is an error in the log and not an exception, so this call needs no try block
    // and the scenario continues.
    LevelBuilder::ValidateWaveFile(NewString("Levels/Combat9/Waves/Difficulty0/None"));
    try
    {
        // The fifth field announces 2 groups, but only one set, "A 0 0 0", follows. That makes 9
        // fields, too few for two groups, and the message states both numbers.
        FindOffFloorSpawns("G 0 0 0 2 A 0 0 0\n", "short");
        Trace("a short group line answered");
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        Trace("short group line: %s", Utf8(raised.GetException()->GetMessage()).c_str());
    }
}

TEST_F(LevelBuilderTests, TheWaveFileCheckReportsOnlyGroupsOffTheFloorBeforeItsEnd)
{
    const ArenaRun run = Run(&WaveFiles);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    // The single line also shows that the two validations leave nothing in the trace; their
    // findings go to the log alone, checked below.
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{
                               "0 short group line: Level text short, line 1: the line has 9 fields for 2 groups"});
    const std::vector<std::string> errors = {
        "0 error Level builder: spawn heights off the floor in Levels/Combat9/Waves/Difficulty0/Wave9BuildB_1:",
        "0 error Level builder: line 1, group TestEnemy at height 0.500000",
        "0 error Level builder: no wave file at Levels/Combat9/Waves/Difficulty0/None, nothing checked",
    };
    EXPECT_EQ(ScenarioLog(run), errors);
}

// Uses TEST without the fixture: these are static rules on plain strings, so no arena has to be
// started for them.
TEST(LevelBuilderRules, ObstacleNamesLayoutNamesAndFields)
{
    // The three cases bracket the length rule. 16 characters lose their last 6 and keep 10,
    // "Box(Cln)" with 8 stays whole, and "Crates(Cl" with 9 is already cut to 3. The number is
    // then appended.
    EXPECT_EQ(LevelBuilder::ObstacleName("TestCrate(Clone)", 3), "TestCrate(3");
    EXPECT_EQ(LevelBuilder::ObstacleName("Box(Cln)", 0), "Box(Cln)0");
    EXPECT_EQ(LevelBuilder::ObstacleName("Crates(Cl", 1), "Cra1");
    // The first argument does not settle the name alone: with 2, a second argument of 7 gives
    // Special7 but 3 gives SideB.
    EXPECT_STREQ(LevelBuilder::NonCombatLayoutName(3, 4), "Special4");
    EXPECT_STREQ(LevelBuilder::NonCombatLayoutName(2, 7), "Special7");
    EXPECT_STREQ(LevelBuilder::NonCombatLayoutName(2, 3), "SideB");
    EXPECT_STREQ(LevelBuilder::NonCombatLayoutName(5, 0), "Added");
    // Every space ends a field, so the doubled space yields an empty field and the trailing one an
    // empty last field. Keeping them is what lets a level text report "field 2 is empty" instead
    // of shifting its later fields.
    const std::vector<std::string_view> fields = LevelText::SplitFields("a  b ");
    EXPECT_EQ(fields, (std::vector<std::string_view>{"a", "", "b", ""}));
}
} // namespace
} // namespace Game::Testing
