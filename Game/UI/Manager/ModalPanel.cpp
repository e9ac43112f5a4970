// The modal panel: its stack entry and its wide-frame request follow the
// panel's enabled state; the request is held at most once.

#include "Game/UI/Manager/ModalPanel.h"

#include "Game/UI/Manager/AspectFrame.h"
#include "Game/UI/Manager/UiManager.h"

namespace Game
{
namespace
{
// Turns a missing or destroyed manager into a plain null, so callers need a single pointer test.
UiManager* Manager()
{
    UiManager* manager = UiManager::get_Instance();
    return NuvraEngine::Object::op_Implicit(manager) ? manager : nullptr;
}

// Only exactly -1 selects the frame's default time: 0.5 is passed on as 0.5, and 0 as 0. Without a
// live layout frame nothing is set, yet callers still change the request count.
void SetPendingTime(UiManager* manager, float time)
{
    AspectFrame* frame = manager->layoutFrame;
    if (NuvraEngine::Object::op_Implicit(frame))
        frame->set_PendingTime(time == -1.0f ? frame->get_DefaultTime() : time);
}
} // namespace

void ModalPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    widensFrame = true;
    enableTime = -1.0f;
    disableTime = -1.0f;
    releaseTime = -1.0f;
}

void ModalPanel::OnEnable()
{
    UiManager* manager = Manager();
    if (manager == nullptr)
        return;
    if (modal)
        manager->PushModal(get_gameObject());
    // A request still held is not counted again in the manager's shared total.
    if (held <= 0 && widensFrame)
    {
        SetPendingTime(manager, enableTime);
        ++manager->wideFrameRequests;
        ++held;
    }
}

void ModalPanel::OnDisable()
{
    UiManager* manager = Manager();
    if (manager == nullptr)
        return;
    // Runs even if ReleaseWideRequest came first, since that call leaves the modal stack alone.
    if (modal)
        manager->PopModal(get_gameObject());
    EndRequest(disableTime);
}

void ModalPanel::ReleaseWideRequest()
{
    EndRequest(releaseTime);
}

// Gives back at most what OnEnable took: enabling moves held from 0 to 1, a release returns it to
// 0, and the later disable stops at the guard, so the manager's total drops once.
void ModalPanel::EndRequest(float time)
{
    UiManager* manager = Manager();
    if (manager == nullptr || held <= 0 || !widensFrame)
        return;
    SetPendingTime(manager, time);
    --manager->wideFrameRequests;
    --held;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ModalPanel, "Game", "ModalPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(widensFrame, kFieldPublic)
    VORPEX_FIELD(exempt, kFieldPublic)
    VORPEX_FIELD(modal, kFieldPublic)
    VORPEX_FIELD(enableTime, kFieldPublic)
    VORPEX_FIELD(disableTime, kFieldPublic)
    VORPEX_FIELD(releaseTime, kFieldPublic)
    VORPEX_FIELD(held, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(ReleaseWideRequest)
VORPEX_END_CLASS()
