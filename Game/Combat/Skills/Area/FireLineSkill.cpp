/*
 * Lays one or two burning lines per cast and hands each line copies of the damage, timing and burn
 * values it needs. Use checks the prefab, ends the previous cast, then places the new lines and
 * starts the loop sound, in that order. The placed objects stay in the skill's list until
 * ClearLines empties it, even if a line has ended by itself. A line that finishes reports back
 * through resultTarget before it is destroyed. The loop sound and its flag are shared by all fire
 * lines.
 */
#include "Game/Combat/Skills/Area/FireLineSkill.h"

#include "Game/Combat/Skills/Area/AreaSkillSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Area/FireLine.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

constexpr const char* kLoopSound = "fire_line_loop";
constexpr const char* kHitSource = "FireLine";
constexpr int32_t kSkillResultKind = 0;
} // namespace

void FireLineSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    previewAcross = true;
    // PlaceLine and ClearLines use the list without a null test, so it has to exist from
    // construction on.
    lines = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
}

NuvraEngine::GameObject* FireLineSkill::GetLinePrefab()
{
    // Just levels 2 and 3 take the second prefab; any other level, such as 1 or 4, takes
    // linePrefab.
    return level == 2 || level == 3 ? AreaSkills::RequirePrefab(linePrefabLevels23, "linePrefabLevels23")
                                    : AreaSkills::RequirePrefab(linePrefab, "linePrefab");
}

float FireLineSkill::GetContactDamage()
{
    // The whole-number tuning value becomes a float before scaling, so fractions survive: 10 at
    // 1.25 gives 12.5.
    return static_cast<float>(LevelValue(level, contactDamageLevel1, contactDamageLevel2, contactDamageLevel3)) *
           AreaSkills::AttackMultiplier(this);
}

float FireLineSkill::GetLineLifetime()
{
    return LevelValue(level, lineLifetimeLevel1, lineLifetimeLevel2, lineLifetimeLevel3);
}

void FireLineSkill::Use()
{
    LeveledUpgrade::Use();
    // Checked before the old lines go, so a failing cast leaves them be.
    GetLinePrefab();
    // Must come before PlaceLine, since it destroys whatever is listed. It also resets the loop
    // flag, without which PlayLoopSound at the end of the cast would return early.
    End();
    ClearLines();
    auto* points = input->get_TargetPoints();
    // The cast needs two aim points: the line starts at the first and faces the second.
    const Vector3 a = (*points)[0];
    const Vector3 b = (*points)[1];
    PlaceLine(a, b);
    if (level >= crossLevel)
    {
        const Vector3 middle = (a + b) * 0.5f;
        // For a = (0, 0, 0) and b = (4, 0, 0) the middle is (2, 0, 0), half is (-2, 0, 0) and
        // across becomes (0, 0, 2). The second line then runs from (2, 0, 2) to (2, 0, -2), again
        // 4 long. Keeping half.y preserves the length when the points differ in height.
        const Vector3 half = a - middle;
        // The half turned a quarter about the vertical axis.
        const Vector3 across(half.z, half.y, -half.x);
        PlaceLine(middle + across, middle - across);
    }
    PlayLoopSound();
}

void FireLineSkill::End()
{
    LeveledUpgrade::End();
    ClearLines();
    StopLoopSound();
}

void FireLineSkill::PlaceLine(Vector3 from, Vector3 to)
{
    NuvraEngine::GameObject* object = Place(GetLinePrefab(), from, NuvraEngine::Quaternion::get_identity());
    // The object sits at the line's start, not its middle, and is turned towards the end. The
    // distance to the end is not applied as a scale.
    object->get_transform()->set_forward(to - from);
    FireLine* line = object->GetComponent<FireLine>();
    if (!NuvraEngine::Object::op_Implicit(line))
    {
        // A clone without a FireLine is removed before the raise; it is not in the list yet, so
        // ClearLines could not find it later. RequirePrefab with null is used here for its
        // exception, which keeps the code below from running on a missing component.
        NuvraEngine::Object::Destroy(object);
        AreaSkills::RequirePrefab(nullptr, "the line's FireLine");
    }
    line->Setup(this);
    // Setup does not set the target, so without this line Finish would report to nobody.
    line->resultTarget = this;
    lines->Add(object);
}

void FireLineSkill::ClearLines()
{
    while (lines->GetCount() > 0)
    {
        NuvraEngine::GameObject* first = (*lines)[0];
        // A line that finished has destroyed its own object but is still listed, so the entry is
        // tested before it is destroyed. It is removed from the list either way, which is what
        // ends the loop.
        if (NuvraEngine::Object::op_Implicit(first))
            NuvraEngine::Object::Destroy(first);
        ListRemoveAt(lines, 0);
    }
}

void FireLineSkill::PlayLoopSound()
{
    // The flag is static: with two lines placed, or a second skill casting, the running loop is
    // not started twice.
    if (loopPlaying)
        return;
    loopPlaying = true;
    GameAudioManager::PlaySound(NewString(kLoopSound));
}

void FireLineSkill::StopLoopSound()
{
    // The flag is cleared along with the sound, so the next PlayLoopSound starts it again.
    loopPlaying = false;
    GameAudioManager::StopSound(NewString(kLoopSound));
}

void FireLineSkill::ReportResult(FireLine* line)
{
    AnalyticsEventRecord* record = AnalyticsEventRecord::Create(id, level, kSkillResultKind);
    // A null line is accepted and reported with a value of 0.
    record->usageValue = line != nullptr ? line->resultValue : 0.0f;
    record->Send();
}

void FireLine::Setup(FireLineSkill* skill)
{
    lifetime = skill->GetLineLifetime();
    contactInterval = skill->contactInterval;
    contactHit = AreaSkills::SkillHit(skill, skill->GetContactDamage(), NewString(kHitSource));
    // With burnLevel 2, level 1 does not burn and levels 2 and 3 do. The burn values below are
    // filled in regardless, so a reader has to test this flag first.
    burns = skill->level >= skill->burnLevel;
    burnDuration = skill->burnDuration;
    // Both hits share the skill's flags and the source text; the damage is what sets them apart.
    burnHit = AreaSkills::SkillHit(
        skill, static_cast<float>(skill->burnDamage) * AreaSkills::AttackMultiplier(skill), NewString(kHitSource));
    burnInterval = skill->burnInterval;
    burnPrefab = skill->burnPrefab;
}

void FireLine::Finish()
{
    // The report reads resultValue from this line, so it comes before the destroy. A line without
    // a target ends without a report.
    if (resultTarget != nullptr)
        resultTarget->ReportResult(this);
    FireLineSkill::StopLoopSound();
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FireLineSkill, "Game", "FireLineSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(previewAcross, kFieldPublic)
    VORPEX_FIELD(linePrefab, kFieldPublic)
    VORPEX_FIELD(linePrefabLevels23, kFieldPublic)
    VORPEX_FIELD(burnPrefab, kFieldPublic)
    VORPEX_FIELD(contactDamageLevel1, kFieldPublic)
    VORPEX_FIELD(contactDamageLevel2, kFieldPublic)
    VORPEX_FIELD(contactDamageLevel3, kFieldPublic)
    VORPEX_FIELD(contactInterval, kFieldPublic)
    VORPEX_FIELD(lineLifetimeLevel1, kFieldPublic)
    VORPEX_FIELD(lineLifetimeLevel2, kFieldPublic)
    VORPEX_FIELD(lineLifetimeLevel3, kFieldPublic)
    VORPEX_FIELD(burnLevel, kFieldPublic)
    VORPEX_FIELD(burnDuration, kFieldPublic)
    VORPEX_FIELD(burnDamage, kFieldPublic)
    VORPEX_FIELD(burnInterval, kFieldPublic)
    VORPEX_FIELD(crossLevel, kFieldPublic)
    VORPEX_FIELD(lines, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FireLine, "Game", "FireLine", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(contactInterval, kFieldPublic)
    VORPEX_FIELD(contactHit, kFieldPublic)
    VORPEX_FIELD(burns, kFieldPublic)
    VORPEX_FIELD(burnDuration, kFieldPublic)
    VORPEX_FIELD(burnHit, kFieldPublic)
    VORPEX_FIELD(burnInterval, kFieldPublic)
    VORPEX_FIELD(burnPrefab, kFieldPublic)
    VORPEX_FIELD(resultValue, kFieldPublic)
    VORPEX_FIELD(resultTarget, kFieldPublic)
VORPEX_END_CLASS()
