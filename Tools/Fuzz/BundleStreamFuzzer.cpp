// Fuzz target: the input is an asset bundle arriving as a download. Its
// first byte picks the size of the pieces the rest is fed in; the bytes go
// through the stream load (archive converter, memory folder, CRC check on
// opening), and a stream that finishes is mounted, its serialized files
// opened and its bundle object made, then unloaded again. Any input must end
// in an error code or a bundle, never in a crash, an out-of-bounds access,
// undefined behaviour or a leak, and must leave nothing mounted and no
// memory folder behind.

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/AssetBundleLoadOperation.h"
#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/Assets/UnloadAssetBundle.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/AssetBundleFileSystem.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace Nuvra::Fuzz
{
namespace
{
// Piece sizes from 1 byte to a few kilobytes: headers and tables split anywhere.
constexpr size_t kPieceStep = 64;
constexpr size_t kPieceChoices = 64;

size_t PieceSize(uint8_t selector)
{
    return 1 + (selector % kPieceChoices) * kPieceStep;
}
} // namespace
} // namespace Nuvra::Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace Nuvra;
    // The bundle class has its factory only when registered before the classes are set up.
    RegisterAssetsClasses();
    Fuzz::StartFuzzRuntime(*argc, *argv);
    CreatePersistentManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    using namespace Nuvra::Fuzz;
    if (size == 0)
        return 0;
    const size_t piece = PieceSize(data[0]);
    auto* load = NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)("fuzz");
    for (size_t at = 1; at < size; at += piece)
    {
        if (!load->FeedData(data + at, std::min(piece, size - at)))
            break;
    }
    if (load->FinishFeeding() && load->MountAndCreateBundle())
    {
        AssetBundle* bundle = load->GetAssetBundle();
        if (bundle == nullptr)
            std::abort(); // a load that succeeded must have made its bundle
        UnloadAssetBundle(bundle, true);
    }
    AsyncOperation::Release(load);
    AsyncOperation::Release(load);
    // Whatever the input did, nothing of it stays mounted or stored.
    if (GetAssetBundleFileSystem().IsRegistered())
        std::abort();
    dynamic_array<DirectoryEntryInfo> left(kMemTempAlloc);
    GetFileSystem()->Enumerate("mem:/", left, true, 0);
    if (!left.empty())
        std::abort();
    return 0;
}
