/*
 * Gives a particle test its own time manager on a manual clock, and makes the objects the test
 * works on. The constructor swaps the clock in and puts the manager in the manager table;
 * AdvanceTime moves the clock first and then updates the manager. The three factory helpers record
 * instance IDs in m_Objects, and the destructor looks those up again, so an object the test has
 * already destroyed is passed over.
 */
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"

namespace Nuvra::Testing
{
ParticleSystemTest::ParticleSystemTest()
{
    m_PreviousClock = SetPlayerClock(&m_Clock);
    m_Time = static_cast<TimeManager*>(ProduceObject(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Time->ResetToDefaults();
    m_Time->AwakeAfterLoad(kAwakeLoadedFromFile);
    m_Time->ResetTime(true);
    SetManagerInTable(kTimeManagerIndex, m_Time); // stop and cull times read the game time
}

ParticleSystemTest::~ParticleSystemTest()
{
    // Roots first is not needed: a destroyed hierarchy's IDs no longer resolve.
    for (int32_t id : m_Objects)
    {
        Object* object = FindInObjectIDMap(id);
        if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
        {
            Transform* transform = gameObject->QueryTransform();
            // A child is left to its root: destroying the root's hierarchy takes it along,
            // whichever ID is reached first.
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyGameObjectHierarchy(*gameObject);
        }
        else if (object != nullptr)
            DestroySingleObject(object);
    }
    // The slot is emptied before the manager is destroyed, so the table does not keep a dead
    // pointer.
    SetManagerInTable(kTimeManagerIndex, nullptr);
    DestroySingleObject(m_Time);
    SetPlayerClock(m_PreviousClock);
}

ParticleSystem& ParticleSystemTest::MakeSystem(const char* name, bool active)
{
    GameObject* gameObject =
        CreateGameObjectWithHideFlags(name, active, 0, "Transform", "ParticleSystem", static_cast<const char*>(nullptr));
    m_Objects.push_back(gameObject->GetInstanceID());
    return *gameObject->QueryComponent<ParticleSystem>();
}

GameObject& ParticleSystemTest::MakeObject(const char* name)
{
    GameObject* gameObject = CreateGameObject(name, "Transform", static_cast<const char*>(nullptr));
    m_Objects.push_back(gameObject->GetInstanceID());
    return *gameObject;
}

ParticleSystem& ParticleSystemTest::MakeLoose()
{
    auto* system = static_cast<ParticleSystem*>(
        ProduceObject(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(system->GetInstanceID());
    return *system;
}

void ParticleSystemTest::AdvanceTime(double seconds)
{
    m_Clock.Advance(seconds);
    m_Time->Update();
}
} // namespace Nuvra::Testing
