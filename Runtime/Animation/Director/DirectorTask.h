#pragma once
// The unit the DirectorManager schedules: one binding of a graph (a root
// bound to a player at an output index). Phase callbacks receive lists of
// them.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class DirectorGraph;
class DirectorPlayer;
class Playable;

struct DirectorTask
{
    DirectorGraph* m_Graph;
    DirectorPlayer* m_Player;
    uint32_t m_OutputIndex;
    Playable* m_Root;
    uint64_t m_LastTopologyHash;
};

// The seven points of the player loop where graphs run.
enum DirectorUpdatePhase : uint32_t
{
    kDirectorFixedUpdate = 0,     // in each fixed step, after the fixed-update scripts
    kDirectorFixedEnd = 1,        // at the end of each fixed step
    kDirectorAfterUpdate = 2,     // after the update scripts
    kDirectorBeforeAnimation = 3, // before the animation update
    kDirectorAfterAnimation = 4,  // right after the animation update
    kDirectorAfterLateUpdate = 5, // after the late-update scripts
    kDirectorBeforeRender = 6,    // before the displays render
    kDirectorPhaseCount = 7,
};

// 0 and 1: the frame's scaled delta; 2: the unscaled delta; 3: manual,
// never handed to the manager.
enum DirectorTimeMode : uint32_t
{
    kDirectorTimeScaled = 0,
    kDirectorTimeGame = 1,
    kDirectorTimeUnscaled = 2,
    kDirectorTimeManual = 3,
};

using DirectorPhaseCallback = void (*)(dynamic_array<DirectorTask>& tasks);

struct DirectorUpdateCallback
{
    DirectorPhaseCallback m_Callback;
    DirectorUpdatePhase m_Phase;
};
} // namespace Nuvra
