#pragma once
// The in-run name of the tutorial controller: the HUD, the enemies and the
// pausing popups reach the one controller under either name.
//
// What the run's code calls it, and the controller's member that answers:
//
//   the shot counter (CountShot)           StepCount6, +1 per shot in modes 1 and 2
//   the counted-shot hits (CountShotHit)   StepCount4
//   the action counter (CountAction)       kinds 0, 1: StepCount2 and, in mode 1,
//                                          the step's action flags A, B; kind 2: StepCount1
//   the kill counter in mode 1             killCounter and StepCount3 (the steps' goal)
//   the tutorial hit counter               StepCount4
//   SetCardMap(map)                        AttachBoard
//   GetModeTwoPrice                        GetFreeResourceCapacity
//   PrepareModeFloor                       RestartKeepingUpgrades
//   SetLoadScreenClosed                    the start sequence's LoadScreenClosed flag
//   uiState, RaisePointerClick             uiState, the click callback (clickCallback)
//   ModeOneEndRoutine                      DeathSequence (the run's end in mode 1)
//   the touch-setup flag                   TouchSetupDone
//   trackedObjects, MarkSlotUsed,          the members of the same names
//   UpdateSlotVisibility, ResumeAfterRoom,
//   KeepCursor, DialogFlag, RoomCleared,
//   EndModeFloor

#include "Game/UI/Tutorial/TutorialController.h"

namespace Game
{
using GameUiController = TutorialController;
}
