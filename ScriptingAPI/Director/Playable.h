#pragma once
// NuvraEngine.Experimental.Director.Playable: the managed node of a playable
// graph. A node has numbered inputs, each with a weight, and outputs, a
// local time and a play state. Scripts make plain nodes, connect them, and
// derive classes whose hooks the engine calls while it evaluates the graph:
//
//   class Fader : public NuvraEngine::Experimental::Director::Playable
//   {
//       void PrepareFrame(FrameData info) override { ... }   // registered with VORPEX_METHOD
//   };
//   Fader* fader = Vorpex::New<Fader>();
//   Playable::Connect(clip, fader);               // clip becomes fader's input 0
//
// The object holds the address of its native node in its first field; a
// node that is gone (released, or destroyed with its scene) leaves 0 there,
// and every member that needs the node then raises NullReferenceException.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine::Experimental::Director
{
enum class PlayState : int32_t
{
    Paused = 0,
    Playing = 1,
};
VORPEX_ENUM(PlayState, "NuvraEngine.Experimental.Director", "PlayState", kEngineImageName)
VORPEX_MANAGED_NAME(PlayState, "NuvraEngine.Experimental.Director.PlayState")

// The engine's frame record, copied for the frame hooks: the managed side
// never reads it.
struct FrameData
{
    VORPEX_VALUE_TYPE(FrameData)
    alignas(8) uint32_t m_UpdateId;
    alignas(8) double m_Time;
    alignas(8) double m_LastTime;
    alignas(8) float m_TimeScale;
};
static_assert(sizeof(FrameData) == 32, "the frame record is 32 bytes");

class Playable : public System::Object
{
    VORPEX_CLASS(Playable, System::Object)

    // A serial number, then the native node.
    void ManagedConstructor() override;
    // As the default constructor; the native node only when asked.
    void Construct(bool callNativeConstructor);

    static bool Connect(Playable* source, Playable* target);
    // Raises for an absent source or target and for ports outside the
    // inputs (-1 appends); false when either side refuses.
    static bool Connect(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort);
    static void Disconnect(Playable* target, int32_t inputPort);
    void Finalize();
    void Dispose();
    bool Equals(System::Object* other);
    int32_t GetHashCode() { return m_UniqueId; }
    // Absent sides (null, or no node) are equal; else the native identities.
    static bool CompareNativeHandles(Playable* x, Playable* y);
    static bool IsNativePlayableAlive(Playable* playable);
    static bool CheckPlayableValidity(Playable* playable, const char* argumentName);
    bool CheckInputBounds(int32_t index);
    bool CheckInputBounds(int32_t index, bool acceptAny);
    float GetInputWeight(int32_t index);
    bool SetInputWeight(int32_t index, float weight);
    void GetInputs(System::Object* results);
    void GetOutputs(System::Object* results);

    // The hooks a script class overrides; empty here.
    virtual void PrepareFrame(FrameData info);
    virtual void ProcessFrame(FrameData info, System::Object* playerData);
    virtual void OnSetTime(float localTime);
    virtual void OnSetPlayState(PlayState newState);

    static bool op_Equality(Playable* x, Playable* y) { return CompareNativeHandles(x, y); }
    static bool op_Inequality(Playable* x, Playable* y) { return !CompareNativeHandles(x, y); }
    static bool op_Implicit(Playable* x) { return !CompareNativeHandles(x, nullptr); }

    // Internal calls that are public members.
    double get_time();
    void set_time(double value);
    PlayState get_state();
    void set_state(PlayState value);
    Playable* GetInput(int32_t index);
    System::ArrayOf<Playable*>* GetInputs();
    int32_t get_inputCount();
    int32_t get_outputCount();
    void ClearInputs();
    Playable* GetOutput(int32_t index);
    System::ArrayOf<Playable*>* GetOutputs();

    // Private internal calls, reached through the members above.
    static int32_t GenerateUniqueId();
    void InstantiateEnginePlayable();
    void ReleaseEnginePlayable();
    int32_t GetUniqueIDInternal();
    bool SetInputWeightInternal(int32_t index, float weight);
    float GetInputWeightInternal(int32_t index);
    static bool ConnectInternal(Playable* source, Playable* target, int32_t sourceOutputPort,
                                int32_t targetInputPort);
    static void DisconnectInternal(Playable* target, int32_t inputPort);
    void GetInputsInternal(System::Object* list);
    void GetOutputsInternal(System::Object* list);

    void* m_NativeHandle; // the native node; null before creation and after release
    int32_t m_UniqueId;

private:
    void DisposeNative();
};
VORPEX_MANAGED_NAME(FrameData, "NuvraEngine.Experimental.Director.FrameData")
VORPEX_MANAGED_NAME(Playable, "NuvraEngine.Experimental.Director.Playable")
} // namespace NuvraEngine::Experimental::Director
