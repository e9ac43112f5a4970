#pragma once
// Stack traces of managed code.
//
// Each thread keeps a shadow stack of the managed methods it is running:
// the invocation entry point (ScriptingMethodInvoke) pushes a frame for the
// method it calls, and managed code may push frames of its own with a
// ScopedStackFrame (with a file and line when it wants a location shown).
// System.Diagnostics.StackTrace is a snapshot of that stack; an exception
// records the runtime's text of it when it is first raised.
//
//   ScopedStackFrame frame(method, __FILE__, __LINE__);
//   System::Diagnostics::StackTrace* trace = CaptureStackTrace(0);   // innermost frame first
//
// The shadow stack holds method records and file-name literals, never
// managed references, so it may live in thread-local memory.

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>
#include <string>

namespace Nuvra::Vorpex
{
struct StackFrameRecord
{
    const ScriptingMethod* m_Method;
    const char* m_File; // null when the frame has no location
    int32_t m_Line;
};

class ScopedStackFrame
{
public:
    explicit ScopedStackFrame(const ScriptingMethod* method, const char* file = nullptr, int32_t line = 0);
    ~ScopedStackFrame();
    ScopedStackFrame(const ScopedStackFrame&) = delete;
    ScopedStackFrame& operator=(const ScopedStackFrame&) = delete;
};

// Deeper stacks keep counting but record nothing more: a runaway recursion
// must not grow thread memory, and its innermost frames say little more
// than the ones recorded.
inline constexpr int kMaxRecordedFrames = 256;

// The calling thread's frames. Plain data of the thread's own: only the
// thread itself reads or writes it. Declared here only so that the
// invocation entry points push and pop their frame inline (InvokeInFrame).
struct ShadowStack
{
    StackFrameRecord m_Frames[kMaxRecordedFrames]; // outermost at index 0
    int m_Depth = 0;
};
extern constinit thread_local ShadowStack t_ShadowStack;

// A frame of method for the scope's lifetime, popped however the scope ends.
class InvocationFrame
{
public:
    explicit InvocationFrame(const ScriptingMethod* method) : m_Stack(t_ShadowStack)
    {
        if (m_Stack.m_Depth < kMaxRecordedFrames)
            m_Stack.m_Frames[m_Stack.m_Depth] = StackFrameRecord{method, nullptr, 0};
        ++m_Stack.m_Depth;
    }
    ~InvocationFrame() { --m_Stack.m_Depth; }
    InvocationFrame(const InvocationFrame&) = delete;
    InvocationFrame& operator=(const InvocationFrame&) = delete;

private:
    ShadowStack& m_Stack;
};

// Runs invoker(self, arguments) inside a frame of method, popped however
// the call ends: the invocation entry point's call of a method's thunk.
// Inline: this runs on every call into a managed method.
inline System::Object* InvokeInFrame(const ScriptingMethod* method, System::Object* (*invoker)(void*, void**),
                                     void* self, void** arguments)
{
    InvocationFrame frame(method);
    return invoker(self, arguments);
}
// The same for a thunk that writes its unboxed result to result.
inline void InvokeInFrame(const ScriptingMethod* method, void (*invoker)(void*, void**, void*), void* self,
                          void** arguments, void* result)
{
    InvocationFrame frame(method);
    invoker(self, arguments, result);
}

// Frames the calling thread is in, recorded or not (a stack deeper than the
// record keeps only its outermost frames).
int GetStackDepth();

// The runtime's text of the calling thread's frames, innermost first, after
// skipping the skipCount innermost: one line per frame,
// "  at Namespace.Class:Method (ParameterType, ...)", followed by
// "  in file:line" when the frame knows its location. Empty without frames.
std::string FormatCurrentStackTrace(int skipCount);
} // namespace Nuvra::Vorpex

namespace System::Diagnostics
{
class StackTrace : public Object
{
    VORPEX_CLASS(StackTrace, Object)
    int32_t GetFrameCount() const { return m_FrameCount; }
    // Innermost first; null outside 0..count-1.
    const Nuvra::Vorpex::StackFrameRecord* GetFrame(int32_t index) const;

    int32_t m_FrameCount;
    void* m_Frames; // collected memory of m_FrameCount records, kept alive by this field
};
} // namespace System::Diagnostics

namespace Nuvra::Vorpex
{
// A snapshot of the calling thread's frames without the skipCount innermost.
System::Diagnostics::StackTrace* CaptureStackTrace(int skipCount);
} // namespace Nuvra::Vorpex
