// The key capture store in the running arena: the defaults its rows give,
// a key taken from whichever action had it, Escape refused, the saved
// primary keys read back over the defaults (a name or number that is no
// key skipped), and the keyboard table answering from the store once it
// woke.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Progression/SaveStore.h"
#include "Game/UI/KeyBindingTable.h"
#include "Game/UI/Panels/Bindings/KeyCapture.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Takes a key capture store through assigning, saving, loading and resetting, and records the
// results as trace lines that the test compares whole and in order. The steps build on one
// another: the keys left by the assignments are what is saved, and the loads read that save or the
// damaged one put in its place. The state is read through the static current bindings, which this
// function prints as action=first/second, with 0 for no key and empty text while there are no
// bindings.
std::string Bindings()
{
    std::string text;
    KeyCapture::Bindings* current = KeyCapture::current;
    for (int32_t i = 0; current != nullptr && i < current->keys->GetCount(); ++i)
    {
        KeyBindingPair* pair = current->GetValueAt(i);
        text += (i > 0 ? " " : "") + Utf8((*current->keys)[i]) + "=" + std::to_string(pair->primary) + "/" +
                std::to_string(pair->secondary);
    }
    return text;
}

// The object stays inactive until its rows are filled, because the store takes its defaults from
// them when it wakes. Activating it first would wake it with an empty list.
KeyCapture* MakeStore()
{
    GameObject* go = GameObject::New(NewString("Keys"));
    go->SetActive(false);
    auto* capture = go->AddComponent<KeyCapture>();
    const struct
    {
        const char* m_Name;
        int32_t m_Primary, m_Secondary;
    } rows[] = {{"Jump", 32, 0}, {"Fire", 323, 324}, {"MoveUp", 119, 273}};
    for (const auto& row : rows)
    {
        auto* entry = Nuvra::Vorpex::New<KeyBindingDefault>();
        entry->actionName = NewString(row.m_Name);
        entry->primary = row.m_Primary;
        entry->secondary = row.m_Secondary;
        capture->defaultList->rows->Add(entry);
    }
    go->SetActive(true);
    return capture;
}

void Rebinding(GameArena& arena)
{
    // Stored preferences outlast a run, so they are cleared before the save store and the key
    // store exist; old bindings could otherwise replace the defaults.
    NuvraEngine::PlayerPrefs::DeleteAll();
    GameObject::New(NewString("Save Store"))->AddComponent<SaveStore>();
    // Read before the store is made, so this pair comes from the table itself.
    const KeyBinding* before = KeyBindingTable::Find(KeyBindingTable::kMoveUp);
    Trace("table before the store: MoveUp %d/%d", before->m_First, before->m_Second);
    MakeStore();
    arena.StepFrames(1);
    Trace("defaults: %s", Bindings().c_str());

    System::String* jump = NewString("Jump");
    System::String* up = NewString("MoveUp");
    // Traces the whole set after an attempt, so a key taken from another action shows as well as
    // the one assigned.
    const auto assign = [](const char* what, System::String* action, int32_t code) {
        const bool assigned = KeyCapture::AssignKey(KeyCapture::current, action, code);
        Trace("%s %d: %s", what, assigned, Bindings().c_str());
    };
    // Refused: the call returns false and Jump keeps 32.
    assign("Escape to Jump", jump, 27);
    // Fire's second key goes to Jump, then Jump's first key to MoveUp.
    assign("324 to Jump", jump, 324);
    // An assignment replaces the first key only: MoveUp goes from 119/273 to 324/273, and Jump,
    // which held 324, is left with 0/0.
    assign("324 to MoveUp", up, 324);
    // Looked up again, since the table now answers from the store. MoveDown has no row there, so
    // its lookup gives null.
    const KeyBinding* live = KeyBindingTable::Find(KeyBindingTable::kMoveUp);
    Trace("table from the store: MoveUp %d/%d, unknown to the store %d", live->m_First, live->m_Second,
          KeyBindingTable::Find(KeyBindingTable::kMoveDown) == nullptr);

    KeyCapture::SaveBindings();
    Trace("saved %s", Utf8(SaveStore::GetJson(NewString(KeyCapture::kBindingsKey))->ToString()).c_str());
    // Only the first keys are kept: the second ones come back from the defaults.
    KeyCapture::current->Get(NewString("MoveUp"))->secondary = 99;
    KeyCapture::LoadBindings();
    Trace("loaded: %s", Bindings().c_str());

    // A misspelt name and a number past the keys are skipped; the rest loads.
    SaveStore::SetJson(NewString(KeyCapture::kBindingsKey),
                       JsonObjectNode::Parse(NewString(R"({"Jump_key":"Spcae","Fire_key":"600","MoveUp_key":"D"})")));
    // Loading starts from the defaults and not from the current keys: Jump was 0/0 and returns to
    // 32/0, while the valid D gives MoveUp 100.
    KeyCapture::LoadBindings();
    Trace("damaged save: %s", Bindings().c_str());
    Trace("no entry: held %d, primary %d", KeyCapture::IsHeld(NewString("Nope")),
          KeyCapture::GetPrimaryKey(NewString("Nope")));
    // Starts at -1 so that the 0 in the trace shows the call writes the code even when it reports
    // no key.
    int32_t code = -1;
    const bool pressed = KeyCapture::TryGetPressedKey(code);
    Trace("outside the GUI pass: pressed %d, code %d", pressed, code);
    // Resetting also saves: the stored text read next holds the default names in place of the
    // damaged entries.
    KeyCapture::ResetToDefaults();
    Trace("reset: %s, saved %s", Bindings().c_str(),
          Utf8(SaveStore::GetJson(NewString(KeyCapture::kBindingsKey))->ToString()).c_str());
}

TEST_F(CoreArenaTest, KeyCaptureGivesAKeyToOneActionKeepsTheFirstKeysAndSkipsWhatNamesNoKey)
{
    const ArenaRun run = Run(&Rebinding);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the frame: 0 before the single StepFrames call and 1 for the rest, so
    // later steps need no further frame to take effect.
    const std::vector<std::string> expected = {
        "0 table before the store: MoveUp 119/273",
        "1 defaults: Jump=32/0 Fire=323/324 MoveUp=119/273",
        "1 Escape to Jump 0: Jump=32/0 Fire=323/324 MoveUp=119/273",
        "1 324 to Jump 1: Jump=324/0 Fire=323/0 MoveUp=119/273",
        "1 324 to MoveUp 1: Jump=0/0 Fire=323/0 MoveUp=324/273",
        "1 table from the store: MoveUp 324/273, unknown to the store 1",
        R"(1 saved {"Jump_key":"None","Fire_key":"Mouse0","MoveUp_key":"Mouse1"})",
        "1 loaded: Jump=0/0 Fire=323/0 MoveUp=324/273",
        "1 damaged save: Jump=32/0 Fire=323/324 MoveUp=100/273",
        "1 no entry: held 0, primary 0",
        "1 outside the GUI pass: pressed 0, code 0",
        R"(1 reset: Jump=32/0 Fire=323/324 MoveUp=119/273, saved {"Jump_key":"Space","Fire_key":"Mouse0","MoveUp_key":"W"})",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
