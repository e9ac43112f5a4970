// The extra-row panel's routines: the open and the close (animator, fade,
// the button's panel brought above the board, the board dimmed, pausing
// held off), the immediate close, the page routine that slides the visible
// cards out, moves Scroll by a page and slides the new page in, and the
// arrows and the first-page hint that follow the page shown.

#include "Game/Run/CardMap/ExtraRowControls.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/UI/Panels/PauseController.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
namespace
{
bool Alive(NuvraEngine::Object* object) { return object != nullptr && NuvraEngine::Object::op_Implicit(object); }

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Alive(object))
        object->SetActive(active);
}
} // namespace

void ExtraRowPanel::Start()
{
    IsBusy = false;
    // The panel's root is closed at start: its colliders count too.
    Colliders = GetComponentsInChildren<NuvraEngine::Collider>(true);
    Scroll = 0;
}

bool ExtraRowPanel::IsOpen() { return Alive(PanelRoot) && PanelRoot->get_activeInHierarchy(); }

void ExtraRowPanel::SetColliders(bool enabled)
{
    // Colliders is filled by Start, so a call before that changes nothing.
    for (int32_t at = 0; Colliders != nullptr && at < Colliders->GetLength(); ++at)
        if (NuvraEngine::Collider* collider = (*Colliders)[at]; Alive(collider))
            collider->set_enabled(enabled);
}

void ExtraRowPanel::PlayState(const char* state)
{
    if (Alive(PanelAnimator))
        PanelAnimator->PlayByName(Nuvra::Vorpex::NewString(state), 0, 0.0f);
}

void ExtraRowPanel::SetButtonPanelDepth(int32_t depth)
{
    RoomCardMap* map = Checked(Map);
    if (!Alive(map->ExtraRowButton))
        return;
    if (Kite::ToolkitPanel* panel = Kite::ToolkitPanel::Find(map->ExtraRowButton->get_transform()); Alive(panel))
        panel->set_Depth(depth);
}

// Tests neither IsBusy nor the present state; the caller decides when a switch is allowed.
void ExtraRowPanel::Toggle(bool open) { StartCoroutine(open ? OpenRoutine() : CloseRoutine()); }

Nuvra::Vorpex::ManagedEnumerator ExtraRowPanel::OpenRoutine()
{
    // Raised for the whole routine, so CanPage refuses a page turn while the row is still
    // arriving.
    IsBusy = true;
    RoomCardMap* map = Checked(Map);
    // Pausing stays refused after this routine has ended; CloseRoutine allows it again.
    PauseController::set_AllowPause(false);
    SetColliders(true);
    SetActive(PanelRoot, true);
    // The renderer waits a frame, so the animator's first pose is the one seen.
    if (Alive(PanelRenderer))
        PanelRenderer->set_enabled(false);
    PlayState(kOpenState);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kPageSound));
    StartCoroutine(Fade(true, FadeDuration));
    co_yield nullptr;
    if (Alive(PanelRenderer))
        PanelRenderer->set_enabled(true);
    SetButtonPanelDepth(kOpenDepth);
    map->SetDimmed(true);
    // This wait does not cover the whole fade, which begins with a delay of its own. With a
    // FadeDuration of 0.4 the cards start to slide at about 0.4 seconds, while the fade runs from
    // 0.3 to 0.7.
    co_yield NuvraEngine::WaitForSeconds::New(FadeDuration);
    map->SlideExtraRowIn(Scroll, LastVisible(), false);
    co_yield NuvraEngine::WaitForSeconds::New(kSlideWait);
    UpdateArrows();
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(("Extra row: open at card " + std::to_string(Scroll) + " of " +
                                                      std::to_string(ExtraCount()))
                                                         .c_str()));
    co_yield nullptr;
    IsBusy = false;
}

Nuvra::Vorpex::ManagedEnumerator ExtraRowPanel::CloseRoutine()
{
    IsBusy = true;
    RoomCardMap* map = Checked(Map);
    // The cards leave before the panel does: the wait below gives them time to slide out while the
    // root is still active.
    map->SlideExtraRowOut(LastVisible(), Scroll, false);
    co_yield NuvraEngine::WaitForSeconds::New(kSlideWait);
    PlayState(kCloseState);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kPageSound));
    StartCoroutine(Fade(false, FadeDuration));
    // The fade out takes half of FadeDuration, so this wait outlasts it: at 0.4 the panel is
    // transparent after 0.2 seconds and its root is switched off at 0.4.
    co_yield NuvraEngine::WaitForSeconds::New(FadeDuration);
    SetButtonPanelDepth(kClosedDepth);
    map->SetDimmed(false);
    // The coroutine runs on this component, so PanelRoot must be neither its own object nor a
    // parent of it: deactivating that would stop the routine before IsBusy is lowered.
    SetActive(PanelRoot, false);
    SetColliders(false);
    co_yield nullptr;
    PauseController::set_AllowPause(true);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Extra row: closed"));
    IsBusy = false;
}

void ExtraRowPanel::CloseNow()
{
    // Playing the open state again puts the animator back at its start.
    PlayState(kOpenState);
    // The next opening needs this zero, since its fade writes no alpha until its initial delay has
    // passed.
    if (Alive(FadeTarget))
        FadeTarget->set_Alpha(0.0f);
    SetActive(PanelRoot, false);
    SetColliders(false);
    Checked(Map)->ResetExtraCards();
    IsBusy = false;
}

void ExtraRowPanel::Update()
{
    if (NuvraEngine::Input::GetKeyDownInt(kForwardKey))
        PageForward();
    if (NuvraEngine::Input::GetKeyDownInt(kBackKey))
        PageBack();
}

int32_t ExtraRowPanel::ExtraCount()
{
    RoomCardMap* map = Checked(Map);
    return map->get_ExtraCards() != nullptr ? map->get_ExtraCards()->GetCount() : 0;
}

bool ExtraRowPanel::CanPage()
{
    if (IsBusy)
        return false;
    // A page of no cards would never move: paging is refused.
    if (PageSize <= 0)
    {
        NuvraEngine::Debug::LogWarning(
            Nuvra::Vorpex::NewString("Extra-row panel: a page size of 0 or less cannot page; set PageSize"));
        return false;
    }
    return true;
}

bool ExtraRowPanel::PageBack()
{
    // A step back from a Scroll below PageSize would end at a negative index, so it is refused.
    if (!CanPage() || Scroll < PageSize)
        return false;
    StartCoroutine(PageRoutine(false));
    return true;
}

bool ExtraRowPanel::PageForward()
{
    // With 10 cards and a PageSize of 4, the pages start at 0, 4 and 8. From 4 the last visible
    // index is 7, below 9, so a page follows; from 8 it is 11 and paging stops. An empty row
    // compares 3 with -1 and is refused too.
    if (!CanPage() || LastVisible() >= ExtraCount() - 1)
        return false;
    StartCoroutine(PageRoutine(true));
    return true;
}

Nuvra::Vorpex::ManagedEnumerator ExtraRowPanel::PageRoutine(bool forward)
{
    IsBusy = true;
    RoomCardMap* map = Checked(Map);
    // The old page has to be sent out before Scroll moves, because both bounds derive from Scroll.
    // Going forward from 4 with a PageSize of 4, cards 4 to 7 leave, Scroll becomes 8, and the new
    // page is asked for as 11 down to 8. The upper bound may thus lie past the last card.
    if (forward)
        map->SlideExtraRowOut(Scroll, LastVisible(), false);
    else
        map->SlideExtraRowOut(LastVisible(), Scroll, true);
    Scroll += forward ? PageSize : -PageSize;
    co_yield NuvraEngine::WaitForSeconds::New(forward ? kForwardWait : kBackWait);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kPageSound));
    UpdateArrows();
    if (forward)
        map->SlideExtraRowIn(LastVisible(), Scroll, true);
    else
        map->SlideExtraRowIn(Scroll, LastVisible(), false);
    co_yield NuvraEngine::WaitForSeconds::New(kSlideWait);
    IsBusy = false;
}

void ExtraRowPanel::UpdateArrows()
{
    // The arrows use the same limits as PageBack and PageForward, so each shows only where a page
    // exists in its direction.
    SetActive(BackArrow, Scroll >= PageSize);
    SetActive(ForwardArrow, LastVisible() < ExtraCount() - 1);
    StartCoroutine(HintRoutine(Scroll < PageSize));
}

Nuvra::Vorpex::ManagedEnumerator ExtraRowPanel::HintRoutine(bool wanted)
{
    if (!Alive(FirstPageHint) || FirstPageHint->get_activeSelf() == wanted)
        co_return;
    // Hiding takes effect at once, while showing waits for kHintDelay. The hint may be destroyed
    // during that wait, which is why it is tested again afterwards.
    if (!wanted)
    {
        FirstPageHint->SetActive(false);
        co_return;
    }
    co_yield NuvraEngine::WaitForSeconds::New(kHintDelay);
    if (Alive(FirstPageHint))
        FirstPageHint->SetActive(true);
}

System::Collections::IEnumerator* ExtraRowPanel::Fade(bool fadeIn, float duration)
{
    return FadeRoutine(fadeIn, duration);
}

void ExtraRowPanel::FadeOut() { StartCoroutine(Fade(false, FadeDuration)); }

Nuvra::Vorpex::ManagedEnumerator ExtraRowPanel::FadeRoutine(bool fadeIn, float duration)
{
    if (fadeIn)
        co_yield NuvraEngine::WaitForSeconds::New(kFadeInDelay);
    else
        duration *= 0.5f;
    Kite::ToolkitWidget* target = Checked(FadeTarget);
    const float start = NuvraEngine::Time::get_time();
    // A duration of zero skips the loop, so the division inside never sees it and the final alpha
    // is set directly.
    while (NuvraEngine::Time::get_time() < start + duration)
    {
        const float t = (NuvraEngine::Time::get_time() - start) / duration;
        target->set_Alpha(fadeIn ? t : 1.0f - t);
        co_yield nullptr;
    }
    // The last frame in the loop stops short of t = 1, so the exact end value is written here.
    target->set_Alpha(fadeIn ? 1.0f : 0.0f);
}
} // namespace Game
