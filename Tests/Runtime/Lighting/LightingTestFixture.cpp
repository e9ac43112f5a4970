/*
 * Sets up the engine parts the lighting tests need in two stages, once for the test binary and
 * once around each test. The environment registers the classes, initialises them and makes sure a
 * job queue runs; each test then builds the message table and routes halo and flare entries to the
 * fakes. Objects made by the helpers are remembered by instance ID, and TearDown destroys them
 * while the fakes are still connected, so lights can still remove their entries.
 */
#include "Tests/Runtime/Lighting/LightingTestFixture.h"

#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>

namespace Nuvra::Testing
{
template <class TransferFunction> void TestCookie::Transfer(TransferFunction& transfer)
{
    // Size and dimension are not transferred, so they exist only in memory.
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(TestCookie)

namespace
{
// Workers for the culling batches; more than one so batches really run side by side.
constexpr int kTestWorkerCount = 4;

class LightingTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterLightingClasses();
        // Callbacks have to be in place before InitializeClasses runs below.
        GetClassRegistry().SetClassRegistrationCallback(TestCookie::kClassID, &TestCookie::RegisterClass, nullptr,
                                                        nullptr, nullptr);
        // The quality level switches realtime reflection probes and shadow distance.
        GetClassRegistry().SetClassRegistrationCallback(QualitySettings::kClassID, &QualitySettings::RegisterClass,
                                                        nullptr, nullptr, nullptr);
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
        // A queue that already exists is used as it is, and m_MadeJobQueue keeps TearDown from
        // destroying one this environment did not create.
        if (!JobQueueExists())
        {
            CreateJobQueue("Nuvra Job System", "Worker Thread", kTestWorkerCount);
            m_MadeJobQueue = true;
        }
    }
    void TearDown() override
    {
        if (m_MadeJobQueue)
            DestroyJobQueue();
    }

private:
    bool m_MadeJobQueue = false;
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new LightingTestEnvironment);
} // namespace

int32_t RecordingLightEntries::AddHalo()
{
    // Ids only count upwards, so a removed entry's id does not come back and a re-created entry
    // can be told from the old one.
    m_Halos.push_back(m_NextHalo);
    return m_NextHalo++;
}

void RecordingLightEntries::DeleteHalo(int32_t id)
{
    // An id that is not in the list removes nothing.
    m_Halos.erase(std::remove(m_Halos.begin(), m_Halos.end(), id), m_Halos.end());
}

int32_t RecordingLightEntries::AddFlare()
{
    m_Flares.push_back(m_NextFlare);
    return m_NextFlare++;
}

void RecordingLightEntries::DeleteFlare(int32_t handle)
{
    m_Flares.erase(std::remove(m_Flares.begin(), m_Flares.end(), handle), m_Flares.end());
}

void LightingTest::SetUp()
{
    GameObject::InitializeClass();
    CreateMessageHandler();
    Light::InitializeClass();
    BuildMessageTable();
    SetLightHaloEntries(&m_Entries);
    SetLightFlareEntries(&m_Entries);
}

void LightingTest::TearDown()
{
    // IDs are kept instead of pointers, so an object that a test or a scene unload has already
    // destroyed resolves to null and is skipped. Lights are not listed, since they go with their
    // game object.
    for (int32_t id : m_Objects)
        if (Object* object = ResolveInstanceId(id))
        {
            if (object->GetClassID() == ClassIDs::GameObject)
                DestroyObjectChecked(object, true);
            else
                DestroySingleObject(object);
        }
    m_Objects.clear();
    SetLightHaloEntries(nullptr);
    SetLightFlareEntries(nullptr);
    GameObject::CleanupClass();
}

Light& LightingTest::MakeLight(const char* name, const Vector3f& position, const Quaternionf& rotation)
{
    GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    gameObject->GetTransform().SetPositionAndRotation(position, rotation);
    // Recorded before the light is added, so the object is cleaned up even if adding fails.
    m_Objects.push_back(gameObject->GetInstanceID());
    EngineString error;
    Component* light = gameObject->AddComponentByName("Light", &error);
    EXPECT_NE(light, nullptr) << error.c_str();
    return *static_cast<Light*>(light);
}

TestCookie& LightingTest::MakeCookie(TextureDimension dimension, int32_t width, int32_t height)
{
    // The cast holds because the environment registered TestCookie under this class ID.
    auto* cookie = static_cast<TestCookie*>(ProduceObject(TestCookie::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    cookie->m_Dimension = dimension;
    cookie->m_CookieWidth = width;
    cookie->m_CookieHeight = height;
    m_Objects.push_back(cookie->GetInstanceID());
    return *cookie;
}
} // namespace Nuvra::Testing
