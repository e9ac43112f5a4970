/*
 * Base of the panels that show one character by index and slide in and out with two tweens. Open
 * and SetIndex store the index and call the virtual Refresh, where a subclass fills its content;
 * Close plays a tween, and OnCloseFinished then deactivates the object.
 */
#include "Game/UI/CharacterMenu/IndexedSlidingPanel.h"

#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// A restart of the play in that direction.
void Restart(Kite::KiteTweener* tween, bool forward)
{
    if (!NuvraEngine::Obj<Kite::KiteTweener>(tween))
        return;
    tween->Play(forward);
    tween->ResetToBeginning();
    tween->Play(forward);
}
} // namespace

void IndexedSlidingPanel::Start()
{
    if (!openOnStart)
        return;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Sliding panel opens on start"));
    Open(index, false);
}

void IndexedSlidingPanel::Open(int32_t newIndex, bool direction)
{
    isOpen = true;
    // Either branch refreshes once, since SetIndex refreshes too. The same index still needs it,
    // as the data behind it may have changed.
    if (newIndex == index)
        Refresh();
    else
        SetIndex(newIndex);
    if (direction)
        PlayOpenB();
    else
        PlayOpenA();
}

void IndexedSlidingPanel::Close(bool direction)
{
    // A second Close does nothing, so a running close tween is not restarted.
    if (!isOpen)
        return;
    isOpen = false;
    // The same direction uses opposite tweens: true opens with tweenB and closes with tweenA.
    if (direction)
        PlayCloseA();
    else
        PlayCloseB();
}

void IndexedSlidingPanel::SetIndex(int32_t newIndex)
{
    index = newIndex;
    Refresh();
}

void IndexedSlidingPanel::PlayCloseA() { Restart(tweenA, true); }
void IndexedSlidingPanel::PlayCloseB() { Restart(tweenB, true); }
void IndexedSlidingPanel::PlayOpenA() { Restart(tweenA, false); }
void IndexedSlidingPanel::PlayOpenB() { Restart(tweenB, false); }

void IndexedSlidingPanel::OnCloseFinished()
{
    // A panel reopened before its close tween ended stays active.
    if (!isOpen)
        get_gameObject()->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::IndexedSlidingPanel, "Game", "IndexedSlidingPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(openOnStart, kFieldPublic)
    VORPEX_FIELD(isOpen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(titleLabel, kFieldPublic)
    VORPEX_FIELD(tweenA, kFieldPublic)
    VORPEX_FIELD(tweenB, kFieldPublic)
    VORPEX_FIELD(index, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnCloseFinished)
VORPEX_END_CLASS()
