#pragma once
// Playable: a node of a playable graph. A node has input ports, each a
// weight and the child connected there, and output ports naming its parent;
// the root of a tree is bound to a DirectorPlayer, which walks the tree every
// frame (PlayableTraversal.h). Nodes made for scripts serve a managed object
// of the script class NuvraEngine.Experimental.Director.Playable (or a
// subclass) and call its "PrepareFrame", "ProcessFrame", "OnSetTime" and
// "OnSetPlayState" back; engine-made nodes have no managed object and
// override the virtual operations instead.
//
//   Playable* mixer = NUVRA_NEW(Playable, kMemDirector)();
//   Playable::Connect(clip, mixer, -1, -1);   // clip becomes mixer's input 0, weight 1
//   mixer->SetInputWeight(0, 0.25f);
//
// Nodes are created, connected and destroyed on the main thread; walks of
// thread-safe trees read ports from worker threads while nothing changes.
// Script nodes are destroyed only by the DirectorManager (ScheduleDestroy),
// between walks. A node's destruction clears every port that names it, in
// its children and its parents, so no walk can reach freed memory.

#include "Runtime/Animation/Director/PlayableConnections.h"
#include "Runtime/Animation/Director/PlayableFrameInfo.h"

#include <cstdint>

namespace Nuvra
{
class DirectorPlayer;

class Playable
{
public:
    // Script nodes: stores and pins the managed object, finds its class's
    // callbacks and queues the node with the DirectorManager. Engine nodes
    // pass null.
    explicit Playable(ScriptingObjectPtr scriptObject = nullptr);
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;
    // Clears every port naming this node, then returns the record.
    virtual ~Playable();

    // True for nodes without script callbacks: a tree of such nodes may be
    // prepared on worker threads.
    virtual bool IsThreadSafe() const { return m_CallbacksIndex == -1; }
    virtual void PrepareFrame(const PlayableFrameInfo& info);
    // "OnSetTime", then every connected input.
    virtual void SetTime(double time);
    virtual double GetTime() const { return 0.0; }
    // Stores the state, "OnSetPlayState", then every connected input.
    virtual void SetPlayState(PlayState state);
    virtual PlayState GetPlayState() const { return m_PlayState; }
    // The same call with the same arguments on every connected input.
    virtual void ForwardToInputs(void* first, void* second);
    virtual void ProcessFrame(const PlayableFrameInfo& info, DirectorPlayer* player, int32_t outputIndex);
    // Frees the pinned handle on the managed object.
    virtual void ReleaseHandle();
    // Index -1 appends with weight 1 (growing the record first when full);
    // an index inside the inputs replaces the node there, keeping the
    // weight; any other index fails.
    virtual bool ConnectInput(Playable* input, int32_t index);
    // Index -1 is port 0. Fails, logging, for a port outside the outputs or
    // one already holding a node (the sentinel counts as free).
    virtual bool SetOutput(Playable* output, int32_t index);

    // Target's input, then source's output; false when either refuses (an
    // input already made stays). A null or sentinel target is skipped, as is
    // a null source.
    static bool Connect(Playable* source, Playable* target, int32_t sourcePort, int32_t targetPort);
    // Clears the input's node and the child's output 0; the port and its
    // weight stay. An index outside the inputs logs "Attempt to disconnect
    // invalid input (%d)".
    static void Disconnect(Playable* node, int32_t inputIndex);
    // Disconnects every input, then takes a fresh record with no ports at
    // all: the former output connections go with the old record.
    void ClearInputs();
    // Ignored for a negative weight (NaN is stored) or a missing index.
    void SetInputWeight(int32_t index, float weight);
    // -1 for a missing index.
    float GetInputWeight(int32_t index) const;
    // Null for a null node or the sentinel, and for engine nodes.
    static ScriptingObjectPtr GetScriptObject(const Playable* node);
    // Script nodes: the managed object's native pointer is cleared at once
    // and the node is destroyed at the director's next safe point.
    static void ScheduleDestroy(Playable* node);

    int32_t GetInputCount() const { return static_cast<int32_t>(m_Connections->m_Inputs.size()); }
    int32_t GetOutputCount() const { return static_cast<int32_t>(m_Connections->m_Outputs.size()); }
    // The node at a port (the sentinel included), null outside the ports.
    Playable* GetInput(int32_t index) const;
    Playable* GetOutput(int32_t index) const;
    const PlayableConnections& GetConnections() const { return *m_Connections; }
    uint64_t GetVersion() const { return m_Version; }
    // Distinct between live nodes and stable for a node's life: scripts
    // compare nodes by it.
    uint32_t GetIdentity() const { return m_Identity; }
    int16_t GetCallbacksIndex() const { return m_CallbacksIndex; }
    ScriptingObjectPtr GetScriptObject() const { return m_ScriptObject; }
    // Drops the back reference to the managed object (its release).
    void ForgetScriptObject() { m_ScriptObject = nullptr; }

protected:
    PlayState m_PlayState = kPlayStatePlaying;

private:
    // The node's class has a callbacks record, and it lacks the method:
    // SetTime and SetPlayState then stop at this node.
    bool HasCallbacksRecord() const { return m_CallbacksIndex >= 1; }
    void DetachFromNeighbours();
    template <class Call>
    void ForEachConnectedInput(Call&& call) const
    {
        for (const PlayablePort& port : m_Connections->m_Inputs)
        {
            if (Playable* input = RealPlayable(port.m_Playable))
                call(*input);
        }
    }

    ScriptingObjectPtr m_ScriptObject = nullptr;
    PlayableConnections* m_Connections = nullptr;
    int16_t m_CallbacksIndex = -1; // 1-based position in the manager's table; -1 = none
    ScriptingGCHandle m_ScriptHandle = 0;
    uint64_t m_Version = 1;
    uint32_t m_Identity;
};
} // namespace Nuvra
