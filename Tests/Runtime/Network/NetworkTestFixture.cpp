/*
 * Builds the small runtime that the multiplayer tests run in and drives their network managers by
 * hand. A global environment registers the classes once, then each test gets a recorder object
 * whose handler appends to one shared message list. Managers made here stay in m_Managers until
 * TearDown destroys them. The two pump methods call NetworkUpdate on those managers in turn, so a
 * server and its clients advance side by side in one process while a test waits.
 */
#include "Tests/Runtime/Network/NetworkTestFixture.h"

#include "Runtime/Network/Linux/WebConnection.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <chrono>
#include <thread>

namespace Nuvra::Testing
{
template <class TransferFunction>
void NetworkMessageRecorder::Transfer(TransferFunction& transfer)
{
    // The recorder adds no stored fields, so the base class's are all there is to transfer.
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(NetworkMessageRecorder)

namespace
{
class NetworkTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterPlayerClasses();
        RegisterNetworkClasses();
        // The recorder takes over the class ID of MeshFilter, which is why SetUp can add it by
        // that name. It is registered before InitializeClasses so that it is among the classes set
        // up there.
        GetClassRegistry().SetClassRegistrationCallback(NetworkMessageRecorder::kClassID,
                                                        &NetworkMessageRecorder::RegisterClass, nullptr, nullptr, nullptr);
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }

    // The web queues' threads go before the runtime's memory does.
    void TearDown() override { WebConnectionShutdown(); }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new NetworkTestEnvironment);

// Both live outside the fixture because Record is a plain function with no test object to reach.
std::vector<NetworkTest::Message> s_Messages;
std::function<void(const NetworkTest::Message&)> s_OnMessage;

void Record(Object&, int32_t messageID, const MessageData& data)
{
    // A message whose data is not an int is recorded with argument 0. The hook gets this local
    // copy, so it stays valid even if the hook causes more messages and the list grows.
    const NetworkTest::Message message{GetMessageHandler().GetMessageName(messageID),
                                       data.m_Type == kMessageParameterInt ? data.GetInt() : 0};
    s_Messages.push_back(message);
    if (s_OnMessage)
        s_OnMessage(message);
}
} // namespace

std::vector<NetworkTest::Message>& NetworkTest::Messages()
{
    return s_Messages;
}

std::function<void(const NetworkTest::Message&)>& NetworkTest::OnMessage()
{
    return s_OnMessage;
}

void NetworkTest::SetUp()
{
    GameObject::InitializeClass();
    CreateMessageHandler();
    // Each handler is registered with the parameter type its message declares, and all of them
    // before BuildMessageTable runs.
    for (const MessageIdentifier* message :
         {&kOnPlayerConnected, &kOnPlayerDisconnected, &kOnConnectedToServer, &kOnDisconnectedFromServer,
          &kOnFailedToConnect, &kOnServerInitialized, &kOnMasterServerEvent, &kOnFailedToConnectToMasterServer,
          &kOnDisconnectedFromMasterServer})
        RegisterMessageHandler(NetworkMessageRecorder::kClassID, *message, &Record, message->m_ParameterType);
    BuildMessageTable();
    s_Messages.clear();
    s_OnMessage = nullptr;
    GameObject* recorder = CreateGameObject("Recorder", "Transform", nullptr);
    EngineString error;
    ASSERT_NE(recorder->AddComponentByName("MeshFilter", &error), nullptr) << error.c_str();
    // Kept as an ID rather than a pointer, so TearDown can tell whether the object still exists.
    m_Recorder = recorder->GetInstanceID();
}

void NetworkTest::TearDown()
{
    // The managers go while the recorder and its handlers are still in place.
    for (NetworkManager* manager : m_Managers)
        DestroySingleObject(manager);
    m_Managers.clear();
    if (Object* recorder = ResolveInstanceId(m_Recorder))
        DestroyObjectChecked(recorder, true);
    s_OnMessage = nullptr;
    GameObject::CleanupClass();
}

NetworkManager& NetworkTest::MakeManager()
{
    auto* manager = static_cast<NetworkManager*>(ProduceObject(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_NE(manager, nullptr);
    manager->AwakeAfterLoad(kAwakeDefault);
    // From here on the pumps update the manager and TearDown destroys it; the caller only borrows
    // the reference.
    m_Managers.push_back(manager);
    return *manager;
}

NetworkManager& NetworkTest::MakeServer(uint16_t maxConnections)
{
    NetworkManager& server = MakeManager();
    EXPECT_TRUE(server.GetPeer().Startup(maxConnections, 0)) << server.GetPeer().GetLastError();
    NetworkManagerTestAccess::MakeServer(server);
    return server;
}

NetworkManager& NetworkTest::MakeClient(NetworkManager& server, bool waitForInit)
{
    NetworkManager& client = MakeManager();
    EXPECT_TRUE(client.GetPeer().Startup(2, 0));
    // The server's port is read back from its running peer. Started means only that the attempt is
    // under way; the pumping below completes it.
    EXPECT_EQ(client.GetPeer().Connect("127.0.0.1", server.GetPeer().GetInternalID().port, "", 12, 500),
              Net::ConnectResult::Started);
    if (waitForInit)
    {
        EXPECT_TRUE(PumpUntil([&] { return client.IsClient(); }));
    }
    return client;
}

bool NetworkTest::PumpUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done())
    {
        // The condition is tested before the clock, so one that came true in the last pass still
        // counts, and one already true returns without any update.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        for (NetworkManager* manager : m_Managers)
            manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void NetworkTest::PumpFor(int milliseconds)
{
    // Runs its full time with no early way out, which suits checks that something does not happen.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until)
    {
        for (NetworkManager* manager : m_Managers)
            manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

size_t NetworkTest::Count(const char* message) const
{
    size_t count = 0;
    for (const Message& m : s_Messages)
        count += m.m_Name == message ? 1 : 0;
    return count;
}
} // namespace Nuvra::Testing
