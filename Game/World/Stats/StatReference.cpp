/*
 * Reads one statistic from the progress tracker and tests it against a target, remembering where
 * the statistic was last found. GetValue first tries FindResolved, which trusts the remembered
 * place only if every part of it still matches. If not, ResolveValue searches the category's map
 * by hash and remembers the new place, or falls back to the tracker's look-up by name. IsMet and
 * IsMetWithProgress both go through GetValue, so they share the remembered place.
 */
#include "Game/World/Stats/StatReference.h"

#include "Game/Combat/GameUtil.h"
#include "Game/World/Stats/StatKey.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/Stats/ProgressStat.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Stats/TrackerStatReads.h"
#include "ScriptingAPI/Obj.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
void StatReference::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    characterIndex = -1;
}

StatReference* StatReference::CopyCharacterOf(StatReference* other)
{
    StatReference* copy = Nuvra::Vorpex::New<StatReference>();
    copy->id = Nuvra::Vorpex::NewString("");
    copy->variant = Nuvra::Vorpex::NewString("");
    copy->characterIndex = other != nullptr ? other->characterIndex : -1;
    return copy;
}

int32_t StatReference::SharedCharacter(System::Collections::Generic::List<StatReference*>* references)
{
    // With character indices 2, 2, 2 the answer is 2; with 2, 2, 3 it is -1. A negative first
    // index is returned at once, without looking at the rest.
    if (references == nullptr || references->GetCount() == 0)
        return -1;
    const int32_t first = (*references)[0]->characterIndex;
    if (first < 0)
        return first;
    for (int32_t index = 1; index < references->GetCount(); ++index)
        if ((*references)[index]->characterIndex != first)
            return -1;
    return first;
}

System::String* StatReference::GetKey()
{
    // Only the empty text leaves the separator out: a null variant (a
    // record made in code) still joins, as a missing text.
    if (variant != nullptr && variant->GetLength() == 0)
        return id;
    return JoinStatKey(id, variant);
}

int32_t StatReference::GetValue(int32_t category)
{
    // The remembered place describes the live tracker's maps only, so when reads come from
    // elsewhere it is neither used nor refreshed.
    if (!StatReadsComeFromLiveTracker())
        return ProgressTracker::GetStatValue(GetKey(), category, characterIndex);
    if (ProgressStat* stat = FindResolved(category))
        return stat->GetValue(characterIndex);
    return ResolveValue(category);
}

ProgressStat* StatReference::FindResolved(int32_t category)
{
    // The texts are compared by address, not by content. An equal text in another object merely
    // costs a new search, while a match needs no key to be built.
    if (m_ResolvedStat == nullptr || id != m_ResolvedId || variant != m_ResolvedVariant)
        return nullptr;
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    if (tracker != m_ResolvedTracker || !NuvraEngine::Obj<ProgressTracker>(tracker))
        return nullptr;
    // The category itself is not remembered; its map stands for it. Reading one reference by turns
    // in two categories with different maps therefore searches again at each switch. The position
    // is checked against the counts before it is used as an index, because the map may have
    // shrunk.
    ProgressTracker::StatMap* map = tracker->GetCategory(category);
    if (map != m_ResolvedMap || m_ResolvedPosition >= map->get_Count() || m_ResolvedPosition >= map->keys->GetCount())
        return nullptr;
    // Texts are never changed in place: the same stored key object at the
    // same position is the same key, and a map holds a key once.
    if ((*map->keys)[m_ResolvedPosition] != m_ResolvedKey || (*map->values)[m_ResolvedPosition] != m_ResolvedStat)
        return nullptr;
    return m_ResolvedStat;
}

int32_t StatReference::ResolveValue(int32_t category)
{
    // Cleared first, because FindResolved takes a null statistic to mean that nothing is
    // remembered. A search that fails below then leaves no old place behind.
    m_ResolvedStat = nullptr;
    System::String* key = GetKey();
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    ProgressTracker::StatMap* map =
        NuvraEngine::Obj<ProgressTracker>(tracker) ? tracker->GetCategory(category) : nullptr;
    const int32_t position =
        map != nullptr && map->get_Count() > 0
            ? map->FindHashed(TextHash(key), [key](System::String* stored) { return TextEquals(stored, key); })
            : -1;
    ProgressStat* stat = position >= 0 ? (*map->values)[position] : nullptr;
    // A key not kept, an empty category, no tracker: the look-up by name
    // answers (and logs) as it always has.
    if (stat == nullptr)
        return ProgressTracker::GetStatValue(key, category, characterIndex);
    m_ResolvedId = id;
    m_ResolvedVariant = variant;
    m_ResolvedTracker = tracker;
    m_ResolvedMap = map;
    m_ResolvedKey = (*map->keys)[position];
    m_ResolvedStat = stat;
    m_ResolvedPosition = position;
    return stat->GetValue(characterIndex);
}

bool StatReference::IsMet(int32_t category)
{
    // Given a value here because some comparisons leave it unwritten; the result is dropped.
    double progress = 0.0;
    return IsMetWithProgress(category, progress);
}

bool StatReference::IsMetWithProgress(int32_t category, double& progress)
{
    return GameUtil::CompareProgress(comparison, GetValue(category), target, progress);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StatReference, "Game", "StatReference", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(variant, kFieldPublic)
    VORPEX_FIELD(characterIndex, kFieldPublic)
    VORPEX_FIELD(comparison, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
VORPEX_END_CLASS()
