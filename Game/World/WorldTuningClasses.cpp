/*
 * Registers the difficulty tables, random picks, curve and placement helpers, AI state machine and
 * boss fight classes through one run of VorpexClass calls. The run is unconditional and reports
 * nothing back.
 */
#include "Game/World/WorldTuningClasses.h"

#include "Game/World/Boss/ArenaParts.h"
#include "Game/World/Boss/ArenaSpawner.h"
#include "Game/World/Boss/BossStates.h"
#include "Game/World/Random/ListPick.h"
#include "Game/World/Random/RandomSlotTable.h"
#include "Game/World/StateMachine/AiStateMachine.h"
#include "Game/World/Tuning/DifficultyTables.h"
#include "Game/World/Tuning/DifficultyValues.h"
#include "Game/World/Util/BezierMath.h"
#include "Game/World/Util/UiPlacement.h"

namespace Game
{
void RegisterWorldTuningClasses()
{
    // Element types stand ahead of the types named after them: the float and int entries before
    // DifficultyTables, RandomSlot before RandomSlotTable, AiState before AiStateMachine.
    DifficultyFloatEntry::VorpexClass();
    DifficultyIntEntry::VorpexClass();
    DifficultyFloat::VorpexClass();
    DifficultyInt::VorpexClass();
    DifficultyTables::VorpexClass();
    RandomSlot::VorpexClass();
    RandomSlotTable::VorpexClass();
    ListPick::VorpexClass();
    BezierMath::VorpexClass();
    PlacementRoot::VorpexClass();
    UiPlacement::VorpexClass();
    AiState::VorpexClass();
    AiStateMachine::VorpexClass();
    // The summoner fight and the arena pieces its states switch.
    ArenaSpawnGroup::VorpexClass();
    BossIntroSettings::VorpexClass();
    BossPhaseSettings::VorpexClass();
    BossFinalSettings::VorpexClass();
    ArenaCore::VorpexClass();
    BossBody::VorpexClass();
    ArenaDisplay::VorpexClass();
    ArenaSpawner::VorpexClass();
    // BossState leads the boss states, and BossPhaseState comes before the numbered phases; a new
    // state belongs after these two.
    BossState::VorpexClass();
    BossIntroState::VorpexClass();
    BossPhaseState::VorpexClass();
    BossPhaseOneState::VorpexClass();
    BossPhaseTwoState::VorpexClass();
    BossPhaseVariantState::VorpexClass();
    BossPhaseOneVariantState::VorpexClass();
    BossPhaseTwoVariantState::VorpexClass();
    BossClearState::VorpexClass();
    BossExposeState::VorpexClass();
    BossFinalWavesState::VorpexClass();
    BossFinalRestState::VorpexClass();
}
} // namespace Game
