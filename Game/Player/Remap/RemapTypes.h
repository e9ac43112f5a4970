#pragma once
// The numbers the remapping window shares with the input kit and between
// its own parts: controller types, action types, element kinds, poles, the
// axis kind of an element record, an assignment's axis range, the request
// kinds and states, the binding changes, the dialog types and results.

#include <cstdint>

namespace Game::Remap
{
constexpr int32_t kKeyboard = 0;
constexpr int32_t kMouse = 1;
constexpr int32_t kJoystick = 2;

constexpr int32_t kAxisAction = 0;
constexpr int32_t kButtonAction = 1;

constexpr int32_t kAxisElement = 0;
constexpr int32_t kButtonElement = 1;

constexpr int32_t kPositivePole = 0;
constexpr int32_t kNegativePole = 1;

// The axis kind of an element record.
constexpr int32_t kWholeAxis = 1;
constexpr int32_t kSplitAxis = 2;

// An assignment's axis range.
constexpr int32_t kFullRange = 0;
constexpr int32_t kPositiveRange = 1;
constexpr int32_t kNegativeRange = 2;

enum RemapRequestKind : int32_t
{
    kJoystickAssign = 1,
    kElementBind = 2,
    kJoystickIdentify = 3,
    kAxisCalibration = 4,
};

enum RemapRequestState : int32_t
{
    kWaiting = 0,
    kAnswered = 1,
    kCancelled = 2,
};

enum BindingChange : int32_t
{
    kAdd = 0,
    kReplace = 1,
    kRemove = 2,
    kEdit = 3,
    kResolveConflict = 4,
};

// Dialog types: plain dialogs, the removal confirmation and the binding
// dialogs (edit, listening, conflict); 0 while closed.
constexpr int32_t kPlainDialog = 1;
constexpr int32_t kRemovalDialog = 10;
constexpr int32_t kBindingDialog = 11;

constexpr int32_t kResultConfirm = 0;
constexpr int32_t kResultCancel = 1;
constexpr int32_t kResultSecondChoice = 2;
} // namespace Game::Remap
