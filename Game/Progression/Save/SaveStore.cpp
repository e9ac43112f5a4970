#include "Game/Progression/SaveStore.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Save/SaveFileCodec.h"
#include "Game/Progression/Save/RecordCodec.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Save/SaveKeys.h"
#include "Game/Progression/Stats/ProgressTracker.h"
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
#include <cmath>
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

void LogError(const std::string& message)
{
    NuvraEngine::Debug::LogError(NewString(message.c_str(), message.size()));
}

void LogInfo(const std::string& message)
{
    NuvraEngine::Debug::Log(NewString(message.c_str(), message.size()));
}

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

} // namespace

std::vector<uint8_t> SaveStore::EncodeData(Data* data)
{
    const int32_t count = data->keys->GetCount();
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

bool WriteData(SaveStore::Data* data, const std::string& path, std::string& error)
{
    const std::vector<uint8_t> bytes = SaveStore::EncodeData(data);
    return System::IO::File::WriteAllBytes(path, bytes.data(), bytes.size(), error);
}

// The store's answers for the game core's stored-value members.
class SaveStoreService final : public ProgressionServices
{
public:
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
        return ranks != nullptr ? ranks->PointsOf(character, true) : 0;
    }
    bool IsSkinSetUnlocked(int32_t character) override
    {
        AchievementManager* ranks = AchievementManager::get_Instance();
        return ranks != nullptr && ranks->AreSkinsUnlocked(character);
    }

private:
    static ProgressTracker* LiveTracker()
    {
        ProgressTracker* tracker = ProgressTracker::get_Instance();
        return NuvraEngine::Obj<ProgressTracker>(tracker) ? tracker : nullptr;
    }
};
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
        m_Thread.Start([this, path = std::move(path), write, bytes = std::move(bytes)](const std::atomic<bool>& cancel) {
            if (write)
                Write(path, bytes, cancel);
            else
                Delete(path, cancel);
        });
    }
    void Cancel() { m_Thread.Cancel(); }
    bool WasStarted() const { return m_Thread.WasStarted(); }
    void Join() { m_Thread.Join(); }

    // The lines logged so far, as (error, text).
    std::vector<std::pair<bool, std::string>> TakeLog()
    {
        std::lock_guard<std::mutex> lock(m_LogLock);
        return std::exchange(m_Log, {});
    }

private:
    void Note(bool error, std::string text)
    {
        std::lock_guard<std::mutex> lock(m_LogLock);
        m_Log.emplace_back(error, std::move(text));
    }

    void Write(const std::string& path, const std::vector<uint8_t>& bytes, const std::atomic<bool>& cancel)
    {
        std::string error;
        if (!System::IO::File::WriteAllBytes(path, bytes.data(), bytes.size(), error, &cancel) && !cancel.load())
            Note(true, SaveKeys::kSnapshotWriteErrorPrefix + error);
    }

    void Delete(const std::string& path, const std::atomic<bool>& cancel)
    {
        if (cancel.load())
        {
            Note(true, SaveKeys::kSnapshotDeleteStopped);
            return;
        }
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
bool s_PendingWrite = false;

void FlushWorkerLog()
{
    for (const auto& [error, text] : s_Worker.TakeLog())
        error ? LogError(text) : LogInfo(text);
}
} // namespace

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

SaveStore* SaveStore::Live()
{
    return NuvraEngine::Obj<SaveStore>(Instance) ? Instance : nullptr;
}

void SaveStore::InstallService()
{
    SetProgressionServices(&s_Service);
}

std::string SaveStore::GetSavePath()
{
    return std::string(Nuvra::Vorpex::StringToUtf8(NuvraEngine::Application::get_persistentDataPath()).c_str()) +
           SaveKeys::kSaveFileName;
}

std::string SaveStore::GetBackupPath()
{
    return std::string(Nuvra::Vorpex::StringToUtf8(NuvraEngine::Application::get_persistentDataPath()).c_str()) +
           SaveKeys::kBackupFileName;
}

void SaveStore::Awake()
{
    if (NuvraEngine::Obj<SaveStore>(Instance))
    {
        // A later scene's store hands its place in the hierarchy to the first.
        Instance->get_transform()->set_parent(get_transform()->get_parent());
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    InitSnapshotPath();
    CheckVersion();
}

void SaveStore::OnApplicationPause(bool pause)
{
    if (pause)
        WriteFile();
}

void SaveStore::OnApplicationQuit()
{
    WriteFile();
    // A capture still waiting for its worker is written now rather than lost.
    if (pendingRoutine != nullptr)
    {
        const bool write = s_PendingWrite;
        StopCoroutine(pendingRoutine);
        pendingRoutine = nullptr;
        StartWorker(write, std::move(s_PendingBytes));
    }
    WaitForWorker();
}

void SaveStore::OnDestroy()
{
    if (Instance == this)
        WaitForWorker();
}

void SaveStore::Update()
{
    FlushWorkerLog();
}

void SaveStore::InitSnapshotPath()
{
    SnapshotPath = std::string(Nuvra::Vorpex::StringToUtf8(NuvraEngine::Application::get_persistentDataPath()).c_str()) +
                   SaveKeys::kSnapshotFileName;
}

std::string SaveStore::GetSnapshotBackupPath()
{
    return std::string(Nuvra::Vorpex::StringToUtf8(NuvraEngine::Application::get_persistentDataPath()).c_str()) +
           SaveKeys::kSnapshotBackupFileName;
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
    s_PendingWrite = false;
    s_PendingBytes.clear();
    s_Worker.Start(SnapshotPath, write, std::move(bytes));
}

void SaveStore::WaitForWorker()
{
    s_Worker.Join();
    FlushWorkerLog();
}

void SaveStore::ScheduleWrite()
{
    SaveStore* store = Live();
    if (store == nullptr || store->loadedSnapshot != nullptr)
        return;
    const bool wait = StopWorker();
    store->pendingRoutine = store->StartCoroutine(store->WriteSnapshotRoutine(wait));
}

Nuvra::Vorpex::ManagedEnumerator SaveStore::WriteSnapshotRoutine(bool wait)
{
    // The state is taken at the request; only the file work waits.
    RunSnapshot* captured = RunSnapshot::Capture();
    s_PendingWrite = captured != nullptr;
    s_PendingBytes = captured != nullptr ? captured->Encode() : std::vector<uint8_t>();
    if (wait)
        co_yield ScreenTimeUtil::WaitConsoleSeconds(0.25f);
    co_yield nullptr;
    StartWorker(s_PendingWrite, std::move(s_PendingBytes));
    pendingRoutine = nullptr;
}

void SaveStore::ScheduleWriteAfterFrames(int32_t frames)
{
    if (SaveStore* store = Live())
        store->StartCoroutine(store->WriteAfterFramesRoutine(frames));
}

Nuvra::Vorpex::ManagedEnumerator SaveStore::WriteAfterFramesRoutine(int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
        co_yield nullptr;
    ScheduleWrite();
}

void SaveStore::DeleteRunSnapshot()
{
    SaveStore* store = Live();
    if (store == nullptr)
        return;
    store->loadedSnapshot = nullptr;
    if (!System::IO::File::Exists(SnapshotPath))
        return;
    const bool wait = StopWorker();
    store->pendingRoutine = store->StartCoroutine(store->DeleteSnapshotRoutine(wait));
}

Nuvra::Vorpex::ManagedEnumerator SaveStore::DeleteSnapshotRoutine(bool wait)
{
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
    if (store == nullptr || !System::IO::File::Exists(SnapshotPath))
        return false;
    std::vector<uint8_t> bytes;
    std::string error;
    bool foreign = false;
    RunSnapshot* snapshot = nullptr;
    if (System::IO::File::ReadAllBytes(SnapshotPath, kMaxRecordFileBytes, bytes, error))
        snapshot = RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, error);
    if (snapshot == nullptr && !foreign)
    {
        LogError(SaveKeys::kSnapshotReadErrorPrefix + error);
        store->loadedSnapshot = nullptr;
        // The run is given up, but its bytes are kept where they can be
        // recovered; a file that cannot be moved is deleted as before.
        std::string moveError;
        if (!System::IO::File::Move(SnapshotPath, GetSnapshotBackupPath(), moveError))
            LogError(SaveKeys::kSnapshotReadErrorPrefix + moveError);
        DeleteRunSnapshot();
        return false;
    }
    store->loadedSnapshot = snapshot;
    return true;
}

SaveValue* SaveStore::GetEntry(System::String* key)
{
    return data->GetValueOrDefault(key, nullptr);
}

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
    return value != nullptr && value->kind == SaveValue::kInt ? value->intValue == 1 : fallback;
}

void SaveStore::SetBool(System::String* key, bool value, bool direct)
{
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
        char line[512];
        std::snprintf(line, sizeof(line), SaveKeys::kJsonErrorFormat,
                      Nuvra::Vorpex::StringToUtf8(key).c_str());
        LogError(line);
        // The data in memory may hold more than the file: it is what is kept.
        store->BackUpData();
        ResetData(nullptr);
        LogError(SaveKeys::kJsonResetError);
        NuvraEngine::Application::Quit();
        return nullptr;
    }
}

void SaveStore::Save()
{
    PlayerPrefs::Save();
    if (SaveStore* store = Live())
        store->WriteFile();
}

bool SaveStore::WriteFile()
{
    std::string error;
    if (WriteData(data, GetSavePath(), error))
        return true;
    LogError(SaveKeys::kWriteErrorPrefix + error);
    return false;
}

void SaveStore::BackUpData()
{
    std::string error;
    if (!WriteData(data, GetBackupPath(), error))
        LogError(SaveKeys::kWriteErrorPrefix + error);
}

SaveStore::Data* SaveStore::ReadFile()
{
    const std::string path = GetSavePath();
    Data* read = New<Data>();
    if (!System::IO::File::Exists(path))
        return read;
    std::vector<uint8_t> bytes;
    std::vector<SaveFileEntry> entries;
    std::string error;
    if (!System::IO::File::ReadAllBytes(path, kMaxSaveFileBytes, bytes, error) ||
        !DecodeSaveFile(bytes.data(), bytes.size(), entries, error))
    {
        LogError(SaveKeys::kReadErrorPrefix + error);
        // The next save would overwrite it: keep it where it can be recovered.
        std::string moveError;
        if (!System::IO::File::Move(path, GetBackupPath(), moveError))
            LogError(SaveKeys::kReadErrorPrefix + moveError);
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
    if (version == 0)
        version = PlayerPrefs::GetInt(versionKey, 0);
    if (version == 0)
    {
        data = New<Data>();
        SetEntry(versionKey, SaveValue::FromInt(kCurrentVersion));
        SetEntry(NewString(SaveKeys::kLanguageKey), SaveValue::FromText(GetLanguage()));
        LogInfo("Save store: first start, data version " + std::to_string(kCurrentVersion));
        return;
    }
    if (version > kCurrentVersion)
    {
        LogError(SaveKeys::kNewerVersionError);
        BackUpData();
        ResetData(nullptr);
        LogError(SaveKeys::kNewerVersionResetError);
        return;
    }
    if (version == kCurrentVersion)
    {
        LogInfo("Save store: data version " + std::to_string(version) + " read, " +
                std::to_string(data->keys->GetCount()) + " entries");
        return;
    }
    LogInfo("Save store: migrating data version " + std::to_string(version) + " to " + std::to_string(kCurrentVersion));
    MigrateFromPlayerPrefs();
    if (version < kOldestMigratedVersion)
    {
        StringList* keep = New<StringList>();
        for (const char* key : SaveKeys::kResetKeptKeys)
            keep->Add(NewString(key));
        ResetData(keep);
    }
}

SaveValue* SaveStore::ReadLegacyValue(System::String* key)
{
    const int32_t asInt = PlayerPrefs::GetInt(key, kLegacySentinel);
    if (asInt != kLegacySentinel)
        return SaveValue::FromInt(asInt);
    const float asFloat = PlayerPrefs::GetFloat(key, static_cast<float>(kLegacySentinel));
    if (std::fabs(asFloat - static_cast<float>(kLegacySentinel)) > kLegacyFloatTolerance)
        return SaveValue::FromFloat(asFloat);
    System::String* asText = PlayerPrefs::GetString(key);
    return IsNullOrEmpty(asText) ? nullptr : SaveValue::FromText(asText);
}

void SaveStore::MigrateFromPlayerPrefs()
{
    data = New<Data>();
    Data* keep = New<Data>();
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

    for (int32_t i = 0; i < legacyKeys->GetCount(); ++i)
    {
        System::String* key = (*legacyKeys)[i];
        if (key == nullptr)
            continue;
        SaveValue* value = ReadLegacyValue(key);
        if (value == nullptr)
            continue;
        for (int32_t d = 0; d < direct->GetCount(); ++d)
        {
            if (Units((*direct)[d]) == Units(key))
            {
                ListRemoveAt(direct, d);
                keep->Set(key, value);
                break;
            }
        }
        SetEntry(key, value);
    }

    PlayerPrefs::DeleteAll();
    for (int32_t i = 0; i < keep->keys->GetCount(); ++i)
    {
        System::String* key = (*keep->keys)[i];
        const SaveValue* value = (*keep->values)[i];
        if (value->kind == SaveValue::kInt)
            PlayerPrefs::SetInt(key, value->intValue);
        else if (value->kind == SaveValue::kFloat)
            PlayerPrefs::SetFloat(key, value->floatValue);
        else
            PlayerPrefs::SetString(key, value->text);
    }
    SetEntry(NewString(SaveKeys::kVersionKey), SaveValue::FromInt(kCurrentVersion));
    WriteFile();
}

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
            System::String* key = (*keepList)[i];
            if (SaveValue* value = key != nullptr ? store->GetEntry(key) : nullptr)
                fresh->Set(key, value);
        }
    }
    System::String* language = GetLanguage();
    fresh->Set(NewString(SaveKeys::kVersionKey), SaveValue::FromInt(kCurrentVersion));
    fresh->Set(NewString(SaveKeys::kLanguageKey), SaveValue::FromText(language));
    store->data = fresh;

    if (GetBool(NewString(SaveKeys::kTutorialDoneKey), false, false))
    {
        JsonObjectNode* record = New<JsonObjectNode>();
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

bool SaveStore::TakeResetFlag()
{
    SaveStore* store = Live();
    if (store == nullptr)
        return false;
    const bool raised = store->resetFlag;
    store->resetFlag = false;
    return raised;
}

void SaveStore::DeleteFile()
{
    System::IO::File::Delete(GetSavePath());
}

void SaveStore::DeleteAll()
{
    PlayerPrefs::DeleteAll();
    DeleteFile();
}
} // namespace Game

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
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnApplicationPause)
    VORPEX_METHOD(OnApplicationQuit)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
