#pragma once
// What the menu and run buttons share: the transition guard every click
// passes first, and the shared confirm panel opened with a question and one
// binding on each of its buttons.
//
//   if (!ButtonSupport::TransitionStarts()) return;         // a click during a fade is dropped
//   ButtonSupport::AskConfirm(ButtonNames::kQuitRunMessageKey,
//                             EventDelegate::New(this, NewString("ConfirmQuit")),
//                             EventDelegate::New(this, NewString("CancelQuit")));

#include <cstdint>

namespace Kite
{
class EventDelegate;
}

namespace Game
{
class ConfirmDialog;
}

namespace Game::ButtonSupport
{
// UiManager::TryStartScreenTransition(-1): false (nothing to do) while a
// transition or fade runs, or without a UI manager.
bool TransitionStarts();
// Gets or creates the confirm panel, writes the localised question and
// appends yes and no to its buttons' click lists; the dialog, or null when
// the panel or its dialog is missing (logged).
ConfirmDialog* AskConfirm(const char* messageKey, Kite::EventDelegate* yes, Kite::EventDelegate* no);
void CloseConfirm();
// The developer's mode-two switch: the mode-two panel asks for a name and
// the menus show its button. On for a game started in game mode 2, or set.
bool ModeTwoSwitchOn();
void SetModeTwoSwitch(bool on);
// The flow's mode: the game mode of the flow controller (0 without one).
int32_t FlowMode();
// The kind of the flow's current state; -1 without one.
int32_t CurrentStateKind();
} // namespace Game::ButtonSupport
