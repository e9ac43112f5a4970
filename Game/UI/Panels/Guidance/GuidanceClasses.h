#pragma once
// Registers the guidance panels' classes: the overlay and its hint record,
// the challenge notice, the tutorial and guide panels, the guide relay and
// the hint stations, and the HUD's challenge element with its record and
// the in-run dialog.

namespace Game
{
void RegisterGuidanceClasses();
}
