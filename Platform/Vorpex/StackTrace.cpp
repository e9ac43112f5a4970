#include "Platform/Vorpex/StackTrace.h"

#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingImage.h"

#include <algorithm>
#include <cstring>

namespace Nuvra::Vorpex
{
namespace
{
// Deeper stacks keep counting but record nothing more: a runaway recursion
// must not grow thread memory, and its innermost frames say little more
// than the ones recorded.
constexpr int kMaxRecordedFrames = 256;

struct ShadowStack
{
    StackFrameRecord m_Frames[kMaxRecordedFrames]; // outermost at index 0
    int m_Depth = 0;
};

// Plain data of the thread's own: only the thread itself reads or writes it.
thread_local ShadowStack t_Stack;

int RecordedDepth()
{
    return std::min(t_Stack.m_Depth, kMaxRecordedFrames);
}

// Calls visit(frame) for the recorded frames, innermost first, skipping the
// skipCount innermost.
template <class Visit>
void ForEachFrame(int skipCount, Visit visit)
{
    const int recorded = RecordedDepth();
    const int hiddenAbove = t_Stack.m_Depth - recorded; // frames deeper than the record
    for (int i = recorded - 1 - std::max(0, skipCount - hiddenAbove); i >= 0; --i)
        visit(t_Stack.m_Frames[i]);
}
} // namespace

ScopedStackFrame::ScopedStackFrame(const ScriptingMethod* method, const char* file, int32_t line)
{
    if (t_Stack.m_Depth < kMaxRecordedFrames)
        t_Stack.m_Frames[t_Stack.m_Depth] = StackFrameRecord{method, file, line};
    ++t_Stack.m_Depth;
}

ScopedStackFrame::~ScopedStackFrame()
{
    --t_Stack.m_Depth;
}

namespace
{
// The frame's push and pop written out: this runs on every call into a
// managed method. The pop runs however the call ends.
struct FrameScope
{
    explicit FrameScope(const ScriptingMethod* method) : m_Stack(t_Stack)
    {
        if (m_Stack.m_Depth < kMaxRecordedFrames)
            m_Stack.m_Frames[m_Stack.m_Depth] = StackFrameRecord{method, nullptr, 0};
        ++m_Stack.m_Depth;
    }
    ~FrameScope() { --m_Stack.m_Depth; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

    ShadowStack& m_Stack;
};
} // namespace

System::Object* InvokeInFrame(const ScriptingMethod* method, System::Object* (*invoker)(void*, void**), void* self,
                              void** arguments)
{
    FrameScope frame(method);
    return invoker(self, arguments);
}

void InvokeInFrame(const ScriptingMethod* method, void (*invoker)(void*, void**, void*), void* self, void** arguments,
                   void* result)
{
    FrameScope frame(method);
    invoker(self, arguments, result);
}

int GetStackDepth()
{
    return t_Stack.m_Depth;
}

std::string FormatCurrentStackTrace(int skipCount)
{
    std::string text;
    ForEachFrame(skipCount, [&](const StackFrameRecord& frame) {
        // A method without a class (made by hand, not registered) has no
        // name to show.
        if (frame.m_Method == nullptr || frame.m_Method->m_Class == nullptr)
            return;
        text += "  at ";
        text += frame.m_Method->m_Class->FullName();
        text += ':';
        text += frame.m_Method->m_Name;
        text += " (";
        for (size_t i = 0; i < frame.m_Method->m_ParameterTypes.size(); ++i)
        {
            if (i > 0)
                text += ", ";
            const ScriptingType* type = frame.m_Method->m_ParameterTypes[i];
            text += type != nullptr && type->m_Class != nullptr ? type->m_Class->FullName() : "?";
        }
        text += ')';
        if (frame.m_File != nullptr)
        {
            text += "  in ";
            text += frame.m_File;
            text += ':';
            text += std::to_string(frame.m_Line);
        }
        text += '\n';
    });
    return text;
}

System::Diagnostics::StackTrace* CaptureStackTrace(int skipCount)
{
    int count = 0;
    ForEachFrame(skipCount, [&](const StackFrameRecord&) { ++count; });
    auto* trace = static_cast<System::Diagnostics::StackTrace*>(
        AllocateObjectOrRaise(System::Diagnostics::StackTrace::VorpexClass()));
    if (count == 0)
        return trace;
    // The records hold no managed references: the collector need not scan them.
    auto* frames = static_cast<StackFrameRecord*>(
        AllocateManagedMemory(sizeof(StackFrameRecord) * static_cast<size_t>(count), false));
    if (frames == nullptr)
        RaiseOutOfMemoryException();
    int index = 0;
    ForEachFrame(skipCount, [&](const StackFrameRecord& frame) { frames[index++] = frame; });
    trace->m_Frames = frames;
    trace->m_FrameCount = count;
    return trace;
}
} // namespace Nuvra::Vorpex

namespace System::Diagnostics
{
const Nuvra::Vorpex::StackFrameRecord* StackTrace::GetFrame(int32_t index) const
{
    if (index < 0 || index >= m_FrameCount)
        return nullptr;
    return static_cast<const Nuvra::Vorpex::StackFrameRecord*>(m_Frames) + index;
}

VORPEX_BEGIN_CLASS(StackTrace, "System.Diagnostics", "StackTrace", kCoreLibraryImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_FrameCount, kFieldPrivate)
    VORPEX_FIELD(m_Frames, kFieldPrivate)
VORPEX_END_CLASS()
} // namespace System::Diagnostics
