#pragma once
// Whether the installed progression services answer statistic reads from
// the live progress tracker's categories (the save store's service does;
// a test's fake services answer their own way). A holder that reads the
// same statistic again and again may then keep the statistic it found,
// checked on every use, instead of looking it up by name each time.

namespace Game
{
bool StatReadsComeFromLiveTracker();
} // namespace Game
