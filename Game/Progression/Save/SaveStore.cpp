/*
 * Keeps the game's saved values in memory as typed entries and carries them to and from one
 * checksummed file. Awake makes the first store the live one and loads the file, then the version
 * check decides whether the data is used as read, started fresh, migrated from the player
 * preferences or reset. Reads and writes with the direct flag go to the preferences; the others
 * reach the live store's entries, which touch the disk only when the file is written on a save, a
 * pause or a quit. The suspended run has its own file: a coroutine captures its bytes on the main
 * thread and a worker thread then writes or deletes the file. Shared between them are the pending
 * bytes and flag, which a quit uses to finish waiting work, and a locked log that the main thread
 * empties. Data that is about to be discarded goes through one helper that keeps numbered copies.
 */
#include "Game/Progression/SaveStore.h"

#include "Game/Combat/DevLink/DebugLinkHost.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/CounterRecord.h"
#include "Game/Progression/Save/SaveFileCodec.h"
#include "Game/Progression/Save/RecordCodec.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Save/SaveKeys.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Stats/TrackerStatReads.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedThread.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <limits>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::PlayerPrefs;
using StringList = System::Collections::Generic::List<System::String*>;

// The length is passed along with the pointer, so the managed string takes its size from the
// message and not from a search for a terminator. Because it makes a managed string, this is for
// the main thread; the snapshot worker queues its lines instead.
void LogError(const std::string& message)
{
    NuvraEngine::Debug::LogError(NewString(message.c_str(), message.size()));
}

void LogInfo(const std::string& message)
{
    NuvraEngine::Debug::Log(NewString(message.c_str(), message.size()));
}

// Copies the UTF-16 units so that two managed strings can be compared by content; null gives the
// same empty result as an empty string.
std::u16string Units(const System::String* text)
{
    return text == nullptr ? std::u16string() : std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

System::String* FromUnits(const std::u16string& units)
{
    return Nuvra::Vorpex::NewStringFromUtf16(units.data(), units.size());
}

bool IsNullOrEmpty(const System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

// A file of the persistent data folder; empty when there is no folder (the
// engine has reported it), so nothing lasting is read or written, and never
// at the file system's root.
std::string InPersistentFolder(const char* name)
{
    // The result of c_str() is copied into folder within this statement, before the temporary that
    // owns it goes. The names in SaveKeys begin with a slash, so plain joining gives
    // "<folder>/progress.sav".
    const std::string folder = Nuvra::Vorpex::StringToUtf8(NuvraEngine::Application::get_persistentDataPath()).c_str();
    return folder.empty() ? std::string() : folder + name;
}

// The n-th kept copy's name: "progress-backup.sav", "progress-backup-2.sav".
std::string NumberedCopy(const std::string& first, int number)
{
    // The first copy keeps the plain name, so numbering shows from 2 on.
    if (number == 1)
        return first;
    const size_t slash = first.find_last_of('/');
    const size_t dot = first.find_last_of('.');
    // The number goes before the extension only if the last dot lies after the last slash.
    // "/a.b/run" has its dot in the folder name, so split is the full length and copy 2 is
    // "/a.b/run-2"; "/a/run.snapshot" becomes "/a/run-2.snapshot".
    const size_t split = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : first.size();
    return first.substr(0, split) + "-" + std::to_string(number) + first.substr(split);
}

// Keeps something under the first free copy name by `keep(name, error)`,
// which must fail with EEXIST rather than replace: a kept copy is never
// replaced, so a second bad start cannot lose the first one's progress.
// Answers the name, or empty (logged with the prefix) when none was kept.
template <class Keep>
std::string KeepAtFreeName(const std::string& first, const char* logPrefix, Keep keep)
{
    // An empty name means there is no persistent folder. It ends here without a log line, and the
    // caller gets the same empty answer as for a failed copy.
    if (first.empty())
        return {};
    std::string error;
    // Tries numbers 1 to 5 in order. With "progress-backup.sav" and "progress-backup-2.sav"
    // present, the copy becomes "progress-backup-3.sav"; with all five taken the loop ends and the
    // no-free-copy line is logged.
    for (int number = 1; number <= SaveKeys::kMaxKeptCopies; ++number)
    {
        const std::string name = NumberedCopy(first, number);
        if (System::IO::File::EntryExists(name))
            continue;
        // Cleared first so that an EEXIST left by some earlier call cannot be mistaken for this
        // attempt's result.
        errno = 0;
        if (keep(name, error))
            return name;
        // EEXIST means the name was taken between the check above and the attempt, so the next
        // number is tried. Other errors, such as a full disk, would meet the next name as well, so
        // the search stops with the reason logged.
        if (errno != EEXIST)
        {
            LogError(logPrefix + error);
            return {};
        }
    }
    LogError(logPrefix + std::string(SaveKeys::kNoFreeCopyError) + NumberedCopy(first, 1));
    return {};
}

// Renames the file itself, so after a success nothing is left at path and the next save can write
// there. Used for files that cannot be read; WriteAside is for bytes already in memory, where the
// original stays in place.
std::string MoveAside(const std::string& path, const std::string& first, const char* logPrefix)
{
    return KeepAtFreeName(first, logPrefix, [&](const std::string& name, std::string& error) {
        return System::IO::File::MoveWithoutReplacing(path, name, error);
    });
}

std::string WriteAside(const std::vector<uint8_t>& bytes, const std::string& first, const char* logPrefix)
{
    return KeepAtFreeName(first, logPrefix, [&](const std::string& name, std::string& error) {
        // The null stands where the snapshot worker passes its cancel flag, so this write cannot
        // be stopped. The final false asks for a write that does not replace, which
        // KeepAtFreeName's contract needs.
        return System::IO::File::WriteAllBytes(name, bytes.data(), bytes.size(), error, nullptr, false);
    });
}

// " A copy is kept as <path>." or the warning that none could be.
std::string CopyNote(const std::string& copy)
{
    return copy.empty() ? std::string(SaveKeys::kNoCopyNote) : SaveKeys::kCopyKeptPrefix + copy + ".";
}

} // namespace

// Works on whichever Data it is given, so the live store, a backup and the preferences' values
// taken by a migration share one format. Keys and values are parallel lists: index i in one
// belongs to index i in the other.
std::vector<uint8_t> SaveStore::EncodeData(Data* data)
{
    const int32_t count = data->keys->GetCount();
    // The count goes into the header before the entries, so the loop must add exactly one entry
    // per key. A skipped entry would leave a file whose count does not match its contents, and the
    // decoder checks that count.
    SaveFileWriter writer(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const System::String* key = (*data->keys)[i];
        const SaveValue* value = (*data->values)[i];
        const size_t keyLength = static_cast<size_t>(key->GetLength());
        if (value->kind == SaveValue::kInt)
            writer.AddInt(key->GetChars(), keyLength, value->intValue);
        else if (value->kind == SaveValue::kFloat)
            writer.AddFloat(key->GetChars(), keyLength, value->floatValue);
        else if (value->text != nullptr)
            writer.AddText(key->GetChars(), keyLength, value->text->GetChars(), static_cast<size_t>(value->text->GetLength()));
        else
            // A text entry set to null reads back as the empty text.
            writer.AddText(key->GetChars(), keyLength, nullptr, 0);
    }
    return writer.Finish();
}

namespace
{

// An empty path is turned into a readable reason here, before the data is encoded or the file
// system is asked.
bool WriteData(SaveStore::Data* data, const std::string& path, std::string& error)
{
    if (path.empty())
    {
        error = SaveKeys::kNoFolderError;
        return false;
    }
    const std::vector<uint8_t> bytes = SaveStore::EncodeData(data);
    return System::IO::File::WriteAllBytes(path, bytes.data(), bytes.size(), error);
}

// The store's answers for the game core's stored-value members.
class SaveStoreService final : public ProgressionServices
{
public:
    // These overrides forward to the static Read and Write members, which look up the live store
    // on each call. The service therefore holds no store pointer that could go stale when a store
    // is replaced.
    bool GetBool(System::String* key, bool fallback, bool direct) override
    {
        return SaveStore::ReadBool(key, fallback, direct);
    }
    void SetIntChecked(System::String* key, int32_t value, bool direct) override
    {
        SaveStore::WriteInt(key, value, direct);
    }
    int32_t GetInt(System::String* key, int32_t fallback, bool direct) override
    {
        return SaveStore::ReadInt(key, fallback, direct);
    }
    void SetInt(System::String* key, int32_t value, bool direct) override { SaveStore::WriteInt(key, value, direct); }
    float GetFloat(System::String* key, float fallback, bool direct) override
    {
        return SaveStore::ReadFloat(key, fallback, direct);
    }
    int32_t GetStatValue(System::String* statistic, int32_t category, int32_t character) override
    {
        // Statistics are answered by the tracker's static functions and not by the store's own
        // entries, so the service also works as the bridge between the game core and
        // ProgressTracker.
        return ProgressTracker::ReadStatValue(statistic, category, character);
    }
    void RefreshTrackerState() override { ProgressTracker::ResetRunState(); }
    void SetCharacterStat(System::String* statistic, int32_t character, int32_t value) override
    {
        ProgressTracker::WriteCharacterStat(statistic, character, value);
    }
    // The flow's statistic steps on the live tracker (nothing without one).
    void ReloadStatistics() override
    {
        if (ProgressTracker* tracker = LiveTracker())
            tracker->Load();
    }
    void ResetRunStatistics() override
    {
        if (ProgressTracker* tracker = LiveTracker())
            tracker->ResetCategory(1);
    }
    void BeginCategory(int32_t category) override
    {
        if (ProgressTracker* tracker = LiveTracker())
        {
            // Goals are attached before objectives, both for the same category; CommitCategory is
            // the matching end step.
            tracker->AttachGoals(category);
            tracker->AttachObjectives(category);
        }
    }
    void CommitCategory(int32_t category) override
    {
        if (ProgressTracker* tracker = LiveTracker())
            tracker->EndCategory(category);
    }
    // The achievement manager's ranks (nothing without one).
    void ReloadAchievementLevels() override
    {
        if (AchievementManager* ranks = AchievementManager::get_Instance())
            ranks->Load();
    }
    void RefreshAchievementState(AchievementManager*) override
    {
        if (AchievementManager* ranks = AchievementManager::get_Instance())
            ranks->ApplyRankRewards();
    }
    int32_t GetObjectivePoints(int32_t character) override
    {
        AchievementManager* ranks = AchievementManager::get_Instance();
        // Without a manager the points read as 0. ResetData asks for this value through the
        // services when it rebuilds the per-character statistic.
        return ranks != nullptr ? ranks->PointsOf(character, true) : 0;
    }
    bool IsSkinSetUnlocked(int32_t character) override
    {
        AchievementManager* ranks = AchievementManager::get_Instance();
        return ranks != nullptr && ranks->AreSkinsUnlocked(character);
    }

private:
    // The instance goes through Obj's test before use, as in SaveStore::Live, so callers need only
    // a null check and do nothing when no usable tracker exists.
    static ProgressTracker* LiveTracker()
    {
        ProgressTracker* tracker = ProgressTracker::get_Instance();
        return NuvraEngine::Obj<ProgressTracker>(tracker) ? tracker : nullptr;
    }
};
// A single static object: its address is what InstallService registers and what
// StatReadsComeFromLiveTracker compares against.
SaveStoreService s_Service;

// The snapshot's worker: one thread at a time, writing or deleting the
// snapshot file and nothing else. Threads cannot be aborted, so a stop is a
// flag the write checks between blocks; a stopped write removes its
// temporary file and leaves the previous file whole. The worker keeps its
// log lines for the main thread, which alone may make managed strings.
class SnapshotWorker
{
public:
    void Start(std::string path, bool write, std::vector<uint8_t> bytes)
    {
        // Path and bytes are moved into the closure, so the thread owns what it reads. The main
        // thread may clear or refill the pending buffer, or change SnapshotPath, while the worker
        // runs.
        m_Thread.Start([this, path = std::move(path), write, bytes = std::move(bytes)](const std::atomic<bool>& cancel) {
            if (write)
                Write(path, bytes, cancel);
            else
                Delete(path, cancel);
        });
    }
    // Only raises the flag and returns at once; the thread may still be busy afterwards. Join is
    // the call that waits for it to end.
    void Cancel() { m_Thread.Cancel(); }
    bool WasStarted() const { return m_Thread.WasStarted(); }
    void Join() { m_Thread.Join(); }

    // The lines logged so far, as (error, text).
    std::vector<std::pair<bool, std::string>> TakeLog()
    {
        std::lock_guard<std::mutex> lock(m_LogLock);
        // Swaps the list for an empty one under the lock, so each line is handed over once and the
        // worker is held up only for the swap, not for the logging.
        return std::exchange(m_Log, {});
    }

private:
    void Note(bool error, std::string text)
    {
        // Called on the worker thread while the main thread may be in TakeLog, so both take the
        // same lock. The text stays a std::string until the main thread logs it.
        std::lock_guard<std::mutex> lock(m_LogLock);
        m_Log.emplace_back(error, std::move(text));
    }

    void Write(const std::string& path, const std::vector<uint8_t>& bytes, const std::atomic<bool>& cancel)
    {
        if (path.empty())
            return;
        std::string error;
        // A write that fails after a cancel is an expected stop and stays silent; a failure
        // without one is queued as an error with its reason.
        if (!System::IO::File::WriteAllBytes(path, bytes.data(), bytes.size(), error, &cancel) && !cancel.load())
            Note(true, SaveKeys::kSnapshotWriteErrorPrefix + error);
    }

    void Delete(const std::string& path, const std::atomic<bool>& cancel)
    {
        // The flag is looked at once, before the file is touched. From there on the delete runs to
        // its end, as there are no blocks between which it could stop.
        if (cancel.load())
        {
            Note(true, SaveKeys::kSnapshotDeleteStopped);
            return;
        }
        // A missing file is already the wanted result, so nothing is logged for it.
        if (!System::IO::File::Exists(path))
            return;
        std::string error;
        if (System::IO::File::Delete(path, &error))
            Note(false, SaveKeys::kSnapshotDeleted);
        else
            Note(true, SaveKeys::kSnapshotDeleteErrorPrefix + error);
    }

    std::mutex m_LogLock;
    std::vector<std::pair<bool, std::string>> m_Log;
    // Last: joined on destruction before the log it writes to goes.
    System::Threading::Thread m_Thread;
};
SnapshotWorker s_Worker;

// The bytes a pending write captured, kept so a quit before the worker's
// start still writes them.
std::vector<uint8_t> s_PendingBytes;
// Says what the waiting routine will do: true writes s_PendingBytes, false deletes the snapshot
// file. It has meaning only while pendingRoutine is set.
bool s_PendingWrite = false;

// Runs on the main thread, from Update and again after a join. The second call matters at quit,
// when no further Update may come to show the worker's last lines.
void FlushWorkerLog()
{
    for (const auto& [error, text] : s_Worker.TakeLog())
        error ? LogError(text) : LogInfo(text);
}
} // namespace

// Each From function sets the kind and the one field that belongs to it. Readers must test the
// kind before they use a field, since the others do not hold the entry's value.
SaveValue* SaveValue::FromInt(int32_t value)
{
    SaveValue* made = New<SaveValue>();
    made->kind = kInt;
    made->intValue = value;
    return made;
}

SaveValue* SaveValue::FromFloat(float value)
{
    SaveValue* made = New<SaveValue>();
    made->kind = kFloat;
    made->floatValue = value;
    return made;
}

SaveValue* SaveValue::FromText(System::String* value)
{
    SaveValue* made = New<SaveValue>();
    made->kind = kText;
    made->text = value;
    return made;
}

void SaveStore::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    data = New<Data>();
}

// The static members reach the store through this and must handle null: reads then give their
// fallback and writes are dropped.
SaveStore* SaveStore::Live()
{
    return NuvraEngine::Obj<SaveStore>(Instance) ? Instance : nullptr;
}

void SaveStore::InstallService()
{
    SetProgressionServices(&s_Service);
}

// Compares addresses, so it is true only while this file's service is the one in use and turns
// false when another is installed.
bool StatReadsComeFromLiveTracker()
{
    return &GetProgressionServices() == &s_Service;
}

std::string SaveStore::GetSavePath()
{
    return InPersistentFolder(SaveKeys::kSaveFileName);
}

std::string SaveStore::GetBackupPath()
{
    return InPersistentFolder(SaveKeys::kBackupFileName);
}

std::string SaveStore::GetBackupPath(int number)
{
    return NumberedCopy(GetBackupPath(), number);
}

void SaveStore::Awake()
{
    if (NuvraEngine::Obj<SaveStore>(Instance))
    {
        // A later scene's store hands its place in the hierarchy to the first.
        Instance->get_transform()->set_parent(get_transform()->get_parent());
        // Destroys the whole game object of the later store and returns before it loads anything,
        // so the first store's data and its unsaved changes stay in force.
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    // Instance must be set before CheckVersion, because ReadInt, GetLanguage and ResetData find
    // the store through Live. The snapshot path must be set before it too: a reset calls
    // DeleteRunSnapshot, which looks for the file at that path.
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    InitSnapshotPath();
    CheckVersion();
}

void SaveStore::OnApplicationPause(bool pause)
{
    // Writes only when the pause begins; the call with false on resuming does nothing.
    if (pause)
        WriteFile();
}

void SaveStore::OnApplicationQuit()
{
    WriteFile();
    // A capture still waiting for its worker is written now rather than lost.
    if (pendingRoutine != nullptr)
    {
        // False means the waiting routine was a delete, or that its capture gave nothing, so the
        // worker removes the file instead of writing one. The flag and the bytes must be used
        // before StartWorker clears them.
        const bool write = s_PendingWrite;
        StopCoroutine(pendingRoutine);
        pendingRoutine = nullptr;
        StartWorker(write, std::move(s_PendingBytes));
    }
    // Comes last so that the process does not end while the worker is still at the file, whether
    // it was started just above or earlier.
    WaitForWorker();
}

void SaveStore::OnDestroy()
{
    // A later scene's store that Awake discarded is destroyed as well, but it is not Instance and
    // must not make the game wait for the first store's worker.
    if (Instance == this)
        WaitForWorker();
}

void SaveStore::Update()
{
    FlushWorkerLog();
}

void SaveStore::InitSnapshotPath()
{
    SnapshotPath = InPersistentFolder(SaveKeys::kSnapshotFileName);
}

std::string SaveStore::GetSnapshotBackupPath(int number)
{
    return NumberedCopy(InPersistentFolder(SaveKeys::kSnapshotBackupFileName), number);
}

RunSnapshot* SaveStore::get_RunSnapshot()
{
    SaveStore* store = Live();
    return store != nullptr ? store->loadedSnapshot : nullptr;
}

void SaveStore::set_RunSnapshot(RunSnapshot* snapshot)
{
    if (SaveStore* store = Live())
        store->loadedSnapshot = snapshot;
}

// Stops a routine that has not started its file work yet and flags a started worker to stop. It
// does not wait: a true answer tells the caller to let some time pass before it starts the next
// job.
bool SaveStore::StopWorker()
{
    SaveStore* store = Live();
    bool stopped = false;
    if (store != nullptr && store->pendingRoutine != nullptr)
    {
        store->StopCoroutine(store->pendingRoutine);
        store->pendingRoutine = nullptr;
        stopped = true;
    }
    if (s_Worker.WasStarted())
    {
        s_Worker.Cancel();
        stopped = true;
    }
    return stopped;
}

void SaveStore::StartWorker(bool write, std::vector<uint8_t> bytes)
{
    // The caller has already moved the pending bytes into the parameter, which leaves the static
    // vector valid but with unspecified contents; clear() brings it back to a known empty state
    // for the next request.
    s_PendingWrite = false;
    s_PendingBytes.clear();
    s_Worker.Start(SnapshotPath, write, std::move(bytes));
}

void SaveStore::WaitForWorker()
{
    // Joins first and logs second, so that lines the worker adds just before it ends are included.
    s_Worker.Join();
    FlushWorkerLog();
}

void SaveStore::ScheduleWrite()
{
    SaveStore* store = Live();
    // While a loaded snapshot is still held, no new one is written over its file.
    // DeleteRunSnapshot drops the held snapshot, after which writes are scheduled again.
    if (store == nullptr || store->loadedSnapshot != nullptr)
        return;
    // A newer request replaces the one before it, so two requests in quick succession lead to one
    // started job with the later state.
    const bool wait = StopWorker();
    store->pendingRoutine = store->StartCoroutine(store->WriteSnapshotRoutine(wait));
}

Nuvra::Vorpex::ManagedEnumerator SaveStore::WriteSnapshotRoutine(bool wait)
{
    // The meta resource's count is kept with every snapshot.
    if (AchievementManager* manager = AchievementManager::get_Instance())
        manager->get_GoalCounter()->Save();
    // The state is taken at the request; only the file work waits.
    RunSnapshot* captured = RunSnapshot::Capture();
    // When Capture gives null the flag is false and the byte list empty, so the same routine ends
    // in a delete: a state that cannot be captured leaves no old snapshot behind.
    s_PendingWrite = captured != nullptr;
    s_PendingBytes = captured != nullptr ? captured->Encode() : std::vector<uint8_t>();
    if (wait)
        co_yield ScreenTimeUtil::WaitConsoleSeconds(0.25f);
    // This yield happens even without a wait. It lets ScheduleWrite store the routine in
    // pendingRoutine before the last line clears it; without a yield the assignment would come
    // after the clearing and a finished routine would look pending.
    co_yield nullptr;
    StartWorker(s_PendingWrite, std::move(s_PendingBytes));
    // Cleared once the worker has the job. If it stayed set, a quit would start the work a second
    // time, by then with the flag false and no bytes, and so delete the new snapshot.
    pendingRoutine = nullptr;
}

// This routine is not stored in pendingRoutine, so StopWorker does not stop it. The state is
// captured when the frames have passed, not at the time of this call.
void SaveStore::ScheduleWriteAfterFrames(int32_t frames)
{
    if (SaveStore* store = Live())
        store->StartCoroutine(store->WriteAfterFramesRoutine(frames));
}

Nuvra::Vorpex::ManagedEnumerator SaveStore::WriteAfterFramesRoutine(int32_t frames)
{
    // With frames at 3 the loop yields three times before the write is scheduled; at 0 or below it
    // does not yield at all.
    for (int32_t i = 0; i < frames; ++i)
        co_yield nullptr;
    ScheduleWrite();
}

void SaveStore::DeleteRunSnapshot()
{
    SaveStore* store = Live();
    if (store == nullptr)
        return;
    // Dropped before the file check, so the held snapshot goes and ScheduleWrite works again even
    // when there is no file to delete.
    store->loadedSnapshot = nullptr;
    if (!System::IO::File::Exists(SnapshotPath))
        return;
    const bool wait = StopWorker();
    store->pendingRoutine = store->StartCoroutine(store->DeleteSnapshotRoutine(wait));
}

Nuvra::Vorpex::ManagedEnumerator SaveStore::DeleteSnapshotRoutine(bool wait)
{
    // Done before the first yield, so a quit during the wait carries out this delete and not an
    // earlier capture's write.
    s_PendingWrite = false;
    s_PendingBytes.clear();
    if (wait)
        co_yield ScreenTimeUtil::WaitConsoleSeconds(0.25f);
    co_yield nullptr;
    StartWorker(false, {});
    pendingRoutine = nullptr;
}

bool SaveStore::LoadRunSnapshot()
{
    SaveStore* store = Live();
    // Anything at the snapshot's name is read (a folder or a device there is
    // refused by the read and kept aside like a damaged file).
    if (store == nullptr || SnapshotPath.empty() || !System::IO::File::EntryExists(SnapshotPath))
        return false;
    std::vector<uint8_t> bytes;
    std::string error;
    bool foreign = false;
    RunSnapshot* snapshot = nullptr;
    // A failed read and a failed decode both leave snapshot null with the reason in error, so one
    // branch below handles them. The size limit is passed to the read itself.
    if (System::IO::File::ReadAllBytes(SnapshotPath, kMaxRecordFileBytes, bytes, error))
        snapshot = RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, error);
    if (snapshot == nullptr && !foreign)
    {
        store->loadedSnapshot = nullptr;
        // The run is given up, but its bytes are kept where they can be
        // recovered; a file that cannot be kept is deleted as before.
        const std::string copy = MoveAside(SnapshotPath, GetSnapshotBackupPath(), SaveKeys::kSnapshotReadErrorPrefix);
        LogError(SaveKeys::kSnapshotReadErrorPrefix + error + "." + CopyNote(copy));
        // After a successful move nothing is left at the path and this only clears the held
        // snapshot; if the move failed, the unreadable file is still there and its delete is
        // scheduled.
        DeleteRunSnapshot();
        return false;
    }
    // Also reached with a null snapshot when Decode set foreign: the file then stays where it is
    // and the answer is still true. A true result therefore does not promise that get_RunSnapshot
    // gives one.
    store->loadedSnapshot = snapshot;
    return true;
}

SaveValue* SaveStore::GetEntry(System::String* key)
{
    return data->GetValueOrDefault(key, nullptr);
}

// Changes memory only; the entry reaches the disk with the next WriteFile. The whole SaveValue is
// replaced, so a key may change its kind from one write to the next.
void SaveStore::SetEntry(System::String* key, SaveValue* value)
{
    data->Set(key, value);
}

int32_t SaveStore::ReadInt(System::String* key, int32_t fallback, bool direct)
{
    if (direct)
        return PlayerPrefs::GetInt(key, fallback);
    SaveStore* store = Live();
    const SaveValue* value = store != nullptr ? store->GetEntry(key) : nullptr;
    // An entry of another kind counts as absent: a key holding the float 3.0 gives the fallback
    // here, not 3.
    return value != nullptr && value->kind == SaveValue::kInt ? value->intValue : fallback;
}

void SaveStore::WriteInt(System::String* key, int32_t value, bool direct)
{
    if (direct)
    {
        PlayerPrefs::SetInt(key, value);
        return;
    }
    if (SaveStore* store = Live())
        store->SetEntry(key, SaveValue::FromInt(value));
}

bool SaveStore::ReadBool(System::String* key, bool fallback, bool direct)
{
    if (direct)
        return PlayerPrefs::GetInt(key, fallback ? 1 : 0) == 1;
    SaveStore* store = Live();
    const SaveValue* value = store != nullptr ? store->GetEntry(key) : nullptr;
    // Only 1 is true. A stored 2 reads as false and not as the fallback, because the entry exists
    // and is an int; the direct branch treats the preferences' value the same way.
    return value != nullptr && value->kind == SaveValue::kInt ? value->intValue == 1 : fallback;
}

void SaveStore::SetBool(System::String* key, bool value, bool direct)
{
    // There is no bool kind in the store or the file, so a bool is kept as the int 1 or 0 that
    // ReadBool expects.
    SetInt(key, value ? 1 : 0, direct);
}

float SaveStore::ReadFloat(System::String* key, float fallback, bool direct)
{
    if (direct)
        return PlayerPrefs::GetFloat(key, fallback);
    SaveStore* store = Live();
    const SaveValue* value = store != nullptr ? store->GetEntry(key) : nullptr;
    return value != nullptr && value->kind == SaveValue::kFloat ? value->floatValue : fallback;
}

void SaveStore::RecordStat(System::String* key, float value)
{
    // The store keeps the full float; only the value sent over the link is cut to an int. For
    // example 3.9 is stored as 3.9 and sent as 3, and -3.9 is sent as -3.
    SetFloat(key, value, false);
    // Truncation toward zero; a value outside the int range saturates and
    // NaN sends 0, where a plain conversion would be undefined.
    int32_t truncated = 0;
    // The largest int, 2147483647, has no exact float, so the upper test uses 2147483648 with >=.
    // The lower limit -2147483648 is exact and converts, so it is let through by a strict <. NaN
    // needs its own test because it fails both comparisons.
    if (std::isnan(value))
        truncated = 0;
    else if (value >= 2147483648.0f)
        truncated = std::numeric_limits<int32_t>::max();
    else if (value < -2147483648.0f)
        truncated = std::numeric_limits<int32_t>::min();
    else
        truncated = static_cast<int32_t>(value);
    if (DebugLinkHost* link = DebugLinkHost::get_Instance())
        link->SendValue(key, truncated);
}

void SaveStore::SetFloat(System::String* key, float value, bool direct)
{
    if (direct)
    {
        PlayerPrefs::SetFloat(key, value);
        return;
    }
    if (SaveStore* store = Live())
        store->SetEntry(key, SaveValue::FromFloat(value));
}

// Gives an empty string for a missing key or store, but null for an entry of another kind or a
// text stored as null. Callers that treat these alike use IsNullOrEmpty, as GetStringOrDefault and
// GetLanguage do.
System::String* SaveStore::GetString(System::String* key, bool direct)
{
    if (direct)
        return PlayerPrefs::GetString(key);
    SaveStore* store = Live();
    const SaveValue* value = store != nullptr ? store->GetEntry(key) : nullptr;
    if (value == nullptr)
        return NewString("");
    return value->kind == SaveValue::kText ? value->text : nullptr;
}

System::String* SaveStore::GetStringOrDefault(System::String* key, System::String* fallback, bool direct)
{
    System::String* text = GetString(key, direct);
    return IsNullOrEmpty(text) ? fallback : text;
}

void SaveStore::SetString(System::String* key, System::String* value, bool direct)
{
    if (direct)
    {
        PlayerPrefs::SetString(key, value);
        return;
    }
    if (SaveStore* store = Live())
        store->SetEntry(key, SaveValue::FromText(value));
}

System::String* SaveStore::GetLanguage()
{
    System::String* language = GetString(NewString(SaveKeys::kLanguageKey), false);
    return IsNullOrEmpty(language) ? NewString(SaveKeys::kDefaultLanguage) : language;
}

void SaveStore::SetJson(System::String* key, JsonObjectNode* node)
{
    // A null node is stored as a null text, which GetJson answers with null; once written and read
    // back it is the empty text, with the same answer.
    SetString(key, node != nullptr ? node->ToString() : nullptr, false);
}

JsonObjectNode* SaveStore::GetJson(System::String* key)
{
    SaveStore* store = Live();
    const SaveValue* value = store != nullptr ? store->GetEntry(key) : nullptr;
    if (value == nullptr || value->kind != SaveValue::kText || IsNullOrEmpty(value->text))
        return nullptr;
    try
    {
        return JsonObjectNode::Parse(value->text);
    }
    catch (const Nuvra::Vorpex::ManagedException&)
    {
        // One damaged document costs only itself: a copy of the data as it
        // is now (which may hold more than the file) is kept, the entry is
        // read as absent from here on and the rest of the store plays on.
        const std::string copy = store->BackUpData();
        store->data->Remove(key);
        char line[512];
        // snprintf cuts a long key to fit the buffer and still terminates it. The copy note is
        // added afterwards as a std::string, so the path in it is never cut.
        std::snprintf(line, sizeof(line), SaveKeys::kJsonErrorFormat, Nuvra::Vorpex::StringToUtf8(key).c_str());
        LogError(line + CopyNote(copy));
        return nullptr;
    }
}

void SaveStore::Save()
{
    // The two stores are saved separately: direct settings through the preferences, everything
    // else through the file. The preferences are saved even when no store is live.
    PlayerPrefs::Save();
    if (SaveStore* store = Live())
        store->WriteFile();
}

bool SaveStore::WriteFile()
{
    // Without a persistent folder (reported once by the engine) nothing is kept.
    if (GetSavePath().empty())
        return false;
    std::string error;
    if (WriteData(data, GetSavePath(), error))
        return true;
    LogError(SaveKeys::kWriteErrorPrefix + error);
    return false;
}

std::string SaveStore::BackUpData()
{
    if (GetSavePath().empty())
        return {};
    // Encodes the entries as they are in memory, unsaved changes included, and leaves both the
    // save file and the data as they were.
    return WriteAside(EncodeData(data), GetBackupPath(), SaveKeys::kWriteErrorPrefix);
}

SaveStore::Data* SaveStore::ReadFile()
{
    const std::string path = GetSavePath();
    // An empty Data is ready from the start, so callers never get null; each early return gives a
    // store without entries, which CheckVersion sees as having no version.
    Data* read = New<Data>();
    fileFound = false;
    // Anything at the save's name counts: a folder or a link there is
    // reported and kept aside like a damaged file, never read as no file.
    if (path.empty() || !System::IO::File::EntryExists(path))
        return read;
    fileFound = true;
    std::vector<uint8_t> bytes;
    std::vector<SaveFileEntry> entries;
    std::string error;
    // The decode runs only if the read succeeded, and either failure leaves its reason in error.
    // No entries are used after a failure, so a damaged file is never loaded in part.
    if (!System::IO::File::ReadAllBytes(path, kMaxSaveFileBytes, bytes, error) ||
        !DecodeSaveFile(bytes.data(), bytes.size(), entries, error))
    {
        // The next save would overwrite it: keep it where it can be recovered.
        const std::string copy = MoveAside(path, GetBackupPath(), SaveKeys::kReadErrorPrefix);
        LogError(SaveKeys::kReadErrorPrefix + error + "." + CopyNote(copy));
        // The bad file has been dealt with here, so CheckVersion must not try to move or copy it
        // again as a file that was found.
        fileFound = false;
        return read;
    }
    for (const SaveFileEntry& entry : entries)
    {
        SaveValue* value = entry.m_Kind == SaveValueKind::Int     ? SaveValue::FromInt(entry.m_Int)
                           : entry.m_Kind == SaveValueKind::Float ? SaveValue::FromFloat(entry.m_Float)
                                                                  : SaveValue::FromText(FromUnits(entry.m_Text));
        read->Set(FromUnits(entry.m_Key), value);
    }
    return read;
}

void SaveStore::LoadFile()
{
    data = ReadFile();
}

void SaveStore::CheckVersion()
{
    LoadFile();
    System::String* versionKey = NewString(SaveKeys::kVersionKey);
    int32_t version = ReadInt(versionKey, 0, false);
    // The file's version comes first. Only when it has none is the preferences' value asked for,
    // which is how data from before the save file is recognised and sent to the migration.
    if (version == 0)
        version = PlayerPrefs::GetInt(versionKey, 0);
    if (version == 0 && fileFound)
    {
        // A file that holds no version is no file this game wrote whole: it
        // is kept, never overwritten by the fresh store's first save.
        const std::string copy = MoveAside(GetSavePath(), GetBackupPath(), SaveKeys::kReadErrorPrefix);
        LogError(SaveKeys::kNoVersionError + CopyNote(copy));
    }
    if (version == 0)
    {
        // Replaced before GetLanguage is called below, so that call finds no entry and gives "en".
        // Nothing is written here; the fresh data reaches the disk with the next write.
        data = New<Data>();
        SetEntry(versionKey, SaveValue::FromInt(kCurrentVersion));
        SetEntry(NewString(SaveKeys::kLanguageKey), SaveValue::FromText(GetLanguage()));
        LogInfo("Save store: first start, data version " + std::to_string(kCurrentVersion));
        return;
    }
    if (version > kCurrentVersion)
    {
        LogError(SaveKeys::kNewerVersionError);
        // ResetData replaces the entries and writes over the file, so the copy has to be made
        // first. The null list means that nothing but the language is carried over.
        const std::string copy = BackUpData();
        ResetData(nullptr);
        LogError(SaveKeys::kNewerVersionResetError + CopyNote(copy));
        return;
    }
    if (version == kCurrentVersion)
    {
        LogInfo("Save store: data version " + std::to_string(version) + " read, " +
                std::to_string(data->keys->GetCount()) + " entries");
        return;
    }
    // Nothing is discarded before the file and the preferences' values the
    // migration takes over are kept aside.
    std::string copy;
    if (fileFound)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        // The file's bytes are copied as they stand and not re-encoded. WriteAside leaves the
        // original in place, so it is still there until the migration writes the new one.
        if (System::IO::File::ReadAllBytes(GetSavePath(), kMaxSaveFileBytes, bytes, error))
            copy = WriteAside(bytes, GetBackupPath(), SaveKeys::kWriteErrorPrefix);
        else
            LogError(SaveKeys::kReadErrorPrefix + error);
    }
    LogInfo("Save store: migrating data version " + std::to_string(version) + " to " +
            std::to_string(kCurrentVersion) + "." + (copy.empty() ? "" : SaveKeys::kCopyKeptPrefix + copy + "."));
    MigrateFromPlayerPrefs();
    // Data older than this limit is migrated and then reset, so the kept keys are first brought in
    // from the preferences and ResetData can find them in the store.
    if (version < kOldestMigratedVersion)
    {
        StringList* keep = New<StringList>();
        for (const char* key : SaveKeys::kResetKeptKeys)
            keep->Add(NewString(key));
        ResetData(keep);
    }
}

// The preferences do not tell a value's type, so each type is tried in turn with a fallback that
// marks it as absent: int first, then float, then text. The order matters, because the first hit
// decides the kind. Null means that nothing was found, and the migration then leaves the key
// alone.
SaveValue* SaveStore::ReadLegacyValue(System::String* key)
{
    const int32_t asInt = PlayerPrefs::GetInt(key, kLegacySentinel);
    if (asInt != kLegacySentinel)
        return SaveValue::FromInt(asInt);
    const float asFloat = PlayerPrefs::GetFloat(key, static_cast<float>(kLegacySentinel));
    // The float is compared within a tolerance, so a fallback that comes back slightly changed
    // still counts as absent.
    if (std::fabs(asFloat - static_cast<float>(kLegacySentinel)) > kLegacyFloatTolerance)
        return SaveValue::FromFloat(asFloat);
    System::String* asText = PlayerPrefs::GetString(key);
    return IsNullOrEmpty(asText) ? nullptr : SaveValue::FromText(asText);
}

void SaveStore::MigrateFromPlayerPrefs()
{
    // The file's own entries stay: the preferences only fill in the keys
    // older releases kept there.
    Data* fromFile = data != nullptr ? data : New<Data>();
    // The old version number must not be copied back with the file's other entries; the current
    // one is set at the end.
    fromFile->Remove(NewString(SaveKeys::kVersionKey));
    data = New<Data>();
    StringList* direct = New<StringList>();
    for (const char* key : SaveKeys::kDirectKeys)
        direct->Add(NewString(key));
    StringList* legacyKeys = New<StringList>();

    System::String* index = PlayerPrefs::GetString(NewString(SaveKeys::kLegacyIndexKey));
    if (!IsNullOrEmpty(index))
    {
        // An index that does not parse is logged by the parser and read as
        // empty: the preferences' values stay where they are found.
        try
        {
            JsonObjectNode* names = JsonObjectNode::Parse(index);
            const int32_t count = static_cast<int32_t>(names->GetNumber(NewString(SaveKeys::kLegacyCountKey)));
            // A count of 2 reads the members "key0" and "key1". If parsing or a lookup throws, the
            // keys collected up to then are still used.
            for (int32_t i = 0; i < count; ++i)
            {
                const std::string name = SaveKeys::kLegacyKeyPrefix + std::to_string(i);
                legacyKeys->Add(names->GetText(NewString(name.c_str())));
            }
        }
        catch (const Nuvra::Vorpex::ManagedException&)
        {
        }
    }

    // The legacy values taken over, and the preferences' keys that move
    // into the file (the direct settings, the controller maps among them,
    // and everything outside the index stay in the preferences).
    Data* taken = New<Data>();
    StringList* moved = New<StringList>();
    for (int32_t i = 0; i < legacyKeys->GetCount(); ++i)
    {
        System::String* key = (*legacyKeys)[i];
        if (key == nullptr)
            continue;
        SaveValue* value = ReadLegacyValue(key);
        if (value == nullptr)
            continue;
        bool isDirect = false;
        // Compares the texts, since two managed strings with the same text need not be the same
        // object; the loop ends at the first match.
        for (int32_t d = 0; d < direct->GetCount() && !isDirect; ++d)
            isDirect = Units((*direct)[d]) == Units(key);
        // A direct setting named in the index is copied into the file but stays in the preferences
        // as well, because direct reads look for it there. Only the other keys are listed for
        // deletion.
        if (!isDirect)
            moved->Add(key);
        taken->Set(key, value);
        SetEntry(key, value);
    }
    // Runs after the legacy values so that the file wins where both hold a key: with 5 in the
    // preferences and 9 in the file, the store ends up with 9.
    for (int32_t i = 0; i < fromFile->keys->GetCount(); ++i)
        SetEntry((*fromFile->keys)[i], (*fromFile->values)[i]);

    // What leaves the preferences is kept aside first, in the save's format.
    System::String* versionKey = NewString(SaveKeys::kVersionKey);
    System::String* indexKey = NewString(SaveKeys::kLegacyIndexKey);
    if (PlayerPrefs::HasKey(versionKey))
        taken->Set(versionKey, ReadLegacyValue(versionKey));
    if (PlayerPrefs::HasKey(indexKey))
        taken->Set(indexKey, SaveValue::FromText(PlayerPrefs::GetString(indexKey)));
    // Must come before the DeleteKey calls below, which remove these values from the preferences.
    // With nothing taken, no copy is made and no backup number is used up.
    if (taken->keys->GetCount() > 0)
        WriteAside(EncodeData(taken), InPersistentFolder(SaveKeys::kPreferencesBackupFileName),
                   SaveKeys::kWriteErrorPrefix);
    for (int32_t i = 0; i < moved->GetCount(); ++i)
        PlayerPrefs::DeleteKey((*moved)[i]);
    PlayerPrefs::DeleteKey(indexKey);
    // With the old version gone from the preferences, later starts go by the version entry in the
    // file.
    PlayerPrefs::DeleteKey(versionKey);
    SetEntry(versionKey, SaveValue::FromInt(kCurrentVersion));
    WriteFile();
}

// Builds the new data beside the old, since the kept entries and the language are read from the
// old one. It works on the live store, so it does nothing until Awake has set Instance.
void SaveStore::ResetData(StringList* keepList)
{
    SaveStore* store = Live();
    if (store == nullptr)
        return;
    DeleteRunSnapshot();
    Data* fresh = New<Data>();
    if (keepList != nullptr)
    {
        for (int32_t i = 0; i < keepList->GetCount(); ++i)
        {
            // Listed keys that the store does not hold are skipped, so the fresh data gets no null
            // entries.
            System::String* key = (*keepList)[i];
            if (SaveValue* value = key != nullptr ? store->GetEntry(key) : nullptr)
                fresh->Set(key, value);
        }
    }
    // Must be read before store->data is replaced, or the player's language would fall back to the
    // default.
    System::String* language = GetLanguage();
    fresh->Set(NewString(SaveKeys::kVersionKey), SaveValue::FromInt(kCurrentVersion));
    fresh->Set(NewString(SaveKeys::kLanguageKey), SaveValue::FromText(language));
    store->data = fresh;

    // Reads the fresh data, so it is true only if the keep list carried the flag over. After a
    // reset with a null list this part is skipped and resetFlag is not raised.
    if (GetBool(NewString(SaveKeys::kTutorialDoneKey), false, false))
    {
        JsonObjectNode* record = New<JsonObjectNode>();
        // The first two names, "rank0" and "rank1", get 1; the six points and spent entries get 0.
        for (int entry = 0; entry < 8; ++entry)
            record->Set(NewString(SaveKeys::kCharacterRecordEntries[entry]), JsonValueNode::FromNumber(entry < 2 ? 1 : 0));
        SetJson(NewString(SaveKeys::kCharacterRecordKey), record);
        for (int32_t character = 0; character < SaveKeys::kResetCharacters; ++character)
            ProgressTracker::SetCharacterStat(NewString(SaveKeys::kObjectivePointsStatistic), character,
                                              GetProgressionServices().GetObjectivePoints(character));
        store->resetFlag = true;
    }
    store->WriteFile();
}

// Reading the flag also clears it, so one reset is reported to one caller and a second call gives
// false. The flag lives in memory only and does not survive a restart.
bool SaveStore::TakeResetFlag()
{
    SaveStore* store = Live();
    if (store == nullptr)
        return false;
    const bool raised = store->resetFlag;
    store->resetFlag = false;
    return raised;
}

// Removes only the file. The entries in memory stay, so the next WriteFile, for instance at a
// pause, creates it again.
void SaveStore::DeleteFile()
{
    if (!GetSavePath().empty())
        System::IO::File::Delete(GetSavePath());
}

void SaveStore::DeleteAll()
{
    PlayerPrefs::DeleteAll();
    DeleteFile();
}
} // namespace Game

// SaveStore's fields below are marked as not serialised: their values come from Awake and later
// calls, and the save file is their lasting copy. The methods listed with them are the ones the
// engine calls by name.
VORPEX_BEGIN_CLASS(Game::SaveValue, "Game", "SaveValue", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(intValue, kFieldPublic)
    VORPEX_FIELD(floatValue, kFieldPublic)
    VORPEX_FIELD(text, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SaveStore, "Game", "SaveStore", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(data, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(resetFlag, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(loadedSnapshot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pendingRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fileFound, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnApplicationPause)
    VORPEX_METHOD(OnApplicationQuit)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
