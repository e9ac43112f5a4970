// One state pass of 1,000 network views observing a script whose
// OnSerializeNetworkView packs a Vector3, a Quaternion and an int through
// the managed BitStream, against writing the same message (header, view ID
// and values) into the state packer from C++.
#include "Platform/NetPeer/BitStream.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Network/Bindings/NetworkBindings.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Network/NetworkClasses.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "bench/Support/RatioReporter.h"

#include <vector>

namespace Nuvra
{
namespace
{
// Both benchmarks run this many messages per iteration, and the "1000Views" in their registered
// names has to follow any change here.
constexpr int kViews = 1000;
// Used for the class declaration below and again in the image list that main opens, so the two
// names cannot drift apart.
constexpr const char* kBenchImage = "Assembly-NetworkBench.dll";

class PackedBenchState : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PackedBenchState, NuvraEngine::ScriptBehaviour)
public:
    // The order of these three calls is the order of the values in the message. NativeValues packs
    // position, rotation and count in the same order, and the comparison only holds while the two
    // agree.
    void OnSerializeNetworkView(NuvraEngine::BitStream* stream, NuvraEngine::NetworkMessageInfo)
    {
        stream->Serialize(m_Position);
        stream->Serialize(m_Rotation);
        stream->Serialize(m_Count);
    }
    NuvraEngine::Vector3 m_Position;
    NuvraEngine::Quaternion m_Rotation;
    int32_t m_Count;
};
} // namespace

VORPEX_BEGIN_CLASS(PackedBenchState, "Bench", "PackedBenchState", kBenchImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Position, kFieldPublic)
    VORPEX_FIELD(m_Rotation, kFieldPublic)
    VORPEX_FIELD(m_Count, kFieldPublic)
    VORPEX_METHOD(OnSerializeNetworkView)
VORPEX_END_CLASS()

namespace
{
// Produces the manager directly and runs its awake step by hand. The caller owns the result;
// ScriptViews destroys it after the last view is gone.
NetworkManager* MakeManager()
{
    auto* manager = static_cast<NetworkManager*>(
        ProduceObject(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->AwakeAfterLoad(kAwakeDefault);
    return manager;
}

void ScriptViews(benchmark::State& state)
{
    NetworkManager* manager = MakeManager();
    std::vector<GameObject*> objects;
    std::vector<NetworkView*> views;
    for (int i = 0; i < kViews; ++i)
    {
        // Each view gets its own game object, with the script added before the view that will
        // observe it.
        GameObject* gameObject = CreateGameObject("Scripted", "Transform", nullptr);
        EngineString error;
        auto* script = static_cast<ScriptBehaviour*>(
            gameObject->AddComponent(ClassIDs::ScriptBehaviour, PackedBenchState::VorpexClass(), &error));
        auto* view = static_cast<NetworkView*>(gameObject->AddComponentByName("NetworkView", &error));
        if (script == nullptr || view == nullptr)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        // The component and the scripted instance are separate objects: the fields live on the
        // instance, while the view observes the component.
        auto* instance = static_cast<PackedBenchState*>(script->GetInstance());
        // Position x and the count differ per view: view 0 holds x = 1 and count 0, view 999 holds
        // x = 1000 and count 999. NativeValues fills its arrays with the same numbers.
        instance->m_Position = {1.0f + i, 2.0f, 3.0f};
        // A unit quaternion, since 0.6 squared plus 0.8 squared is 1.
        instance->m_Rotation = {0.0f, 0.6f, 0.0f, 0.8f};
        instance->m_Count = i;
        view->SetObserved(script);
        // IDs run from 1 to 1000, so no view is given the number 0. The reference writes the same
        // IDs.
        view->SetViewID(NetworkViewID{0, static_cast<uint32_t>(i + 1), NetworkViewID::kSceneType});
        objects.push_back(gameObject);
        views.push_back(view);
    }
    // One stream serves all views and iterations, so its construction stays outside the measured
    // loop.
    Net::BitStream stream;
    int64_t bytes = 0;
    for (auto _ : state)
    {
        for (NetworkView* view : views)
        {
            view->WriteStateMessage(*manager, stream, nullptr, nullptr, ID_STATE_UPDATE);
            bytes += stream.GetNumberOfBytesUsed();
        }
    }
    // Uses the byte total, so the compiler cannot treat the sum as dead code and drop it.
    benchmark::DoNotOptimize(bytes);
    for (GameObject* gameObject : objects)
        DestroyObjectChecked(gameObject, true);
    DestroySingleObject(manager);
}

void NativeValues(benchmark::State& state)
{
    // The values are laid out in plain arrays before timing starts, leaving only the packing
    // inside the loop.
    std::vector<Vector3f> positions(kViews);
    std::vector<Quaternionf> rotations(kViews, Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));
    std::vector<int32_t> counts(kViews);
    for (int i = 0; i < kViews; ++i)
    {
        positions[i] = Vector3f(1.0f + i, 2.0f, 3.0f);
        counts[i] = i;
    }
    Net::BitStream stream;
    int64_t bytes = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kViews; ++i)
        {
            // Empties the stream, so each message starts at the beginning and the byte count added
            // below covers one message only.
            stream.Reset();
            // The header is a timestamp marker byte, the current time, the state update byte and
            // then the view ID. The values must come after it.
            stream.Write(static_cast<uint8_t>(Net::ID_TIMESTAMP));
            stream.Write(Net::GetTimeMS());
            stream.Write(static_cast<uint8_t>(ID_STATE_UPDATE));
            WriteViewID(stream, NetworkViewID{0, static_cast<uint32_t>(i + 1), NetworkViewID::kSceneType});
            BitstreamPacker packer(stream, false);
            packer.Serialize(positions[i], 1e-5f);
            packer.Serialize(rotations[i], 1e-5f);
            packer.Serialize(counts[i]);
            bytes += stream.GetNumberOfBytesUsed();
        }
    }
    benchmark::DoNotOptimize(bytes);
}

// The suffix "reference" is the name main passes to the ratio runner, and the part before the
// slash is the same for both rows. Rename them together.
BENCHMARK(NativeValues)->Name("ScriptStatePass1000Views/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(ScriptViews)->Name("ScriptStatePass1000Views/scripts")->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    using namespace Nuvra;
    RuntimeInitialize(argc, argv);
    if (!IsMainThreadRecorded())
        RecordMainThread();
    // All four registrations come before InitializeClasses, so the registry already holds their
    // classes when it is initialized.
    RegisterEngineClasses();
    RegisterScriptingClasses();
    RegisterPlayerClasses();
    RegisterNetworkClasses();
    if (!HaveMessageHandler())
        CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
    InitializeManagerTableClassIDs();
    NuvraEngine::RegisterScriptingApiClasses();
    // Called for its effect, with the result ignored: the bench class is set up before its image
    // is opened.
    PackedBenchState::VorpexClass();
    InstallNetworkBindings();
    StartScriptingRuntimeForDataFolder("/nonexistent/Data");
    const char* images[] = {NuvraEngine::kEngineImageName, kBenchImage};
    // The count has to match the length of the images array above.
    OpenScriptAssemblies(images, 2);
    // Drops any set of common classes held so far, so the next call fetches it with the images
    // open.
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
    BuildScriptingClassTables();
    InitializeBehaviourManagers();
    GameObject::InitializeClass();
    // The result is kept rather than returned at once, because the teardown below has to run
    // first.
    const int result = RunBenchmarksWithRatios(argc, argv, {"reference"});
    // Teardown runs against the order of setup: behaviour managers, then the assemblies, then the
    // runtime they were opened in.
    CleanupBehaviourManagers();
    CloseScriptAssemblies();
    CleanupScriptingRuntime();
    return result;
}
