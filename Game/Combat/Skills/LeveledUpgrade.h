#pragma once
// LeveledUpgrade: the base of the player's active skills. One instance of
// each kind lives in the upgrade slot table; exactly one is the table's
// current skill, which the player casts: BeginCast once, UpdateCast every
// frame while aiming until the aim is complete, then Use (fire and spend a
// charge), and End when the cast is cancelled, reset or replaced. The level
// (1 to 3) picks one of three values of every per-level tuning value
// (LevelValue), and keys the skill's localised texts.
//
//   skill->BeginCast();                      // player and input taken
//   skill->UpdateCast();                     // each frame; ends in Use()
//   int32_t id = LeveledUpgrade::EncodeId(skill);   // index × 10 + level

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class InputController;
class PlayerCharacter;
class PushbackSettings;

class LeveledUpgrade : public System::Object
{
    VORPEX_CLASS(LeveledUpgrade, System::Object)
public:
    void ManagedConstructor() override;

    // --- The five cast operations -----------------------------------------
    // Whether the skill may fire again; a kind still finishing answers false.
    virtual bool IsReady() { return true; }
    // Takes the casting player and the input controller.
    virtual void BeginCast();
    // One aiming step; once the aim is complete the skill fires through Use.
    virtual void UpdateCast();
    // The bookkeeping of a cast (the player hears of it, one charge is
    // spent); kinds call it first and then fire their effect.
    virtual void Use();
    // Removes what the skill left in the world; the base leaves nothing.
    virtual void End() {}

    // The slot table's other hooks; they do nothing unless a kind gives
    // them work.
    virtual void UpdateEntry() {}
    virtual void PassThrough(int32_t) {}
    virtual void Refresh() {}
    // A kill by one of the skill's kill-reporting projectiles, at the
    // killed enemy's body; the base counts nothing.
    virtual void ReportKill(NuvraEngine::Vector3 position) {}

    // The value of the entry's level (levels outside 1..3 read the nearest).
    int32_t GetLevelValue();
    // The skill charges this skill adds at its level.
    int32_t GetCharges();

    // Localised texts: the character's own key when it has an entry, else
    // the generic key.
    System::String* GetDescription(int32_t forLevel);
    System::String* GetDetails(int32_t forLevel);
    System::String* GetTitle();

    // The table's compact id, level + 10 × the skill's index in the list of
    // all skills (an index of -1 outside it).
    static int32_t EncodeId(LeveledUpgrade* skill);
    static int32_t EncodeIdAtLevel(LeveledUpgrade* skill, int32_t atLevel);

    NuvraEngine::Vector3 get_TargetPoint() { return targetPoint; }
    void set_TargetPoint(NuvraEngine::Vector3 value) { targetPoint = value; }

    // --- Tuning, in stored order -------------------------------------------
    // How the table treats the skill at set-up: 0 left out of its list,
    // 2 owned from the start, 3 owned and a possible starting skill.
    int32_t availability;
    // The skill's name: compared by value to find it, shown, and the stem
    // of its localisation keys.
    System::String* id;
    // Skill charges added to the player's base maximum while current.
    int32_t chargesLevel1;
    int32_t chargesLevel2;
    int32_t chargesLevel3;
    // The player's cast animation number, and the animator speed of the
    // player's swing while it plays (the mine-dropping kind uses its own
    // instead); 0.005 or less counts as 1.
    int32_t castAnimation;
    float castSpeed;
    // Aim points on the plane at the cast height instead of on the ground;
    // a point off valid ground refused.
    bool targetUsesAimHeight;
    bool targetChecksWalkable;
    // Snap the aim point to the nearest enemy when the input's assist is on.
    bool aimAssist;
    // Copied into every hit and projectile the skill makes.
    bool knockback;
    PushbackSettings* pushback;
    bool heavy;
    bool bigShake;
    // How the ability is aimed: 0 not at all (fires at once), 1 one point,
    // 2 a line (the target is its midpoint).
    int32_t targetingKind;
    int32_t level;
    int32_t state;
    int32_t value1;
    int32_t value2;
    int32_t value3;
    // Whether an aimed ability may be called off.
    bool cancellable;
    // Whether the ability is of the cursor-aimed class.
    bool cursorAimed;
    // While cast: the point the ability fires at (zero when it has none),
    // and set while the ability holds the player's weapon back.
    NuvraEngine::Vector3 targetPoint;
    bool blocking;

    // The player leaves its casting state once the table's cast duration
    // has passed (run on the player, so it ends with it).
    static Nuvra::Vorpex::ManagedEnumerator EndOfCast(PlayerCharacter* caster, float duration);

    // --- Run time, refreshed on every cast ----------------------------------
    PlayerCharacter* player;
    InputController* input;
};
} // namespace Game
