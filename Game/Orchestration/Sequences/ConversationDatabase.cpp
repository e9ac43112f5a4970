/*
 * Looks up a spoken line through nested lists, from character to level to lines, and falls back to
 * a default at any gap. PickForCurrentRun gathers the character, level and visit state from the
 * game's services and passes them to PickLine, which does the choosing from its arguments and the
 * stored content. The static Instance is set on waking and cleared on destruction, so callers need
 * a database awake before they ask.
 */
#include "Game/Orchestration/Sequences/ConversationDatabase.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Progression/Stats/ProgressTracker.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <string>

namespace Game
{
using NuvraEngine::Obj;

namespace
{
// The statistics' lifetime category: a visit counts across runs.
constexpr int32_t kLifetimeCategory = 0;

// Reads a list entry, with null for a missing list or an index outside it: in a list of three,
// index 3 or -1 gives null. A slot inside the range may hold null itself, so callers test the
// result either way.
template <class T>
T* EntryAt(System::Collections::Generic::List<T*>* list, int32_t index)
{
    if (list == nullptr || index < 0 || index >= list->GetCount())
        return nullptr;
    return (*list)[index];
}
} // namespace

void ConversationDatabase::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    CharacterLines = Nuvra::Vorpex::New<System::Collections::Generic::List<ConversationCharacterLines*>>();
    ExtraLineTime = 0.15f;
}

void ConversationDatabase::Awake()
{
    // If several databases wake, the latest one takes over.
    Instance = this;
}

void ConversationDatabase::OnDestroy()
{
    // The test protects a successor: if another database has woken before this one is destroyed,
    // Instance already points to that one and must stay.
    if (Instance == this)
        Instance = nullptr;
}

ConversationLine* ConversationDatabase::MakeDefaultLine()
{
    // Each call makes a fresh line, whereas PickLine otherwise hands out the stored object itself;
    // changing that one would change the database's content.
    ConversationLine* line = Nuvra::Vorpex::New<ConversationLine>();
    line->Text = Nuvra::Vorpex::NewString(kDefaultLineText);
    line->Duration = kDefaultLineDuration;
    return line;
}

ConversationLine* ConversationDatabase::PickLine(int32_t character, int32_t level, bool firstTime)
{
    // Levels are counted from 1 and the list from 0: level 3 reads index 2, while 1, 0 and -4 all
    // read index 0.
    const int32_t levelIndex = std::max(0, level - 1);
    ConversationCharacterLines* byCharacter = EntryAt(CharacterLines, character);
    ConversationLevelLines* byLevel = byCharacter != nullptr ? EntryAt(byCharacter->Levels, levelIndex) : nullptr;
    System::Collections::Generic::List<ConversationLine*>* lines = byLevel != nullptr ? byLevel->Lines : nullptr;
    if (lines == nullptr || lines->GetCount() == 0)
        return MakeDefaultLine();
    if (firstTime)
    {
        // List order decides between several flagged lines. If none is flagged, the random choice
        // below applies.
        for (int32_t index = 0; index < lines->GetCount(); ++index)
        {
            ConversationLine* line = (*lines)[index];
            if (line != nullptr && line->FirstTime)
                return line;
        }
    }
    // The upper bound is exclusive, so four lines give an index from 0 to 3. Lines flagged for a
    // first visit stay in this draw and can turn up on later visits.
    ConversationLine* picked = (*lines)[NuvraEngine::Random::Range(0, lines->GetCount())];
    // An empty slot in stored content is a line nobody wrote.
    return picked != nullptr ? picked : MakeDefaultLine();
}

ConversationLine* ConversationDatabase::PickForCurrentRun()
{
    const int32_t character = Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_SelectedCharacter();
    const int32_t level = GameFlowController::get_CurrentLevel();
    const std::string statistic = kVisitStatPrefix + std::to_string(level);
    // For level 2 the statistic read is "LevelVisited2". The current visit must not have been
    // counted yet when this runs; a count already at 1 would make a first visit look like a
    // repeat.
    const bool firstTime =
        ProgressTracker::GetStatValue(Nuvra::Vorpex::NewString(statistic.c_str()), kLifetimeCategory, character) <= 0;
    return PickLine(character, level, firstTime);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ConversationLine, "Game", "ConversationLine", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Sound, kFieldPublic)
    VORPEX_FIELD(Text, kFieldPublic)
    VORPEX_FIELD(Duration, kFieldPublic)
    VORPEX_FIELD(FirstTime, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ConversationLevelLines, "Game", "ConversationLevelLines", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Lines, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ConversationCharacterLines, "Game", "ConversationCharacterLines",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Levels, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ConversationDatabase, "Game", "ConversationDatabase", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(CharacterLines, kFieldPublic)
    VORPEX_FIELD(ExtraLineTime, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(PickLine)
    VORPEX_METHOD(PickForCurrentRun)
VORPEX_END_CLASS()
