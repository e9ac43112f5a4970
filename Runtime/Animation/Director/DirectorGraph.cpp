/*
 * Builds and clocks one playable graph. Bind appends an entry to four parallel arrays and prepares
 * the tree once; Register then hands the graph to the DirectorManager, which copies the bindings
 * into tasks of its own, so Bind comes first. Release marks the graph and queues its removal, and
 * it is deleted when the manager drains that queue, or at once if there is no manager.
 */
#include "Runtime/Animation/Director/DirectorGraph.h"

#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/PlayableTraversal.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

namespace Nuvra
{
DirectorGraph::DirectorGraph()
    : m_Players(kMemDynamicArray), m_Roots(kMemDynamicArray), m_TopologyHashes(kMemDynamicArray),
      m_OutputIndices(kMemDynamicArray)
{
}

void DirectorGraph::SetTimeMode(DirectorTimeMode mode)
{
    if (mode == kDirectorTimeManual && m_Registered != 0)
    {
        if (DirectorManager* manager = GetDirectorManager())
            manager->QueueRemoveGraph(this);
        // Lets a later Register pass its guard; the graph is not marked destroyed, so the drain
        // unlists it without freeing it.
        m_Registered = 0;
    }
    m_TimeMode = mode;
}

void DirectorGraph::Bind(Playable* root, DirectorPlayer* player, int32_t outputIndex, ScriptingObjectPtr userData)
{
    if (root == nullptr)
    {
        ErrorString("The playable you are trying to bind is null.");
        return;
    }
    if (player == nullptr)
    {
        ErrorString("The player you are trying to bind is null.");
        return;
    }
    // An already connected output 0 is only logged: the binding goes on.
    Playable::Connect(root, PlayablePlayerSentinel(), -1, -1);
    m_Players.push_back(player);
    // A negative index picks the root's last output: with 3 outputs, -1 is stored as 2.
    m_OutputIndices.push_back(outputIndex < 0 ? root->GetOutputCount() - 1 : outputIndex);
    m_Roots.push_back(root);
    m_FrameInfo.m_FrameCounter = 0;
    if (m_UserDataHandle != 0)
        ScriptingGCHandleFree(m_UserDataHandle);
    m_UserDataHandle = userData != nullptr ? ScriptingGCHandleNewPinned(userData) : 0;
    const PlayableWalkResult walk = WalkPlayables(
        root, true, [this](Playable& node, Playable*, float) { node.PrepareFrame(m_FrameInfo); });
    m_FrameInfo.m_ThreadSafe = walk.m_AllThreadSafe ? 1 : 0;
    // Becomes the task's starting hash, so the first phase run reports a change only if the tree
    // differs from the one walked here.
    m_TopologyHashes.push_back(walk.m_TopologyHash);
}

void DirectorGraph::Register()
{
    if (m_Registered != 0 || m_Destroyed != 0)
        return;
    m_FrameInfo.m_UserData = m_UserDataHandle != 0 ? ScriptingGCHandleTarget(m_UserDataHandle) : nullptr;
    if (m_TimeMode != kDirectorTimeManual)
    {
        if (DirectorManager* manager = GetDirectorManager())
            manager->AddGraph(this);
    }
    m_Registered = 1;
}

void DirectorGraph::Release()
{
    m_Destroyed = 1;
    if (m_UserDataHandle != 0)
    {
        ScriptingGCHandleFree(m_UserDataHandle);
        m_UserDataHandle = 0;
    }
    m_FrameInfo.m_UserData = nullptr;
    m_Registered = 0;
    // Always through the queue, even for a graph the manager never listed:
    // an earlier removal of it may still be queued, and the drain frees it.
    if (DirectorManager* manager = GetDirectorManager())
        manager->QueueRemoveGraph(this);
    else
        NUVRA_DELETE(this, kMemDirector);
}

void DirectorGraph::Advance(float delta)
{
    DirectorManager* manager = GetDirectorManager();
    Advance(delta, manager != nullptr ? manager->GetTimeScale() : 1.0f);
}

void DirectorGraph::Advance(float delta, float timeScale)
{
    // Flags last one tick: a topology change noted by a phase is gone after the next advance.
    m_FrameInfo.m_Flags = 0;
    m_FrameInfo.m_TimeScale = timeScale;
    m_FrameInfo.m_FrameCounter += 1;
    // Saved before the step: from time 2.0, a delta of 0.5 leaves 2.0 here and 2.5 in m_Time. The
    // time scale is recorded, not multiplied in.
    m_FrameInfo.m_PreviousTime = m_FrameInfo.m_Time;
    m_FrameInfo.m_Time += delta;
}

void DirectorGraph::ForgetRoot(const Playable* root)
{
    for (Playable*& bound : m_Roots)
    {
        // Nulled rather than erased, which keeps the four binding arrays aligned by index.
        if (bound == root)
            bound = nullptr;
    }
}

bool DirectorGraph::ListsPlayer(const DirectorPlayer* player) const
{
    for (const DirectorPlayer* listed : m_Players)
    {
        if (listed == player)
            return true;
    }
    return false;
}
} // namespace Nuvra
