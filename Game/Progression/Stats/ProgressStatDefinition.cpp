/*
 * Describes a statistic and turns that description into the definitions, ids and stored values
 * that live statistics use. A group stands for several statistics, one per variant, and Expand or
 * GetIds resolves it before use; ForCharacter makes the definition of one character's entry in the
 * same way. InitialValue and StoreValue connect a lifetime statistic to the save store while
 * progress saving is on.
 */
#include "Game/Progression/Stats/ProgressStatDefinition.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/StatCategory.h"
#include "Game/World/Stats/StatKey.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <iterator>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Folds only the letters A to Z; other characters are compared as they are.
char16_t Lower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// A missing variant list counts as empty, so the loops over it need no null test.
int32_t VariantCount(ProgressStatDefinition::TextList* variants)
{
    return variants != nullptr ? variants->GetCount() : 0;
}
} // namespace

// The names table must hold an entry for each category below kStatCategoryCount, in the numbering
// InCategory uses.
const char* GetStatCategoryName(int32_t category)
{
    if (category >= 0 && category < kStatCategoryCount)
        return Names::kStatCategoryNames[category];
    return "(unknown category)";
}

// Without a console saving is off, so lifetime statistics start at their neutral value and are not
// stored.
bool IsProgressSavingOn()
{
    DevConsole* console = DevConsole::get_Instance();
    return NuvraEngine::Obj<DevConsole>(console) && console->SaveProgress;
}

void ProgressStatDefinition::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    id = NewString(Names::kDefaultStatId);
    variants = New<TextList>();
}

// Category 2 is the room and 3 the floor. An unknown number is logged and belongs to no
// definition.
bool ProgressStatDefinition::InCategory(int32_t category)
{
    switch (category)
    {
    case 0:
        return lifetime;
    case 1:
        return run;
    case 2:
        return room;
    case 3:
        return floor;
    default:
    {
        const std::string text = "Progress statistic category " + std::to_string(category) + " does not exist";
        NuvraEngine::Debug::Log(NewString(text.c_str()));
        return false;
    }
    }
}

// A plain definition adds itself, not a copy. A group adds a new definition per variant on each
// call but never itself, so a group without variants adds nothing.
void ProgressStatDefinition::Expand(DefinitionList* into)
{
    if (!group)
    {
        into->Add(this);
        return;
    }
    for (int32_t index = 0; index < VariantCount(variants); ++index)
        into->Add(ForVariant((*variants)[index]));
}

// Gives the ids of the definitions Expand would add, without creating those definitions.
ProgressStatDefinition::TextList* ProgressStatDefinition::GetIds()
{
    TextList* ids = New<TextList>();
    if (!group)
    {
        ids->Add(id);
        return ids;
    }
    for (int32_t index = 0; index < VariantCount(variants); ++index)
        ids->Add(JoinStatKey(id, (*variants)[index]));
    return ids;
}

// A group answers to its own id as well as to the joined id of each variant, although GetIds
// leaves the group's own id out.
bool ProgressStatDefinition::Matches(System::String* statistic)
{
    if (TextEquals(id, statistic))
        return true;
    if (!group || statistic == nullptr)
        return false;
    for (int32_t index = 0; index < VariantCount(variants); ++index)
        if (TextEquals(JoinStatKey(id, (*variants)[index]), statistic))
            return true;
    return false;
}

// Sorts by id without regard to ASCII case, with a missing id first. When one id begins with the
// other, the shorter comes first: "Kills" sorts before "killstreak", since the first five letters
// match.
int32_t ProgressStatDefinition::CompareTo(ProgressStatDefinition* other)
{
    const System::String* a = id;
    const System::String* b = other != nullptr ? other->id : nullptr;
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    const int32_t length = a->GetLength() < b->GetLength() ? a->GetLength() : b->GetLength();
    for (int32_t index = 0; index < length; ++index)
    {
        const char16_t left = Lower(a->GetChars()[index]);
        const char16_t right = Lower(b->GetChars()[index]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return a->GetLength() == b->GetLength() ? 0 : (a->GetLength() < b->GetLength() ? -1 : 1);
}

// The copy is shallow: the id and the variant list are the same objects as in the source, so a
// change to the list shows in both. A field added to the class must be added here too, or derived
// definitions lose it.
ProgressStatDefinition* ProgressStatDefinition::CopyFlags()
{
    ProgressStatDefinition* copy = New<ProgressStatDefinition>();
    copy->id = id;
    copy->group = group;
    copy->variants = variants;
    copy->perCharacter = perCharacter;
    copy->excludedFromSnapshot = excludedFromSnapshot;
    copy->normalModeOnly = normalModeOnly;
    copy->lifetime = lifetime;
    copy->run = run;
    copy->floor = floor;
    copy->room = room;
    copy->lowerIsBetter = lowerIsBetter;
    copy->flag = flag;
    copy->accessorFlag = accessorFlag;
    return copy;
}

ProgressStatDefinition* ProgressStatDefinition::ForVariant(System::String* variant)
{
    ProgressStatDefinition* derived = CopyFlags();
    derived->id = JoinStatKey(id, variant);
    // With the flag cleared, the derived definition counts as a single statistic, so Expand adds
    // it directly and reading or storing its value logs no group error.
    derived->group = false;
    return derived;
}

ProgressStatDefinition* ProgressStatDefinition::ForCharacter(int32_t character)
{
    ProgressStatDefinition* derived = CopyFlags();
    if (character >= 0 && character < static_cast<int32_t>(std::size(Names::kCharacterKindNames)))
        derived->id = JoinStatKey(id, Names::kCharacterKindNames[character]);
    else
        derived->id = JoinStatKey(id, std::to_string(character).c_str());
    // Keeps ProgressStat::Create from building character entries for a character entry, which
    // would recurse without end.
    derived->perCharacter = false;
    return derived;
}

// Only reports the misuse; InitialValue and StoreValue carry on afterwards with the group's own
// id.
void ProgressStatDefinition::LogGroupUse(const char* what)
{
    const std::string text = "Progress statistic group '" + ToUtf8(id) + "' used as one statistic (" + what + ")";
    NuvraEngine::Debug::LogError(NewString(text.c_str()));
}

int32_t ProgressStatDefinition::InitialValue(bool lifetimeStatistic)
{
    if (group)
        LogGroupUse("initial value");
    const int32_t neutral = NeutralValue();
    // The stored value is read only if the caller wants a lifetime statistic and the definition
    // allows one, so a run, room or floor statistic from the same definition starts neutral. The
    // neutral value is also handed to the store as the default.
    if (lifetimeStatistic && lifetime && IsProgressSavingOn())
        return SaveStore::GetInt(id, neutral, false);
    return neutral;
}

void ProgressStatDefinition::StoreValue(int32_t value)
{
    if (group)
        LogGroupUse("stored value");
    // Run, room and floor values are kept out of the store by their caller, since ProgressStat
    // calls this only for lifetime statistics.
    if (lifetime && IsProgressSavingOn())
        SaveStore::SetInt(id, value, false);
}
} // namespace Game

// The registered fields are the same ones CopyFlags copies, so a new field has to be added in both
// places.
VORPEX_BEGIN_CLASS(Game::ProgressStatDefinition, "Game", "ProgressStatDefinition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(group, kFieldPublic)
    VORPEX_FIELD(variants, kFieldPublic)
    VORPEX_FIELD(perCharacter, kFieldPublic)
    VORPEX_FIELD(excludedFromSnapshot, kFieldPublic)
    VORPEX_FIELD(normalModeOnly, kFieldPublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(run, kFieldPublic)
    VORPEX_FIELD(floor, kFieldPublic)
    VORPEX_FIELD(room, kFieldPublic)
    VORPEX_FIELD(lowerIsBetter, kFieldPublic)
    VORPEX_FIELD(flag, kFieldPublic)
    VORPEX_FIELD(accessorFlag, kFieldPublic)
VORPEX_END_CLASS()
