#pragma once
// DirectorGraph: what a DirectorPlayer's Play makes: the bindings of roots
// to players, the graph's clock (PlayableFrameInfo) and the phase it runs
// at. The DirectorManager advances and runs it while it is registered and
// frees it after its Release.
//
//   DirectorGraph* graph = NUVRA_NEW(DirectorGraph, kMemDirector)();
//   graph->Bind(root, player, -1, userData);   // prepares the tree once
//   graph->Register();                          // the manager runs it from now on
//   ...
//   graph->Release();                           // freed at the next phase run
//
// Main thread only, apart from Advance, which the manager runs as a job.

#include "Runtime/Animation/Director/DirectorTask.h"
#include "Runtime/Animation/Director/PlayableFrameInfo.h"
#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class DirectorGraph
{
public:
    DirectorGraph();
    DirectorGraph(const DirectorGraph&) = delete;
    DirectorGraph& operator=(const DirectorGraph&) = delete;

    // A manual graph (mode 3) first leaves the manager's lists.
    void SetTimeMode(DirectorTimeMode mode);
    DirectorTimeMode GetTimeMode() const { return m_TimeMode; }
    void SetUpdatePhase(DirectorUpdatePhase phase) { m_UpdatePhase = phase; }
    DirectorUpdatePhase GetUpdatePhase() const { return m_UpdatePhase; }

    // Binds the root to the player (the root's output 0 takes the sentinel),
    // pins the user data and prepares every reachable node once. A null root
    // or player logs and binds nothing.
    void Bind(Playable* root, DirectorPlayer* player, int32_t outputIndex, ScriptingObjectPtr userData);
    // Once per graph: resolves the user data and hands the graph to the
    // manager unless it is manual.
    void Register();
    // Marks the graph destroyed and queues its removal; the manager frees it.
    void Release();
    // Main thread: reads the time scale from the manager's clock.
    void Advance(float delta);
    // Any thread: the scale read beforehand on the main thread.
    void Advance(float delta, float timeScale);
    void SetTime(double time) { m_FrameInfo.m_Time = time; }

    // A destroyed root is forgotten by every binding (the walk skips null).
    void ForgetRoot(const Playable* root);

    size_t GetBindingCount() const { return m_Players.size(); }
    DirectorPlayer* GetPlayer(size_t binding) const { return m_Players[binding]; }
    Playable* GetRoot(size_t binding) const { return m_Roots[binding]; }
    uint64_t GetTopologyHash(size_t binding) const { return m_TopologyHashes[binding]; }
    int32_t GetOutputIndex(size_t binding) const { return m_OutputIndices[binding]; }
    PlayableFrameInfo& GetFrameInfo() { return m_FrameInfo; }
    const PlayableFrameInfo& GetFrameInfo() const { return m_FrameInfo; }
    bool IsRegistered() const { return m_Registered != 0; }
    bool IsDestroyed() const { return m_Destroyed != 0; }
    bool ListsPlayer(const DirectorPlayer* player) const;

private:
    DirectorTimeMode m_TimeMode = kDirectorTimeGame;
    dynamic_array<DirectorPlayer*> m_Players;
    dynamic_array<Playable*> m_Roots;
    dynamic_array<uint64_t> m_TopologyHashes;
    dynamic_array<int32_t> m_OutputIndices;
    PlayableFrameInfo m_FrameInfo;
    DirectorUpdatePhase m_UpdatePhase = kDirectorAfterUpdate;
    uint8_t m_Registered = 0;
    uint8_t m_Destroyed = 0;
    ScriptingGCHandle m_UserDataHandle = 0;
};
} // namespace Nuvra
