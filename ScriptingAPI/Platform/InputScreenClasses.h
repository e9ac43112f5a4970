#pragma once
// The managed classes of input, the screen and the device: Input, Touch,
// TouchScreenKeyboard, Cursor, Screen, Resolution, Display and SystemInfo.

namespace NuvraEngine
{
void RegisterInputScreenClasses();
} // namespace NuvraEngine
