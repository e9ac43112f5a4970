// The 2D world against Box2D driven directly, on the same bodies. Pairs:
//   Step500/Engine     vs Step500/Box2D       one fixed step of a pile of 500
//                                             boxes: the engine's FixedUpdate
//                                             (step, pose write-back, contact
//                                             dispatch to a no-op handler)
//                                             against b2World::Step alone
//   Linecast1000/Engine vs Linecast1000/Box2D  1,000 line casts over 500 static
//                                             boxes: Linecast (every collider
//                                             along the segment, sorted) against
//                                             b2World::RayCast with a
//                                             closest-hit callback
//   Linecast1000/Box2DEveryHit                  Box2D never clipping the ray:
//                                             the share of visiting every collider
// Both steps run the same 300 steps of the fall from the same start.

#include "bench/Support/RatioReporter.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/RegisterPhysics2DClasses.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <limits>
#include <random>
#include <vector>

namespace
{
using namespace Nuvra;

constexpr int kPileColumns = 10;
constexpr int kPileRows = 50;
constexpr int kQueryBoxes = 500;
constexpr int kQueries = 1000;
constexpr float kStep = 0.02f;
constexpr float kInf = std::numeric_limits<float>::infinity();

// Box centres of the pile: columns 1.5 apart, rows 1.05 apart, each row
// shifted a little so the pile settles rather than standing.
std::vector<b2Vec2> PilePositions()
{
    std::vector<b2Vec2> positions;
    for (int row = 0; row < kPileRows; ++row)
        for (int column = 0; column < kPileColumns; ++column)
            positions.emplace_back(1.5f * column + 0.1f * (row % 3), 1.0f + 1.05f * row);
    return positions;
}

std::vector<b2Vec2> QueryBoxPositions()
{
    std::vector<b2Vec2> positions;
    for (int index = 0; index < kQueryBoxes; ++index)
        positions.emplace_back(3.0f * (index % 25), 3.0f * (index / 25));
    return positions;
}

struct Segment
{
    b2Vec2 start;
    b2Vec2 end;
};

std::vector<Segment> QuerySegments()
{
    std::mt19937 random(64);
    std::uniform_real_distribution<float> x(-5.0f, 80.0f);
    std::uniform_real_distribution<float> y(-5.0f, 65.0f);
    std::vector<Segment> segments;
    for (int index = 0; index < kQueries; ++index)
        segments.push_back({b2Vec2(x(random), y(random)), b2Vec2(x(random), y(random))});
    return segments;
}

void NoOpHandler(Object&, int32_t, const MessageData&)
{
}

// The engine's side: classes, message table, settings and the module's manager.
class EngineWorld
{
public:
    EngineWorld()
    {
        GameObject::InitializeClass();
        CreateMessageHandler();
        // The engine messages the 2D components handle, then the no-op contact handler.
        Collider2D::InitializeClass();
        Rigidbody2D::InitializeClass();
        for (const MessageIdentifier* message : {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D})
            RegisterMessageHandler(ClassIDs::Rigidbody2D, *message, &NoOpHandler, kMessageParameterCollision2D);
        BuildMessageTable();
        m_Manager = new Physics2DManager();
        SetPhysics2DModule(m_Manager);
        Physics2DSettings::InitializeClass();
        m_Settings = static_cast<Physics2DSettings*>(
            ProduceObject(ClassIDs::Physics2DSettings, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInTable(kPhysics2DSettingsIndex, m_Settings);
        m_Settings->AwakeAfterLoad(kAwakeDefault);
    }
    ~EngineWorld()
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectChecked(gameObject, true);
        SetManagerInTable(kPhysics2DSettingsIndex, nullptr);
        DestroySingleObject(m_Settings);
        Physics2DSettings::CleanupClass();
        SetPhysics2DModule(nullptr);
        delete m_Manager;
        GameObject::CleanupClass();
    }
    void AddBox(const b2Vec2& position, bool dynamic)
    {
        GameObject* gameObject = dynamic ? CreateGameObject("Box", "Transform", "Rigidbody2D", nullptr)
                                         : CreateGameObject("Box", "Transform", nullptr);
        gameObject->GetTransform().SetPosition(Vector3f(position.x, position.y, 0.0f));
        EngineString error;
        gameObject->AddComponentByName("BoxCollider2D", &error);
        m_Objects.push_back(gameObject);
    }
    Physics2DManager& Manager() { return *m_Manager; }

private:
    Physics2DManager* m_Manager = nullptr;
    Physics2DSettings* m_Settings = nullptr;
    std::vector<GameObject*> m_Objects;
};

// Box2D on its own with the engine's fixture values: friction 0.4, density
// 1, skin radius 0.01, a static floor.
struct DirectWorld
{
    b2World world{b2Vec2(0.0f, -9.81f)};
    void AddBox(const b2Vec2& position, bool dynamic)
    {
        b2BodyDef def;
        def.type = dynamic ? b2_dynamicBody : b2_staticBody;
        def.position = position;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        shape.m_radius = 0.01f;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
    }
};

void AddFloor(EngineWorld& engine)
{
    for (int column = -2; column < 2 * kPileColumns; ++column)
        engine.AddBox(b2Vec2(static_cast<float>(column), 0.0f), false);
}

void AddFloor(DirectWorld& direct)
{
    for (int column = -2; column < 2 * kPileColumns; ++column)
        direct.AddBox(b2Vec2(static_cast<float>(column), 0.0f), false);
}

void Step500_Engine(benchmark::State& state)
{
    EngineWorld engine;
    AddFloor(engine);
    for (const b2Vec2& position : PilePositions())
        engine.AddBox(position, true);
    for (auto _ : state)
        engine.Manager().FixedUpdate(kStep);
}

void Step500_Box2D(benchmark::State& state)
{
    DirectWorld direct;
    AddFloor(direct);
    for (const b2Vec2& position : PilePositions())
        direct.AddBox(position, true);
    for (auto _ : state)
        direct.world.Step(kStep, 8, 3);
}

void Linecast1000_Engine(benchmark::State& state)
{
    EngineWorld engine;
    for (const b2Vec2& position : QueryBoxPositions())
        engine.AddBox(position, false);
    const std::vector<Segment> segments = QuerySegments();
    RaycastHit2D hit;
    for (auto _ : state)
    {
        int hits = 0;
        for (const Segment& s : segments)
            hits += Linecast(Vector2f(s.start.x, s.start.y), Vector2f(s.end.x, s.end.y), kAllLayers2D, false, -kInf,
                             kInf, &hit, 1);
        benchmark::DoNotOptimize(hits);
    }
}

class ClosestHit final : public b2RayCastCallback
{
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override
    {
        m_Fixture = fixture;
        m_Point = point;
        return fraction;
    }
    b2Fixture* m_Fixture = nullptr;
    b2Vec2 m_Point;
};

void Linecast1000_Box2D(benchmark::State& state)
{
    DirectWorld direct;
    for (const b2Vec2& position : QueryBoxPositions())
        direct.AddBox(position, false);
    const std::vector<Segment> segments = QuerySegments();
    for (auto _ : state)
    {
        int hits = 0;
        for (const Segment& s : segments)
        {
            ClosestHit callback;
            direct.world.RayCast(&callback, s.start, s.end);
            hits += callback.m_Fixture != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}
// Box2D alone with a callback that never clips the ray, as the engine's
// line cast must: the share of the ratio that visiting every collider costs.
class EveryHit final : public b2RayCastCallback
{
public:
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override
    {
        ++m_Count;
        return 1.0f;
    }
    int m_Count = 0;
};

void Linecast1000_Box2DEveryHit(benchmark::State& state)
{
    DirectWorld direct;
    for (const b2Vec2& position : QueryBoxPositions())
        direct.AddBox(position, false);
    const std::vector<Segment> segments = QuerySegments();
    for (auto _ : state)
    {
        EveryHit callback;
        for (const Segment& s : segments)
            direct.world.RayCast(&callback, s.start, s.end);
        benchmark::DoNotOptimize(callback.m_Count);
    }
}
} // namespace

// A fixed number of steps, so both run the same stretch of the fall.
BENCHMARK(Step500_Box2D)->Name("Step500/Box2D")->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(Step500_Engine)->Name("Step500/Engine")->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(Linecast1000_Box2D)->Name("Linecast1000/Box2D")->Unit(benchmark::kMicrosecond);
BENCHMARK(Linecast1000_Box2DEveryHit)->Name("Linecast1000/Box2DEveryHit")->Unit(benchmark::kMicrosecond);
BENCHMARK(Linecast1000_Engine)->Name("Linecast1000/Engine")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    Nuvra::RegisterEngineClasses();
    Nuvra::RegisterPhysics2DClasses();
    Nuvra::GetClassRegistry().InitializeClasses();
    // The settings class's initialisation built a world; each benchmark builds its own.
    Nuvra::Physics2DSettings::CleanupClass();
    Nuvra::InitializeManagerTableClassIDs();
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"Box2D", "Box2D/iterations:300"});
    Nuvra::RuntimeCleanup();
    return result;
}
