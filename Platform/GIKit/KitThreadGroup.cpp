/*
 * Steps one task to its end; a task without a context returns at once.
 */
#include "Platform/GIKit/KitThreadGroup.h"

namespace Nuvra::GIKit
{
void RunThreadTask(const ThreadTask& task)
{
    if (task.m_Context == nullptr)
        return;
    while (task.m_Context->Step(task.m_Data))
    {
        if (task.m_Limiter != nullptr && task.m_Limiter->ShouldStop())
            break;
    }
}
} // namespace Nuvra::GIKit
