// Bulk loads through the persistent manager:
//   LoadFileSmall/<variant>: LoadFile of 50k game-object and 50k transform
//     stand-ins (objects/s): Read is the read into the integration table,
//     Integrate the main thread's part (into the instance-ID map, awakened)
//     measured apart.
//   LoadFileBulk/<variant>: LoadFile of 64 objects of 1 MiB TypelessData
//     each, against pread loops over the same file at 7,168-byte blocks (the
//     reference, 1.0).

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypelessData.h"
#include "bench/loading/PersistentLoading.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
// The stored shape of a game object: layer, name, tag, active flag.
class BenchGameObject : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(BenchGameObject, ClassIDs::Camera, EditorExtension)
public:
    BenchGameObject(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    uint32_t m_Layer = 0;
    EngineString m_Name;
    uint16_t m_Tag = 0;
    bool m_IsActive = true;

protected:
    // Protected, so an instance can be neither put on the stack nor deleted directly; the
    // benchmarks create theirs through Make and destroy them through the object system.
    ~BenchGameObject() override = default;
};

// The stored shape of a transform: rotation, position, scale, its game object.
class BenchTransform : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(BenchTransform, ClassIDs::Light, EditorExtension)
public:
    BenchTransform(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    PPtr<Object> m_GameObject;

protected:
    ~BenchTransform() override = default;
};

// One large blob.
class BenchBlob : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(BenchBlob, ClassIDs::Texture2D, EditorExtension)
public:
    BenchBlob(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    dynamic_array<uint8_t> m_Data{kMemSerialization};

protected:
    ~BenchBlob() override = default;
};

template <class TransferFunction> void BenchGameObject::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the fields in the file. Both files are written
    // afresh by PreparePersistentLoadingBench, so a changed layout needs no conversion of old
    // data.
    Super::Transfer(transfer);
    transfer.Transfer(m_Layer, "m_Layer");
    transfer.Transfer(m_Name, "m_Name");
    // The name's length varies ("GameObject7" against "GameObject49999"), so the position is
    // aligned again before the fields of fixed size.
    transfer.Align();
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    // The two-byte tag and the flag end the record off a word boundary, so it is aligned once
    // more.
    transfer.Align();
}
// Transfer's body is a template that is visible only in this source file, so its instantiations
// have to come from here.
NUVRA_IMPLEMENT_OBJECT_CLASS(BenchGameObject)

template <class TransferFunction> void BenchTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation");
    transfer.Transfer(m_LocalPosition, "m_LocalPosition");
    transfer.Transfer(m_LocalScale, "m_LocalScale");
    transfer.Transfer(m_GameObject, "m_GameObject");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(BenchTransform)

template <class TransferFunction> void BenchBlob::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The bytes go through the typeless path as one block, not as an array transferred element by
    // element, which keeps this case about raw throughput.
    TransferTypelessBytes(transfer, m_Data, "m_Data");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(BenchBlob)

namespace
{
constexpr int kGameObjectCount = 50000;
constexpr int kBlobCount = 64;
constexpr size_t kBlobSize = size_t(1) << 20;
// Bytes per read in the reference loop. The blobs alone hold 67,108,864 bytes, so one pass takes
// at least 9,363 reads that return data.
constexpr size_t kPreadBlock = 7168;

// Empty until PreparePersistentLoadingBench fills them. The benchmarks may run only after that,
// though they are registered earlier.
std::string g_SmallPath;
std::string g_BulkPath;
int64_t g_BulkFileSize = 0;

template <class T> T* Make()
{
    // The cast is unchecked: T::Produce must make a T. The caller has to destroy the object, which
    // both writers do once their file is written.
    return static_cast<T*>(RegisterRuntimeObject(T::Produce(kMemBaseObject, kCreateObjectDefault)));
}

bool WriteSmallFile()
{
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    std::vector<Object*> objects;
    for (int i = 0; i < kGameObjectCount; ++i)
    {
        BenchGameObject* gameObject = Make<BenchGameObject>();
        gameObject->m_Name = "GameObject" + std::to_string(i);
        BenchTransform* transform = Make<BenchTransform>();
        transform->m_LocalPosition = Vector3f(float(i), 0.0f, 1.0f);
        transform->m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
        transform->m_GameObject = gameObject;
        // File IDs are interleaved and start at 1: pair 0 gets 1 and 2, pair 49,999 gets 99,999
        // and 100,000. An ID must not occur twice in one file.
        writer.AddObject(*gameObject, 2 * i + 1);
        writer.AddObject(*transform, 2 * i + 2);
        objects.push_back(gameObject);
        objects.push_back(transform);
    }
    // The result is kept and not returned at once, so the objects are destroyed whether or not the
    // write succeeded. They stay alive until the writer has finished with them.
    const bool written = writer.WriteToFile(g_SmallPath.c_str());
    for (Object* object : objects)
        DestroySingleObject(object);
    return written;
}

bool WriteBulkFile()
{
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    std::vector<Object*> objects;
    for (int i = 0; i < kBlobCount; ++i)
    {
        BenchBlob* blob = Make<BenchBlob>();
        blob->m_Data.resize(kBlobSize);
        // The cast keeps the low eight bits: in blob 1, byte 10 is 10 * 31 + 1 = 311, stored as
        // 55. At a given position neighbouring blobs differ by one, so no two blobs are equal.
        for (size_t b = 0; b < kBlobSize; ++b)
            blob->m_Data[b] = static_cast<uint8_t>(b * 31 + i);
        writer.AddObject(*blob, i + 1);
        objects.push_back(blob);
    }
    const bool written = writer.WriteToFile(g_BulkPath.c_str());
    for (Object* object : objects)
        DestroySingleObject(object);
    return written;
}

// The file was loaded as a scene: its objects hold the range first..last.
void DestroyLoaded(int32_t first, int32_t last)
{
    // Instance IDs of loaded objects are two apart. If the highest ID was 1,000 before a load of
    // 100,000 objects, the range is 1,002 to 201,000. An empty load gives first > last and
    // destroys nothing.
    for (int32_t id = first; id <= last; id += 2)
        DestroyObjectByInstanceID(id);
}

// Runs load, integrate and destroy in every iteration and uses the two flags to choose which of
// the first two the clock sees. Destruction is never timed. Each iteration must leave the timer
// running, since the library expects it so at the start of the next.
void LoadAndIntegrate(benchmark::State& state, const char* pathName, bool timeRead, bool timeIntegrate,
                      int64_t objectCount, int64_t byteCount)
{
    PersistentManager& manager = GetPersistentManager();
    for (auto _ : state)
    {
        if (!timeRead)
            state.PauseTiming();
        // Taken before the load, since the load itself hands out the new IDs; the matching upper
        // end is read straight after it, before anything else can raise the highest ID.
        const int32_t first = manager.GetRemapper().GetHighestInstanceID() + 2;
        // Zero means success. After SkipWithError the function has to leave the loop, and
        // returning also skips the throughput figures.
        if (manager.LoadFile(pathName, nullptr, nullptr, -1, true, nullptr) != 0)
        {
            state.SkipWithError("the file did not load");
            return;
        }
        const int32_t last = manager.GetRemapper().GetHighestInstanceID();
        if (!timeRead)
            state.ResumeTiming();
        // For the read case the clock stops here and stays stopped through integration and
        // destruction. For the integrate case it was resumed just above and stops after the next
        // call.
        if (!timeIntegrate)
            state.PauseTiming();
        // Needed in the read case too, although untimed: the objects must be in the instance-ID
        // map before they can be destroyed by ID.
        manager.IntegrateAllPendingObjects();
        if (timeIntegrate)
            state.PauseTiming();
        DestroyLoaded(first, last);
        state.ResumeTiming();
    }
    // The library divides these totals by the measured time. Three iterations of the small file
    // count 300,000 objects.
    state.SetItemsProcessed(int64_t(state.iterations()) * objectCount);
    if (byteCount > 0)
        state.SetBytesProcessed(int64_t(state.iterations()) * byteCount);
}

void LoadFileSmall_Read(benchmark::State& state)
{
    // "small" is the name remapped to the real path during preparation. The byte count of 0 leaves
    // out the bytes-per-second column.
    LoadAndIntegrate(state, "small", true, false, 2 * kGameObjectCount, 0);
}
void LoadFileSmall_Integrate(benchmark::State& state)
{
    LoadAndIntegrate(state, "small", false, true, 2 * kGameObjectCount, 0);
}
void LoadFileBulk_LoadFile(benchmark::State& state)
{
    LoadAndIntegrate(state, "bulk", true, false, kBlobCount, g_BulkFileSize);
}

void LoadFileBulk_pread7168(benchmark::State& state)
{
    const int descriptor = ::open(g_BulkPath.c_str(), O_RDONLY);
    if (descriptor < 0)
    {
        state.SkipWithError("the file did not open");
        return;
    }
    std::vector<uint8_t> block(kPreadBlock);
    for (auto _ : state)
    {
        off_t offset = 0;
        for (;;)
        {
            // pread takes its offset as an argument and leaves the descriptor's own position
            // alone, so each pass restarts at 0 without a seek. A short read is harmless, since
            // the offset advances by what was returned.
            const ssize_t got = ::pread(descriptor, block.data(), kPreadBlock, offset);
            if (got <= 0)
                break;
            offset += got;
        }
        benchmark::ClobberMemory();
    }
    ::close(descriptor);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlobCount);
    state.SetBytesProcessed(int64_t(state.iterations()) * g_BulkFileSize);
}

// Registration happens during static initialisation, before main, so nothing here may depend on
// the paths or the manager; the functions look these up when they run.
BENCHMARK(LoadFileSmall_Read)->Name("LoadFileSmall/Read")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFileSmall_Integrate)->Name("LoadFileSmall/Integrate")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFileBulk_pread7168)->Name("LoadFileBulk/preadCacheBlock")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFileBulk_LoadFile)->Name("LoadFileBulk/LoadFile")->Unit(benchmark::kMillisecond);
} // namespace

void RegisterPersistentLoadingBenchClasses()
{
    ClassRegistry& registry = GetClassRegistry();
    registry.SetClassRegistrationCallback(BenchGameObject::kClassID, &BenchGameObject::RegisterClass, nullptr,
                                          nullptr, nullptr);
    registry.SetClassRegistrationCallback(BenchTransform::kClassID, &BenchTransform::RegisterClass, nullptr,
                                          nullptr, nullptr);
    registry.SetClassRegistrationCallback(BenchBlob::kClassID, &BenchBlob::RegisterClass, nullptr, nullptr,
                                          nullptr);
}

bool PreparePersistentLoadingBench(const std::string& folder)
{
    g_SmallPath = folder + "/small";
    g_BulkPath = folder + "/bulk";
    CreatePersistentManager();
    PersistentManager& manager = GetPersistentManager();
    // The writers use the real paths while the loads ask for the short names, so the remaps must
    // be in place before the first benchmark runs.
    manager.SetPathRemap("small", g_SmallPath.c_str());
    manager.SetPathRemap("bulk", g_BulkPath.c_str());
    // A failed small file means the bulk file is not attempted. The manager already exists at this
    // point, so FinishPersistentLoadingBench is still needed after a false result.
    if (!WriteSmallFile() || !WriteBulkFile())
        return false;
    // Measured after writing, and larger than the 64 MiB of blobs because it includes the file's
    // own metadata. Both bulk cases use it, so their byte rates compare directly.
    g_BulkFileSize = static_cast<int64_t>(GetFileLength(g_BulkPath.c_str()));
    return true;
}

void FinishPersistentLoadingBench()
{
    // The asynchronous reader belongs to main: keep it for its own clean-up.
    PersistentManager* manager = GetPersistentManagerPtr();
    // Makes the call harmless when no manager was created.
    if (manager != nullptr)
        NUVRA_DELETE(manager, kMemManager);
}
} // namespace Nuvra
