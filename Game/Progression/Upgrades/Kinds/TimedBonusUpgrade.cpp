/*
 * Open starts a timed window, OnUpdate ages it and closes it, and GetBonus reads it in between.
 * The open flag and the HUD indicator are changed together at each of these points, so a new way
 * to close the window must do both.
 */
#include "Game/Progression/Upgrades/Kinds/TimedBonusUpgrade.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kinds/UpgradeHud.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
void ShowBonusIndicator(bool shown)
{
    if (HudUpgradePanel* record = LiveHudUpgradePanel())
        ShowHudObject(record->upgradeIndicator, shown);
}
} // namespace

void TimedBonusUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    bonus = 2.0f;
}

void TimedBonusUpgrade::Open()
{
    open = true;
    // Opening again while open restarts the full window; times are not added up.
    elapsed = 0.0f;
    ShowBonusIndicator(true);
}

void TimedBonusUpgrade::OnUpdate(PlayerCharacter* owner)
{
    if (!open)
        return;
    // The window runs on the player's time, so slow motion stretches it.
    const float timeFactor = NuvraEngine::Object::op_Implicit(owner) ? owner->get_TimeFactor() : 1.0f;
    // At a time factor of 0.5 a window of 4 lasts 8 real seconds. Without a live owner it runs at
    // normal speed.
    elapsed += NuvraEngine::Time::get_deltaTime() * timeFactor;
    if (elapsed > window)
    {
        open = false;
        ShowBonusIndicator(false);
    }
}

void TimedBonusUpgrade::OnRemoved(PlayerCharacter*)
{
    open = false;
    ShowBonusIndicator(false);
}

// The active check matters because Open and OnUpdate do not look at it.
float TimedBonusUpgrade::GetBonus() { return IsActive() && open ? bonus : 0.0f; }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TimedBonusUpgrade, "Game", "TimedBonusUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(open, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(window, kFieldPublic)
    VORPEX_FIELD(bonus, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Open)
    VORPEX_METHOD(GetBonus)
VORPEX_END_CLASS()
