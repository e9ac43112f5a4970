// The multiplayer layer's script records through their internal calls: the
// managed BitStream over a real packer both ways, players and view IDs
// asked of real managers on 127.0.0.1, and a script observed by a network
// view whose state follows from server to client.
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/Linux/LocalAddresses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Network/NetworkClasses.h"
#include "Tests/Runtime/Network/NetworkManagerTestAccess.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"
#include "Tests/Runtime/Network/Scripts/NetworkScriptTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace Nuvra::NetworkRecordsScriptTests
{
namespace
{
using NuvraEngine::BitStream;
using ManagedPlayer = NuvraEngine::NetworkPlayer;
using ManagedViewID = NuvraEngine::NetworkViewID;
using Testing::CountLogged;

// A null string gets a visible text of its own, so a failed comparison prints it and does not
// confuse it with an empty string.
std::string RecordsText(System::String* text)
{
    return text != nullptr ? std::string(Vorpex::StringToUtf8(text).c_str()) : std::string("<null>");
}

// A managed stream over `packer`, made as the engine makes it.
BitStream* StreamOver(BitstreamPacker* packer)
{
    auto* stream = static_cast<BitStream*>(Vorpex::AllocateObject(BitStream::VorpexClass()));
    // The stream only points at the packer. In these tests that is a local variable, so the stream
    // must not be used once it has gone out of scope.
    stream->m_NativeHandle = packer;
    return stream;
}

// The state a script packs: position, rotation, a count and a name.
class PackedState : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PackedState, NuvraEngine::ScriptBehaviour)
public:
    void OnSerializeNetworkView(BitStream* stream, NuvraEngine::NetworkMessageInfo info)
    {
        // The same calls serve both directions: each takes a reference and either writes the field
        // or fills it, depending on the packer. Their order is therefore the layout on the wire,
        // and changing it changes both sides together.
        stream->Serialize(m_Position);
        stream->Serialize(m_Rotation);
        stream->Serialize(m_Count);
        stream->Serialize(m_Name);
        m_LastSender = info.m_Sender.index;
        // Keeps the direction of the last call, which lets a test see that the server's script
        // wrote and the client's read.
        m_LastReading = stream->get_isReading();
    }
    NuvraEngine::Vector3 m_Position;
    NuvraEngine::Quaternion m_Rotation;
    int32_t m_Count;
    System::String* m_Name;
    int32_t m_LastSender;
    bool m_LastReading;
};
} // namespace

// Describes the class to the managed runtime. OnSerializeNetworkView has to be listed here, as it
// is the method a network view calls on the script it observes.
VORPEX_BEGIN_CLASS(PackedState, "Tests", "PackedState", NetworkScriptTests::kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Position, kFieldPublic)
    VORPEX_FIELD(m_Rotation, kFieldPublic)
    VORPEX_FIELD(m_Count, kFieldPublic)
    VORPEX_FIELD(m_Name, kFieldPublic)
    VORPEX_FIELD(m_LastSender, kFieldPublic)
    VORPEX_FIELD(m_LastReading, kFieldPublic)
    VORPEX_METHOD(OnSerializeNetworkView)
VORPEX_END_CLASS()

namespace
{
// --- BitStream ---------------------------------------------------------------

TEST(NetworkRecordsBitStream, ValuesTravelAsTheirMembersSay)
{
    const float maxDelta = BitStream::kDefaultMaxDelta;
    // The float nearest to 0.00001. The exact match matters because the checks below sit right on
    // this limit.
    ASSERT_EQ(maxDelta, 9.99999975e-6f);

    // Writing with a previous record of zeros: every float, vector and
    // rotation component moved by exactly the maximum delta.
    std::vector<uint8_t> previous(sizeof(float) * 8, 0);
    // The previous record has room for eight floats, 32 bytes: one for the float, three for the
    // vector and four for the rotation.
    std::vector<uint8_t> record;
    Net::BitStream wire;
    BitstreamPacker writer(wire, &record, previous.data(), static_cast<int32_t>(previous.size()), false);
    BitStream* out = StreamOver(&writer);
    EXPECT_TRUE(out->get_isWriting());
    EXPECT_FALSE(out->get_isReading());
    // The distance from the previous 0 is exactly the limit, and a value must move by more than
    // that to be sent.
    float f = maxDelta;
    out->Serialize(f);
    NuvraEngine::Vector3 v{maxDelta, maxDelta, maxDelta};
    out->Serialize(v);
    NuvraEngine::Quaternion q{0.0f, 0.0f, 0.0f, maxDelta};
    out->Serialize(q);
    EXPECT_EQ(wire.GetNumberOfBitsUsed(), 8u) << "one unchanged 0 bit per float, eight floats";
    EXPECT_FALSE(writer.HasChanged());
    // Storing the unsent values instead would make the writer's record drift away from what the
    // reader holds, and small steps would never add up to a change.
    EXPECT_EQ(record, previous) << "the new record keeps the previous values the reader will keep";

    // A plain writer: a flag carried in an int, a character, a text.
    Net::BitStream plain;
    // This packer has no records to compare with, so every value goes out.
    BitstreamPacker plainWriter(plain, false);
    BitStream* plainOut = StreamOver(&plainWriter);
    int32_t flag = 5;
    plainOut->Serializeb(flag);
    // The call also changes its argument: the 5 passed in comes back as 1, the same value that a
    // reader gets.
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(plain.GetNumberOfBitsUsed(), 1u);
    // Both bytes are in use, so the loss of the upper one shows: 0x1234 goes in and 0x34 comes
    // out.
    char16_t character = u'\u1234';
    plainOut->Serialize(character);
    // Includes characters that take two and three bytes in UTF-8, so a length counted in
    // characters would cut the text short.
    System::String* text = Vorpex::NewString("h\xC3\xA9llo \xE2\x98\x83");
    plainOut->Serialize(text);
    int16_t shortValue = -3;
    plainOut->Serialize(shortValue);
    ManagedPlayer player{7};
    plainOut->Serialize(player);
    // Level prefix 2, number 40, and type 1, a scene view.
    ManagedViewID id{2, 40, 1};
    plainOut->Serialize(id);

    // Reading the same bytes back.
    Net::BitStream in(plain.GetData(), plain.GetNumberOfBytesUsed(), false);
    BitstreamPacker reader(in, true);
    BitStream* back = StreamOver(&reader);
    EXPECT_TRUE(back->get_isReading());
    EXPECT_FALSE(back->get_isWriting());
    // Written from an int through Serializeb but read through the bool overload, which works
    // because both use the same single bit.
    bool readFlag = false;
    back->Serialize(readFlag);
    EXPECT_TRUE(readFlag);
    // The values below start out different from what is expected and are read in the order they
    // were written, as nothing in the stream tells them apart.
    char16_t readCharacter = 0;
    back->Serialize(readCharacter);
    EXPECT_EQ(readCharacter, char16_t(0x34)) << "only the low byte travels";
    System::String* readText = nullptr;
    back->Serialize(readText);
    EXPECT_EQ(RecordsText(readText), "h\xC3\xA9llo \xE2\x98\x83");
    int16_t readShort = 0;
    back->Serialize(readShort);
    EXPECT_EQ(readShort, -3);
    ManagedPlayer readPlayer{0};
    back->Serialize(readPlayer);
    EXPECT_EQ(readPlayer.index, 7);
    ManagedViewID readID{0, 0, 0};
    back->Serialize(readID);
    EXPECT_EQ(readID.m_LevelPrefix, 2);
    EXPECT_EQ(readID.m_ID, 40);
    EXPECT_EQ(readID.m_Type, 1);
    // Checked before the read past the end, which turns it false.
    EXPECT_TRUE(reader.IsOk());

    // Nothing is left: a text read past the end fails and keeps the value.
    System::String* kept = Vorpex::NewString("kept");
    back->Serialize(kept);
    EXPECT_FALSE(reader.IsOk());
    EXPECT_EQ(RecordsText(kept), "kept");
}

TEST(NetworkRecordsBitStream, ReadingAnyNonZeroFlagGivesTrue)
{
    // The flag's bit is what travels; any value written reads back as 1.
    for (const int32_t written : {1, 5, -1})
    {
        Net::BitStream wire;
        BitstreamPacker writer(wire, false);
        int32_t value = written;
        StreamOver(&writer)->Serializeb(value);
        Net::BitStream in(wire.GetData(), wire.GetNumberOfBytesUsed(), false);
        BitstreamPacker reader(in, true);
        // Starts as false, so a true result must come from the stream.
        bool read = false;
        StreamOver(&reader)->Serialize(read);
        EXPECT_TRUE(read) << written;
    }
}

TEST(NetworkRecordsBitStream, EveryCallWithoutAPackerRaisesCheckPtr)
{
    // A stream without a native packer, as a script would hold if it made one itself.
    BitStream* stream = StreamOver(nullptr);
    // Each entry brings its own local value because the Serialize overloads take references. The
    // names serve only to tell which call failed.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"bool", [&] { bool v = false; stream->Serialize(v); }},
        {"char", [&] { char16_t v = 0; stream->Serialize(v); }},
        {"short", [&] { int16_t v = 0; stream->Serialize(v); }},
        {"int", [&] { int32_t v = 0; stream->Serialize(v); }},
        {"float", [&] { float v = 0; stream->Serialize(v); }},
        {"vector", [&] { NuvraEngine::Vector3 v{}; stream->Serialize(v); }},
        {"rotation", [&] { NuvraEngine::Quaternion v{}; stream->Serialize(v); }},
        {"player", [&] { ManagedPlayer v{0}; stream->Serialize(v); }},
        {"view ID", [&] { ManagedViewID v{}; stream->Serialize(v); }},
        {"string", [&] { System::String* v = nullptr; stream->Serialize(v); }},
        {"isReading", [&] { stream->get_isReading(); }},
        {"isWriting", [&] { stream->get_isWriting(); }},
    };
    for (const auto& [name, call] : calls)
    {
        // Stays in place if the call returns normally, so a missing exception shows up as a
        // readable mismatch.
        std::string raised = "nothing";
        try
        {
            call();
        }
        catch (const Vorpex::ManagedException& exception)
        {
            // The outcome becomes one string: the message for a null reference exception, or a
            // fixed text for another managed exception. Comparing the message as well tells the
            // packer check apart from a null reference raised for some other reason.
            raised = exception.GetException()->GetScriptingClass() == System::NullReferenceException::VorpexClass()
                         ? RecordsText(exception.GetException()->GetMessage())
                         : "another exception";
        }
        EXPECT_EQ(raised, "CHECK_PTR") << name;
    }
}

// --- Identities ----------------------------------------------------------------

class NetworkRecordsTest : public ScriptingTests::ScriptFrameTest
{
protected:
    void TearDown() override
    {
        // The order matters: first the table slot lets go of its manager, then the objects with
        // their views are destroyed, then the managers, and the script frame that the scripts run
        // in goes last.
        SetManagerInTable(kNetworkManagerIndex, nullptr);
        for (int32_t id : m_Objects)
            if (Object* object = ResolveInstanceId(id))
                DestroyObjectChecked(object, true);
        for (NetworkManager* manager : m_Managers)
            DestroySingleObject(manager);
        m_Managers.clear();
        ScriptFrameTest::TearDown();
    }

    NetworkManager& MakeManager()
    {
        // Much the same as the helper in NetworkTest, which is out of reach because this fixture
        // derives from the script frame's. The manager is not in the manager table until Use puts
        // it there.
        auto* manager = static_cast<NetworkManager*>(
            ProduceObject(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        manager->AwakeAfterLoad(kAwakeDefault);
        m_Managers.push_back(manager);
        return *manager;
    }
    // A server and a client connected to it over 127.0.0.1.
    void Connect(NetworkManager*& server, NetworkManager*& client)
    {
        // The managers are handed back through the parameters because the ASSERT macros return
        // without a value and so need a void function.
        server = &MakeManager();
        ASSERT_TRUE(server->GetPeer().Startup(4, 0));
        NetworkManagerTestAccess::MakeServer(*server);
        client = &MakeManager();
        ASSERT_TRUE(client->GetPeer().Startup(2, 0));
        ASSERT_EQ(client->GetPeer().Connect("127.0.0.1", server->GetPeer().GetInternalID().port, "", 12, 500),
                  Net::ConnectResult::Started);
        // The client becomes one only when the server's initialization has arrived, so after this
        // both sides know each other.
        ASSERT_TRUE(PumpUntil([&] { return client->IsClient(); }));
    }
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done())
        {
            // The limit keeps a lost connection from hanging the test run: after five seconds the
            // caller gets false.
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            for (NetworkManager* manager : m_Managers)
                manager->NetworkUpdate();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The script calls ask whichever manager is in the table, so this picks the side from which
    // the following questions are answered.
    static void Use(NetworkManager* manager) { SetManagerInTable(kNetworkManagerIndex, manager); }

    std::vector<NetworkManager*> m_Managers;
    // Held by instance ID, so an object that a test has already destroyed is skipped in TearDown.
    std::vector<int32_t> m_Objects;
};

TEST_F(NetworkRecordsTest, UnassignedPlayerAndViewID)
{
    const ManagedPlayer unassigned = ManagedPlayer::get_unassigned();
    EXPECT_TRUE(unassigned == ManagedPlayer{-1});
    EXPECT_EQ(RecordsText(unassigned.ToString()), "-1");
    // The hash is the index itself.
    EXPECT_EQ(unassigned.GetHashCode(), -1);

    LogCapture log;
    const ManagedPlayer made = ManagedPlayer::New(Vorpex::NewString("10.0.0.1"), 25000);
    // The address and port are not looked up; the result is index 0 together with a logged error.
    EXPECT_EQ(made.index, 0);
    EXPECT_EQ(log.Entries().size(), 1u) << "one error for the unsupported constructor";

    ManagedViewID id;
    // Filled with a pattern first, so the comparison with twelve zero bytes shows that the call
    // writes all three fields.
    std::memset(&id, 0xAB, sizeof(id));
    ManagedViewID::INTERNAL_get_unassigned(id);
    const uint8_t zeros[12] = {};
    EXPECT_EQ(std::memcmp(&id, zeros, sizeof(zeros)), 0);
    EXPECT_TRUE(id == ManagedViewID{});
    EXPECT_TRUE(id == id);
    EXPECT_EQ(id.GetHashCode(), 0);
    EXPECT_TRUE(id.Equals(NuvraEngine::Box(ManagedViewID{})));
    EXPECT_FALSE(id.Equals(nullptr));
    // Both values are zero inside, so it is the boxed type that makes them unequal.
    EXPECT_FALSE(id.Equals(NuvraEngine::Box(ManagedPlayer{0})));

    // Type 1 prints the level prefix and type 0 leaves it out, although both IDs hold 5.
    EXPECT_EQ(RecordsText(ManagedViewID{5, 7, 1}.ToString()), "SceneID: 7 Level Prefix: 5");
    EXPECT_EQ(RecordsText(ManagedViewID{5, 7, 0}.ToString()), "AllocatedID: 7");
    EXPECT_TRUE((ManagedViewID{5, 7, 1} != ManagedViewID{5, 7, 0}));
}

TEST_F(NetworkRecordsTest, MessagesWithoutAViewAndUnknownViewsAnswerNull)
{
    NetworkManager& manager = MakeManager();
    Use(&manager);
    LogCapture log;
    // A zeroed message names no view, and asking for one answers null and logs a single entry.
    NuvraEngine::NetworkMessageInfo info{};
    EXPECT_EQ(info.get_networkView(), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);

    // Cleared so that the next count covers the failed lookup alone.
    log.Clear();
    EXPECT_EQ(NuvraEngine::NetworkView::Find(ManagedViewID{0, 99, 0}), nullptr);
    EXPECT_EQ(CountLogged(log, "View ID AllocatedID: 99 not found during lookup. Strange behaviour may occur"), 1u);

    // A registered view answers its own wrapper, from a message too.
    GameObject* gameObject = CreateGameObjectWithTransform("Viewed");
    m_Objects.push_back(gameObject->GetInstanceID());
    EngineString error;
    auto* view = static_cast<NetworkView*>(gameObject->AddComponentByName("NetworkView", &error));
    ASSERT_NE(view, nullptr) << error.c_str();
    // The manager is still in the table from above, so the view joins it and can be found by this
    // ID.
    view->SetViewID(NetworkViewID{0, 3, NetworkViewID::kSceneType});
    info.m_ViewID = ManagedViewID{0, 3, 1};
    NuvraEngine::NetworkView* found = info.get_networkView();
    ASSERT_NE(found, nullptr);
    // The wrapper leads back to this very native view, not to a copy.
    EXPECT_EQ(GetCachedNativePointer(found), view);
}

TEST_F(NetworkRecordsTest, PlayersAnswerWhatTheirPeersSaw)
{
    NetworkManager* server = nullptr;
    NetworkManager* client = nullptr;
    Connect(server, client);

    Use(client);
    // Asked on a client, index -2 answers for the server at the other end.
    const ManagedPlayer serverSide{-2};
    EXPECT_EQ(RecordsText(serverSide.get_ipAddress()), "127.0.0.1");
    EXPECT_EQ(serverSide.get_port(), server->GetPeer().GetInternalID().port);
    EXPECT_EQ(RecordsText(serverSide.get_guid()), server->GetPeer().GetMyGUID().ToString());
    // The client's own index takes the local variants.
    const ManagedPlayer self{client->GetPlayerID()};
    EXPECT_EQ(self.get_port(), client->GetPeer().GetInternalID().port);
    EXPECT_EQ(RecordsText(self.get_guid()), client->GetPeer().GetMyGUID().ToString());
    EXPECT_EQ(RecordsText(self.get_ipAddress()), GetLocalIP());
    // The client's address as the server saw it in the handshake.
    EXPECT_EQ(RecordsText(self.get_externalIP()), "127.0.0.1");
    // Nothing between the two peers rewrites ports on the loopback address, so the outside port
    // equals the inside one.
    EXPECT_EQ(self.get_externalPort(), client->GetPeer().GetInternalID().port);

    Use(server);
    // No player has index 42. The answers are then an empty address, port 0 and GUID 0 instead of
    // an exception.
    const ManagedPlayer stranger{42};
    EXPECT_EQ(RecordsText(stranger.get_ipAddress()), "");
    EXPECT_EQ(stranger.get_port(), 0);
    EXPECT_EQ(RecordsText(stranger.get_guid()), "0");
    // The same index as self above, but now looked up by the server among its players.
    const ManagedPlayer joined{client->GetPlayerID()};
    EXPECT_EQ(joined.get_port(), client->GetPeer().GetInternalID().port);
    EXPECT_EQ(RecordsText(joined.get_guid()), client->GetPeer().GetMyGUID().ToString());

    // Without any connection the outside address is unassigned.
    NetworkManager& alone = MakeManager();
    Use(&alone);
    // The player value is unchanged; only the manager asked is different, and this one has never
    // connected.
    EXPECT_EQ(RecordsText(self.get_externalIP()), "0.0.0.0");
    EXPECT_EQ(self.get_externalPort(), 0);
    EXPECT_EQ(ManagedPlayer{0}.get_port(), 0) << "a peer that is not running";
}

TEST_F(NetworkRecordsTest, ViewIDOwnershipOnEachSide)
{
    NetworkManager* server = nullptr;
    NetworkManager* client = nullptr;
    Connect(server, client);
    const auto& batches = client->GetViewIDAllocator().GetReceivedBatches();
    // Reading the first batch below needs at least one, so the test stops here if the server sent
    // none.
    ASSERT_FALSE(batches.empty());
    // The first number of the client's first batch. With a batch size of 50, for example, batch 1
    // would start at 50.
    const int32_t clientNumber =
        static_cast<int32_t>(batches.front() * client->GetViewIDAllocator().GetBatchSize());
    const ManagedViewID clients{0, clientNumber, 0};
    const ManagedViewID scene{0, 3, 1};

    Use(client);
    EXPECT_TRUE(clients.get_isMine());
    EXPECT_EQ(clients.get_owner().index, client->GetPlayerID());
    EXPECT_FALSE(scene.get_isMine());
    EXPECT_EQ(scene.get_owner().index, server->GetPlayerID());

    // The same two IDs seen from the other side: get_isMine swaps its answers, while the owner of
    // the client's ID stays the same player.
    Use(server);
    EXPECT_FALSE(clients.get_isMine());
    EXPECT_EQ(clients.get_owner().index, client->GetPlayerID());
    EXPECT_TRUE(scene.get_isMine());
}

TEST_F(NetworkRecordsTest, AnObservedScriptsStateFollowsTheServer)
{
    NetworkManager* server = nullptr;
    NetworkManager* client = nullptr;
    Connect(server, client);
    server->m_Sendrate = 0.0f; // passes only when the test runs them

    const NetworkViewID id{0, 21, NetworkViewID::kSceneType};
    auto makeViewed = [&](NetworkManager& manager, const char* name) {
        // The manager must be in the table before the view is added, so that the view joins the
        // right side. It is taken out again at the end, which keeps the next view from joining it
        // too.
        Use(&manager);
        GameObject* gameObject = CreateGameObjectWithTransform(name);
        m_Objects.push_back(gameObject->GetInstanceID());
        ScriptBehaviour* script = AddScript(PackedState::VorpexClass(), gameObject);
        EngineString error;
        auto* view = static_cast<NetworkView*>(gameObject->AddComponentByName("NetworkView", &error));
        EXPECT_NE(view, nullptr) << error.c_str();
        // The view observes the script and not the transform, so what travels is whatever
        // OnSerializeNetworkView packs.
        view->SetObserved(script);
        view->SetViewID(id);
        view->SetStateSynchronization(NetworkView::kSyncReliableDeltaCompressed);
        Use(nullptr);
        // The view is needed to start the send, the managed instance to set and read the fields.
        return std::make_pair(view, InstanceOf<PackedState>(script));
    };
    auto [sentView, sent] = makeViewed(*server, "Sent");
    auto [receivedView, received] = makeViewed(*client, "Received");

    sent->m_Position = {1.0f, 2.0f, 3.0f};
    // Of unit length, since 0.36 and 0.64 add up to 1.
    sent->m_Rotation = {0.0f, 0.6f, 0.0f, 0.8f};
    sent->m_Count = 12;
    sent->m_Name = Vorpex::NewString("r\xC3\xB6ver");
    sentView->SendState(*server, false);
    // The name is read after the count, but within the same call. The condition is tested only
    // between updates, so once the count is seen the name is there as well. The init capture gives
    // the structured binding a plain name that the lambda can hold.
    ASSERT_TRUE(PumpUntil([&state = received] { return state->m_Count == 12; }));
    EXPECT_EQ(received->m_Position.y, 2.0f);
    EXPECT_EQ(received->m_Rotation.w, 0.8f);
    EXPECT_EQ(RecordsText(received->m_Name), "r\xC3\xB6ver");
    EXPECT_TRUE(received->m_LastReading);
    // The server's script was only asked to write.
    EXPECT_FALSE(sent->m_LastReading);

    // Only the count changes: the delta pass still brings it over, and the
    // unchanged values stay.
    sent->m_Count = 13;
    sentView->SendState(*server, false);
    ASSERT_TRUE(PumpUntil([&state = received] { return state->m_Count == 13; }));
    // Unchanged values are not sent again, so these must come from the client's record of the
    // previous state.
    EXPECT_EQ(received->m_Position.x, 1.0f);
    EXPECT_EQ(RecordsText(received->m_Name), "r\xC3\xB6ver");
    // The next delta builds on these records, so they must agree even for the values that were
    // left out of this one.
    EXPECT_EQ(sentView->GetLastSentState(), receivedView->GetLastReceivedState());
}
} // namespace

void RegisterRecordsTestScripts()
{
    // Called for its effect of making the class known to the runtime; the result is not needed.
    PackedState::VorpexClass();
}
} // namespace Nuvra::NetworkRecordsScriptTests
