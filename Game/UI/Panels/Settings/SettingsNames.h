#pragma once
// The settings panels' texts by role: panel names, stored keys (all kept in
// the player preferences directly), the flag codes' sprite prefixes and the
// resolution labels.

namespace Game::SettingsNames
{
// Panels (prefabs "Panel_" + the name).
inline constexpr const char* kDisplaySettingsPanel = "DisplaySettings";
inline constexpr const char* kFlagPickerPanel = "FlagPicker";
inline constexpr const char* kControllerControlsPanel = "ControllerRemap";
inline constexpr const char* kTouchControlsPanel = "TouchSetup";
inline constexpr const char* kLoadoutOptionPanel = "LoadoutOption";

// Stored keys.
inline constexpr const char* kPresetKey = "displayPreset";
inline constexpr const char* kResolutionWidthKey = "resolutionWidth";
inline constexpr const char* kResolutionHeightKey = "resolutionHeight";
inline constexpr const char* kRefreshRateKey = "resolutionRefreshRate";
inline constexpr const char* kFlagKey = "flagCode";

// A flag code selects the display panel's sprite "Flag_" + code and the
// badges' "Badge_" + code in the UI atlas.
inline constexpr const char* kDefaultFlagCode = "blue";
inline constexpr const char* kFlagPrefix = "Flag_";
inline constexpr const char* kBadgePrefix = "Badge_";
// The UI manager's registered object that holds the flag badges.
inline constexpr const char* kFlagBadgesObject = "FlagBadges";

// A resolution item: "<width> x <height> @ <rate>Hz".
inline constexpr const char* kResolutionSeparator = " x ";
inline constexpr const char* kRefreshSeparator = " @ ";
inline constexpr const char* kRefreshSuffix = "Hz";

// The toolkit's hover message.
inline constexpr const char* kHoverMessage = "OnHover";
inline constexpr const char* kClickSound = "ui_click";
} // namespace Game::SettingsNames
