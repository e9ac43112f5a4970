/*
 * Turns an asset-bundle archive into a registered AssetBundle object in two stages. While data
 * arrives, FeedData and FinishFeeding drive a converter that writes the archive into a folder; the
 * CRC is checked, and the stored file is opened as m_Reader. Later, IntegrateMainThread mounts
 * that reader, opens its serialized files, checks their types against the running build and hands
 * reader and folder to the bundle object. The stages meet in m_Reader, m_FolderPath and the error
 * code: a set error stops feeding and mounting alike, and the first error stays. Each failure
 * after mounting closes the streams and the mount again, or unloads the bundle once it owns them.
 */
#include "Runtime/Assets/AssetBundleLoadOperation.h"

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/AssetBundleManager.h"
#include "Runtime/Assets/AssetBundleStorage.h"
#include "Runtime/Assets/UnloadAssetBundle.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/AssetBundleFileSystem.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace Nuvra
{
namespace
{
constexpr float kDownloadShare = 0.9f;
// The arguments are the expected CRC, the calculated one and the bundle name, in that order; both
// places that compare CRCs format with it.
constexpr const char* kCrcMismatchMessage =
    "CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'";
constexpr const char* kNotCompatibleMessage = "The AssetBundle '%s' could not be loaded because it is not "
                                              "compatible with this newer version of the Nuvra "
                                              "runtime. Rebuild the AssetBundle to fix this error.";
constexpr const char* kScriptsIncompatibleMessage =
    "The AssetBundle '%s' could not be loaded because it references scripts that are not compatible with the "
    "currently loaded ones. Rebuild the AssetBundle to fix this error.";
constexpr const char* kClassesIncompatibleMessage =
    "The AssetBundle '%s' could not be loaded because it contains run-time classes of incompatible version. "
    "Rebuild "
    "the AssetBundle to fix this error.";
// Where the bundle object sits in the bundle's first file.
constexpr int64_t kBundleObjectPathIDs[] = {1, 2};

// A text shorter than the prefix does not match, because strncmp stops at its terminator: "CA"
// fails against "CAB".
bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Copies raw bytes, so Hash128 must be trivially copyable and no larger than the four 32-bit
// words.
Hash128 ToHash(const uint32_t (&words)[4])
{
    Hash128 hash;
    std::memcpy(&hash, words, sizeof(hash));
    return hash;
}

// Files stored without type trees are read as they are: every type must
// match the build's hash of it. Called with the persistent manager locked.
bool CheckSerializedFileCompatibility(const char* path, const EngineString& bundleName, EngineString& message)
{
    SerializedFile* file = GetPersistentManager().GetSerializedFile(path);
    // A path with no loaded file passes as well as one with type trees; only files without trees
    // are compared below.
    if (file == nullptr || file->HasTypeTrees())
        return true;
    // From the type-table format on, types are keyed by their index and
    // their class comes from the objects that use them.
    const bool indexed = file->GetVersion() >= kSerializedFileWithTypeIndex;
    // Maps a type's index to a class ID. Many objects may share a type; emplace keeps the class of
    // the first one and ignores the rest.
    std::map<int32_t, int32_t> classOfType;
    if (indexed)
    {
        for (const SerializedObjectInfo& info : file->GetObjects())
            classOfType.emplace(info.m_TypeKey, info.m_ClassID);
    }
    const BuildSettings* build = GetBuildSettingsPtr();
    for (const auto& [key, type] : file->GetTypes())
    {
        // In files before the type-table format the key is itself the class ID, and a negative key
        // marks a script type.
        int32_t classID = key;
        if (indexed)
        {
            auto found = classOfType.find(key);
            if (found == classOfType.end())
                continue; // no object of the type is stored
            classID = found->second;
        }
        const bool isScript = indexed ? classID == ClassIDs::ScriptBehaviour : key < 0;
        // Without build settings this stays default-constructed, so a type then passes only if its
        // stored hash equals that value.
        Hash128 expected;
        if (build != nullptr)
            expected = isScript ? build->GetScriptHash(ToHash(type.m_ScriptHash))
                                : build->GetRuntimeClassHash(classID);
        if (expected == ToHash(type.m_TypeHash))
            continue;
        // The first mismatch ends the check, so the message is written only when the result is
        // false.
        message = FormatString(isScript ? kScriptsIncompatibleMessage : kClassesIncompatibleMessage,
                               bundleName.c_str());
        return false;
    }
    return true;
}

ThreadPriority ToThreadPriority(int32_t priority)
{
    // Values outside the range are clamped first, so the cast yields a value between the lowest
    // and the highest priority.
    return static_cast<ThreadPriority>(std::clamp<int32_t>(priority, kLowestPriority, kHighestPriority));
}
} // namespace

// For example, "CAB-12" gives "CAB-12/", "BuildPlayer-Main.sharedAssets" gives
// "BuildPlayer-Main/", and "level0" or null gives an empty prefix, which mounts the entries
// directly under the root.
EngineString GetArchiveMountPrefix(const char* firstEntryName)
{
    if (firstEntryName == nullptr)
        return EngineString();
    if (StartsWith(firstEntryName, "CustomAssetBundle") || StartsWith(firstEntryName, "CAB"))
        return EngineString(firstEntryName) + "/";
    if (StartsWith(firstEntryName, "BuildPlayer"))
        return StripPathExtension(PathLastComponent(firstEntryName)) + "/";
    return EngineString();
}

EngineString GetArchiveMountPath(const char* firstEntryName)
{
    return EngineString(kAssetBundlePathPrefix) + GetArchiveMountPrefix(firstEntryName);
}

bool IsSafeBundleEntryPath(const char* path)
{
    // Backslashes are refused anywhere in the name, not just at its start, while forward slashes
    // between components are allowed: "a/b" passes, "/a" and "a/../b" do not.
    if (path == nullptr || path[0] == '\0' || path[0] == '/' || std::strchr(path, '\\') != nullptr)
        return false;
    return !PathHasParentComponent(path);
}

// ---------------------------------------------------------------------------
// The base: an archive already available as a file.

AssetBundleLoadFromAsyncOperation::AssetBundleLoadFromAsyncOperation(const char* bundleName)
    : m_BundleName(bundleName != nullptr ? bundleName : "")
{
    // Adds the second of the operation's two references, so one Release alone does not destroy it.
    AddRef();
}

// The reader goes before the folder, since its archive may be stored there. After a successful
// mount both belong to the bundle and these calls find nothing to do.
AssetBundleLoadFromAsyncOperation::~AssetBundleLoadFromAsyncOperation()
{
    DeleteReader();
    ReleaseFolder();
}

void AssetBundleLoadFromAsyncOperation::DeleteReader()
{
    if (m_Reader == nullptr)
        return;
    m_Reader->Release();
    m_Reader = nullptr;
}

void AssetBundleLoadFromAsyncOperation::ReleaseFolder()
{
    if (m_FolderPath.empty())
        return;
    // m_IsCacheEntry travels with the path, because the release needs to know which kind of folder
    // it gets. Clearing the path afterwards prevents a second release.
    ReleaseBundleFolder(m_FolderPath, m_IsCacheEntry);
    m_FolderPath.clear();
}

bool AssetBundleLoadFromAsyncOperation::IsDone() const
{
    return GetErrorCode() != kAssetBundleNoError || GetState() == kPreloadOperationIntegrated;
}

void AssetBundleLoadFromAsyncOperation::SetError(int32_t code, const char* text)
{
    // The test for an earlier error and the store happen under one lock, so of two threads failing
    // at once only one sets code and text.
    ScopedRankedLock lock(m_Mutex);
    if (GetErrorCode() != kAssetBundleNoError)
        return;
    // The code becomes visible before the text is written. A thread that sees it and calls
    // GetErrorText waits for the mutex and therefore gets the finished text.
    m_ErrorCode.store(code, std::memory_order_release);
    if (code != kAssetBundleNoError)
        m_ErrorText = text != nullptr ? EngineString(text) : FormatErrorMessage(code, m_BundleName.c_str());
}

EngineString AssetBundleLoadFromAsyncOperation::GetErrorText() const
{
    ScopedRankedLock lock(m_Mutex);
    return m_ErrorText;
}

EngineString AssetBundleLoadFromAsyncOperation::FormatErrorMessage(int32_t code, const char* bundleName)
{
    const char* format = nullptr;
    switch (code)
    {
    case kAssetBundleNoError:
        return EngineString();
    case kAssetBundleCancelled:
        format = "Cancelled loading AssetBundle '%s'.";
        break;
    case kAssetBundleInvalidCrc:
        format = "AssetBundle '%s' has invalid crc!";
        break;
    case kAssetBundleCacheFailed:
        format = "Failed to initialize cache for the AssetBundle '%s'.";
        break;
    case kAssetBundleNotValid:
        format = "The '%s' file is not a valid AssetBundle.";
        break;
    case kAssetBundleNoSerializedData:
        format = "The AssetBundle '%s' can't be loaded because it doesn't have serialized data.";
        break;
    case kAssetBundleIncompatible:
        format =
            "The AssetBundle '%s' can't be loaded because it was not built with the right version or build "
            "target.";
        break;
    case kAssetBundleAlreadyLoaded:
        format =
            "The AssetBundle '%s' can't be loaded because another AssetBundle with the same files is already "
            "loaded.";
        break;
    case kAssetBundleReadFailed:
        format = "Failed to read data for the AssetBundle '%s'.";
        break;
    case kAssetBundleDecompressFailed:
        format = "Failed to decompress data for the AssetBundle '%s'.";
        break;
    default:
        // Takes every code without a case of its own, among them the -1 used for internal
        // failures.
        format = "The AssetBundle '%s' can't be loaded because of internal error.";
        break;
    }
    return FormatString(format, bundleName != nullptr ? bundleName : "");
}

AssetBundle* AssetBundleLoadFromAsyncOperation::GetAssetBundle() const
{
    // The operation keeps an instance ID, not a pointer, so the object is looked up on each call.
    // The cast gives null if the ID belongs to an object that is not an AssetBundle.
    const int32_t result = GetResult();
    return result != 0 ? dynamic_cast<AssetBundle*>(FindInObjectIDMap(result)) : nullptr;
}

void AssetBundleLoadFromAsyncOperation::IntegrateMainThread()
{
    if (!MountAndCreateBundle())
        LogError();
}

void AssetBundleLoadFromAsyncOperation::LogError()
{
    // Codes below 2 are not logged here: 0 (no error), 1 (cancelled) and -1 (internal failure).
    if (GetErrorCode() < kAssetBundleInvalidCrc)
        return;
    ErrorString(GetErrorText().c_str());
}

// Replaces any reader held before. Only a CRC mismatch sets an error here; for the other results
// that are not 0 the caller has to set one, as FinishFeeding does.
int AssetBundleLoadFromAsyncOperation::OpenArchive(const char* path, uint64_t offset)
{
    DeleteReader();
    m_Reader = NUVRA_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    if (m_Reader == nullptr)
        return -1; // out of memory, reported
    if (m_Reader->Open(path, offset) != 0)
    {
        DeleteReader();
        return -1;
    }
    if (m_Reader->IsDirectoryAvailable() && !m_Reader->HasStreamedCompressedBlocks())
    {
        // The CRC is read through the reader, so the file may be given up only after this call, on
        // both outcomes.
        if (VerifyCRC())
        {
            // Files inside acquire it again when they read.
            m_Reader->ReleaseFile();
            return 0;
        }
        m_Reader->ReleaseFile();
        DeleteReader();
        return -1;
    }
    m_Reader->ReleaseFile();
    DeleteReader();
    return 1;
}

bool AssetBundleLoadFromAsyncOperation::VerifyCRC()
{
    if (m_Reader == nullptr)
        return false;
    // An expected CRC of 0 means no check, and the archive is not read at all.
    if (m_ExpectedCrc == 0)
        return true;
    // The last block start serves as the total uncompressed length, so the list must not be empty.
    // A total of 70000 bytes is read in pieces of 32768, 32768 and 4464.
    const uint64_t total = m_Reader->GetUncompressedStarts().back();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.resize_uninitialized(kCrcBufferSize);
    uint32_t crc = Crc32Init();
    uint64_t position = 0;
    while (position < total)
    {
        const uint64_t wanted = std::min<uint64_t>(kCrcBufferSize, total - position);
        uint64_t read = 0;
        // A failed or empty read ends the loop, which would otherwise never finish. The sum of the
        // bytes read so far is then compared and normally reported as a mismatch.
        if (!m_Reader->Read(position, wanted, buffer.data(), read) || read == 0)
            break;
        crc = Crc32Update(crc, buffer.data(), static_cast<size_t>(read));
        // Advances by what was really read, so a short read continues at the right place.
        position += read;
    }
    crc = Crc32Finish(crc);
    if (crc == m_ExpectedCrc)
        return true;
    SetError(kAssetBundleInvalidCrc,
             FormatString(kCrcMismatchMessage, m_ExpectedCrc, crc, m_BundleName.c_str()).c_str());
    return false;
}

void AssetBundleLoadFromAsyncOperation::UnloadStreams(const std::vector<BundleFile>& files)
{
    PersistentManager& manager = GetPersistentManager();
    for (const BundleFile& file : files)
    {
        // The test lets callers pass the whole list even when opening stopped halfway; files that
        // were not opened are skipped.
        if (manager.IsStreamLoaded(file.m_Path.c_str()))
            manager.UnloadStream(file.m_Path.c_str(), true);
    }
}

bool AssetBundleLoadFromAsyncOperation::MountAndCreateBundle()
{
    if (GetErrorCode() != kAssetBundleNoError)
    {
        DeleteReader();
        return false;
    }
    // No reader and no error code: the operation fails without a text, and LogError stays silent.
    if (m_Reader == nullptr)
        return false;

    std::vector<BundleFile> files;
    const dynamic_array<ArchiveNode>& nodes = m_Reader->GetNodes();
    if (m_Reader->IsDirectoryAvailable() && !nodes.empty())
    {
        // All names are checked before the reader is given a prefix or mounted, so one bad entry
        // rejects the archive with nothing to undo.
        for (const ArchiveNode& node : nodes)
        {
            if (!IsSafeBundleEntryPath(node.m_Path.c_str()))
            {
                SetError(kAssetBundleNotValid);
                return false;
            }
        }
        // The first entry decides the folder for the whole archive. The reader's prefix and
        // mountPath must come from the same name, or the paths opened below would not match the
        // mounted ones.
        const char* first = nodes[0].m_Path.c_str();
        m_Reader->SetMountPrefix(GetArchiveMountPrefix(first).c_str());
        const EngineString mountPath = GetArchiveMountPath(first);
        for (const ArchiveNode& node : nodes)
        {
            // Entries without this flag are mounted too, but not opened as serialized files.
            if ((node.m_Flags & kArchiveNodeSerializedFile) != 0)
                files.push_back(BundleFile{JoinPath(mountPath, node.m_Path), node.m_Size});
        }
    }
    if (files.empty())
    {
        SetError(kAssetBundleNoSerializedData);
        return false;
    }

    PersistentManager* managerPtr = GetPersistentManagerPtr();
    if (managerPtr == nullptr)
    {
        SetError(-1);
        return false;
    }
    PersistentManager& manager = *managerPtr;
    AssetBundleFileSystem& bundles = GetAssetBundleFileSystem();
    // The lock is held from the test for loaded files until the last compatibility check, so no
    // other thread can open the same paths in between.
    manager.Lock();
    for (const BundleFile& file : files)
    {
        // Tested for every file before mounting, so a clash with a loaded bundle leaves that
        // bundle's streams and mounts alone.
        if (manager.IsStreamLoaded(file.m_Path.c_str()))
        {
            manager.Unlock();
            SetError(kAssetBundleAlreadyLoaded);
            return false;
        }
    }
    // Mounting has to come before LoadExternalStream, whose paths resolve inside the mounted
    // archive.
    if (!bundles.MountArchive(m_Reader))
    {
        manager.Unlock();
        SetError(-1);
        return false;
    }
    for (const BundleFile& file : files)
    {
        // The file is read in place through the archive file system.
        if (!manager.LoadExternalStream(file.m_Path.c_str(), file.m_Path.c_str(), 0, 0,
                                        static_cast<int64_t>(file.m_Size)))
        {
            manager.Unlock();
            SetError(kAssetBundleIncompatible);
            // Streams are closed before the archive is unmounted, because they read through the
            // mount. This also closes the files opened before the one that failed.
            UnloadStreams(files);
            bundles.UnmountArchive(m_Reader);
            return false;
        }
    }
    if (m_CompatibilityChecks)
    {
        for (const BundleFile& file : files)
        {
            EngineString message;
            if (!CheckSerializedFileCompatibility(file.m_Path.c_str(), m_BundleName, message))
            {
                manager.Unlock();
                SetError(kAssetBundleIncompatible, message.c_str());
                UnloadStreams(files);
                bundles.UnmountArchive(m_Reader);
                return false;
            }
        }
    }
    manager.Unlock();
    return CreateBundleObject(files);
}

bool AssetBundleLoadFromAsyncOperation::CreateBundleObject(const std::vector<BundleFile>& files)
{
    PersistentManager& manager = GetPersistentManager();
    // Needs at least one file; MountAndCreateBundle has already rejected an empty list.
    const char* first = files[0].m_Path.c_str();
    AssetBundle* bundle = nullptr;
    for (int64_t pathID : kBundleObjectPathIDs)
    {
        // Path ID 1 is tried before 2, and the search ends at the first ID whose class is
        // AssetBundle, even if resolving it yields no object.
        if (manager.GetClassIDForPath(first, pathID) != ClassIDs::AssetBundle)
            continue;
        bundle =
            dynamic_cast<AssetBundle*>(ResolveInstanceId(manager.PathAndPathIDToInstanceID(first, pathID)));
        break;
    }
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(
            ProduceObject(ClassIDs::AssetBundle, 0, kMemBaseObject, kCreateObjectDefault));
        if (bundle == nullptr)
        {
            SetError(-1);
            UnloadStreams(files);
            GetAssetBundleFileSystem().UnmountArchive(m_Reader);
            return false;
        }
        bundle->ResetToDefaults();
        bundle->AwakeAfterLoad(kAwakeInstantiated);
        // Set after the defaults and the awake call so that neither overrides it. With
        // compatibility checks on, 0 makes the test below reject this made-up object; it survives
        // only when they are off.
        bundle->m_RuntimeCompatibility = 0;
    }

    // Ownership of reader and folder passes to the bundle. Clearing both members keeps the
    // operation's destructors from releasing the reader or removing a folder that is now in use.
    bundle->m_ArchiveReader = m_Reader;
    m_Reader = nullptr;
    bundle->m_FolderPath = m_FolderPath;
    bundle->m_IsCacheEntry = m_IsCacheEntry;
    m_FolderPath.clear();

    if (m_CompatibilityChecks && bundle->m_RuntimeCompatibility == 0)
    {
        SetError(kAssetBundleIncompatible, FormatString(kNotCompatibleMessage, m_BundleName.c_str()).c_str());
        // The bundle owns the reader and folder by now, so this failure is undone by unloading it
        // rather than by UnloadStreams and UnmountArchive.
        UnloadAssetBundle(bundle, true);
        return false;
    }
    if (AssetBundleManager* bundleManager = GetAssetBundleManager())
        bundleManager->RegisterAssetBundle(*bundle);
    // Stored last: GetProgress and GetAssetBundle take a non-zero result as a finished load, so
    // registration must be over by then.
    m_Result.store(bundle->GetInstanceID(), std::memory_order_release);
    return true;
}

// ---------------------------------------------------------------------------
// The stream load.

AssetBundleLoadFromStreamAsyncOperation::AssetBundleLoadFromStreamAsyncOperation(const char* bundleName)
    : AssetBundleLoadFromAsyncOperation(bundleName)
{
}

AssetBundleLoadFromStreamAsyncOperation::~AssetBundleLoadFromStreamAsyncOperation()
{
    // The converter's worker may still write into the folder: it goes first.
    NUVRA_DELETE(m_Converter, kMemFile);
    m_Converter = nullptr;
    CloseLockFile();
    // A download that failed or was abandoned before its entry was stored
    // leaves no temporary folder behind until the next start's clean-up.
    if (m_FolderIsTemporary && !m_FolderPath.empty())
    {
        // Clearing the path afterwards makes the base destructor's ReleaseFolder return early, so
        // the deleted folder is not released again.
        DeletePathRecursive(m_FolderPath.c_str());
        m_FolderPath.clear();
    }
}

float AssetBundleLoadFromStreamAsyncOperation::GetProgress() const
{
    if (GetResult() != 0)
        return 1.0f;
    // With the download complete and the operation's own progress at 0.5, this gives 0.05 + 0.9 =
    // 0.95. A failed load has no result and stays on this sum.
    return (1.0f - kDownloadShare) * m_Progress.load(std::memory_order_relaxed) +
           kDownloadShare * m_DownloadProgress.load(std::memory_order_relaxed);
}

void AssetBundleLoadFromStreamAsyncOperation::SetPriority(int32_t priority)
{
    AssetBundleLoadFromAsyncOperation::SetPriority(priority);
    // Set after the priority itself, so a feed that sees the flag also reads the new value.
    // Several changes between two feeds are passed on once, with the latest value.
    m_PriorityChanged.store(true, std::memory_order_release);
}

uint64_t AssetBundleLoadFromStreamAsyncOperation::GetArchiveSize() const
{
    return m_ArchiveSize.load(std::memory_order_acquire);
}

bool AssetBundleLoadFromStreamAsyncOperation::FeedData(const void* data, size_t size)
{
    // An open reader means feeding has finished, so further blocks are refused without setting an
    // error.
    if (GetErrorCode() != kAssetBundleNoError || m_Reader != nullptr)
        return false;
    if (m_Converter == nullptr)
    {
        // Made on the first call, even one without data, so the owner's settings must be in place
        // before it.
        m_Converter = NUVRA_NEW(ArchiveStorageConverter, kMemFile)(this, m_ConvertOnThread);
        if (m_Converter == nullptr)
        {
            SetError(-1); // out of memory, reported
            return false;
        }
        // Forces the line below to pass the current priority to the new converter before it gets
        // its first block.
        m_PriorityChanged.store(true, std::memory_order_relaxed);
    }
    // The flag is cleared before the priority is read, so a change that arrives in between raises
    // it again and is applied at the next feed.
    if (m_PriorityChanged.exchange(false, std::memory_order_acq_rel))
        m_Converter->SetWorkerPriority(ToThreadPriority(GetPriority()));
    if (data != nullptr && size != 0 && m_Converter->ProcessData(data, size) < 0)
    {
        // Keeps the error the listener set, if it did.
        SetError(kAssetBundleDecompressFailed);
        return false;
    }
    m_DownloadProgress.store(m_Converter->GetProgress(), std::memory_order_relaxed);
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishFeeding()
{
    if (GetErrorCode() != kAssetBundleNoError || m_Reader != nullptr)
        return false;
    if (FinishConversion())
    {
        m_DownloadProgress.store(1.0f, std::memory_order_relaxed);
        return true;
    }
    // A fallback for failures that set no code, such as no data having arrived. A CRC error from
    // FinishConversion came first and stays.
    SetError(kAssetBundleDecompressFailed);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishConversion()
{
    if (m_Converter == nullptr)
        return false; // nothing arrived
    uint32_t crc = 0;
    const bool finished = m_Converter->Finish(&crc);
    // Deleted whether or not it finished, and before the folder is stored, so that nothing is
    // still writing there.
    NUVRA_DELETE(m_Converter, kMemFile);
    m_Converter = nullptr;
    if (!finished)
        return false;
    // A sum of 0 from the converter is taken as no sum. m_ExpectedCrc then stays set, and
    // OpenArchive reads the stored file to check it.
    if (m_ExpectedCrc != 0 && crc != 0)
    {
        if (crc != m_ExpectedCrc)
        {
            SetError(kAssetBundleInvalidCrc,
                     FormatString(kCrcMismatchMessage, m_ExpectedCrc, crc, m_BundleName.c_str()).c_str());
            return false;
        }
        // The converter summed the data while re-encoding: no second pass.
        m_ExpectedCrc = 0;
    }
    if (!StoreInCache())
        return false;
    // The path is built after StoreInCache, since storing may move the folder. Both 1 (not usable)
    // and -1 count as failure here.
    return OpenArchive(JoinPath(m_FolderPath, kBundleDataFileName).c_str(), 0) == 0;
}

// May run on the converter's thread, so it touches the operation only through SetError, which
// locks. The code set here is kept when FeedData later reports the refused block.
bool AssetBundleLoadFromStreamAsyncOperation::OnDirectoryRead(ArchiveStorageConverter&,
                                                              ArchiveStorageReader& reader)
{
    bool hasSerializedFile = false;
    for (const ArchiveNode& node : reader.GetNodes())
    {
        // A name that would leave the bundle's folders makes the whole archive invalid.
        if (!IsSafeBundleEntryPath(node.m_Path.c_str()))
        {
            SetError(kAssetBundleNotValid);
            return false;
        }
        // The loop goes on after the first serialized file, because the names of all entries still
        // have to be checked.
        hasSerializedFile = hasSerializedFile || (node.m_Flags & kArchiveNodeSerializedFile) != 0;
    }
    if (hasSerializedFile)
        return true;
    SetError(kAssetBundleNotValid);
    return false;
}
} // namespace Nuvra
