/*
 * Builds the small world the path-finding tests run in and drives its clock by hand. Class
 * registration and the scripting runtime are set up once for the whole run, while the physics
 * manager, the behaviour managers and the time source are renewed for each test. A test places its
 * colliders first, then makes a core, because the scan happens as the core is enabled, and then
 * advances with FrameAt. Game objects made by the helpers are remembered by instance id, so that
 * TearDown can destroy them while the managers still exist.
 */
#include "Tests/Kits/Waypath/Kit/WaypathKitFixture.h"

#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/RegisterWaypathClasses.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

namespace Nuvra::WaypathTests
{
namespace
{
// GoogleTest takes ownership of the instance allocated below, so nothing here deletes it.
class WaypathKitEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        RegisterPhysicsClasses();
        Testing::FinishTestClassRegistration();

        NuvraEngine::RegisterScriptingApiClasses();
        RegisterWaypathClasses();
        InstallPhysicsBindings();
        // The runtime starts last, once the native and script classes it will serve are
        // registered.
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName, NuvraEngine::kGameScriptImageName});
    }

    void TearDown() override
    {
        Testing::StopTestScriptingRuntime();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new WaypathKitEnvironment);

// A plain function pointer carries no fixture instance, which is why the time it reads is a static
// member.
float ManualTime()
{
    return WaypathKitTest::s_Now;
}
} // namespace

float WaypathKitTest::s_Now = 0.0f;

// The casts are unchecked: the script must still have its native component, so call this before
// the object is destroyed.
GameObject& GameObjectOf(NuvraEngine::Component* script)
{
    return *static_cast<Component*>(script->m_NativeObject)->GetGameObjectPtr();
}

void WaypathKitTest::SetUp()
{
    // The static outlives each fixture; without the reset a test would begin at the last one's
    // time.
    s_Now = 0.0f;
    Waypath::SetTimeSource(&ManualTime);
    PhysicMaterial::InitializeClass();
    PhysicsManager::InitializeClass();
    m_Manager = static_cast<PhysicsManager*>(ProduceObject(ClassIDs::PhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(m_Manager, nullptr);
    SetManagerInTable(kPhysicsManagerIndex, m_Manager);
    m_Manager->AwakeAfterLoad(kAwakeDefault);
    InitializeBehaviourManagers();
}

void WaypathKitTest::TearDown()
{
    // Ids are kept rather than pointers because a test may destroy an obstacle or seeker itself;
    // such an id no longer resolves and is skipped.
    for (int32_t id : m_Roots)
        if (Object* root = ResolveInstanceId(id))
            DestroyObjectChecked(root, true);
    m_Roots.clear();
    CleanupBehaviourManagers();
    // The table entry is cleared before the manager is destroyed, so no lookup can return a
    // dangling pointer.
    SetManagerInTable(kPhysicsManagerIndex, nullptr);
    DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    PhysicsManager::CleanupClass();
    Vorpex::RunPendingFinalizers();
    Waypath::SetTimeSource(nullptr);
    ::Waypath::WaypathCore::active = nullptr;
}

::Waypath::GridGraph* WaypathKitTest::FloorGraph(float centreY, int32_t width, int32_t depth)
{
    ::Waypath::GridGraph* graph = ::Waypath::GridGraph::New();
    // Centred on the origin: with 20 cells of size 1, cell 11 has its centre at 11 - 9.5 = 1.5.
    graph->center = NuvraEngine::Vector3(0.0f, centreY, 0.0f);
    graph->width = width;
    graph->depth = depth;
    graph->nodeSize = 1.0f;
    // The masks hold one bit per layer, hence the shift of the layer number.
    graph->walkableMask = 1 << kFloorLayer;
    graph->obstacleMask = 1 << kObstacleLayer;
    return graph;
}

::Waypath::WaypathCore* WaypathKitTest::MakeCore(std::initializer_list<::Waypath::GridGraph*> graphs, int32_t pathThreads)
{
    GameObject* gameObject = CreateGameObject("Pathfinder", "Transform", nullptr);
    m_Roots.push_back(gameObject->GetInstanceID());
    // Set up while inactive: enabling scans the graphs and starts the threads.
    gameObject->SetActive(false);
    EngineString error;
    auto* component = static_cast<ScriptBehaviour*>(
        gameObject->AddComponent(ClassIDs::ScriptBehaviour, ::Waypath::WaypathCore::VorpexClass(), &error));
    EXPECT_EQ(error, "");
    auto* core = static_cast<::Waypath::WaypathCore*>(component->GetInstance());
    // A graph's place in the list is its index, and so its bit in a graph mask: the second graph
    // answers to mask 2.
    core->graphs = Vorpex::NewArray<::Waypath::GridGraph*>(static_cast<int32_t>(graphs.size()));
    int32_t index = 0;
    for (::Waypath::GridGraph* graph : graphs)
        (*core->graphs)[index++] = graph;
    core->pathThreads = pathThreads;
    // Physics is stepped before activation, so the scan follows the colliders' placement.
    Sync();
    gameObject->SetActive(true);
    return core;
}

::Waypath::Seeker* WaypathKitTest::MakeSeeker()
{
    GameObject* gameObject = CreateGameObject("Enemy", "Transform", nullptr);
    m_Roots.push_back(gameObject->GetInstanceID());
    EngineString error;
    auto* component = static_cast<ScriptBehaviour*>(
        gameObject->AddComponent(ClassIDs::ScriptBehaviour, ::Waypath::Seeker::VorpexClass(), &error));
    EXPECT_EQ(error, "");
    return static_cast<::Waypath::Seeker*>(component->GetInstance());
}

GameObject& WaypathKitTest::MakeFloor(float topY)
{
    GameObject* floor = CreateGameObject("Floor", "Transform", nullptr);
    m_Roots.push_back(floor->GetInstanceID());
    EngineString error;
    auto* box = static_cast<BoxCollider*>(floor->AddComponentByName("BoxCollider", &error));
    EXPECT_NE(box, nullptr) << error.c_str();
    box->SetSize(Vector3f(20.0f, 1.0f, 20.0f));
    // The position is the box's centre and the box is 1 high: a top at 0.25 puts the centre at
    // -0.25.
    floor->GetTransform().SetPosition(Vector3f(0.0f, topY - 0.5f, 0.0f));
    floor->SetLayer(kFloorLayer);
    return *floor;
}

// An obstacle of height 1 standing on a floor at 0 needs a centre height of 0.5.
GameObject& WaypathKitTest::MakeObstacle(const Vector3f& centre, const Vector3f& size)
{
    GameObject* obstacle = CreateGameObject("Obstacle", "Transform", nullptr);
    m_Roots.push_back(obstacle->GetInstanceID());
    EngineString error;
    auto* box = static_cast<BoxCollider*>(obstacle->AddComponentByName("BoxCollider", &error));
    EXPECT_NE(box, nullptr) << error.c_str();
    box->SetSize(size);
    obstacle->GetTransform().SetPosition(centre);
    obstacle->SetLayer(kObstacleLayer);
    return *obstacle;
}

void WaypathKitTest::Sync()
{
    // The step is the same however far the clock jumps: going from 0.5 to 0.9 still steps physics
    // once.
    FixedStepPhysics(0.02f);
}

void WaypathKitTest::FrameAt(::Waypath::WaypathCore* core, float time)
{
    // The time is set first so that Update sees it, and physics is stepped before Update so that a
    // rescan due now meets the current colliders. An update requested at 0 with a delay of 1 is
    // still waiting at 0.9 and runs at 1.0.
    s_Now = time;
    Sync();
    core->Update();
}
} // namespace Nuvra::WaypathTests
