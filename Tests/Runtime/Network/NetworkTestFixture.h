#pragma once
// The multiplayer tests' world: the engine's, the player's and the
// network layer's classes registered once for the binary; per test a
// game object that records the network script messages, and network
// managers made through the class factory. Servers and clients are the
// managers' own peers on 127.0.0.1.

#include "Runtime/Network/NetworkManager.h"
#include "Tests/Runtime/Network/NetworkManagerTestAccess.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Nuvra
{
namespace Testing
{
// How many log entries are exactly the text.
inline size_t CountLogged(const LogCapture& log, const std::string& text)
{
    size_t count = 0;
    for (const auto& entry : log.Entries())
        count += entry.m_Message == text ? 1 : 0;
    return count;
}

// A component (stand-in of row MeshFilter) whose game object records the
// script messages the network manager sends to every active game object.
class NetworkMessageRecorder : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(NetworkMessageRecorder, ClassIDs::MeshFilter, Component)
public:
    NetworkMessageRecorder(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

// A network view as the manager sees one.
class RecordingView : public NetworkViewLink
{
public:
    NetworkViewID m_ID{0, 7, NetworkViewID::kAllocatedType};
    int32_t m_Group = 0;
    Net::SystemAddress m_Owner;
    int m_Sends = 0;
    std::vector<uint8_t> m_ReceivedIDs;
    std::vector<NetworkMessageInfo> m_Infos;
    std::vector<int32_t> m_SlotsAllocated;
    int m_Resets = 0;

    NetworkViewID GetViewID() const override { return m_ID; }
    int32_t GetGroup() const override { return m_Group; }
    Net::SystemAddress GetOwnerAddress() const override { return m_Owner; }
    void SendState(NetworkManager&, bool) override { ++m_Sends; }
    void ReceiveState(Net::BitStream&, const NetworkMessageInfo& info, uint8_t id) override
    {
        m_ReceivedIDs.push_back(id);
        m_Infos.push_back(info);
    }
    void ResetPlayerState() override { ++m_Resets; }
    void OnPlayerSlotAllocated(int32_t index) override { m_SlotsAllocated.push_back(index); }
};

class NetworkTest : public ::testing::Test
{
public:
    struct Message
    {
        std::string m_Name;
        int32_t m_Argument;
        friend bool operator==(const Message&, const Message&) = default;
    };
    static std::vector<Message>& Messages();
    // Run by the recorder after recording a message (null: nothing).
    static std::function<void(const Message&)>& OnMessage();

protected:
    void SetUp() override;
    void TearDown() override;

    // A manager made through the class factory (not put in the manager table).
    NetworkManager& MakeManager();
    // A server manager listening on 127.0.0.1.
    NetworkManager& MakeServer(uint16_t maxConnections = 8);
    // A client manager whose peer connects to the server; answers once
    // the server's initialisation arrived (or the wait ran out).
    NetworkManager& MakeClient(NetworkManager& server, bool waitForInit = true);
    // Runs every manager's frame update until `done` answers true; false
    // when it did not within a few seconds.
    bool PumpUntil(const std::function<bool()>& done);
    // Runs every manager's update for a while.
    void PumpFor(int milliseconds);
    size_t Count(const char* message) const;

    std::vector<NetworkManager*> m_Managers;
    int32_t m_Recorder = 0;
};

inline std::ostream& operator<<(std::ostream& out, const NetworkTest::Message& message)
{
    return out << message.m_Name << "(" << message.m_Argument << ")";
}
} // namespace Testing
} // namespace Nuvra
