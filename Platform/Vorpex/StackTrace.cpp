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
constinit thread_local ShadowStack t_ShadowStack{};

namespace
{
int RecordedDepth()
{
    return std::min(t_ShadowStack.m_Depth, kMaxRecordedFrames);
}

// Calls visit(frame) for the recorded frames, innermost first, skipping the
// skipCount innermost.
template <class Visit>
void ForEachFrame(int skipCount, Visit visit)
{
    const int recorded = RecordedDepth();
    const int hiddenAbove = t_ShadowStack.m_Depth - recorded; // frames deeper than the record
    for (int i = recorded - 1 - std::max(0, skipCount - hiddenAbove); i >= 0; --i)
        visit(t_ShadowStack.m_Frames[i]);
}
} // namespace

ScopedStackFrame::ScopedStackFrame(const ScriptingMethod* method, const char* file, int32_t line)
{
    if (t_ShadowStack.m_Depth < kMaxRecordedFrames)
        t_ShadowStack.m_Frames[t_ShadowStack.m_Depth] = StackFrameRecord{method, file, line};
    ++t_ShadowStack.m_Depth;
}

ScopedStackFrame::~ScopedStackFrame()
{
    --t_ShadowStack.m_Depth;
}

int GetStackDepth()
{
    return t_ShadowStack.m_Depth;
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
