/*
 * Gives objects in serialized files an identity that survives loading: a path becomes a file
 * index, and a file index with a path ID becomes an instance ID through m_Remapper. The file index
 * selects a slot in m_Streams, m_GlobalToLocal and m_LocalToGlobal, which grow together. Queries
 * reach a file through GetStreamNameSpace, which opens it on first use and fills both translation
 * tables, so that references stored as local file indices can be resolved. Closing a stream clears
 * those tables but keeps the index. Some methods take m_LoadLock and then call others that take it
 * again, so it has to be re-entrant; m_PathSetLock is taken after it.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/FieldConverters.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/ResourceImage.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
PersistentManager* s_PersistentManager = nullptr;

// Folds both sides, so neither argument has to be in lower case already.
bool EqualsIgnoringASCIICase(const char* a, const char* b)
{
    return ToLowerASCII(a) == ToLowerASCII(b);
}
} // namespace

// Only the 26 ASCII letters change, whatever the locale: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'.
// Bytes above 127 pass through, so UTF-8 sequences stay intact. Path lookup and remap keys both
// depend on this one folding, and changing it would make them disagree with stored keys.
EngineString ToLowerASCII(const char* text)
{
    EngineString lowered(text);
    for (char& c : lowered)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

void LoadProgress::Step()
{
    // Clamped, so more steps than m_Total cannot push the reported value past the weight. With a
    // total of 4 and a weight of 0.5, the second step stores 2 * 0.5 / 4 = 0.25 and the fourth,
    // like later ones, 0.5.
    m_Done = std::min(m_Done + 1.0f, m_Total);
    // A zero total would divide by zero, so 1 is stored instead. The relaxed store publishes only
    // the number itself: a thread that reads it may not conclude that other data written by the
    // loading thread is visible.
    if (m_Output != nullptr)
        m_Output->store(m_Total == 0.0f ? 1.0f : m_Done * m_Weight / m_Total, std::memory_order_relaxed);
}

void LoadProgress::ObjectRead(Object* object) const
{
    for (const std::pair<Callback, void*>& callback : m_Callbacks)
        callback.first(object, callback.second);
}

// ---------------------------------------------------------------------------
// Lifetime

PersistentManager::PersistentManager(int32_t cacheBlockCount) : m_CacheBlockCount(cacheBlockCount)
{
    // The table reserves these two keys as markers for empty and erased slots, so neither may be
    // used as a real instance ID.
    m_IntegrationTable.set_empty_key(kObjectIDMapEmptyKey);
    m_IntegrationTable.set_deleted_key(kObjectIDMapDeletedKey);
    // The manager current until now is remembered before it is replaced, and so is the interface
    // registered with the object side. The destructor needs both to undo the nesting.
    m_PreviousInstance = s_PersistentManager;
    s_PersistentManager = this;
    m_PreviousSeam = SetPersistentManagerInterface(this);
    RegisterFieldConverters();
}

PersistentManager::~PersistentManager()
{
    {
        // The inner block limits how long m_LoadLock is held: it is released before
        // ClearIntegrationTable runs.
        ScopedRankedLock loadLock(m_LoadLock);
        // Passing true also frees the lists of destroyed objects, which the streams hold through
        // raw pointers and which would otherwise leak.
        for (size_t i = 0; i < m_Streams.size(); ++i)
            CloseStream(static_cast<int32_t>(i), true);
        ClearFieldConverters();
    }
    ClearIntegrationTable();
    // Managers nest (a test's inside the process's): the one made before
    // this becomes current again.
    if (s_PersistentManager == this)
    {
        s_PersistentManager = m_PreviousInstance;
        SetPersistentManagerInterface(m_PreviousSeam);
    }
}

void CreatePersistentManager()
{
    // The pointer is not kept here because the constructor stores the new object in
    // s_PersistentManager itself.
    NUVRA_NEW(PathNamePersistentManager, kMemManager)(PersistentManager::kCacheBlockCount);
}

void DestroyPersistentManager()
{
    // The destructor closes the open files, so the asynchronous read manager is taken down only
    // after it has finished.
    if (s_PersistentManager != nullptr)
        NUVRA_DELETE(s_PersistentManager, kMemManager);
    s_PersistentManager = nullptr;
    if (GetAsyncReadManager() != nullptr)
        DestroyAsyncReadManager();
}

// Requires a live manager, since the pointer is dereferenced unchecked. Code that may run before
// creation or after destruction has to use GetPersistentManagerPtr and test for null.
PersistentManager& GetPersistentManager()
{
    return *s_PersistentManager;
}

PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

// ---------------------------------------------------------------------------
// Path names

int32_t PathNamePersistentManager::InsertPathName(const char* path, bool create)
{
    // The lookup key is lowered while m_PathNames keeps the spelling first seen. After
    // "Data/A.bin" has been registered as index 3, asking for "data/a.BIN" gives 3 too, and
    // GetPathName(3) still gives "Data/A.bin".
    EngineString lowered = ToLowerASCII(path);
    std::map<EngineString, int32_t>::const_iterator found = m_PathIndex.find(lowered);
    if (found != m_PathIndex.end())
        return found->second;
    // With create false an unknown path answers -1 and nothing is registered, which lets unload
    // and query calls probe for a path without growing the tables.
    if (!create)
        return -1;
    // The index is the position the name is about to take, so it must be read before the push.
    // AddStreamForNewPath then adds the matching slot to the per-file arrays; skipping it would
    // leave the new index past their end.
    const int32_t index = static_cast<int32_t>(m_PathNames.size());
    m_PathIndex.emplace(std::move(lowered), index);
    m_PathNames.emplace_back(path);
    AddStreamForNewPath();
    return index;
}

EngineString PathNamePersistentManager::GetPathName(int32_t fileIndex) const
{
    // An index out of range, -1 included, gives an empty name, which GetStreamNameSpace takes as
    // nothing to open.
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_PathNames.size())
        return EngineString();
    return m_PathNames[static_cast<size_t>(fileIndex)];
}

// Growing these arrays may move their elements, so a reference into one of them must not be used
// after a call that can register a path.
void PersistentManager::AddStreamForNewPath()
{
    m_Streams.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

ExternalFileReference PersistentManager::GetExternalReference(int32_t fileIndex) const
{
    ExternalFileReference reference;
    reference.m_Path = GetPathName(fileIndex);
    return reference;
}

// ---------------------------------------------------------------------------
// Per-file tables

int32_t PersistentManager::LookupFileID(const FileIDTable& table, int32_t key)
{
    // Tables are vectors of pairs sorted by key, searched in halves. The answer -1 cannot be
    // confused with a stored value, as file indices start at 0.
    FileIDTable::const_iterator found =
        std::lower_bound(table.begin(), table.end(), key,
                         [](const std::pair<int32_t, int32_t>& entry, int32_t k) { return entry.first < k; });
    return found != table.end() && found->first == key ? found->second : -1;
}

// Keeps the table sorted with one entry per key, as LookupFileID needs. With keys 1 and 4 present,
// key 3 goes in just before 4, while key 4 only has its value replaced.
void PersistentManager::SetFileID(FileIDTable& table, int32_t key, int32_t value)
{
    FileIDTable::iterator found =
        std::lower_bound(table.begin(), table.end(), key,
                         [](const std::pair<int32_t, int32_t>& entry, int32_t k) { return entry.first < k; });
    if (found != table.end() && found->first == key)
        found->second = value;
    else
        table.insert(found, std::make_pair(key, value));
}

void PersistentManager::BuildFileIDTables(int32_t fileIndex)
{
    const SerializedFile::ExternalReferences& externals =
        m_Streams[static_cast<size_t>(fileIndex)].m_Stream->GetExternalReferences();
    // Local indices start at 1 because 0 stands for the file itself. For file 5 with externals
    // registered as 2 and 7, m_LocalToGlobal becomes 0 to 5, 1 to 2, 2 to 7, and m_GlobalToLocal
    // the reverse. If two externals name the same path, both local indices resolve to it, and the
    // reverse table keeps the later one.
    int32_t localIndex = 1;
    for (const ExternalFileReference& external : externals)
    {
        // May grow the per-index arrays: index them again after each call.
        const int32_t globalIndex = InsertPathName(external.m_Path.c_str(), true);
        SetFileID(m_GlobalToLocal[static_cast<size_t>(fileIndex)], globalIndex, localIndex);
        SetFileID(m_LocalToGlobal[static_cast<size_t>(fileIndex)], localIndex, globalIndex);
        ++localIndex;
    }
    // Written last: local index 0 is the file itself, even when an external
    // reference names it too.
    SetFileID(m_GlobalToLocal[static_cast<size_t>(fileIndex)], fileIndex, 0);
    SetFileID(m_LocalToGlobal[static_cast<size_t>(fileIndex)], 0, fileIndex);
}

// ---------------------------------------------------------------------------
// Files

StreamNameSpace& PersistentManager::GetStreamNameSpace(int32_t fileIndex)
{
    // Opens the file on demand. The caller has to check m_Stream, which is null when the file is
    // missing, has no name or failed to open. The index must be in range, as it is not checked
    // here.
    StreamNameSpace* stream = &m_Streams[static_cast<size_t>(fileIndex)];
    // A file that failed to open (too new, corrupt) is not parsed again on
    // every dereference into it: the failure stands until the path is
    // unloaded or remapped.
    if (stream->m_Stream != nullptr || stream->m_OpenResult != kSerializedFileOk)
        return *stream;

    const EngineString pathName = GetPathName(fileIndex);
    if (pathName.empty())
        return *stream;
    const EngineString resolved = RemapToAbsolutePath(pathName.c_str());
    // A missing file leaves m_OpenResult at kSerializedFileOk, so the next call looks on disk
    // again and a file that appears later is opened then. Only a failed Init blocks further
    // attempts.
    if (!FileExists(resolved.c_str()))
        return *stream;

    // Compared with the registered name and not the resolved one, so a remap of a built-in path
    // does not cost it its special options.
    const bool builtin = EqualsIgnoringASCIICase(pathName.c_str(), "library/nuvra default resources") ||
                         EqualsIgnoringASCIICase(pathName.c_str(), "library/nuvra editor resources");
    const uint32_t options = builtin ? kBuiltinResourcesOptions : 0;

    SerializedFile* file = SerializedFile::Create();
    ResourceImageGroup images;
    LoadResourceImages(resolved.c_str(), images);
    const int result = file->Init(resolved.c_str(), images, FileCacherRead::kSerializedFileCacheSize,
                                  m_CacheBlockCount, options, 0, -1);
    // Stored for success and failure alike: the check at the top of this method and
    // GetStreamLoadError both read it.
    stream->m_OpenResult = result;
    if (result != kSerializedFileOk)
    {
        file->Release();
        return *stream;
    }
    // The reference obtained from Create passes to the stream here; CloseStream releases it. On
    // the failure path above it is released at once.
    stream->m_Stream = file;
    // Runs after the last use of the stream pointer, which it may leave dangling.
    BuildFileIDTables(fileIndex);
    // Building the tables may register paths and move the array.
    return m_Streams[static_cast<size_t>(fileIndex)];
}

SerializedFile* PersistentManager::GetSerializedFile(const char* pathName)
{
    const int32_t fileIndex = InsertPathName(pathName, true);
    return GetStreamNameSpace(fileIndex).m_Stream;
}

// Tries to open the file if it is not open yet, then words the stored result. An empty string
// means no recorded failure, which covers a file that does not exist as well as one that opened.
EngineString PersistentManager::GetStreamLoadError(const char* pathName)
{
    const int32_t fileIndex = InsertPathName(pathName, true);
    const int32_t result = GetStreamNameSpace(fileIndex).m_OpenResult;
    if (result == kSerializedFileTooNew)
        return FormatString(
            "Failed to load '%s' because its serialized file version is higher than what this "
            "version of Nuvra supports.",
            pathName);
    if (result == kSerializedFileUnusable)
        return FormatString("Unknown error occurred while loading '%s'.", pathName);
    return EngineString();
}

bool PersistentManager::LoadExternalStream(const char* pathName, const char* filePath, uint32_t options,
                                           uint32_t startOffset, int64_t size)
{
    ScopedRankedLock loadLock(m_LoadLock);
    const int32_t fileIndex = InsertPathName(pathName, true);
    // Taken only after InsertPathName, which may move the array, and not used again once
    // BuildFileIDTables has run.
    StreamNameSpace& stream = m_Streams[static_cast<size_t>(fileIndex)];
    if (stream.m_Stream != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!FileExists(filePath))
        return false;

    SerializedFile* file = SerializedFile::Create();
    // The group stays empty: unlike a file opened on demand, a stream loaded this way gets no
    // resource images. Its options and byte range come from the caller, so it can lie inside a
    // larger file.
    ResourceImageGroup noImages;
    const int result = file->Init(filePath, noImages, FileCacherRead::kSerializedFileCacheSize,
                                  m_CacheBlockCount, options, startOffset, size);
    stream.m_OpenResult = result;
    if (result != kSerializedFileOk)
    {
        file->Release();
        return false;
    }
    // Marks the file so that UnloadUnusedStreams leaves it open. Opened from filePath, it might
    // not be found again through pathName alone.
    file->SetLoadedExplicitly(true);
    stream.m_Stream = file;
    BuildFileIDTables(fileIndex);
    // The set of explicit paths has a lock of its own, so that IsExternalStreamPath can answer
    // without waiting for a load that holds m_LoadLock.
    ScopedRankedLock pathSetLock(m_PathSetLock);
    m_ExplicitlyLoadedPaths.insert(EngineString(pathName));
    return true;
}

// The caller must hold m_LoadLock. With dropDestroyedList false the list outlives the stream, so
// objects recorded as destroyed stay hidden when the file is opened again. m_OpenResult is left
// alone; UnloadStream resets it itself.
void PersistentManager::CloseStream(int32_t fileIndex, bool dropDestroyedList)
{
    StreamNameSpace& stream = m_Streams[static_cast<size_t>(fileIndex)];
    if (dropDestroyedList && stream.m_DestroyedObjects != nullptr)
    {
        NUVRA_DELETE(stream.m_DestroyedObjects, kMemSerialization);
        stream.m_DestroyedObjects = nullptr;
    }
    if (stream.m_Stream != nullptr)
    {
        stream.m_Stream->Release();
        stream.m_Stream = nullptr;
    }
    // Local indices mean something only against the external references of the file just closed.
    // The next open rebuilds both tables.
    m_GlobalToLocal[static_cast<size_t>(fileIndex)].clear();
    m_LocalToGlobal[static_cast<size_t>(fileIndex)].clear();
}

void PersistentManager::UnloadStream(const char* pathName, bool dropDestroyedList)
{
    ScopedRankedLock loadLock(m_LoadLock);
    const int32_t fileIndex = InsertPathName(pathName, false);
    if (fileIndex == -1)
        return;
    // Reset before the test for an open stream, because a path whose open failed has no stream and
    // would otherwise return with the failure still in place.
    m_Streams[static_cast<size_t>(fileIndex)].m_OpenResult = kSerializedFileOk; // a failed open may be tried again
    if (m_Streams[static_cast<size_t>(fileIndex)].m_Stream == nullptr)
        return;
    CloseStream(fileIndex, dropDestroyedList);
    ScopedRankedLock pathSetLock(m_PathSetLock);
    m_ExplicitlyLoadedPaths.erase(EngineString(pathName));
}

void PersistentManager::UnloadUnusedStreams()
{
    ScopedRankedLock loadLock(m_LoadLock);
    int closed = 0;
    int stillLoaded = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        StreamNameSpace& stream = m_Streams[i];
        if (stream.m_Stream == nullptr)
            continue;
        // Closing such a file here would drop its list, and the destroyed objects would count as
        // available once the file was opened again. It therefore stays loaded and is counted with
        // the explicit ones.
        const bool hasDestroyed = stream.m_DestroyedObjects != nullptr && !stream.m_DestroyedObjects->empty();
        if (stream.m_Stream->IsLoadedExplicitly() || hasDestroyed)
        {
            ++stillLoaded;
            continue;
        }
        CloseStream(static_cast<int32_t>(i), true);
        ++closed;
    }
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", closed,
                 stillLoaded);
}

bool PersistentManager::IsStreamLoaded(const char* pathName)
{
    ScopedRankedLock loadLock(m_LoadLock);
    const int32_t fileIndex = InsertPathName(pathName, false);
    return fileIndex != -1 && m_Streams[static_cast<size_t>(fileIndex)].m_Stream != nullptr;
}

bool PersistentManager::IsExternalStreamPath(const char* pathName)
{
    ScopedRankedLock pathSetLock(m_PathSetLock);
    return m_ExplicitlyLoadedPaths.count(EngineString(pathName)) != 0;
}

// Maps a path, whatever its case, to another location; a null or empty replacement removes the
// mapping. The first mapping stands: setting another for the same path changes nothing until it
// has been removed. A file that is already open stays open, and the new location counts only at
// the next open.
void PersistentManager::SetPathRemap(const char* path, const char* replacement)
{
    ScopedRankedLock loadLock(m_LoadLock);
    const EngineString key = ToLowerASCII(path);
    auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), key,
                                  [](const std::pair<EngineString, EngineString>& entry,
                                     const EngineString& k) { return entry.first < k; });
    const bool present = found != m_PathRemaps.end() && found->first == key;
    const bool remove = replacement == nullptr || replacement[0] == '\0';
    // True only when the set of mappings will really differ: removing one that exists or adding
    // one that does not.
    const bool changes = remove ? present : !present;
    if (changes)
    {
        // The path now resolves elsewhere: a failed open of the old file says nothing about the new one.
        const int32_t fileIndex = InsertPathName(path, false);
        if (fileIndex != -1 && m_Streams[static_cast<size_t>(fileIndex)].m_Stream == nullptr)
            m_Streams[static_cast<size_t>(fileIndex)].m_OpenResult = kSerializedFileOk;
    }
    if (remove)
    {
        if (present)
            m_PathRemaps.erase(found);
        return;
    }
    // The iterator from the search is still valid here, since InsertPathName does not touch
    // m_PathRemaps, and inserting at it keeps the vector sorted for the binary search.
    if (!present)
        m_PathRemaps.insert(found, std::make_pair(key, EngineString(replacement)));
}

// A mapped path is returned just as it was given to SetPathRemap; only unmapped ones go through
// MakeAbsolutePath.
EngineString PersistentManager::RemapToAbsolutePath(const char* path)
{
    const EngineString key = ToLowerASCII(path);
    auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), key,
                                  [](const std::pair<EngineString, EngineString>& entry,
                                     const EngineString& k) { return entry.first < k; });
    if (found != m_PathRemaps.end() && found->first == key)
        return found->second;
    return MakeAbsolutePath(path);
}

// ---------------------------------------------------------------------------
// Identity

int32_t PersistentManager::PathAndPathIDToInstanceID(const char* pathName, int64_t pathID)
{
    ScopedRankedLock loadLock(m_LoadLock);
    const int32_t fileIndex = InsertPathName(pathName, true);
    return m_Remapper.GetOrCreateInstanceID(fileIndex, pathID);
}

bool PersistentManager::InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileIndex, int64_t& pathID)
{
    ScopedRankedLock loadLock(m_LoadLock);
    return m_Remapper.InstanceIDToFileAndPathID(instanceID, fileIndex, pathID);
}

int32_t PersistentManager::LocalToInstanceID(int32_t localFileIndex, int64_t pathID)
{
    // Path ID 0 is the null reference and maps to instance ID 0, whatever file it names.
    if (pathID == 0)
        return 0;
    ScopedRankedLock loadLock(m_LoadLock);
    // Outside a read there is no file to resolve a local index against.
    if (m_ActiveReadFile == -1)
        return 0;
    return LocalToInstanceIDInFile(m_ActiveReadFile, localFileIndex, pathID);
}

int32_t PersistentManager::LocalToInstanceIDInFile(int32_t fileIndex, int32_t localFileIndex, int64_t pathID)
{
    if (pathID == 0 || fileIndex < 0)
        return 0;
    ScopedRankedLock loadLock(m_LoadLock);
    int32_t globalIndex = fileIndex;
    // Local index 0 is the file itself and needs no table, so it works for a file that is not
    // open. Other indices do need the table: in file 5 with local 2 mapped to 7, path ID 40
    // becomes the instance ID of object 40 in file 7. An index the table lacks gives 0.
    if (localFileIndex != 0)
    {
        if (static_cast<size_t>(fileIndex) >= m_LocalToGlobal.size())
            return 0;
        globalIndex = LookupFileID(m_LocalToGlobal[static_cast<size_t>(fileIndex)], localFileIndex);
        if (globalIndex == -1)
            return 0;
    }
    return m_Remapper.GetOrCreateInstanceID(globalIndex, pathID);
}

void PersistentManager::InstanceIDToLocal(int32_t instanceID, int32_t& localFileIndex, int64_t& pathID)
{
    // Cleared first, so that each early return leaves the null reference in both outputs.
    localFileIndex = 0;
    pathID = 0;
    ScopedRankedLock loadLock(m_LoadLock);
    int32_t globalIndex = -1;
    int64_t storedPathID = 0;
    // No file being written: there is no table to name the file in.
    if (instanceID == 0 || m_ActiveWriteFile == -1 ||
        !m_Remapper.InstanceIDToFileAndPathID(instanceID, globalIndex, storedPathID))
        return;
    const size_t writeFile = static_cast<size_t>(m_ActiveWriteFile);
    int32_t local = LookupFileID(m_GlobalToLocal[writeFile], globalIndex);
    if (local == -1)
    {
        SerializedFile* file = m_Streams[writeFile].m_Stream;
        if (file == nullptr)
            return;
        // The file being written does not name the target yet, so a reference is appended. The
        // size after the append is its local index, as numbering starts at 1: with two references
        // before, the new one is 3. Both tables are updated at once, so the next object from the
        // same file reuses 3 and adds no second reference.
        file->AddExternalReference(GetExternalReference(globalIndex));
        local = static_cast<int32_t>(file->GetExternalReferences().size());
        SetFileID(m_GlobalToLocal[writeFile], globalIndex, local);
        SetFileID(m_LocalToGlobal[writeFile], local, globalIndex);
    }
    localFileIndex = local;
    pathID = storedPathID;
}

void PersistentManager::RaiseInstanceIDFloor()
{
    ScopedRankedLock loadLock(m_LoadLock);
    m_Remapper.RaiseHighestInstanceID(kInstanceIDFloor);
    LowerRuntimeInstanceIDCounter();
}

// ---------------------------------------------------------------------------
// Queries

bool PersistentManager::IsDestroyed(const StreamNameSpace& stream, int64_t pathID) const
{
    if (stream.m_DestroyedObjects == nullptr)
        return false;
    return std::find(stream.m_DestroyedObjects->begin(), stream.m_DestroyedObjects->end(), pathID) !=
           stream.m_DestroyedObjects->end();
}

// May open the file. Gives null for an index out of range, a file that cannot be opened, an object
// the file lacks or one recorded as destroyed, so callers need only one test.
SerializedFile* PersistentManager::FindFileContaining(int32_t fileIndex, int64_t pathID)
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Streams.size())
        return nullptr;
    StreamNameSpace& stream = GetStreamNameSpace(fileIndex);
    if (stream.m_Stream == nullptr || !stream.m_Stream->IsAvailable(pathID) || IsDestroyed(stream, pathID))
        return nullptr;
    return stream.m_Stream;
}

// Reads the class from the file's own records without creating the object; -1 means that the ID is
// unknown or its object cannot be found.
int32_t PersistentManager::GetSerializedClassID(int32_t instanceID)
{
    ScopedRankedLock loadLock(m_LoadLock);
    int32_t fileIndex = -1;
    int64_t pathID = 0;
    if (!m_Remapper.InstanceIDToFileAndPathID(instanceID, fileIndex, pathID))
        return -1;
    SerializedFile* file = FindFileContaining(fileIndex, pathID);
    return file != nullptr ? file->GetClassID(pathID) : -1;
}

int32_t PersistentManager::GetClassIDForPath(const char* pathName, int64_t pathID)
{
    ScopedRankedLock loadLock(m_LoadLock);
    SerializedFile* file = FindFileContaining(InsertPathName(pathName, true), pathID);
    return file != nullptr ? file->GetClassID(pathID) : -1;
}

bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    const int32_t classID = GetSerializedClassID(instanceID);
    if (classID == -1)
        return false;
    // Being present in the file is not enough: the class must also be registered in this program
    // and not be abstract, or no object of it could be made.
    const ClassRegistryEntry* entry = FindClassRegistryEntry(classID);
    return entry != nullptr && !entry->m_IsAbstract;
}

void PersistentManager::GetLoadablePathIDsAndClassIDs(const char* pathName, dynamic_array<int64_t>& pathIDs,
                                                      dynamic_array<int32_t>& classIDs)
{
    ScopedRankedLock loadLock(m_LoadLock);
    StreamNameSpace& stream = GetStreamNameSpace(InsertPathName(pathName, true));
    if (stream.m_Stream == nullptr)
        return;
    dynamic_array<int64_t> producible(kMemTempAlloc);
    stream.m_Stream->GetProducibleObjects(producible);
    // Results are appended, and entry i added to one array belongs with entry i added to the
    // other. The output arrays are not cleared first, so the caller should pass them empty or
    // expect earlier contents to remain.
    for (int64_t pathID : producible)
    {
        if (IsDestroyed(stream, pathID))
            continue;
        pathIDs.push_back(pathID);
        classIDs.push_back(stream.m_Stream->GetClassID(pathID));
    }
}

void PersistentManager::GetLoadablePathIDs(const char* pathName, dynamic_array<int64_t>& pathIDs)
{
    dynamic_array<int32_t> classIDs(kMemTempAlloc);
    GetLoadablePathIDsAndClassIDs(pathName, pathIDs, classIDs);
}

void PersistentManager::CollectLoadedInstanceIDsOfFile(const char* pathName, std::set<int32_t>& instanceIDs)
{
    ScopedRankedLock loadLock(m_LoadLock);
    const int32_t fileIndex = InsertPathName(pathName, false);
    if (fileIndex == -1)
        return;
    dynamic_array<int32_t> ids(kMemTempAlloc);
    m_Remapper.CollectFile(fileIndex, ids);
    // Held once for the whole loop, after m_LoadLock. The remapper also knows IDs whose objects
    // are not in memory, and the lookup filters those out.
    RankedObjectIDMapLock mapLock;
    for (int32_t id : ids)
    {
        if (FindInObjectIDMap(id) != nullptr)
            instanceIDs.insert(id);
    }
}

// ---------------------------------------------------------------------------
// Destroyed and forgotten objects

void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, bool recordDestroyed)
{
    Object* object = FindInObjectIDMapLocked(instanceID);
    // An object in memory that is already not persistent has nothing to undo. A null object still
    // goes on, because an ID can have a mapping while its object is not loaded.
    if (object != nullptr && !object->IsPersistent())
        return;
    ScopedRankedLock loadLock(m_LoadLock);
    int32_t fileIndex = -1;
    int64_t pathID = 0;
    // Must come before the Remove below, which discards the mapping that supplies the file and
    // path ID. Recording may open the file, and is skipped if it cannot be opened.
    if (recordDestroyed && m_Remapper.InstanceIDToFileAndPathID(instanceID, fileIndex, pathID))
    {
        StreamNameSpace& stream = GetStreamNameSpace(fileIndex);
        if (stream.m_Stream != nullptr)
        {
            if (stream.m_DestroyedObjects == nullptr)
                stream.m_DestroyedObjects =
                    NUVRA_NEW(dynamic_array<int64_t>, kMemSerialization)(kMemSerialization);
            if (stream.m_DestroyedObjects != nullptr) // else out of memory, reported: not recorded
                stream.m_DestroyedObjects->push_back(pathID);
        }
    }
    m_Remapper.Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

bool PersistentManager::ForgetInstanceIDsOfFile(const char* pathName)
{
    ScopedRankedLock loadLock(m_LoadLock);
    const int32_t fileIndex = InsertPathName(pathName, false);
    if (fileIndex == -1)
        return false;
    dynamic_array<int32_t> dropped(kMemTempAlloc);
    // Drops the mappings only: the stream stays open and objects in memory keep their persistent
    // flag. The list of removed IDs is not used. The result tells whether the path was known, so
    // it is true even if the file had no IDs.
    m_Remapper.RemoveFile(fileIndex, dropped);
    return true;
}
} // namespace Nuvra
