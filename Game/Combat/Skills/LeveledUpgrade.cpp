/*
 * Runs the shared part of a player skill's cast and builds the keys of its localised texts.
 * BeginCast stores the player and the input controller, and UpdateCast needs both: it polls the
 * aim, stores targetPoint, turns the body, starts the cast animation and finally calls the virtual
 * Use, where a derived skill adds its effect. EndOfCast runs beside that as a coroutine and closes
 * the casting state later. The text getters share one lookup that tries a key for the current
 * character before the generic one. Ids are encoded through the upgrade manager's slot table.
 */
#include "Game/Combat/Skills/LeveledUpgrade.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Localization.h"
#include "Game/Combat/MineDropSkill.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// The fixed parts of a skill's localisation keys.
constexpr const char* kDescriptionSeparator = "_desc";
constexpr const char* kCharacterSeparator = "_char";
constexpr const char* kDetailsCharacterInfix = "_details_char";
constexpr const char* kDetailsSuffix = "_details";
constexpr const char* kTitleCharacterInfix = "_title_char";
constexpr const char* kTitleSuffix = "_title";
// The tutorial panel that hears of every skill used in game mode 2.
constexpr const char* kTutorialPanel = "TutorialPanel";
constexpr const char* kTutorialSkillUsedMessage = "OnSkillUsed";
// A cast turns the body the whole way toward its target in one step.
constexpr float kCastTurnDegrees = 180.0f;

// The text is copied into a std::string within the same expression, so the result does not depend
// on the temporary that StringToUtf8 returns.
std::string Utf8(System::String* text) { return Nuvra::Vorpex::StringToUtf8(text).c_str(); }

// Level 1 (and below) adds nothing to a key; higher levels add their digit.
std::string LevelText(int32_t level) { return level > 1 ? std::to_string(level) : std::string(); }

// The index of the registered player's character as text, or "0" while there is no registry or no
// player, so texts can be looked up outside play.
std::string CharacterNumber()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr;
    return std::to_string(player != nullptr ? player->characterIndex : 0);
}

// The character's own key when the localisation has it, else the generic one.
System::String* Localised(const std::string& characterKey, const std::string& genericKey)
{
    System::String* key = NewString(characterKey.c_str());
    if (!Localization::Exists(key))
        key = NewString(genericKey.c_str());
    return Localization::Get(key);
}

// Null when there is no manager as well as when the manager has no table, so callers need just one
// check.
UpgradeSlotTable* ManagerTable()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return manager != nullptr ? manager->slotTable : nullptr;
}
} // namespace

// Sets the defaults of a new skill: level 1, aimed at one point at the cast height, with
// knockback, heavy and bigShake on.
void LeveledUpgrade::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    targetUsesAimHeight = true;
    knockback = true;
    heavy = true;
    bigShake = true;
    targetingKind = 1;
    level = 1;
}

// Clamps to the nearest level, unlike LevelValue, which sends unknown levels to the first value.
// At level 4 this returns value3 while GetCharges returns chargesLevel1.
int32_t LeveledUpgrade::GetLevelValue()
{
    if (level <= 1)
        return value1;
    return level == 2 ? value2 : value3;
}

int32_t LeveledUpgrade::GetCharges() { return LevelValue(level, chargesLevel1, chargesLevel2, chargesLevel3); }

// Has to run before UpdateCast and Use, which use the stored pointers without a check. The player
// is null here when no registry or player exists.
void LeveledUpgrade::BeginCast()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    player = registry != nullptr ? registry->GetPlayer() : nullptr;
    input = InputController::get_Instance();
}

void LeveledUpgrade::UpdateCast()
{
    if (targetingKind != 0)
    {
        // False means the aim is not complete yet: nothing has changed on the player, and the next
        // frame's call tries again.
        if (!input->UpdateDashTargeting(targetingKind, targetUsesAimHeight, targetChecksWalkable, false))
            return;
        System::Collections::Generic::List<Vector3>* points = input->get_TargetPoints();
        Vector3 point = (*points)[0];
        // Kind 2 reads the second point and takes the middle of the line: ends at x 2 and x 6 give
        // x 4.
        if (targetingKind >= 2)
            point = (point + (*points)[targetingKind - 1]) * 0.5f;
        NuvraEngine::Transform* body = player->get_BodyTransform();
        // The body's own height replaces the aim's, so the turn stays level even when the aim
        // plane lies at the cast height.
        targetPoint = Vector3(point.x, body->get_position().y, point.z);
        GameUtil::TurnTowardsLimited(body, targetPoint, kCastTurnDegrees);
    }
    else
    {
        // The field keeps its value between casts, so a skill without an aim clears whatever was
        // stored before.
        targetPoint = Vector3(0.0f, 0.0f, 0.0f);
    }
    // The aim is complete: the player leaves its aiming state and casts.
    player->aimingAbility = false;
    player->StartCast(castAnimation, castSpeed);
    // The mine-dropping kind ends the casting state itself after its hold.
    if (MineDropSkill::As(this) == nullptr)
    {
        // Without a slot table the duration is 0, and EndOfCast still goes through its wait before
        // it ends the cast.
        UpgradeSlotTable* slots = player->get_UpgradeSlots();
        player->StartCoroutine(EndOfCast(player, slots != nullptr ? slots->castDuration : 0.0f));
    }
    // Use comes last because a derived skill may read targetPoint and the turned body when it
    // fires.
    Use();
}

Nuvra::Vorpex::ManagedEnumerator LeveledUpgrade::EndOfCast(PlayerCharacter* caster, float duration)
{
    co_yield NuvraEngine::WaitForSeconds::New(duration);
    // The caster may have been destroyed during the wait, so it is checked again before use.
    if (NuvraEngine::Obj<PlayerCharacter>(caster))
        caster->EndCast();
}

// Spends the charge before anything else. The tutorial message is sent in game mode 2 only, and
// DontRequireReceiver lets a panel without a handler ignore it.
void LeveledUpgrade::Use()
{
    player->ConsumeAbilityCharge();
    GameFlowController* flow = GameFlowController::get_Instance();
    if (flow != nullptr && flow->get_GameMode() == 2)
    {
        NuvraEngine::GameObject* panel = GetUiServices().FindAndActivatePanel(NewString(kTutorialPanel));
        if (panel != nullptr)
            panel->SendMessage(NewString(kTutorialSkillUsedMessage), nullptr, NuvraEngine::SendMessageOptions::DontRequireReceiver);
    }
}

// The level digit follows the separator: id "dash" at level 2 for character 1 tries
// "dash_desc2_char1", then "dash_desc2".
System::String* LeveledUpgrade::GetDescription(int32_t forLevel)
{
    const std::string stem = Utf8(id) + kDescriptionSeparator + LevelText(forLevel);
    return Localised(stem + kCharacterSeparator + CharacterNumber(), stem);
}

// Here the level digit directly follows the id, unlike in GetDescription: "dash2_details_char1",
// then "dash2_details". At level 1 the digit is left out.
System::String* LeveledUpgrade::GetDetails(int32_t forLevel)
{
    const std::string stem = Utf8(id) + LevelText(forLevel);
    return Localised(stem + kDetailsCharacterInfix + CharacterNumber(), stem + kDetailsSuffix);
}

// Titles carry no level, so all levels of a skill share "dash_title_char1" or "dash_title".
System::String* LeveledUpgrade::GetTitle()
{
    const std::string stem = Utf8(id);
    return Localised(stem + kTitleCharacterInfix + CharacterNumber(), stem + kTitleSuffix);
}

// A null skill is encoded at level 0, which without a table gives 0 - 10 = -10.
int32_t LeveledUpgrade::EncodeId(LeveledUpgrade* skill)
{
    return EncodeIdAtLevel(skill, skill != nullptr ? skill->level : 0);
}

int32_t LeveledUpgrade::EncodeIdAtLevel(LeveledUpgrade* skill, int32_t atLevel)
{
    UpgradeSlotTable* table = ManagerTable();
    // Without a table no skill is in its list: index -1.
    return table != nullptr ? table->EncodeIdAtLevel(skill, atLevel) : atLevel - 10;
}
} // namespace Game

// The last four fields are marked as not serialized because they belong to a running cast; player
// and input are fetched anew by BeginCast.
VORPEX_BEGIN_CLASS(Game::LeveledUpgrade, "Game", "LeveledUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(availability, kFieldPublic)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(chargesLevel1, kFieldPublic)
    VORPEX_FIELD(chargesLevel2, kFieldPublic)
    VORPEX_FIELD(chargesLevel3, kFieldPublic)
    VORPEX_FIELD(castAnimation, kFieldPublic)
    VORPEX_FIELD(castSpeed, kFieldPublic)
    VORPEX_FIELD(targetUsesAimHeight, kFieldPublic)
    VORPEX_FIELD(targetChecksWalkable, kFieldPublic)
    VORPEX_FIELD(aimAssist, kFieldPublic)
    VORPEX_FIELD(knockback, kFieldPublic)
    VORPEX_FIELD(pushback, kFieldPublic)
    VORPEX_FIELD(heavy, kFieldPublic)
    VORPEX_FIELD(bigShake, kFieldPublic)
    VORPEX_FIELD(targetingKind, kFieldPublic)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(state, kFieldPublic)
    VORPEX_FIELD(value1, kFieldPublic)
    VORPEX_FIELD(value2, kFieldPublic)
    VORPEX_FIELD(value3, kFieldPublic)
    VORPEX_FIELD(cancellable, kFieldPublic)
    VORPEX_FIELD(cursorAimed, kFieldPublic)
    VORPEX_FIELD(targetPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(blocking, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(input, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
