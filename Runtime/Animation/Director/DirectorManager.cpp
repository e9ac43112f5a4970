/*
 * Runs registered graphs at fixed points of the player loop. Player loop hooks advance the graph
 * clocks in jobs and run the phases; a phase drains the queues of graphs and playables, prepares
 * its tasks (thread-safe trees in jobs, the others on the main thread) and then calls its
 * callbacks with their tasks. Registering a graph copies its bindings into per-phase task lists
 * that must not change while a phase runs, so m_Updating diverts additions to a queue and
 * QueueRemoveGraph defers removals. Script nodes and the callback table of their classes are also
 * kept here and are dropped together when script state is cleared.
 */
#include "Runtime/Animation/Director/DirectorManager.h"

#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Director/PlayableConnections.h"
#include "Runtime/Animation/Director/PlayableTraversal.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"

namespace Nuvra
{
namespace
{
DirectorManager* s_Manager = nullptr;
// Process-wide, so that serial numbers never repeat across managers.
std::atomic<int32_t> s_UniqueIdCounter{0};

// A queued graph or node: the link word first, then the pointer.
struct DirectorMessage : AtomicNode
{
    // Untyped, so each queue must carry a single type: graphs in the add and remove queues,
    // playables in the other two. DrainQueue casts back to the type its caller names.
    void* m_Item;
};

void PushMessage(AtomicStack* queue, void* item)
{
    DirectorMessage* message = NUVRA_NEW(DirectorMessage, kMemDirector)();
    message->m_Next = nullptr;
    message->m_Item = item;
    queue->Push(message);
}

// Pops every message (last in, first out) and hands over its item.
template <class T, class Handle>
void DrainQueue(AtomicStack* queue, Handle&& handle)
{
    while (AtomicNode* node = queue->Pop())
    {
        DirectorMessage* message = static_cast<DirectorMessage*>(node);
        // The item is read out before the message is deleted, and the message is gone before the
        // handler runs. Popping goes on until the queue is empty, so anything the handler pushes
        // onto the same queue is handled in this drain too.
        T* item = static_cast<T*>(message->m_Item);
        NUVRA_DELETE(message, kMemDirector);
        handle(item);
    }
}

// Removes the task of every binding of the graph (swap with the last).
void RemoveTasksOf(dynamic_array<DirectorTask>& tasks, const DirectorGraph* graph)
{
    for (size_t i = 0; i < tasks.size();)
    {
        if (tasks[i].m_Graph == graph)
        {
            // The index stays put after a swap because the task moved in may belong to the same
            // graph. With tasks A1, B, A2 and graph A, slot 0 first receives A2, is tested again,
            // then receives B, leaving just B.
            tasks[i] = tasks.back();
            tasks.pop_back();
        }
        else
            ++i;
    }
}

// Removes the first match only and does not keep the order of the rest. The result tells
// UnregisterGraph whether the graph was in that list.
template <class T>
bool SwapRemove(dynamic_array<T>& items, const T& item)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (items[i] == item)
        {
            items[i] = items.back();
            items.pop_back();
            return true;
        }
    }
    return false;
}

ScriptingClassPtr EnginePlayableClass()
{
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    return classes != nullptr ? classes->m_Playable : nullptr;
}

void RunPhaseHook(DirectorUpdatePhase phase)
{
    if (s_Manager != nullptr)
        s_Manager->RunPhase(phase);
}

void FrameClocksHook()
{
    if (s_Manager != nullptr)
        s_Manager->UpdateFrameClocks();
}
void FixedClocksHook()
{
    if (s_Manager != nullptr)
        s_Manager->UpdateFixedClocks();
}
void Phase0Hook() { RunPhaseHook(kDirectorFixedUpdate); }
void Phase1Hook() { RunPhaseHook(kDirectorFixedEnd); }
void Phase2Hook() { RunPhaseHook(kDirectorAfterUpdate); }
void Phase3Hook() { RunPhaseHook(kDirectorBeforeAnimation); }
void Phase4Hook() { RunPhaseHook(kDirectorAfterAnimation); }
void Phase5Hook() { RunPhaseHook(kDirectorAfterLateUpdate); }
void Phase6Hook() { RunPhaseHook(kDirectorBeforeRender); }

void ClearScriptStateCallback()
{
    if (s_Manager != nullptr)
        s_Manager->ClearScriptState();
}

void EngineCleanupCallback()
{
    if (s_Manager != nullptr)
        s_Manager->OnEngineCleanup();
}

// Installs or clears all the hooks as one set. The hook functions check s_Manager themselves, so a
// call without a manager does nothing.
void SetPlayerLoopHooks(bool install)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.directorBeforeFixed = install ? &FrameClocksHook : nullptr;
    hooks.directorFixedBegin = install ? &FixedClocksHook : nullptr;
    hooks.directorFixedUpdate = install ? &Phase0Hook : nullptr;
    hooks.directorFixedEnd = install ? &Phase1Hook : nullptr;
    hooks.directorAfterUpdate = install ? &Phase2Hook : nullptr;
    hooks.directorBeforeAnimation = install ? &Phase3Hook : nullptr;
    hooks.directorAfterAnimation = install ? &Phase4Hook : nullptr;
    hooks.directorAfterLateUpdate = install ? &Phase5Hook : nullptr;
    hooks.directorBeforeRender = install ? &Phase6Hook : nullptr;
}

// The clock values, read on the main thread before the jobs start: the
// time manager is a main-thread object.
struct ClockJobData
{
    // Points into the manager's own graph list, so that list must not grow or shrink until the job
    // fence has been waited for.
    DirectorGraph* const* m_Graphs;
    float m_ScaledDelta;
    float m_UnscaledDelta;
    float m_TimeScale;
};
} // namespace

float DirectorManager::GetTimeScale()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeScale() : 1.0f;
}

DirectorManager::DirectorManager()
    : m_FrameClockGraphs(kMemDirector), m_FixedClockGraphs(kMemDirector), m_ScriptCallbacks(kMemDirector),
      m_ScriptPlayables(kMemDirector), m_QueuedGraphs(kMemDirector), m_AddGraphQueue(CreateAtomicStack()),
      m_RemoveGraphQueue(CreateAtomicStack()), m_NewPlayableQueue(CreateAtomicStack()),
      m_DestroyPlayableQueue(CreateAtomicStack())
{
    // Gives the per-phase arrays the director memory label, which the initialiser list cannot do
    // for arrays of arrays.
    for (int phase = 0; phase < static_cast<int>(kDirectorPhaseCount); ++phase)
    {
        m_ThreadSafeTasks[phase] = dynamic_array<DirectorTask>(kMemDirector);
        m_MainThreadTasks[phase] = dynamic_array<DirectorTask>(kMemDirector);
        m_PhaseCallbacks[phase] = dynamic_array<PhaseCallbackEntry>(kMemDirector);
    }
}

DirectorManager::~DirectorManager()
{
    // Order matters: released graphs are freed first, then the script nodes are scheduled and
    // freed through their queues, and only after that can the queues themselves be destroyed.
    DrainGraphQueues();
    ClearScriptState();
    ProcessPlayableQueues();
    // Graphs still registered belong to players that outlive the manager
    // only at shutdown; their records go with the process's last frees.
    DestroyAtomicStack(m_AddGraphQueue);
    DestroyAtomicStack(m_RemoveGraphQueue);
    DestroyAtomicStack(m_NewPlayableQueue);
    DestroyAtomicStack(m_DestroyPlayableQueue);
}

// The first number handed out is 1, since the counter starts at 0 and the value after the add is
// returned.
int32_t DirectorManager::GenerateUniqueId()
{
    // Only the counter's own value matters: relaxed adds give unique values.
    return s_UniqueIdCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void DirectorManager::AddGraph(DirectorGraph* graph)
{
    if (m_Updating != 0)
    {
        PushMessage(m_AddGraphQueue, graph);
        // Mirrors the add queue, which can only be popped, so that ForgetRoot can still reach
        // graphs waiting to be registered.
        m_QueuedGraphs.push_back(graph);
    }
    else
        RegisterGraph(graph);
}

void DirectorManager::QueueRemoveGraph(DirectorGraph* graph)
{
    PushMessage(m_RemoveGraphQueue, graph);
}

void DirectorManager::QueueNewPlayable(Playable* playable)
{
    PushMessage(m_NewPlayableQueue, playable);
}

void DirectorManager::QueueDestroyPlayable(Playable* playable)
{
    PushMessage(m_DestroyPlayableQueue, playable);
}

void DirectorManager::RegisterGraph(DirectorGraph* graph)
{
    const DirectorUpdatePhase phase = graph->GetUpdatePhase();
    // Only the fixed update phase runs on the fixed clock; a graph of another phase,
    // kDirectorFixedEnd included, is advanced once per frame. A graph sits in exactly one of the
    // two lists.
    if (phase == kDirectorFixedUpdate)
        m_FixedClockGraphs.push_back(graph);
    else
        m_FrameClockGraphs.push_back(graph);
    dynamic_array<DirectorUpdateCallback> callbacks(kMemTempAlloc);
    for (size_t binding = 0; binding < graph->GetBindingCount(); ++binding)
    {
        DirectorPlayer* player = graph->GetPlayer(binding);
        // The task is a copy of the binding, so a root destroyed later has to be cleared in the
        // task as well as in the graph; ForgetRoot does both.
        const DirectorTask task{graph, player, static_cast<uint32_t>(graph->GetOutputIndex(binding)),
                                graph->GetRoot(binding), graph->GetTopologyHash(binding)};
        (graph->GetFrameInfo().m_ThreadSafe != 0 ? m_ThreadSafeTasks : m_MainThreadTasks)[phase].push_back(task);
        callbacks.clear();
        player->GetUpdateCallbacks(callbacks);
        for (const DirectorUpdateCallback& callback : callbacks)
        {
            // Callbacks are filed under the phase the player asks for, which may differ from the
            // graph's own. Tasks sharing a callback function share one entry: two players that
            // return the same function for a phase lead to one call with both tasks.
            dynamic_array<PhaseCallbackEntry>& entries = m_PhaseCallbacks[callback.m_Phase];
            PhaseCallbackEntry* entry = nullptr;
            for (PhaseCallbackEntry& candidate : entries)
            {
                if (candidate.m_Callback == callback.m_Callback)
                    entry = &candidate;
            }
            if (entry == nullptr)
                entry = &entries.push_back(PhaseCallbackEntry{callback.m_Callback, dynamic_array<DirectorTask>(kMemDirector)});
            entry->m_Tasks.push_back(task);
        }
    }
}

// Does nothing for a graph in neither clock list, such as a manual one that was never added. The
// update phase selects the task lists to search, so it has to be the same as when the graph was
// registered.
void DirectorManager::UnregisterGraph(DirectorGraph* graph)
{
    if (!SwapRemove(m_FrameClockGraphs, graph) && !SwapRemove(m_FixedClockGraphs, graph))
        return;
    const DirectorUpdatePhase phase = graph->GetUpdatePhase();
    RemoveTasksOf(m_ThreadSafeTasks[phase], graph);
    RemoveTasksOf(m_MainThreadTasks[phase], graph);
    // All phases are searched because a player's callbacks can belong to phases other than the
    // graph's.
    for (dynamic_array<PhaseCallbackEntry>& entries : m_PhaseCallbacks)
    {
        for (PhaseCallbackEntry& entry : entries)
            RemoveTasksOf(entry.m_Tasks, graph);
    }
}

// Unlists a graph when this player holds its only binding; a graph with two or more bindings
// stays, as its other bindings still need to run. The graph is neither freed nor marked destroyed
// here, which remains the job of Release.
void DirectorManager::RemovePlayer(const DirectorPlayer* player)
{
    for (dynamic_array<DirectorGraph*>* list : {&m_FrameClockGraphs, &m_FixedClockGraphs})
    {
        for (size_t i = 0; i < list->size();)
        {
            DirectorGraph* graph = (*list)[i];
            if (graph->ListsPlayer(player) && graph->GetBindingCount() < 2)
                UnregisterGraph(graph); // swapped the last one into place i
            else
                ++i;
        }
    }
}

void DirectorManager::ForgetRoot(const Playable* root)
{
    auto forget = [root](dynamic_array<DirectorTask>& tasks) {
        for (DirectorTask& task : tasks)
        {
            if (task.m_Root == root)
                task.m_Root = nullptr;
        }
    };
    for (int phase = 0; phase < static_cast<int>(kDirectorPhaseCount); ++phase)
    {
        forget(m_ThreadSafeTasks[phase]);
        forget(m_MainThreadTasks[phase]);
        for (PhaseCallbackEntry& entry : m_PhaseCallbacks[phase])
            forget(entry.m_Tasks);
    }
    // Queued graphs are included because their tasks are built from the graph's roots at the next
    // drain and would otherwise pick up the destroyed root.
    for (dynamic_array<DirectorGraph*>* list : {&m_FrameClockGraphs, &m_FixedClockGraphs, &m_QueuedGraphs})
    {
        for (DirectorGraph* graph : *list)
            graph->ForgetRoot(root);
    }
}

// Returns a 1-based index into m_ScriptCallbacks, or -1 for a null class or one without hooks, so
// 0 is not a valid index. Results, including -1, are cached per normalised class, which spares a
// class without hooks from being searched again.
int16_t DirectorManager::GetScriptCallbacksIndex(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return -1;
    if (auto found = m_ScriptClassMap.find(klass); found != m_ScriptClassMap.end())
        return found->second;
    const ScriptingClassPtr engineClass = EnginePlayableClass();
    // Classes that normalise to the same one share a single cache entry and callback record. Such
    // a class misses the first lookup and is found by the second.
    const ScriptingClassPtr normalised = SkipGenericDefinitionsUpTo(klass, engineClass);
    if (auto found = m_ScriptClassMap.find(normalised); found != m_ScriptClassMap.end())
        return found->second;
    // The engine class's own empty hooks never count: the search stops below it.
    PlayableScriptCallbacks callbacks;
    callbacks.m_PrepareFrame = FindScriptingMethodUpTo("PrepareFrame", normalised, engineClass);
    callbacks.m_ProcessFrame = FindScriptingMethodUpTo("ProcessFrame", normalised, engineClass);
    callbacks.m_OnSetTime = FindScriptingMethodUpTo("OnSetTime", normalised, engineClass);
    callbacks.m_OnSetPlayState = FindScriptingMethodUpTo("OnSetPlayState", normalised, engineClass);
    if (callbacks.m_PrepareFrame == nullptr && callbacks.m_ProcessFrame == nullptr &&
        callbacks.m_OnSetTime == nullptr && callbacks.m_OnSetPlayState == nullptr)
    {
        m_ScriptClassMap[normalised] = -1;
        return -1;
    }
    m_ScriptCallbacks.push_back(callbacks);
    // Taken after the push, so the first record gets index 1, which GetScriptCallbacks maps back
    // to element 0.
    const int16_t index = static_cast<int16_t>(m_ScriptCallbacks.size());
    m_ScriptClassMap[normalised] = index;
    return index;
}

// Gives null for -1, 0 and indices past the end. The pointer refers into m_ScriptCallbacks, so it
// must not be kept across ClearScriptState or the registration of another class.
const PlayableScriptCallbacks* DirectorManager::GetScriptCallbacks(int16_t index) const
{
    if (index < 1 || static_cast<size_t>(index) > m_ScriptCallbacks.size())
        return nullptr;
    return &m_ScriptCallbacks[static_cast<size_t>(index) - 1];
}

void DirectorManager::AdvanceFrameGraphJob(void* userData, unsigned index)
{
    const ClockJobData& data = *static_cast<const ClockJobData*>(userData);
    DirectorGraph* graph = data.m_Graphs[index];
    float delta = 0.0f;
    switch (graph->GetTimeMode())
    {
    case kDirectorTimeScaled:
    case kDirectorTimeGame:
        delta = data.m_ScaledDelta;
        break;
    case kDirectorTimeUnscaled:
        delta = data.m_UnscaledDelta;
        break;
    // A graph just switched to manual stays listed until the next drain and can still get here.
    // Its time stands still with a delta of 0, though its frame counter goes up.
    default:
        break;
    }
    graph->Advance(delta, data.m_TimeScale);
}

void DirectorManager::AdvanceFixedGraphJob(void* userData, unsigned index)
{
    const ClockJobData& data = *static_cast<const ClockJobData*>(userData);
    // The time mode is not consulted: each graph in the fixed list moves by the fixed step.
    data.m_Graphs[index]->Advance(data.m_ScaledDelta, data.m_TimeScale);
}

void DirectorManager::UpdateFrameClocks()
{
    // Runs before the early return, so the connection pool is refilled even in frames without
    // graphs.
    GetPlayableConnectionPool().Prefill();
    if (m_FrameClockGraphs.empty())
        return;
    // Each job writes only its own graph's clock; the fence orders the
    // writes before the phases read them.
    const TimeManager* time = GetTimeManagerPtr();
    ClockJobData data{m_FrameClockGraphs.data(), time != nullptr ? time->GetDeltaTime() : 0.0f,
                      time != nullptr ? static_cast<float>(time->GetUnscaledDeltaTime()) : 0.0f, GetTimeScale()};
    JobFence fence;
    ScheduleJobForEach(fence, &AdvanceFrameGraphJob, &data, static_cast<unsigned>(m_FrameClockGraphs.size()), nullptr);
    // The jobs read data from this stack frame, so the function must not return before they
    // finish.
    WaitForJobFence(fence);
}

void DirectorManager::UpdateFixedClocks()
{
    if (m_FixedClockGraphs.empty())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    ClockJobData data{m_FixedClockGraphs.data(), time != nullptr ? time->GetFixedDeltaTime() : 0.0f, 0.0f,
                      GetTimeScale()};
    JobFence fence;
    ScheduleJobForEach(fence, &AdvanceFixedGraphJob, &data, static_cast<unsigned>(m_FixedClockGraphs.size()), nullptr);
    WaitForJobFence(fence);
}

void DirectorManager::DrainGraphQueues()
{
    // Additions are drained before removals. A graph waiting in both queues is thus listed and
    // then unlisted; the other way round it would stay listed, or would be freed while the add
    // queue still points to it.
    DrainQueue<DirectorGraph>(m_AddGraphQueue, [this](DirectorGraph* graph) {
        // A graph released before its deferred registration is only freed.
        if (!graph->IsDestroyed())
            RegisterGraph(graph);
    });
    // The add queue is empty now, so its mirror is emptied with it.
    m_QueuedGraphs.clear();
    DrainRemoveGraphQueue();
}

void DirectorManager::DrainRemoveGraphQueue()
{
    DrainQueue<DirectorGraph>(m_RemoveGraphQueue, [this](DirectorGraph* graph) {
        UnregisterGraph(graph);
        // Only a released graph is deleted; one that has merely turned manual leaves the lists and
        // lives on.
        if (graph->IsDestroyed())
            NUVRA_DELETE(graph, kMemDirector);
    });
}

void DirectorManager::ProcessPlayableQueues()
{
    // New nodes are listed before destroyed ones are handled. A node created and destroyed between
    // two runs is therefore added and then removed; the reverse order would leave a pointer to
    // freed memory in m_ScriptPlayables.
    DrainQueue<Playable>(m_NewPlayableQueue, [this](Playable* playable) { m_ScriptPlayables.push_back(playable); });
    DrainQueue<Playable>(m_DestroyPlayableQueue, [this](Playable* playable) {
        SwapRemove(m_ScriptPlayables, playable);
        playable->ReleaseHandle();
        NUVRA_DELETE(playable, kMemDirector);
    });
}

// Calls PrepareFrame on the nodes reachable from the root and compares the hash of the walk with
// the last one. If 7 was stored and the walk gives 9, the flag is set, the player is told and 9 is
// stored; the next walk giving 9 returns early.
void DirectorManager::PrepareTask(DirectorTask& task)
{
    PlayableFrameInfo& info = task.m_Graph->GetFrameInfo();
    const PlayableWalkResult walk =
        WalkPlayables(task.m_Root, true, [&info](Playable& node, Playable*, float) { node.PrepareFrame(info); });
    if (walk.m_TopologyHash == task.m_LastTopologyHash)
        return;
    info.m_Flags |= PlayableFrameInfo::kTopologyChanged;
    if (task.m_Player != nullptr)
        task.m_Player->OnGraphTopologyChanged(info, task.m_Root, task.m_OutputIndex);
    task.m_LastTopologyHash = walk.m_TopologyHash;
}

void DirectorManager::PrepareTaskJob(void* userData, unsigned index)
{
    // Tasks of thread-safe trees: each job walks its own tree and writes
    // only its own task and graph flags.
    DirectorTask* tasks = static_cast<DirectorTask*>(userData);
    // The job's user data is the task array, so the manager has to come from s_Manager.
    s_Manager->PrepareTask(tasks[index]);
}

void DirectorManager::RunPhase(DirectorUpdatePhase phase)
{
    // The drains come before m_Updating is set, while no job holds a pointer into the task lists
    // and they may still be resized.
    DrainGraphQueues();
    if (m_ClearPending)
    {
        // Reset before the call; m_Updating is 0 at this point, so the postponed clearing is
        // carried out instead of being put off again.
        m_ClearPending = false;
        ClearScriptState();
    }
    ProcessPlayableQueues();
    // From here until the callbacks are done, AddGraph only queues. A direct registration could
    // move the task array whose address the jobs were given, or the lists iterated below.
    m_Updating = 1;
    dynamic_array<DirectorTask>& threadSafe = m_ThreadSafeTasks[phase];
    JobFence fence;
    if (!threadSafe.empty())
        ScheduleJobForEach(fence, &PrepareTaskJob, threadSafe.data(), static_cast<unsigned>(threadSafe.size()), nullptr);
    // Trees that are not thread-safe are walked here while the jobs work on the others.
    for (DirectorTask& task : m_MainThreadTasks[phase])
        PrepareTask(task);
    // Callbacks must see prepared tasks only, so the jobs have to be finished before the first one
    // is called.
    WaitForJobFence(fence);
    // A callback may register graphs (queued while updating), never remove
    // an entry: indices stay valid even when the entry list grows.
    dynamic_array<PhaseCallbackEntry>& entries = m_PhaseCallbacks[phase];
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].m_Callback(entries[i].m_Tasks);
    m_Updating = 0;
}

void DirectorManager::ClearScriptState()
{
    if (m_Updating != 0)
    {
        // From inside a phase (a callback that unloads a scene): the walk
        // that called may still hold these nodes, so they go at the next run.
        m_ClearPending = true;
        return;
    }
    // The map's values are indices into the callback array, so the two are cleared together; an
    // entry left over would point at another class's record later.
    m_ScriptClassMap.clear();
    m_ScriptCallbacks.clear();
    // Queued new nodes join the list and nodes already released go first:
    // a released node scheduled a second time would be freed twice.
    ProcessPlayableQueues();
    for (Playable* playable : m_ScriptPlayables)
        Playable::ScheduleDestroy(playable);
    // Frees the nodes scheduled by the loop. They leave m_ScriptPlayables in this step, not while
    // the list is being walked.
    ProcessPlayableQueues();
}

void DirectorManager::OnEngineCleanup()
{
    // Frees released graphs first, so that their players are not called below. A Release made from
    // OnDirectorShutdown only queues the graph and leaves the list being walked unchanged.
    DrainRemoveGraphQueue();
    for (dynamic_array<DirectorGraph*>* list : {&m_FrameClockGraphs, &m_FixedClockGraphs})
    {
        for (DirectorGraph* graph : *list)
        {
            for (size_t binding = 0; binding < graph->GetBindingCount(); ++binding)
                graph->GetPlayer(binding)->OnDirectorShutdown();
        }
    }
    ClearScriptState();
}

DirectorManager* GetDirectorManager()
{
    return s_Manager;
}

void CreateDirectorManager()
{
    // A second call keeps the existing manager, so hooks and callbacks are registered once.
    if (s_Manager != nullptr)
        return;
    s_Manager = NUVRA_NEW(DirectorManager, kMemDirector)();
    SetPlayerLoopHooks(true);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_ScenesUnloadedForLoad.Register(&ClearScriptStateCallback);
    callbacks.m_PlayerShutdown.Register(&ClearScriptStateCallback);
    callbacks.m_EngineCleanupEarly.Register(&EngineCleanupCallback);
}

void DestroyDirectorManager()
{
    if (s_Manager == nullptr)
        return;
    // Callbacks and hooks are detached before the delete, so that none of them can enter a manager
    // being torn down.
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_ScenesUnloadedForLoad.Unregister(&ClearScriptStateCallback);
    callbacks.m_PlayerShutdown.Unregister(&ClearScriptStateCallback);
    callbacks.m_EngineCleanupEarly.Unregister(&EngineCleanupCallback);
    SetPlayerLoopHooks(false);
    NUVRA_DELETE(s_Manager, kMemDirector);
    // Cleared only after the delete, so GetDirectorManager still answers while the destructor
    // clears script nodes.
    s_Manager = nullptr;
    // Comes last, once the destructor has deleted its nodes and the connection records they gave
    // back can be idle.
    GetPlayableConnectionPool().FreeIdleRecords();
}
} // namespace Nuvra
