/*
 * Ties one player to at most one graph, held in m_Graph. Play builds, configures, binds and
 * registers a graph in that order, while Stop and CleanupBeforeDestroy release it and clear the
 * pointer, so the time accessors test for null. Frame work arrives by another path:
 * GetUpdateCallbacks hands out a static function that takes its graph, player and root from each
 * task it is given.
 */
#include "Runtime/Animation/Director/DirectorPlayer.h"

#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/PlayableTraversal.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
DirectorPlayer::DirectorPlayer(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

DirectorPlayer::~DirectorPlayer() = default;

void DirectorPlayer::InitializeClass()
{
    CreateDirectorManager();
}

void DirectorPlayer::CleanupClass()
{
    DestroyDirectorManager();
}

void DirectorPlayer::CleanupBeforeDestroy()
{
    // The manager drops its references while the player and its graph still exist, hence before
    // the release below.
    if (DirectorManager* manager = GetDirectorManager())
        manager->RemovePlayer(this);
    if (m_Graph != nullptr)
        m_Graph->Release();
    m_Graph = nullptr;
    Super::CleanupBeforeDestroy();
}

void DirectorPlayer::GetUpdateCallbacks(dynamic_array<DirectorUpdateCallback>& callbacks)
{
    callbacks.push_back(DirectorUpdateCallback{&DirectorPlayer::ProcessGraphs, kDirectorAfterUpdate});
}

void DirectorPlayer::OnGraphTopologyChanged(const PlayableFrameInfo&, Playable*, uint32_t) {}

void DirectorPlayer::SetTime(double time)
{
    if (m_Graph != nullptr)
        m_Graph->SetTime(time);
}

double DirectorPlayer::GetTime() const
{
    return m_Graph != nullptr ? m_Graph->GetFrameInfo().m_Time : 0.0;
}

void DirectorPlayer::Play(Playable* root, ScriptingObjectPtr userData)
{
    // Without this, the assignment below would overwrite the player's pointer to its earlier graph
    // before releasing it.
    Stop();
    m_Graph = NUVRA_NEW(DirectorGraph, kMemDirector)();
    m_Graph->SetTimeMode(GetTimeMode());
    ApplyUpdatePhase();
    m_Graph->Bind(root, this, -1, userData);
    m_Graph->Register();
}

void DirectorPlayer::Stop()
{
    if (m_Graph != nullptr)
        m_Graph->Release();
    m_Graph = nullptr;
}

// Names the same phase that GetUpdateCallbacks pairs with ProcessGraphs. Play calls it for each
// new graph, before the graph is registered.
void DirectorPlayer::ApplyUpdatePhase()
{
    if (m_Graph != nullptr)
        m_Graph->SetUpdatePhase(kDirectorAfterUpdate);
}

void DirectorPlayer::ProcessGraphs(dynamic_array<DirectorTask>& tasks)
{
    for (DirectorTask& task : tasks)
    {
        const PlayableFrameInfo& info = task.m_Graph->GetFrameInfo();
        DirectorPlayer* player = task.m_Player;
        // The task keeps the index unsigned but ProcessFrame takes it signed, so 4294967295
        // arrives as -1.
        const int32_t outputIndex = static_cast<int32_t>(task.m_OutputIndex);
        WalkPlayables(task.m_Root, false, [&](Playable& node, Playable*, float) {
            node.ProcessFrame(info, player, outputIndex);
        });
    }
}

template <class TransferFunction>
void DirectorPlayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The guided reader and the remapper align as a no-op: they only forward.
    transfer.Align();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(DirectorPlayer)
} // namespace Nuvra
