// What an enemy's effect registrations tell the progress tracker: hazard
// hits, crowd control, effects on bosses and stuns, each counted once in
// general and, where a key names the enemy, once per boss or enemy type.

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Stats/StatKey.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

constexpr int32_t kBossKind = 3;
// The text instantiation appends to a clone's name.
constexpr int32_t kCloneSuffixLength = 7;
// The type starts this far past the marker's first character.
constexpr int32_t kTypeOffset = 3;

void Count(System::String* key) { ProgressTracker::AddToStat(key, 1); }

void Count(const char* key) { Count(NewString(key)); }
} // namespace

System::String* EnemyCharacter::GetTypeName()
{
    System::String* name = get_gameObject()->get_name();
    const std::u16string_view text = name != nullptr ? std::u16string_view(name->GetChars(), name->GetLength())
                                                     : std::u16string_view();
    std::u16string marker;
    for (const char* at = Names::kEnemyTypeMarker; *at != 0; ++at)
        marker.push_back(static_cast<char16_t>(*at));
    const size_t found = text.find(marker);
    // Without the marker the type starts where it would after a marker at
    // position -1: the third character.
    const int64_t markerAt = found == std::u16string_view::npos ? -1 : static_cast<int64_t>(found);
    const int64_t length = static_cast<int64_t>(text.size());
    const int64_t end = text.find(u'(') != std::u16string_view::npos ? length - kCloneSuffixLength : length;
    // A name shorter than the cuts yields what is left between them, never
    // a read outside it.
    const int64_t from = std::clamp<int64_t>(markerAt + kTypeOffset, 0, length);
    const int64_t to = std::clamp<int64_t>(end, from, length);
    return Nuvra::Vorpex::NewStringFromUtf16(text.data() + from, static_cast<size_t>(to - from));
}

System::String* EnemyCharacter::GetStatisticName()
{
    if (settings->kind != kBossKind)
        return GetTypeName();
    char text[64];
    std::snprintf(text, sizeof(text), Names::kBossStatisticFormat, GameFlowController::get_CurrentLevel());
    return NewString(text);
}

void EnemyCharacter::RecordEffectStatistics(TimedEffect* effect)
{
    const bool boss = settings->kind == kBossKind;
    if (TextIs(effect->name, Names::kTriggerHazardEffect))
    {
        Count(Names::kStatHazardHits);
        Count(JoinStatKey(NewString(boss ? Names::kStatHazardHitsOnBoss : Names::kStatHazardHitsOnEnemy),
                          GetStatisticName()));
    }
    if (effect->IsCrowdControl())
    {
        Count(Names::kStatCrowdControls);
        Count(JoinStatKey(NewString(boss ? Names::kStatCrowdControlsOnBoss : Names::kStatCrowdControlsOnEnemy),
                          GetStatisticName()));
    }
    if (boss)
        Count(JoinStatKey(NewString(Names::kStatBossEffects), effect->name));
    if (dynamic_cast<StunEffect*>(effect) != nullptr)
        Count(Names::kStatStuns);
}
} // namespace Game
