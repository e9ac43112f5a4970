#pragma once
// The run snapshot's score and progress blocks, filled by the score keeper
// and the progress tracker when they live; the other blocks stay with
// their subsystems' answers (their initial values until those exist).

namespace Game
{
void InstallProgressSnapshotBlocks();
} // namespace Game
