// The save store in the running engine: the exact-kind accessors and the
// direct path to the player preferences, the version check on each kind of
// start (first start, a file without version, migration from older
// releases' preferences, a version old enough to reset, a newer version, an
// unreadable file), when the file is written, the corrupt JSON entry, and a
// write that fails keeping the previous file and the data.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Save/SaveFileCodec.h"
#include "Game/Progression/SaveStore.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Platform/Vorpex/ManagedFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::PlayerPrefs;
namespace fs = std::filesystem;

class SaveStoreTests : public CoreArenaTest
{
};

System::String* S(const char* text)
{
    return NewString(text);
}

std::string Describe(const SaveFileEntry& entry)
{
    std::string key(entry.m_Key.begin(), entry.m_Key.end());
    switch (entry.m_Kind)
    {
    case SaveValueKind::Int:
        return key + "=" + std::to_string(entry.m_Int);
    case SaveValueKind::Float:
    {
        char number[32];
        std::snprintf(number, sizeof(number), "%g", static_cast<double>(entry.m_Float));
        return key + "=" + number + "f";
    }
    case SaveValueKind::Text:
        return key + "='" + std::string(entry.m_Text.begin(), entry.m_Text.end()) + "'";
    }
    return key;
}

// The store's entries in order, "key=1", "key=0.5f", "key='text'".
std::string Entries(SaveStore* store)
{
    std::string line;
    for (int32_t i = 0; i < store->data->keys->GetCount(); ++i)
    {
        const SaveValue* value = (*store->data->values)[i];
        SaveFileEntry entry;
        System::String* key = (*store->data->keys)[i];
        entry.m_Key.assign(key->GetChars(), static_cast<size_t>(key->GetLength()));
        entry.m_Kind = static_cast<SaveValueKind>(value->kind);
        entry.m_Int = value->intValue;
        entry.m_Float = value->floatValue;
        if (value->text != nullptr)
            entry.m_Text.assign(value->text->GetChars(), static_cast<size_t>(value->text->GetLength()));
        line += (line.empty() ? "" : " ") + Describe(entry);
    }
    return line;
}

// A file's entries the same way; "none" when there is no file,
// "unreadable" when it does not decode.
std::string FileEntries(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!fs::exists(path))
        return "none";
    std::vector<SaveFileEntry> entries;
    if (!System::IO::File::ReadAllBytes(path, kMaxSaveFileBytes, bytes, error) ||
        !DecodeSaveFile(bytes.data(), bytes.size(), entries, error))
        return "unreadable";
    std::string line;
    for (const SaveFileEntry& entry : entries)
        line += (line.empty() ? "" : " ") + Describe(entry);
    return line;
}

void WriteSaveFile(const std::vector<SaveFileEntry>& entries)
{
    const std::vector<uint8_t> bytes = EncodeSaveFile(entries);
    std::string error;
    System::IO::File::WriteAllBytes(SaveStore::GetSavePath(), bytes.data(), bytes.size(), error);
}

SaveFileEntry Int(const char16_t* key, int32_t value)
{
    SaveFileEntry entry;
    entry.m_Key = key;
    entry.m_Int = value;
    return entry;
}

// Each scenario starts from empty preferences and no files.
void Clean()
{
    PlayerPrefs::DeleteAll();
    fs::remove_all(SaveStore::GetSavePath());
    for (int number = 1; number <= 6; ++number)
        fs::remove_all(SaveStore::GetBackupPath(number));
    fs::remove(fs::path(SaveStore::GetSavePath()).parent_path() / "preferences-backup.sav");
}

SaveStore* Wake()
{
    return NuvraEngine::GameObject::New(S("Save Store"))->AddComponent<SaveStore>();
}

void Accessors(GameArena&)
{
    Clean();
    SaveStore* store = Wake();
    SaveStore::SetInt(S("i"), 2, false);
    SaveStore::SetFloat(S("f"), 0.5f, false);
    SaveStore::SetString(S("s"), S("text"), false);
    Trace("int as float %g, float as int %d, int %d, float %g", SaveStore::GetFloat(S("i"), -1, false),
          SaveStore::GetInt(S("f"), -1, false), SaveStore::GetInt(S("i"), -1, false),
          SaveStore::GetFloat(S("f"), -1, false));
    Trace("string: missing '%s' of int %s text '%s'; or default: missing '%s' of int '%s'",
          Utf8(SaveStore::GetString(S("none"), false)).c_str(), Utf8(SaveStore::GetString(S("i"), false)).c_str(),
          Utf8(SaveStore::GetString(S("s"), false)).c_str(),
          Utf8(SaveStore::GetStringOrDefault(S("none"), S("d"), false)).c_str(),
          Utf8(SaveStore::GetStringOrDefault(S("i"), S("d"), false)).c_str());
    Trace("bool of 2 %d, of float %d, of missing %d", SaveStore::GetBool(S("i"), true, false),
          SaveStore::GetBool(S("f"), true, false), SaveStore::GetBool(S("none"), true, false));
    SaveStore::SetBool(S("i"), true, false);
    Trace("bool set %d, replaced kind: string %s", SaveStore::GetBool(S("i"), false, false),
          Utf8(SaveStore::GetString(S("i"), false)).c_str());

    // The direct path reaches the player preferences only.
    SaveStore::SetInt(S("direct"), 7, true);
    SaveStore::SetFloat(S("directFloat"), 1.5f, true);
    SaveStore::SetString(S("directText"), S("t"), true);
    Trace("direct: prefs %d %g '%s', store %d", PlayerPrefs::GetInt(S("direct")),
          PlayerPrefs::GetFloat(S("directFloat")), Utf8(PlayerPrefs::GetString(S("directText"))).c_str(),
          SaveStore::GetInt(S("direct"), -1, false));
    Trace("direct reads: %d %g '%s' bool %d, missing string '%s'", SaveStore::GetInt(S("direct"), -1, true),
          SaveStore::GetFloat(S("directFloat"), -1, true), Utf8(SaveStore::GetString(S("directText"), true)).c_str(),
          SaveStore::GetBool(S("direct"), true, true), Utf8(SaveStore::GetString(S("none"), true)).c_str());
    Trace("not direct in prefs: %d", PlayerPrefs::HasKey(S("i")));
    Trace("store: %s", Entries(store).c_str());
}

TEST_F(SaveStoreTests, AccessorsReadOnlyTheirOwnKindAndDirectCallsReachOnlyThePreferences)
{
    const ArenaRun run = Run(&Accessors);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 int as float -1, float as int -1, int 2, float 0.5",
        "0 string: missing '' of int <null> text 'text'; or default: missing 'd' of int 'd'",
        "0 bool of 2 0, of float 1, of missing 1",
        "0 bool set 1, replaced kind: string <null>",
        "0 direct: prefs 7 1.5 't', store -1",
        "0 direct reads: 7 1.5 't' bool 0, missing string ''",
        "0 not direct in prefs: 0",
        "0 store: dataVersion=9 language='en' i=1 f=0.5f s='text'",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

int s_PreferenceSaves = 0;
void CountPreferenceSave()
{
    ++s_PreferenceSaves;
}

void FirstStartAndWrites(GameArena&)
{
    Clean();
    Nuvra::RegisterInternalCall("NuvraEngine.PlayerPrefs::Save", &CountPreferenceSave);
    SaveStore* store = Wake();
    Trace("first start: %s; file %s", Entries(store).c_str(), FileEntries(SaveStore::GetSavePath()).c_str());
    SaveStore::SetInt(S("coins"), 3, false);
    store->OnApplicationPause(false);
    Trace("pause false: file %s", FileEntries(SaveStore::GetSavePath()).c_str());
    store->OnApplicationPause(true);
    Trace("pause true: file %s", FileEntries(SaveStore::GetSavePath()).c_str());
    SaveStore::SetInt(S("coins"), 4, false);
    store->OnApplicationQuit();
    Trace("quit: file %s; preferences saved %d times", FileEntries(SaveStore::GetSavePath()).c_str(),
          s_PreferenceSaves);
    SaveStore::SetInt(S("coins"), 5, false);
    SaveStore::Save();
    Trace("save: file %s; preferences saved %d times", FileEntries(SaveStore::GetSavePath()).c_str(),
          s_PreferenceSaves);
}

// A file without a version entry, while the preferences hold 9: kept.
void NoVersionEntry(GameArena&)
{
    Clean();
    PlayerPrefs::SetInt(S("dataVersion"), 9);
    WriteSaveFile({Int(u"coins", 12)});
    Trace("no version entry: %s", Entries(Wake()).c_str());
}

TEST_F(SaveStoreTests, AFirstStartHoldsVersionAndLanguageAndWritesOnlyOnASaveAPauseOrQuit)
{
    const ArenaRun run = Run(&FirstStartAndWrites);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 first start: dataVersion=9 language='en'; file none",
        "0 pause false: file none",
        "0 pause true: file dataVersion=9 language='en' coins=3",
        "0 quit: file dataVersion=9 language='en' coins=4; preferences saved 0 times",
        "0 save: file dataVersion=9 language='en' coins=5; preferences saved 1 times",
    };
    EXPECT_EQ(run.m_Trace, expected);

    const ArenaRun kept = Run(&NoVersionEntry);
    ASSERT_EQ(kept.m_ExitCode, 0) << ::testing::PrintToString(kept.m_Log);
    EXPECT_TRUE(ScenarioLog(kept).empty()) << ::testing::PrintToString(ScenarioLog(kept));
    EXPECT_EQ(kept.m_Trace, std::vector<std::string>{"0 no version entry: coins=12"});
}

void SecondStore(GameArena& arena)
{
    Clean();
    SaveStore* first = Wake();
    SaveStore::SetInt(S("coins"), 8, false);
    NuvraEngine::GameObject* scene = NuvraEngine::GameObject::New(S("Later Scene"));
    NuvraEngine::GameObject* copy = NuvraEngine::GameObject::New(S("Second Store"));
    copy->get_transform()->set_parent(scene->get_transform());
    copy->AddComponent<SaveStore>();
    arena.StepFrames(1);
    Trace("instance is first %d, its parent '%s', second alive %d, coins %d", SaveStore::get_Instance() == first,
          Utf8(first->get_transform()->get_parent()->get_gameObject()->get_name()).c_str(),
          NuvraEngine::Object::op_Implicit(copy), SaveStore::GetInt(S("coins"), -1, false));
}

TEST_F(SaveStoreTests, ASecondStoreHandsItsPlaceToTheFirstAndDestroysItself)
{
    const ArenaRun run = Run(&SecondStore);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"1 instance is first 1, its parent 'Later Scene', second alive 0, "
                                                    "coins 8"});
}

// Older releases' preferences: an index of five keys, among them a direct
// setting and the two legacy sentinels.
void LegacyPreferences(int32_t version)
{
    Clean();
    PlayerPrefs::SetInt(S("dataVersion"), version);
    PlayerPrefs::SetString(S("keyIndex"), S("{\"count\":7,\"key0\":\"coins\",\"key1\":\"musicVolume\",\"key2\":"
                                            "\"name\",\"key3\":\"minusInt\",\"key4\":\"nearFloat\",\"key5\":"
                                            "\"tutorialDone\",\"key6\":\"absent\"}"));
    PlayerPrefs::SetInt(S("coins"), 40);
    PlayerPrefs::SetFloat(S("musicVolume"), 0.5f);
    PlayerPrefs::SetString(S("name"), S("Ada"));
    PlayerPrefs::SetInt(S("minusInt"), -1111);
    PlayerPrefs::SetFloat(S("nearFloat"), -1110.995f);
    PlayerPrefs::SetInt(S("tutorialDone"), 1);
}

void Migration(GameArena&)
{
    LegacyPreferences(8);
    SaveStore* store = Wake();
    Trace("version 8: %s", Entries(store).c_str());
    Trace("prefs: music %g coins %d index %d version %d", PlayerPrefs::GetFloat(S("musicVolume"), -1),
          PlayerPrefs::HasKey(S("coins")), PlayerPrefs::HasKey(S("keyIndex")), PlayerPrefs::HasKey(S("dataVersion")));
    Trace("file: %s", FileEntries(SaveStore::GetSavePath()).c_str());
    Trace("reset flag %d", SaveStore::TakeResetFlag());
}

void MigrationThenReset(GameArena&)
{
    LegacyPreferences(5);
    SaveStore* store = Wake();
    Trace("version 5: %s", Entries(store).c_str());
    Trace("file: %s", FileEntries(SaveStore::GetSavePath()).c_str());
    const bool first = SaveStore::TakeResetFlag();
    const bool second = SaveStore::TakeResetFlag();
    Trace("reset flag %d then %d", first, second);
}

TEST_F(SaveStoreTests, OlderReleasesPreferencesMigrateAndVersionsBelowEightAreAlsoReset)
{
    const ArenaRun migrated = Run(&Migration);
    ASSERT_EQ(migrated.m_ExitCode, 0) << ::testing::PrintToString(migrated.m_Log);
    EXPECT_TRUE(ScenarioLog(migrated).empty()) << ::testing::PrintToString(ScenarioLog(migrated));
    // -1111 as int and -1110.995 as float fall through to the text test and
    // are skipped; the direct setting alone goes back to the preferences.
    const std::vector<std::string> expectedMigration = {
        "0 version 8: coins=40 musicVolume=0.5f name='Ada' tutorialDone=1 dataVersion=9",
        "0 prefs: music 0.5 coins 0 index 0 version 0",
        "0 file: coins=40 musicVolume=0.5f name='Ada' tutorialDone=1 dataVersion=9",
        "0 reset flag 0",
    };
    EXPECT_EQ(migrated.m_Trace, expectedMigration);

    const ArenaRun reset = Run(&MigrationThenReset);
    ASSERT_EQ(reset.m_ExitCode, 0) << ::testing::PrintToString(reset.m_Log);
    EXPECT_TRUE(ScenarioLog(reset).empty()) << ::testing::PrintToString(ScenarioLog(reset));
    // The tutorial survived, so the character record is rebuilt and flagged.
    const std::string record = "characterRecord='{\"rank0\":1,\"rank1\":1,\"points0\":0,\"points1\":0,\"points2\":0,"
                               "\"points3\":0,\"spent0\":0,\"spent1\":0}'";
    const std::vector<std::string> expectedReset = {
        "0 version 5: tutorialDone=1 dataVersion=9 language='en' " + record,
        "0 file: tutorialDone=1 dataVersion=9 language='en' " + record,
        "0 reset flag 1 then 0",
    };
    EXPECT_EQ(reset.m_Trace, expectedReset);
}

void NewerVersion(GameArena&)
{
    Clean();
    WriteSaveFile({Int(u"dataVersion", 12), Int(u"coins", 5)});
    SaveStore* store = Wake();
    Trace("version 12: %s; file %s; copy %s", Entries(store).c_str(), FileEntries(SaveStore::GetSavePath()).c_str(),
          FileEntries(SaveStore::GetBackupPath()).c_str());
}

void UnreadableFile(GameArena&)
{
    Clean();
    const std::string garbage = "not a save file at all";
    std::string error;
    System::IO::File::WriteAllBytes(SaveStore::GetSavePath(), reinterpret_cast<const uint8_t*>(garbage.data()),
                                    garbage.size(), error);
    PlayerPrefs::SetInt(S("dataVersion"), 9);
    SaveStore* store = Wake();
    std::vector<uint8_t> copy;
    System::IO::File::ReadAllBytes(SaveStore::GetBackupPath(), 1024, copy, error);
    Trace("unreadable: %s; file %s; copy '%s'", Entries(store).c_str(), FileEntries(SaveStore::GetSavePath()).c_str(),
          std::string(copy.begin(), copy.end()).c_str());
}

TEST_F(SaveStoreTests, ANewerVersionOrAnUnreadableFileIsKeptAsACopyBeforeTheStoreStartsOver)
{
    const ArenaRun newer = Run(&NewerVersion);
    ASSERT_EQ(newer.m_ExitCode, 0) << ::testing::PrintToString(newer.m_Log);
    EXPECT_EQ(newer.m_Trace, std::vector<std::string>{"0 version 12: dataVersion=9 language='en'; file dataVersion=9 "
                                                      "language='en'; copy dataVersion=12 coins=5"});
    ASSERT_EQ(ScenarioLog(newer).size(), 2u) << ::testing::PrintToString(ScenarioLog(newer));
    EXPECT_EQ(ScenarioLog(newer)[0].rfind("0 error ", 0), 0u);
    EXPECT_EQ(ScenarioLog(newer)[1].rfind("0 error ", 0), 0u);

    const ArenaRun unreadable = Run(&UnreadableFile);
    ASSERT_EQ(unreadable.m_ExitCode, 0) << ::testing::PrintToString(unreadable.m_Log);
    // Read as missing: the preferences' version 9 keeps the (empty) data.
    EXPECT_EQ(unreadable.m_Trace,
              std::vector<std::string>{"0 unreadable: ; file none; copy 'not a save file at all'"});
    ASSERT_EQ(ScenarioLog(unreadable).size(), 1u) << ::testing::PrintToString(ScenarioLog(unreadable));
    EXPECT_EQ(ScenarioLog(unreadable)[0].rfind("0 error The save file could not be read: the file is not a save "
                                               "file. Nothing is lost: a copy is kept as /",
                                               0),
              0u)
        << ScenarioLog(unreadable)[0];
}

int s_QuitRequests = 0;
void CountQuit()
{
    ++s_QuitRequests;
}

void CorruptJson(GameArena&)
{
    Clean();
    Nuvra::RegisterInternalCall("NuvraEngine.Application::Quit", &CountQuit);
    SaveStore* store = Wake();
    JsonObjectNode* record = Nuvra::Vorpex::New<JsonObjectNode>();
    record->Set(S("name"), JsonValueNode::FromText(S("say \"hi\" \\ back")));
    SaveStore::SetJson(S("record"), record);
    JsonObjectNode* read = SaveStore::GetJson(S("record"));
    const bool missing = SaveStore::GetJson(S("none")) == nullptr;
    Trace("round trip '%s', missing %d", Utf8(read->GetText(S("name"))).c_str(), missing);
    store->WriteFile();

    SaveStore::SetString(S("coins"), S("12"), false);
    // Cut short, and a number past any double: each is that entry's loss only.
    const char* damaged[] = {"{\"name\":", "{\"scale\":1e400}"};
    for (const char* text : damaged)
    {
        SaveStore::SetString(S("touchLayout"), S(text), false);
        const bool answeredNull = SaveStore::GetJson(S("touchLayout")) == nullptr;
        Trace("damaged %s: null %d, quit %d; store %s; again null %d", text, answeredNull, s_QuitRequests,
              Entries(store).c_str(), SaveStore::GetJson(S("touchLayout")) == nullptr);
    }
    Trace("file %s; copies hold it %d %d", FileEntries(SaveStore::GetSavePath()).c_str(),
          FileEntries(SaveStore::GetBackupPath(1)).find("touchLayout='{\"name\":'") != std::string::npos,
          FileEntries(SaveStore::GetBackupPath(2)).find("touchLayout='{\"scale\":1e400}'") != std::string::npos);
}

TEST_F(SaveStoreTests, ADamagedJsonEntryIsCopiedAndReadAsAbsentWhileTheRestOfTheStorePlaysOn)
{
    const ArenaRun run = Run(&CorruptJson);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::string kept =
        "dataVersion=9 language='en' record='{\"name\":\"say \\u0022hi\\u0022 \\u005C back\"}' coins='12'";
    const std::vector<std::string> expected = {
        "0 round trip 'say \"hi\" \\ back', missing 1",
        "0 damaged {\"name\":: null 1, quit 0; store " + kept + "; again null 1",
        "0 damaged {\"scale\":1e400}: null 1, quit 0; store " + kept + "; again null 1",
        "0 file " + kept.substr(0, kept.find(" coins")) + "; copies hold it 1 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Per damaged entry: the parser's own line and the entry's, naming the copy.
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[1].rfind("0 error The saved document \"touchLayout\" could not be read; it is read as absent. "
                           "Nothing is lost: a copy is kept as /",
                           0),
              0u)
        << log[1];
}

// Files named "<file>.XXXXXX" beside the file: a write's temporary files.
int TemporaryFilesBeside(const std::string& path)
{
    int count = 0;
    const std::string prefix = fs::path(path).filename().string() + ".";
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path).parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.path().filename().string().size() == prefix.size() + 6)
            ++count;
    return count;
}

void FailedWrite(GameArena&)
{
    Clean();
    SaveStore* store = Wake();
    SaveStore::SetInt(S("coins"), 1, false);
    SaveStore::Save();
    // A disk that takes no more than 16 bytes of a file: the write cannot complete.
    struct rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    SaveStore::SetInt(S("coins"), 2, false);
    SaveStore::Save();
    setrlimit(RLIMIT_FSIZE, &previous);
    Trace("after a failed save: file %s; store %s; temporary files left %d", FileEntries(SaveStore::GetSavePath()).c_str(),
          Entries(store).c_str(), TemporaryFilesBeside(SaveStore::GetSavePath()));
    SaveStore::Save();
    Trace("next save: file %s", FileEntries(SaveStore::GetSavePath()).c_str());
}

TEST_F(SaveStoreTests, ASaveThatCannotCompleteIsLoggedAndKeepsThePreviousFileAndTheData)
{
    const ArenaRun run = Run(&FailedWrite);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 after a failed save: file dataVersion=9 language='en' coins=1; store dataVersion=9 language='en' coins=2; "
        "temporary files left 0",
        "0 next save: file dataVersion=9 language='en' coins=2",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0].rfind("0 error The save file could not be written: Could not write", 0), 0u) << log[0];
}

// --- Lasting data under faults --------------------------------------------------------

std::string Folder()
{
    return fs::path(SaveStore::GetSavePath()).parent_path().string();
}

std::string PreferencesCopy()
{
    return FileEntries(Folder() + "/preferences-backup.sav");
}

SaveFileEntry Text(const char16_t* key, const char16_t* value)
{
    SaveFileEntry entry;
    entry.m_Key = key;
    entry.m_Kind = SaveValueKind::Text;
    entry.m_Text = value;
    return entry;
}

// A file of an older version beside older releases' preferences: the file's
// entries win over the preferences', nothing is discarded before both are
// copied, and the preferences the file does not take (the controller maps,
// the calibration) stay.
void OlderVersion(int32_t version)
{
    Clean();
    WriteSaveFile({Int(u"dataVersion", version), Int(u"coins", 12), Text(u"name", u"Ada")});
    PlayerPrefs::SetString(S("keyIndex"), S("{\"count\":2,\"key0\":\"coins\",\"key1\":\"gems\"}"));
    PlayerPrefs::SetInt(S("coins"), 40);
    PlayerPrefs::SetInt(S("gems"), 3);
    PlayerPrefs::SetString(S("inputMap0"), S("fire=space"));
    PlayerPrefs::SetFloat(S("stickCalibration"), 0.25f);
    SaveStore* store = Wake();
    Trace("version %d: store %s; file %s", version, Entries(store).c_str(), FileEntries(SaveStore::GetSavePath()).c_str());
    Trace("copy %s; preferences copy %s", FileEntries(SaveStore::GetBackupPath()).c_str(), PreferencesCopy().c_str());
    Trace("preferences: map '%s' calibration %g coins %d gems %d index %d", Utf8(PlayerPrefs::GetString(S("inputMap0"))).c_str(),
          PlayerPrefs::GetFloat(S("stickCalibration"), -1), PlayerPrefs::HasKey(S("coins")),
          PlayerPrefs::HasKey(S("gems")), PlayerPrefs::HasKey(S("keyIndex")));
}

void VersionEight(GameArena&)
{
    OlderVersion(8);
}
void VersionFive(GameArena&)
{
    OlderVersion(5);
}
void VersionMinusThree(GameArena&)
{
    OlderVersion(-3);
}

// No version entry and none in the preferences: kept, then a fresh start.
void NoVersionAnywhere(GameArena&)
{
    Clean();
    WriteSaveFile({Int(u"coins", 12)});
    SaveStore* store = Wake();
    store->WriteFile();
    Trace("store %s; file %s; copy %s", Entries(store).c_str(), FileEntries(SaveStore::GetSavePath()).c_str(),
          FileEntries(SaveStore::GetBackupPath()).c_str());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Bad start after bad start: each file is kept under its own name, none
// replaced, up to the cap; past it the copies stay as they are.
void BadStartsInARow(GameArena&)
{
    Clean();
    SaveStore* store = Wake();
    for (int start = 1; start <= 6; ++start)
    {
        WriteBytes(SaveStore::GetSavePath(), "damaged " + std::to_string(start));
        store->CheckVersion();
    }
    std::string copies;
    for (int number = 1; number <= 6; ++number)
        copies += (number > 1 ? ", " : "") + (fs::exists(SaveStore::GetBackupPath(number)) ? "'" + Bytes(SaveStore::GetBackupPath(number)) + "'" : std::string("none"));
    Trace("copies %s", copies.c_str());
}

// What stands in the save's place instead of a file is reported and kept
// aside, and the start does not wait on it.
void NotAFile(GameArena&)
{
    const std::string path = SaveStore::GetSavePath();
    const char* kinds[] = {"folder", "fifo", "dangling link"};
    SaveStore* store = nullptr;
    for (const char* kind : kinds)
    {
        Clean();
        if (std::string(kind) == "folder")
            fs::create_directory(path);
        else if (std::string(kind) == "fifo")
            mkfifo(path.c_str(), 0600);
        else
            fs::create_symlink(Folder() + "/nowhere", path);
        if (store == nullptr)
            store = Wake();
        else
            store->CheckVersion();
        store->WriteFile();
        const fs::file_status kept = fs::symlink_status(SaveStore::GetBackupPath());
        Trace("%s: store %s; file %s; kept as a %s", kind, Entries(store).c_str(), FileEntries(path).c_str(),
              fs::is_directory(kept) ? "folder" : fs::is_fifo(kept) ? "fifo" : fs::is_symlink(kept) ? "link" : "nothing");
    }
    Clean();
}

// The persistent folder cannot be made (a plain file holds its name):
// nothing lasting is written or read, nowhere, and it is said once.
void NoPersistentFolder(GameArena&)
{
    Clean();
    const std::string folder = Folder();
    fs::remove_all(folder);
    WriteBytes(folder, "a plain file");
    fs::remove("/progress.sav");
    SaveStore* store = Wake();
    SaveStore::SetInt(S("coins"), 3, false);
    SaveStore::Save();
    store->OnApplicationQuit();
    Trace("store %s; save path '%s'; root has a save %d, a snapshot %d", Entries(store).c_str(),
          SaveStore::GetSavePath().c_str(), fs::exists("/progress.sav"), fs::exists("/run.snapshot"));
    fs::remove("/progress.sav");
    fs::remove(folder);
    fs::create_directories(folder);
}

TEST_F(SaveStoreTests, OlderVersionsKeepTheFilesEntriesAndCopyTheFileAndThePreferencesBeforeAnythingIsDiscarded)
{
    struct Case
    {
        GameArena::Scenario m_Scenario;
        std::vector<std::string> m_Trace;
    };
    const std::string copies = "copy dataVersion=%d coins=12 name='Ada'; preferences copy coins=40 gems=3 "
                               "keyIndex='{\"count\":2,\"key0\":\"coins\",\"key1\":\"gems\"}'";
    const auto copyLine = [&](int version) {
        std::string line = copies;
        return "0 " + line.replace(line.find("%d"), 2, std::to_string(version));
    };
    const std::string preferences = "0 preferences: map 'fire=space' calibration 0.25 coins 0 gems 0 index 0";
    const std::string reset = "dataVersion=9 language='en'";
    const Case cases[] = {
        {&VersionEight,
         {"0 version 8: store coins=12 gems=3 name='Ada' dataVersion=9; file coins=12 gems=3 name='Ada' dataVersion=9",
          copyLine(8), preferences}},
        {&VersionFive, {"0 version 5: store " + reset + "; file " + reset, copyLine(5), preferences}},
        {&VersionMinusThree, {"0 version -3: store " + reset + "; file " + reset, copyLine(-3), preferences}},
    };
    for (const Case& test : cases)
    {
        const ArenaRun run = Run(test.m_Scenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, test.m_Trace);
        EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    }
}

TEST_F(SaveStoreTests, DamagedAndMisplacedFilesAreKeptAsideUnderNamesNeverReplacedAndNothingIsWrittenAtTheRoot)
{
    const ArenaRun noVersion = Run(&NoVersionAnywhere);
    ASSERT_EQ(noVersion.m_ExitCode, 0) << ::testing::PrintToString(noVersion.m_Log);
    EXPECT_EQ(noVersion.m_Trace, std::vector<std::string>{"0 store dataVersion=9 language='en'; file dataVersion=9 "
                                                          "language='en'; copy coins=12"});
    ASSERT_EQ(ScenarioLog(noVersion).size(), 1u) << ::testing::PrintToString(ScenarioLog(noVersion));
    EXPECT_EQ(ScenarioLog(noVersion)[0].rfind("0 error The save file holds no data version; the store starts fresh. "
                                              "Nothing is lost: a copy is kept as /",
                                              0),
              0u)
        << ScenarioLog(noVersion)[0];

    const ArenaRun row = Run(&BadStartsInARow);
    ASSERT_EQ(row.m_ExitCode, 0) << ::testing::PrintToString(row.m_Log);
    EXPECT_EQ(row.m_Trace, std::vector<std::string>{"0 copies 'damaged 1', 'damaged 2', 'damaged 3', 'damaged 4', "
                                                    "'damaged 5', none"});
    const std::vector<std::string> rowLog = ScenarioLog(row);
    ASSERT_EQ(rowLog.size(), 7u) << ::testing::PrintToString(rowLog);
    EXPECT_NE(rowLog[5].find("no further copy is kept beside /"), std::string::npos) << rowLog[5];
    EXPECT_NE(rowLog[6].find("No copy could be kept."), std::string::npos) << rowLog[6];

    const ArenaRun kinds = Run(&NotAFile);
    ASSERT_EQ(kinds.m_ExitCode, 0) << ::testing::PrintToString(kinds.m_Log);
    const std::string fresh = "store dataVersion=9 language='en'; file dataVersion=9 language='en'";
    const std::vector<std::string> expectedKinds = {"0 folder: " + fresh + "; kept as a folder",
                                                    "0 fifo: " + fresh + "; kept as a fifo",
                                                    "0 dangling link: " + fresh + "; kept as a link"};
    EXPECT_EQ(kinds.m_Trace, expectedKinds);
    EXPECT_EQ(ScenarioLog(kinds).size(), 3u) << ::testing::PrintToString(ScenarioLog(kinds));

    const ArenaRun noFolder = Run(&NoPersistentFolder);
    ASSERT_EQ(noFolder.m_ExitCode, 0) << ::testing::PrintToString(noFolder.m_Log);
    EXPECT_EQ(noFolder.m_Trace, std::vector<std::string>{"0 store dataVersion=9 language='en' coins=3; save path ''; "
                                                         "root has a save 0, a snapshot 0"});
    const std::vector<std::string> noFolderLog = ScenarioLog(noFolder);
    ASSERT_EQ(noFolderLog.size(), 1u) << ::testing::PrintToString(noFolderLog);
    EXPECT_NE(noFolderLog[0].find("cannot be made; nothing is saved or read this session"), std::string::npos)
        << noFolderLog[0];
}
} // namespace
} // namespace Game::Testing
