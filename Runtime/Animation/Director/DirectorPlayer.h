#pragma once
// DirectorPlayer: the behaviour that plays a tree of playables. Play binds
// the tree's root to the player in a new DirectorGraph and hands it to the
// DirectorManager, which advances its clock and, at the player's phase,
// prepares the tree and calls the player's update callbacks; the plain
// player's callback walks the tree calling every node's ProcessFrame.
// The class is abstract: its subclasses (the Animator) are the components;
// they override the hooks below to pick their clock, phase and callbacks.
//
//   player->Play(root, userData);   // the previous graph is released first
//   player->Stop();
//
// Main thread only.

#include "Runtime/Animation/Director/DirectorTask.h"
#include "Runtime/Animation/Director/PlayableFrameInfo.h"
#include "Runtime/Objects/Behaviour.h"

namespace Nuvra
{
class DirectorGraph;
class Playable;

class DirectorPlayer : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(DirectorPlayer, Behaviour)
public:
    DirectorPlayer(MemLabel label, ObjectCreationMode mode);

    // Class start-up and clean-up: the DirectorManager and its loop hooks.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDestroy() override;

    // Appends {callback, phase} pairs run with this player's tasks.
    virtual void GetUpdateCallbacks(dynamic_array<DirectorUpdateCallback>& callbacks);
    virtual void OnGraphTopologyChanged(const PlayableFrameInfo& info, Playable* root, uint32_t outputIndex);
    virtual DirectorTimeMode GetTimeMode() const { return kDirectorTimeGame; }
    virtual void SetTime(double time);
    virtual double GetTime() const;
    virtual void Play(Playable* root, ScriptingObjectPtr userData);
    virtual void Stop();
    virtual void OnDirectorShutdown() {}
    virtual void ApplyUpdatePhase();

    // The plain player's processing: a walk per task calling ProcessFrame.
    static void ProcessGraphs(dynamic_array<DirectorTask>& tasks);

    DirectorGraph* GetGraph() const { return m_Graph; }

protected:
    ~DirectorPlayer() override;
    void AddToManager() override {}
    void RemoveFromManager() override {}

    DirectorGraph* m_Graph = nullptr;
};
} // namespace Nuvra
