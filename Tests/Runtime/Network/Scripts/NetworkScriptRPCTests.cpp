/*
 * Exercises how an arriving network call is dispatched to the scripts on a game object. Small test
 * scripts append a line of text to one shared list, and the tests compare that list and the
 * captured log with exact strings. Most tests build a bit stream by hand and pass it straight to
 * the dispatcher, while the relay test runs a server and a client inside one process and pumps
 * both. The fixture empties the list before a test and destroys the managers it made afterwards.
 * Scripts must be added in the order they should be tried, since dispatch follows that order.
 */
#include "Platform/NetPeer/StringCompressor.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptRPC.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "ScriptingAPI/Network/NetworkClasses.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"
#include "Tests/Runtime/Network/Scripts/NetworkScriptTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace Nuvra::NetworkScriptTests
{
using NuvraEngine::NetworkMessageInfo;

// The shared record of script calls, in the order they happened. It outlives a single test, so
// whoever compares it must know when it was last cleared: the fixture does so in SetUp, and some
// tests do it again between two calls.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

namespace
{
std::string Text(System::String* text)
{
    return text != nullptr ? std::string(ScriptingStringToUtf8(text).c_str()) : std::string("null");
}

// Builds the line that Hit leaves in the record. Amount 5, an unknown sender, view 12 and the text
// boom give "FirstTaker.Hit 5 sender -1 view 12 boom". The tests compare the whole string, so a
// change of wording or spacing here has to be repeated in their expectations.
std::string Describe(const char* who, int32_t amount, const NetworkMessageInfo& info, System::String* text)
{
    return std::string(who) + " " + std::to_string(amount) + " sender " + std::to_string(info.m_Sender.index) + " view " +
           std::to_string(info.m_ViewID.m_ID) + " " + Text(text);
}

// Hit(int, NetworkMessageInfo, string) on four scripts: one that takes
// it, one that throws, one whose parameters need more than is sent, and a
// second that takes it.
class FirstTaker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FirstTaker, NuvraEngine::ScriptBehaviour)
    void Hit(int32_t amount, NetworkMessageInfo info, System::String* text)
    {
        Calls().push_back(Describe("FirstTaker.Hit", amount, info, text));
    }
    // Registered without the RPC attribute, so a call by this name is found but refused; the line
    // it would record must not appear.
    void Unmarked(int32_t) { Calls().push_back("FirstTaker.Unmarked"); }
};
class SecondTaker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SecondTaker, NuvraEngine::ScriptBehaviour)
    void Hit(int32_t amount, NetworkMessageInfo info, System::String* text)
    {
        Calls().push_back(Describe("SecondTaker.Hit", amount, info, text));
    }
};
class Thrower : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Thrower, NuvraEngine::ScriptBehaviour)
    void Hit(int32_t, NetworkMessageInfo, System::String*)
    {
        // Recorded before the exception is raised, so the list shows that this script was tried
        // even though its call failed.
        Calls().push_back("Thrower.Hit");
        Vorpex::RaiseException(System::Exception::VorpexClass(), "refused");
    }
};
// Four ints need 16 bytes, more than the int and short compressed text of the test payload
// provide, so reading the arguments fails and the body is not reached.
class WideHit : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WideHit, NuvraEngine::ScriptBehaviour)
    void Hit(int32_t, int32_t, int32_t, int32_t) { Calls().push_back("WideHit.Hit"); }
};
// Has no methods of its own, which makes it the script that dispatch must step over.
class Bystander : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Bystander, NuvraEngine::ScriptBehaviour)
};
// Takes two arrays in a row, so the second can be read properly only if the first consumed exactly
// its own elements. TakeLong adds a parameter type that the dispatcher does not accept.
class ArrayTaker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArrayTaker, NuvraEngine::ScriptBehaviour)
    void Take(System::ArrayOf<int32_t>* numbers, System::ArrayOf<System::String*>* names)
    {
        std::string line = "ArrayTaker.Take";
        for (int32_t i = 0; i < numbers->GetLength(); ++i)
            line += " " + std::to_string((*numbers)[i]);
        for (int32_t i = 0; i < names->GetLength(); ++i)
            line += " " + Text((*names)[i]);
        Calls().push_back(line);
    }
    void TakeLong(int64_t) { Calls().push_back("ArrayTaker.TakeLong"); }
};
class Spawned : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Spawned, NuvraEngine::ScriptBehaviour)
    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        Calls().push_back("Spawned.OnNetworkInstantiate sender " + std::to_string(info.m_Sender.index) + " time " +
                          std::to_string(info.m_TimeStamp));
    }
};
} // namespace

// The fourth argument of VORPEX_METHOD_EX is what marks a method as callable from the network.
// Unmarked leaves it out on purpose, and OnNetworkInstantiate does without it because
// instantiation calls it, not an arriving RPC.
VORPEX_BEGIN_CLASS(Spawned, "Tests", "Spawned", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnNetworkInstantiate)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(FirstTaker, "Tests", "FirstTaker", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD_EX("Hit", &Self::Hit, kMethodPublic, NuvraEngine::RPC)
    VORPEX_METHOD_EX("Unmarked", &Self::Unmarked, kMethodPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(SecondTaker, "Tests", "SecondTaker", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD_EX("Hit", &Self::Hit, kMethodPublic, NuvraEngine::RPC)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Thrower, "Tests", "Thrower", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD_EX("Hit", &Self::Hit, kMethodPublic, NuvraEngine::RPC)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(WideHit, "Tests", "WideHit", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD_EX("Hit", &Self::Hit, kMethodPublic, NuvraEngine::RPC)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Bystander, "Tests", "Bystander", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(ArrayTaker, "Tests", "ArrayTaker", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD_EX("Take", &Self::Take, kMethodPublic, NuvraEngine::RPC)
    VORPEX_METHOD_EX("TakeLong", &Self::TakeLong, kMethodPublic, NuvraEngine::RPC)
VORPEX_END_CLASS()

void RegisterTestScripts()
{
    // The returned classes are dropped; the calls are made for their side effect.
    FirstTaker::VorpexClass();
    SecondTaker::VorpexClass();
    Thrower::VorpexClass();
    WideHit::VorpexClass();
    Bystander::VorpexClass();
    ArrayTaker::VorpexClass();
    Spawned::VorpexClass();
}

namespace
{
using Testing::CountLogged;

// The second number is the ID that Describe prints as "view 12". The relay test gives this same ID
// to a view on both peers, which is how a call finds its counterpart.
const NetworkViewID kView{0, 12, NetworkViewID::kSceneType};
// An address that is in no player table, so scripts see its sender index as -1.
const Net::SystemAddress kStranger{0x0100007F, 4000, 0};

// The parameters of Hit: an int and a text (the message info takes no bits).
Net::BitStream HitParameters(int32_t amount, const char* text)
{
    Net::BitStream stream;
    stream.Write(amount);
    Net::EncodeString(text, Net::kMaxCompressedText, stream);
    return stream;
}

class NetworkScriptRPCTest : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        Calls().clear();
    }
    void TearDown() override
    {
        for (NetworkManager* manager : m_Managers)
            DestroySingleObject(manager);
        m_Managers.clear();
        SetManagerInTable(kNetworkManagerIndex, nullptr);
        ScriptFrameTest::TearDown();
    }

    // Adds the scripts in list order, to the fixture's game object unless a target is given. A
    // failed ASSERT_NE leaves only this helper, not the test that called it.
    void AddScripts(std::initializer_list<ScriptingClassPtr> classes, GameObject* target = nullptr)
    {
        for (ScriptingClassPtr klass : classes)
            ASSERT_NE(AddScript(klass, target), nullptr);
    }
    void Invoke(Net::BitStream& parameters, const Net::SystemAddress& sender = kStranger, const char* name = "Hit")
    {
        InvokeRPCOnGameObject(nullptr, *m_GameObject, name, parameters, sender, kView, 2500, nullptr);
    }

    // The fixture keeps the manager and destroys it in TearDown. The list holds pointers, so a
    // reference returned earlier stays good when a second manager is added.
    NetworkManager& MakeManager()
    {
        auto* manager = static_cast<NetworkManager*>(ProduceObject(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        manager->AwakeAfterLoad(kAwakeDefault);
        m_Managers.push_back(manager);
        return *manager;
    }
    // Updates every manager in turn on this one thread, so both ends of a connection make
    // progress. The condition is tested before the deadline, so one that is already true returns
    // at once without an update, and one met late still counts. After five seconds without success
    // the result is false.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            for (NetworkManager* manager : m_Managers)
                manager->NetworkUpdate();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A network view with the test view ID on the game object, joined to `manager`.
    NetworkView& AddView(NetworkManager& manager, GameObject& gameObject)
    {
        // The view joins whichever manager sits in the global slot, so the slot is filled just for
        // the setup and emptied again below. That lets a server and a client live side by side in
        // one process.
        SetManagerInTable(kNetworkManagerIndex, &manager);
        EngineString error;
        auto* view = static_cast<NetworkView*>(gameObject.AddComponentByName("NetworkView", &error));
        EXPECT_NE(view, nullptr) << error.c_str();
        view->SetViewID(kView);
        SetManagerInTable(kNetworkManagerIndex, nullptr);
        return *view;
    }

    std::vector<NetworkManager*> m_Managers;
};

TEST_F(NetworkScriptRPCTest, OnlyTheFirstScriptThatTakesTheCallRunsIt)
{
    AddScripts({Bystander::VorpexClass(), FirstTaker::VorpexClass(), SecondTaker::VorpexClass()});
    Net::BitStream parameters = HitParameters(5, "boom");
    LogCapture log;
    Invoke(parameters);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FirstTaker.Hit 5 sender -1 view 12 boom"}))
        << "a script without the method is passed over; an unknown sender is -1";
    // Stepping over a script without the method is silent.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(NetworkScriptRPCTest, AFailingScriptPassesTheSameCallToTheNext)
{
    // One throws, one needs more parameters than were sent: the next one
    // gets the call with the same parameters.
    AddScripts({Thrower::VorpexClass(), WideHit::VorpexClass(), SecondTaker::VorpexClass()});
    Net::BitStream parameters = HitParameters(7, "again");
    LogCapture log;
    Invoke(parameters);
    // WideHit leaves no entry because its arguments could not be read. SecondTaker still sees 7
    // and the full text, so reading starts again from the first parameter for each script tried.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Thrower.Hit", "SecondTaker.Hit 7 sender -1 view 12 again"}));
    EXPECT_EQ(CountLogged(log, "Failed to invoke arriving RPC method because the parameters didn't match the function "
                               "declaration. 'Hit' of 'WideHit'."),
              1u);
}

TEST_F(NetworkScriptRPCTest, MissingAndUnmarkedMethodsAreReported)
{
    AddScripts({Bystander::VorpexClass()});
    Net::BitStream parameters = HitParameters(1, "x");
    LogCapture log;
    Invoke(parameters);
    EXPECT_EQ(CountLogged(log, "RPC call failed because the function 'Hit' does not exist in any script attached to'Hero'"),
              1u);

    // The object now carries both scripts, so the name is found this time and the missing
    // attribute becomes the reason for refusal.
    AddScripts({FirstTaker::VorpexClass()});
    Net::BitStream unmarked;
    unmarked.Write(int32_t(1));
    log.Clear();
    Invoke(unmarked, kStranger, "Unmarked");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(CountLogged(log, "RPC call failed because the function 'Unmarked' in 'FirstTaker' does not have the RPC "
                               "attribute. You need to add the RPC attribute in front of the function declaration"),
              1u);
}

TEST_F(NetworkScriptRPCTest, APayloadEndingInsideTheLastParameterInvokesNothing)
{
    AddScripts({FirstTaker::VorpexClass()});
    Net::BitStream full = HitParameters(5, "boom");
    // The last used byte holds at least one bit of the text, so the amount still reads whole and
    // the text runs out early.
    Net::BitStream cut(full.GetData(), full.GetNumberOfBytesUsed() - 1, true);
    LogCapture log;
    Invoke(cut);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(CountLogged(log, "Failed to invoke arriving RPC method because the parameters didn't match the function "
                               "declaration. 'Hit' of 'FirstTaker'."),
              1u);
}

TEST_F(NetworkScriptRPCTest, ArraysAreReadAfterTheirCountIsChecked)
{
    AddScripts({ArrayTaker::VorpexClass()});
    // The stated counts are separate from the elements written, so a case can claim more than it
    // sends. Returns how many mismatch lines the call logged: 0 when it was accepted, 1 when it
    // was refused.
    auto call = [&](int32_t count, std::vector<int32_t> numbers, int32_t nameCount, std::vector<const char*> names) {
        Net::BitStream stream;
        stream.Write(count);
        // Elements travel as their in-memory images.
        stream.WriteBytes(numbers.data(), numbers.size() * sizeof(int32_t));
        stream.Write(nameCount);
        for (const char* name : names)
            Net::EncodeString(name, Net::kMaxCompressedText, stream);
        // Cleared per call, so the list afterwards describes the latest call only.
        Calls().clear();
        LogCapture log;
        Invoke(stream, kStranger, "Take");
        return CountLogged(log, "Failed to invoke arriving RPC method because the parameters didn't match the function "
                                "declaration. 'Take' of 'ArrayTaker'.");
    };
    EXPECT_EQ(call(3, {4, 5, 6}, 2, {"a", "bc"}), 0u);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ArrayTaker.Take 4 5 6 a bc"}));
    // Counts that are negative or that the payload cannot hold are refused.
    EXPECT_EQ(call(-1, {}, 0, {}), 1u);
    // The count fits an int32_t, but the elements would take 4,000,000,000 bytes, which does not.
    EXPECT_EQ(call(1000000000, {1}, 0, {}), 1u);
    // The number array is a valid empty one, so the refusal comes from the count of names.
    EXPECT_EQ(call(0, {}, 500000000, {"a"}), 1u);
    EXPECT_TRUE(Calls().empty());

    // A parameter type an RPC cannot take is a mismatch too.
    Net::BitStream eight;
    // All eight bytes are present, so the refusal is due to the type and not to a short payload.
    eight.Write(int64_t(1));
    LogCapture log;
    Invoke(eight, kStranger, "TakeLong");
    EXPECT_EQ(CountLogged(log, "Failed to invoke arriving RPC method because the parameters didn't match the function "
                               "declaration. 'TakeLong' of 'ArrayTaker'."),
              1u);
}

TEST_F(NetworkScriptRPCTest, ACallFromOutsideThePlayerTableIsIgnoredWithAnInformationalLine)
{
    NetworkManager& manager = MakeManager();
    manager.m_DebugLevel = 1;
    AddView(manager, *m_GameObject);
    AddScripts({FirstTaker::VorpexClass()});
    Net::BitStream payload;
    WriteViewID(payload, kView);
    // The target takes three bits, so what follows is not byte aligned and the length below has to
    // be given in bits.
    payload.WriteBitsOf(kRPCTargetAll, 3);
    payload.Write(HitParameters(1, "x"));
    Net::RPCParameters call;
    call.input = payload.GetData();
    call.numberOfBitsOfData = payload.GetNumberOfBitsUsed();
    call.sender = kStranger;
    call.functionName = "Hit";
    // AddView left the global slot empty, so the receiving manager is identified by this peer.
    call.recipient = &manager.GetPeer();
    LogCapture log;
    ReceiveRPC(&call);
    EXPECT_TRUE(Calls().empty());
    // A sender without a player entry gets the same line as a disabled group.
    EXPECT_EQ(CountLogged(log, "RPC Hit is ignored since the group of the network view is disabled."), 1u);
}

TEST_F(NetworkScriptRPCTest, InstantiatedScriptsHearOfItEvenWhenTheViewIDsDoNotMatch)
{
    NetworkManager& manager = MakeManager();
    // The prefab: three views and a script, instantiated with two IDs.
    GameObject* prefab = CreateGameObjectWithTransform("Prefab");
    EngineString error;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(prefab->AddComponentByName("NetworkView", &error), nullptr) << error.c_str();
    AddScripts({Spawned::VorpexClass()}, prefab);
    GUID guid;
    guid.m_Data[0] = 77;
    // The same GUID is written into the stream below, word by word, and that is how the prefab is
    // found.
    manager.m_AssetToPrefab = {{StoredGUID{guid}, PPtr<GameObject>(prefab)}};

    Net::BitStream call;
    call.Write(int32_t(0));
    for (uint32_t word : guid.m_Data)
        call.Write(word);
    call.Write(uint8_t(255));
    for (float value : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        call.Write(value);
    // Two IDs for a prefab with three views cause the logged mismatch; the clone is made and
    // notified all the same.
    call.Write(int32_t(2));
    WriteViewID(call, {0, 1, NetworkViewID::kAllocatedType});
    WriteViewID(call, {0, 2, NetworkViewID::kAllocatedType});
    LogCapture log;
    Object* clone = manager.InstantiateFromStream(call, kStranger, 2500);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(CountLogged(log, "Network.Instantiate received non-matching number of view id's as contained in prefab"), 1u);
    // The timestamp 2500 is in milliseconds and reaches the script as 2.5 seconds, which
    // std::to_string prints with six decimals.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Spawned.OnNetworkInstantiate sender -1 time 2.500000"}));
    DestroyObjectChecked(clone, true);
    DestroyObjectChecked(prefab, true);
}

TEST_F(NetworkScriptRPCTest, AServerRelaysACallForOnePlayerWithoutRunningIt)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.GetPeer().Startup(4, 0));
    NetworkManagerTestAccess::MakeServer(server);
    NetworkManager& client = MakeManager();
    // Both peers start on port 0, which leaves the choice to the system, so the client asks the
    // server's peer for the port it really got.
    ASSERT_TRUE(client.GetPeer().Startup(2, 0));
    ASSERT_EQ(client.GetPeer().Connect("127.0.0.1", server.GetPeer().GetInternalID().port, "", 12, 500),
              Net::ConnectResult::Started);
    // Started means only that the attempt is under way; the player ID and address used below need
    // the finished connection.
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient(); }));

    // The same view on both peers, each with a script taking Hit.
    AddView(server, *m_GameObject);
    // The server's object has FirstTaker and the client's has SecondTaker, so the name in a
    // recorded line tells which peer ran the call.
    AddScripts({FirstTaker::VorpexClass()});
    GameObject* remote = CreateGameObjectWithTransform("Remote");
    AddView(client, *remote);
    AddScripts({SecondTaker::VorpexClass()}, remote);

    // With the flag set, the ID of the target player follows it and the server must pass the call
    // on. With the flag clear there is no ID and the parameters come directly after, meaning the
    // receiver is the target.
    auto payload = [&](bool relayToPlayer) {
        Net::BitStream stream;
        WriteViewID(stream, kView);
        stream.WriteBitsOf(kRPCTargetPlayer, 3);
        stream.Write(relayToPlayer);
        if (relayToPlayer)
            stream.Write(client.GetPlayerID());
        stream.Write(HitParameters(3, "relayed"));
        return stream;
    };
    const Net::SystemAddress clientAddress = server.GetPlayerAddress(client.GetPlayerID());
    // Hands the stream to the server as if the client had sent it, without using the connection.
    // Only the relayed leg travels over the network.
    auto receive = [&](const Net::BitStream& stream) {
        Net::RPCParameters call;
        call.input = stream.GetData();
        call.numberOfBitsOfData = stream.GetNumberOfBitsUsed();
        call.sender = clientAddress;
        call.functionName = "Hit";
        call.recipient = &server.GetPeer();
        ReceiveRPC(&call);
    };
    receive(payload(true));
    // The relayed call arrives during later updates, hence the pumping. Had the server run it too,
    // a FirstTaker line would come first and the comparison would fail.
    ASSERT_TRUE(PumpUntil([&] { return !Calls().empty(); }));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SecondTaker.Hit 3 sender 0 view 12 relayed"}))
        << "run by the target (its sender is the server), not by the server";

    Calls().clear();
    receive(payload(false));
    // No pumping is needed here, as the server runs the call before ReceiveRPC returns. The sender
    // is now the client's player ID, looked up from its address.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FirstTaker.Hit 3 sender " + std::to_string(client.GetPlayerID()) +
                                                 " view 12 relayed"}));
    // Removed while the client's manager still exists, since TearDown destroys the managers.
    DestroyObjectChecked(remote, true);
}
} // namespace
} // namespace Nuvra::NetworkScriptTests
