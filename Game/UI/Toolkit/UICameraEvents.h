#pragma once
// The event camera as the toolkit's event system: the first camera to wake
// installs it, the last one destroyed puts the toolkit's null one back.

namespace Game
{
void InstallUICameraEvents();
void UninstallUICameraEvents();
} // namespace Game
