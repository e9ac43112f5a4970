#pragma once
// Engine-made playables that record what the walks and calls do to them,
// and a concrete player (row Animator, the director player's one concrete
// subclass) that records its phases and topology changes.

#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Director/Playable.h"

#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// What happened, in order: "prepare A", "process A", "visit A", "time A",
// "state A" ...
extern std::vector<std::string> g_DirectorTrace;
// What a player's inside-phase callback runs (see m_RunInsidePhase).
extern std::function<void()> g_InsidePhase;

class RecordingPlayable : public Playable
{
public:
    explicit RecordingPlayable(std::string name) : m_Name(std::move(name)) {}

    // Every node the walk enters asks this while the tree is still thread-safe.
    bool IsThreadSafe() const override;
    void PrepareFrame(const PlayableFrameInfo& info) override;
    void ProcessFrame(const PlayableFrameInfo& info, DirectorPlayer* player, int32_t outputIndex) override;
    void SetTime(double time) override;
    void SetPlayState(PlayState state) override;

    std::string m_Name;
    bool m_ThreadSafe = true;
    double m_LastPreparedTime = -1.0;
};

class RecordingDirectorPlayer : public DirectorPlayer
{
    NUVRA_DECLARE_STAND_IN_CLASS(RecordingDirectorPlayer, ClassIDs::Animator, DirectorPlayer)
public:
    RecordingDirectorPlayer(MemLabel label, ObjectCreationMode mode) : DirectorPlayer(label, mode) {}

    DirectorTimeMode GetTimeMode() const override { return m_TimeMode; }
    void ApplyUpdatePhase() override;
    void OnGraphTopologyChanged(const PlayableFrameInfo& info, Playable* root, uint32_t outputIndex) override;
    // The plain player's processing, and with m_TracePhases a callback at
    // every phase that appends "phase N: <tasks>".
    void GetUpdateCallbacks(dynamic_array<DirectorUpdateCallback>& callbacks) override;

    DirectorTimeMode m_TimeMode = kDirectorTimeGame;
    DirectorUpdatePhase m_Phase = kDirectorAfterUpdate;
    bool m_TracePhases = false;
    // Adds a phase-2 callback, after the processing, that runs g_InsidePhase.
    bool m_RunInsidePhase = false;
    int m_TopologyChanges = 0;
    uint32_t m_FlagsSeenAtChange = 0;
};

RecordingDirectorPlayer* MakeDirectorPlayer();
} // namespace Nuvra::Testing
