#include "Tests/Runtime/Assets/AssetsTestSupport.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/InstanceIDLookup.h"

namespace Nuvra::Testing
{
namespace
{
constexpr int kMaxFrames = 20000;
constexpr double kFrameSleepSeconds = 0.0005;
constexpr uint32_t kHideFlagDontUnloadUnusedAsset = 32;

// Continuations hold their behaviour by instance ID through this seam,
// which nothing in this binary installs otherwise.
class ObjectModelLookup final : public InstanceIDLookup
{
public:
    int32_t GetInstanceID(const Object& object) override { return object.GetInstanceID(); }
    Object* Dereference(int32_t instanceID) override { return FindInObjectIDMap(instanceID); }
};
ObjectModelLookup s_Lookup;
} // namespace

void PreloadManagerTest::SetUp()
{
    m_PreviousLookup = SetInstanceIDLookup(&s_Lookup);
    // Any live object serves; this one survives scene teardowns (it is no
    // game object) and unused-asset collections (never-unload flag).
    m_Behaviour = ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(m_Behaviour, nullptr);
    ASSERT_NE(m_Behaviour->GetInstanceID(), 0) << "made live by its factory call";
    m_Behaviour->SetHideFlags(kHideFlagDontUnloadUnusedAsset);
}

void PreloadManagerTest::TearDown()
{
    DestroyPreloadManager();
    DestroySingleObject(m_Behaviour);
    SetInstanceIDLookup(m_PreviousLookup);
}

RecordingOperation* PreloadManagerTest::MakeOperation(const std::string& name)
{
    return NUVRA_NEW(RecordingOperation, kMemNewDelete)(name, m_Trace);
}

void PreloadManagerTest::RunFramesUntil(const std::function<bool()>& condition)
{
    for (int frame = 0; frame < kMaxFrames && !condition(); ++frame)
    {
        GetPreloadManager().UpdateFromMainThread();
        Thread::Sleep(kFrameSleepSeconds);
    }
    ASSERT_TRUE(condition()) << "the condition never held";
}
} // namespace Nuvra::Testing
