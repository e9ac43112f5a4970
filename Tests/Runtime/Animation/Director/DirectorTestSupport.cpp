/*
 * Implements the recording playables and the recording player that the director tests drive. The
 * playable overrides append a word and the node's name to one global trace, so the order of calls
 * across several nodes can be read from a single list. Nothing here clears that trace, so a test
 * has to empty it before the calls it wants to compare. The player adds its callbacks behind those
 * of its base class, and these write to the same trace or run a function the test has set.
 */
#include "Tests/Runtime/Animation/Director/DirectorTestSupport.h"

#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra::Testing
{
std::vector<std::string> g_DirectorTrace;
std::function<void()> g_InsidePhase;

bool RecordingPlayable::IsThreadSafe() const
{
    g_DirectorTrace.push_back("visit " + m_Name);
    return m_ThreadSafe;
}

void RecordingPlayable::PrepareFrame(const PlayableFrameInfo& info)
{
    g_DirectorTrace.push_back("prepare " + m_Name);
    m_LastPreparedTime = info.m_Time;
}

void RecordingPlayable::ProcessFrame(const PlayableFrameInfo&, DirectorPlayer*, int32_t)
{
    g_DirectorTrace.push_back("process " + m_Name);
}

void RecordingPlayable::SetTime(double time)
{
    // The entry is written before the base call, which passes the time on to the inputs, so a
    // parent is listed before its children: "time R", "time C", "time G".
    g_DirectorTrace.push_back("time " + m_Name);
    Playable::SetTime(time);
}

void RecordingPlayable::SetPlayState(PlayState state)
{
    g_DirectorTrace.push_back("state " + m_Name);
    Playable::SetPlayState(state);
}

void RecordingDirectorPlayer::ApplyUpdatePhase()
{
    if (m_Graph != nullptr)
        m_Graph->SetUpdatePhase(m_Phase);
}

void RecordingDirectorPlayer::OnGraphTopologyChanged(const PlayableFrameInfo& info, Playable*, uint32_t)
{
    ++m_TopologyChanges;
    m_FlagsSeenAtChange = info.m_Flags;
}

namespace
{
template <DirectorUpdatePhase Phase>
void TracePhase(dynamic_array<DirectorTask>& tasks)
{
    g_DirectorTrace.push_back("phase " + std::to_string(Phase) + ": " + std::to_string(tasks.size()));
}

// Indexed by the phase value, so the entries must stay in the order of the enum.
constexpr DirectorPhaseCallback kPhaseTracers[kDirectorPhaseCount] = {
    &TracePhase<kDirectorFixedUpdate>,     &TracePhase<kDirectorFixedEnd>,        &TracePhase<kDirectorAfterUpdate>,
    &TracePhase<kDirectorBeforeAnimation>, &TracePhase<kDirectorAfterAnimation>, &TracePhase<kDirectorAfterLateUpdate>,
    &TracePhase<kDirectorBeforeRender>};
void RunInsidePhase(dynamic_array<DirectorTask>&)
{
    // Calling an empty std::function would throw, so a player may ask for this callback before a
    // test sets one.
    if (g_InsidePhase)
        g_InsidePhase();
}
} // namespace

void RecordingDirectorPlayer::GetUpdateCallbacks(dynamic_array<DirectorUpdateCallback>& callbacks)
{
    DirectorPlayer::GetUpdateCallbacks(callbacks);
    if (m_RunInsidePhase)
        callbacks.push_back(DirectorUpdateCallback{&RunInsidePhase, kDirectorAfterUpdate});
    if (!m_TracePhases)
        return;
    for (int phase = 0; phase < static_cast<int>(kDirectorPhaseCount); ++phase)
        callbacks.push_back(DirectorUpdateCallback{kPhaseTracers[phase], static_cast<DirectorUpdatePhase>(phase)});
}

template <class TransferFunction>
void RecordingDirectorPlayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(RecordingDirectorPlayer)

RecordingDirectorPlayer* MakeDirectorPlayer()
{
    Object* object = RecordingDirectorPlayer::Produce(kMemBaseObject, kCreateObjectDefault);
    RegisterRuntimeObject(object);
    return static_cast<RecordingDirectorPlayer*>(object);
}
} // namespace Nuvra::Testing
