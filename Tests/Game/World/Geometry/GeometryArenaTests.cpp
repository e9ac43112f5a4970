// The game's geometry in the running arena: the mesh sweep of a quad and of
// a closed mesh into a target mesh (counts, indices, caps, winding, v along
// the sweep) and its refusal of a single matrix; smooth random values held
// by speed 0; and the region fill over floor tiles with downward probes:
// a walled room, an open corridor, the probes' start, shift and reach, and
// an object under a probe that carries no tile.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/World/Geometry/MeshSweep.h"
#include "Game/World/Geometry/RegionFillTile.h"
#include "Game/World/Geometry/RegionTileState.h"
#include "Game/World/Noise/SmoothRandom.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Matrix4x4;
using NuvraEngine::Mesh;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

class GeometryArenaTest : public CoreArenaTest
{
};

constexpr int32_t kTileLayerA = 17; // "Low Walls"
constexpr int32_t kTileLayerB = 18; // "Obstacles"
constexpr int32_t kWallLayer = 10;  // "Floor"

std::string Join(System::ArrayOf<int32_t>* values, int32_t from, int32_t count)
{
    std::string text;
    for (int32_t i = from; i < from + count; ++i)
        text += (text.empty() ? "" : " ") + std::to_string((*values)[i]);
    return text;
}

Mesh* MakeMesh(const std::vector<Vector3>& points, const std::vector<int32_t>& indices)
{
    Mesh* mesh = Mesh::New();
    System::ArrayOf<Vector3>* vertices = Nuvra::Vorpex::NewArray<Vector3>(static_cast<int32_t>(points.size()));
    System::ArrayOf<Vector2>* uvs = Nuvra::Vorpex::NewArray<Vector2>(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
    {
        (*vertices)[static_cast<int32_t>(i)] = points[i];
        (*uvs)[static_cast<int32_t>(i)] = Vector2(points[i].x, points[i].y);
    }
    System::ArrayOf<int32_t>* triangles = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(indices.size()));
    for (size_t i = 0; i < indices.size(); ++i)
        (*triangles)[static_cast<int32_t>(i)] = indices[i];
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_triangles(triangles);
    return mesh;
}

System::ArrayOf<Matrix4x4>* Path(int32_t count)
{
    System::ArrayOf<Matrix4x4>* path = Nuvra::Vorpex::NewArray<Matrix4x4>(count);
    for (int32_t i = 0; i < count; ++i)
        (*path)[i] = Matrix4x4::TRS(Vector3(0.0f, 0.0f, 2.0f * static_cast<float>(i)),
                                    NuvraEngine::Quaternion::get_identity(), Vector3(1.0f, 1.0f, 1.0f));
    return path;
}

void TraceMesh(const char* what, Mesh* mesh)
{
    System::ArrayOf<int32_t>* triangles = mesh->get_triangles();
    Trace("%s: %s, %d vertices, %d indices", what, Utf8(mesh->get_name()).c_str(), mesh->get_vertexCount(),
          triangles->GetLength());
}

// ---------------------------------------------------------------------------

void Sweeps(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    Mesh* quad = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
    Trace("quad outline edges %d", MeshSweep::FindBoundaryEdges(quad)->GetLength());

    Mesh* swept = Mesh::New();
    MeshSweep::Sweep(quad, swept, Path(2), false);
    TraceMesh("quad", swept);
    System::ArrayOf<int32_t>* plain = swept->get_triangles();
    Trace("first side quad %s", Join(plain, 0, 6).c_str());
    Trace("caps %s", Join(plain, 24, 12).c_str());
    System::ArrayOf<Vector3>* vertices = swept->get_vertices();
    System::ArrayOf<Vector2>* uvs = swept->get_uv();
    Trace("vertex 8 (%.1f, %.1f, %.1f) uv (%.1f, %.1f); vertex 1 uv (%.1f, %.1f); far cap vertex 20 z %.1f",
          (*vertices)[8].x, (*vertices)[8].y, (*vertices)[8].z, (*uvs)[8].x, (*uvs)[8].y, (*uvs)[1].x, (*uvs)[1].y,
          (*vertices)[20].z);

    Mesh* inverted = Mesh::New();
    MeshSweep::Sweep(quad, inverted, Path(2), true);
    System::ArrayOf<int32_t>* flipped = inverted->get_triangles();
    int32_t reversed = 0;
    for (int32_t t = 0; t < flipped->GetLength(); t += 3)
        reversed += (*flipped)[t] == (*plain)[t + 1] && (*flipped)[t + 1] == (*plain)[t] &&
                            (*flipped)[t + 2] == (*plain)[t + 2]
                        ? 1
                        : 0;
    Trace("inverted triangles reversed %d of %d", reversed, flipped->GetLength() / 3);

    Mesh* tetrahedron = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0});
    Trace("closed outline edges %d", MeshSweep::FindBoundaryEdges(tetrahedron)->GetLength());
    Mesh* caps = Mesh::New();
    MeshSweep::Sweep(tetrahedron, caps, Path(3), false);
    TraceMesh("closed", caps);

    // A single matrix: refused, the earlier sweep's mesh stays.
    MeshSweep::Sweep(quad, swept, Path(1), false);
    TraceMesh("after one matrix", swept);
}

TEST_F(GeometryArenaTest, MeshSweepBuildsSidesAndCapsAndRefusesASingleMatrix)
{
    const ArenaRun run = Run(&Sweeps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 quad outline edges 4",
        "1 quad: Swept Mesh, 24 vertices, 36 indices",
        "1 first side quad 0 8 1 8 9 1",
        // Near cap (t1, t2, t0) from 16, far cap (t0, t2, t1) from 20.
        "1 caps 17 18 16 18 19 16 20 22 21 20 23 22",
        "1 vertex 8 (0.0, 0.0, 2.0) uv (0.0, 1.0); vertex 1 uv (1.0, 0.0); far cap vertex 20 z 2.0",
        "1 inverted triangles reversed 12 of 12",
        "1 closed outline edges 0",
        "1 closed: Swept Mesh, 8 vertices, 24 indices",
        "1 after one matrix: Swept Mesh, 24 vertices, 36 indices",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ErrorsAfterStartUp(run),
              std::vector<std::string>{"1 error Mesh sweep needs at least two matrices; the target is left as it was"});
}

// ---------------------------------------------------------------------------

void HeldVectors(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    const Vector3 held = SmoothRandom::GetVector(0.0f);
    const Vector3 moving = SmoothRandom::GetVector(50.0f);
    arena.StepFrames(30);
    const Vector3 heldLater = SmoothRandom::GetVector(0.0f);
    const Vector3 movingLater = SmoothRandom::GetVector(50.0f);
    Trace("held the same %d", held.x == heldLater.x && held.y == heldLater.y && held.z == heldLater.z ? 1 : 0);
    Trace("components differ %d", held.x != held.y && held.y != held.z && held.x != held.z ? 1 : 0);
    Trace("speed 50 moves %d", moving.x != movingLater.x ? 1 : 0);
    Trace("one shared noise %d", SmoothRandom::get_Noise() == SmoothRandom::get_Noise() ? 1 : 0);
}

TEST_F(GeometryArenaTest, SmoothRandomHoldsStillAtSpeedZeroWithThreeDifferentComponents)
{
    const ArenaRun run = Run(&HeldVectors);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"31 held the same 1", "31 components differ 1", "31 speed 50 moves 1",
                                               "31 one shared noise 1"};
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

GameObject* Place(const char* prefab, Vector3 at)
{
    GameObject* source = NuvraEngine::Resources::Load<GameObject>(NewString(prefab));
    return NuvraEngine::CheckedCast<GameObject>(
        NuvraEngine::Object::Instantiate(source, at, NuvraEngine::Quaternion::get_identity()));
}

RegionFillTile* TileOf(GameObject* root, int32_t child)
{
    return root->get_transform()->GetChild(child)->get_gameObject()->GetComponent<RegionFillTile>();
}

void TraceTile(const char* what, RegionFillTile* tile)
{
    GameObject* object = tile->get_gameObject();
    Trace("%s %s processed %d open %d layer %d state %d", what, Utf8(object->get_name()).c_str(), tile->processed,
          tile->isOpen, object->get_layer(), object->GetComponent<RegionTileState>()->state);
}

std::vector<std::string> Messages(const Nuvra::LogCapture& log, Nuvra::LogType type)
{
    std::vector<std::string> messages;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        if (entry.m_LogType == type)
            messages.push_back(entry.m_Message);
    return messages;
}

void Rooms(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    // High above and far from the arena, so probes that miss a tile find
    // nothing below instead of the arena's floor.
    GameObject* room = Place("Geometry/WalledRoom", Vector3(-200.0f, 60.0f, 0.0f));
    // The corridor's closed tile fills first, then its open neighbour; in
    // the second corridor the open tile has filled before the closed one
    // starts and meets it in the queue.
    GameObject* corridor = Place("Geometry/OpenCorridor", Vector3(200.0f, 60.0f, 0.0f));
    TileOf(corridor, 0)->Begin();
    GameObject* reversed = Place("Geometry/OpenCorridor", Vector3(300.0f, 60.0f, 0.0f));
    TileOf(reversed, 1)->Begin();
    TileOf(reversed, 0)->Begin();
    arena.StepFrames(1);
    for (int32_t i = 0; i < 9; ++i)
        TraceTile("room", TileOf(room, i));
    TraceTile("corridor", TileOf(corridor, 0));
    TraceTile("corridor", TileOf(corridor, 1));
    TraceTile("reversed", TileOf(reversed, 0));
    TraceTile("reversed", TileOf(reversed, 1));
    Trace("lists empty %d", RegionFillTile::s_Open->GetCount() + RegionFillTile::s_Closed->GetCount() == 0 ? 1 : 0);
    for (const std::string& line : Messages(log, Nuvra::kLogTypeLog))
        if (line.rfind("Region fill", 0) == 0)
            Trace("log %s", line.c_str());
}

TEST_F(GeometryArenaTest, AWalledRoomEndsClosedAndACorridorThatReachesOutEndsOpen)
{
    const ArenaRun run = Run(&Rooms);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i)
        expected.push_back("2 room Tile " + std::to_string(i) + " processed 1 open 0 layer " +
                           std::to_string(i % 2 == 0 ? kTileLayerA : kTileLayerB) + " state 0");
    const std::vector<std::string> corridor = {
        // Tile A was closed when its neighbour found the way out.
        "2 corridor Obstacles processed 1 open 1 layer 18 state 2",
        "2 corridor Obstacles processed 1 open 1 layer 18 state 2",
        "2 reversed Obstacles processed 1 open 1 layer 18 state 2",
        "2 reversed Obstacles processed 1 open 1 layer 18 state 2",
        "2 lists empty 1",
        "2 log Region fill reached a tile of an open region",
    };
    expected.insert(expected.end(), corridor.begin(), corridor.end());
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

GameObject* Box(const char* name, int32_t layer, Vector3 center, Vector3 size)
{
    GameObject* object = GameObject::New(NewString(name));
    object->set_layer(layer);
    object->get_transform()->set_position(center);
    object->get_transform()->set_localScale(size);
    object->AddComponent<NuvraEngine::BoxCollider>();
    return object;
}

RegionFillTile* LoneTile(Vector3 at)
{
    GameObject* object = Box("Lone Tile", kTileLayerA, at, Vector3(2.0f, 0.2f, 2.0f));
    object->AddComponent<RegionTileState>();
    return object->AddComponent<RegionFillTile>();
}

// A thin post whose top is `top` above (negative: below) the tile, at an
// offset from it.
void Post(Vector3 tile, float x, float z, float top)
{
    Box("Post", kWallLayer, tile + Vector3(x, top - 0.5f, z), Vector3(0.2f, 1.0f, 0.2f));
}

// The four first probe points of a tile: one step of 2 each way, shifted
// 0.5 along x, reaching from 5 above to 15 below the tile.
struct ProbeCase
{
    const char* m_Name;
    float m_EastX; // where the post of the first direction stands
    float m_EastTop;
};

constexpr ProbeCase kProbeCases[] = {
    {"exact points", 2.5f, -14.9f},
    {"without the shift", 2.0f, -14.9f},
    {"beyond the reach", 2.5f, -15.1f},
    {"above the start", 2.5f, 6.0f},
    {"just below the start", 2.5f, 4.9f},
};

void Probes(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    float x = 1000.0f;
    for (const ProbeCase& probe : kProbeCases)
    {
        const Vector3 at(x, 60.0f, 0.0f);
        x += 100.0f;
        RegionFillTile* tile = LoneTile(at);
        // A post above the start is a box from 5.1 to 6 above the tile.
        if (probe.m_EastTop > 5.0f)
            Box("Post", kWallLayer, at + Vector3(probe.m_EastX, 5.55f, 0.0f), Vector3(0.2f, 0.9f, 0.2f));
        else
            Post(at, probe.m_EastX, 0.0f, probe.m_EastTop);
        Post(at, 0.5f, -2.0f, -14.9f);
        Post(at, -1.5f, 0.0f, -14.9f);
        Post(at, 0.5f, 2.0f, -14.9f);
        tile->Begin();
        Trace("%s: open %d", probe.m_Name, tile->isOpen);
    }
}

TEST_F(GeometryArenaTest, ProbesStartFiveUpShiftedHalfAlongXAndReachTwentyDown)
{
    const ArenaRun run = Run(&Probes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 exact points: open 0",     "1 without the shift: open 1",   "1 beyond the reach: open 1",
        "1 above the start: open 1",  "1 just below the start: open 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Plank(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    const Vector3 at(0.0f, 60.0f, 500.0f);
    RegionFillTile* tile = LoneTile(at);
    // A plank on a tile layer under the first two probes east, a post
    // after it, posts in the other three directions.
    Box("Loose Plank", kTileLayerA, at + Vector3(3.5f, 0.0f, 0.0f), Vector3(2.6f, 0.2f, 0.4f));
    Post(at, 6.5f, 0.0f, 1.0f);
    Post(at, 0.5f, -2.0f, 1.0f);
    Post(at, -1.5f, 0.0f, 1.0f);
    Post(at, 0.5f, 2.0f, 1.0f);
    tile->Begin();
    Trace("tile processed %d open %d", tile->processed, tile->isOpen);
    for (const std::string& line : Messages(log, Nuvra::kLogTypeWarning))
        Trace("warning %s", line.c_str());
}

// Regression: an object under a probe without a tile got the fill message
// with a receiver required, an error that left it at the queue's head.
TEST_F(GeometryArenaTest, AnObjectWithoutATileIsLeftOutWithOneWarning)
{
    const ArenaRun run = Run(&Plank);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 tile processed 1 open 0",
        "1 warning Region fill probe found an object without a region fill tile: Loose Plank",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing
