#pragma once
// DirectorManager: the one scheduler of playable graphs. Each frame it
// advances every registered graph's clock (frame graphs before the fixed
// steps, phase-0 graphs at each fixed step), and at seven points of the
// player loop runs the graphs that asked for that point: a preparation walk
// over each bound tree with a topology check, then the phase callbacks the
// players registered. It also owns the table of script playable callbacks
// and the deferred creation and destruction of script playables.
//
//   CreateDirectorManager();                       // the DirectorPlayer class start-up
//   GetDirectorManager()->AddGraph(graph);
//   GetPlayerLoopHooks().directorAfterUpdate();    // the loop runs phase 2
//   DestroyDirectorManager();                      // the class clean-up
//
// Main thread only, except the clock advances and the preparation of
// thread-safe graphs, which run as jobs while the main thread waits. Work
// that would change the lists while a phase runs is deferred through
// lock-free queues and picked up at the next phase run.

#include "Runtime/Animation/Director/DirectorTask.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>

namespace Nuvra
{
class AtomicStack;
class DirectorGraph;
class DirectorPlayer;
class Playable;

// The four script methods of one script playable class; each may be absent.
struct PlayableScriptCallbacks
{
    ScriptingMethodPtr m_PrepareFrame = nullptr;
    ScriptingMethodPtr m_ProcessFrame = nullptr;
    ScriptingMethodPtr m_OnSetTime = nullptr;
    ScriptingMethodPtr m_OnSetPlayState = nullptr;
};

class DirectorManager
{
public:
    DirectorManager();
    ~DirectorManager();
    DirectorManager(const DirectorManager&) = delete;
    DirectorManager& operator=(const DirectorManager&) = delete;

    // Registers now, or through the add-graph queue while a phase runs.
    void AddGraph(DirectorGraph* graph);
    // Queues a released graph's removal (and freeing, once destroyed).
    void QueueRemoveGraph(DirectorGraph* graph);
    // Unregisters every graph that lists the player and no other.
    void RemovePlayer(const DirectorPlayer* player);
    // 1-based table position of the class's callbacks, or -1 when the class
    // has none of the four methods. Found once per normalised class.
    int16_t GetScriptCallbacksIndex(ScriptingClassPtr klass);
    // Null for indices below 1 or past the table.
    const PlayableScriptCallbacks* GetScriptCallbacks(int16_t index) const;
    // The script playable joins the live list at the next phase run.
    void QueueNewPlayable(Playable* playable);
    // Destroyed and freed at the next phase run (or at once by ClearScriptState).
    void QueueDestroyPlayable(Playable* playable);
    // Next value of the script playables' serial numbers (the first is 1);
    // process-wide, so it needs no manager.
    static int32_t GenerateUniqueId();

    // The clock hooks: frame graphs before the fixed steps, phase-0 graphs
    // at the start of each fixed step.
    void UpdateFrameClocks();
    void UpdateFixedClocks();
    void RunPhase(DirectorUpdatePhase phase);
    // Forgets the callback table and destroys every script playable: after
    // a scene unload, on exit and at clean-up. Deferred to the next phase
    // run when called from inside one.
    void ClearScriptState();
    // Engine clean-up: pending removals, every player's OnDirectorShutdown,
    // then ClearScriptState.
    void OnEngineCleanup();
    // Every task naming the destroyed root forgets it.
    void ForgetRoot(const Playable* root);

    bool IsUpdating() const { return m_Updating != 0; }
    size_t GetScriptPlayableCount() const { return m_ScriptPlayables.size(); }
    size_t GetRegisteredGraphCount() const { return m_FrameClockGraphs.size() + m_FixedClockGraphs.size(); }
    size_t GetScriptCallbacksCount() const { return m_ScriptCallbacks.size(); }
    // The time manager's time scale (1 without one); main thread.
    static float GetTimeScale();

private:
    struct PhaseCallbackEntry
    {
        DirectorPhaseCallback m_Callback;
        dynamic_array<DirectorTask> m_Tasks;
    };
    using ClassMap = std::map<ScriptingClassPtr, int16_t, std::less<ScriptingClassPtr>,
                              STLAllocator<std::pair<ScriptingClassPtr const, int16_t>, kMemDirector>>;

    void RegisterGraph(DirectorGraph* graph);
    void UnregisterGraph(DirectorGraph* graph);
    void DrainGraphQueues();
    void DrainRemoveGraphQueue();
    void ProcessPlayableQueues();
    void PrepareTask(DirectorTask& task);
    static void PrepareTaskJob(void* userData, unsigned index);
    static void AdvanceFrameGraphJob(void* userData, unsigned index);
    static void AdvanceFixedGraphJob(void* userData, unsigned index);

    dynamic_array<DirectorTask> m_ThreadSafeTasks[kDirectorPhaseCount];
    dynamic_array<DirectorTask> m_MainThreadTasks[kDirectorPhaseCount];
    dynamic_array<PhaseCallbackEntry> m_PhaseCallbacks[kDirectorPhaseCount];
    dynamic_array<DirectorGraph*> m_FrameClockGraphs;
    dynamic_array<DirectorGraph*> m_FixedClockGraphs;
    ClassMap m_ScriptClassMap;
    dynamic_array<PlayableScriptCallbacks> m_ScriptCallbacks;
    uint8_t m_Updating = 0;
    bool m_ClearPending = false;
    dynamic_array<Playable*> m_ScriptPlayables;
    // The graphs waiting in the add-graph queue, so that a root destroyed
    // before their registration is forgotten by them too.
    dynamic_array<DirectorGraph*> m_QueuedGraphs;

    // The queues are lock-free stacks so that graphs and script playables
    // may be queued from inside phase callbacks and jobs without a lock.
    AtomicStack* m_AddGraphQueue;
    AtomicStack* m_RemoveGraphQueue;
    AtomicStack* m_NewPlayableQueue;
    AtomicStack* m_DestroyPlayableQueue;
};

// Null before CreateDirectorManager and after DestroyDirectorManager.
DirectorManager* GetDirectorManager();
// Makes the manager, fills the director's player-loop hooks and registers
// its scene-unload, exit and clean-up callbacks; DestroyDirectorManager
// undoes all of it and frees the pool's idle records.
void CreateDirectorManager();
void DestroyDirectorManager();
} // namespace Nuvra
