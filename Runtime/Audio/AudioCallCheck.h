#pragma once
// Kit calls whose failure does not stop the operation: the failure is logged
// as "<source>(<line>) : Error executing <call> (<kit error text>)" and the
// caller goes on with neutral values.

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

namespace Nuvra
{
inline void LogAudioCallFailure(const char* sourcePath, int line, const char* callText, int result)
{
    ErrorString(FormatString("%s(%d) : Error executing %s (%s)", sourcePath, line, callText,
                             AudioKit::ErrorText(result))
                    .c_str());
}
} // namespace Nuvra

#define NUVRA_AUDIO_CALL_CHECK(sourcePath, call)                                                                   \
    do                                                                                                             \
    {                                                                                                              \
        const int audioCallResult_ = (call);                                                                       \
        if (audioCallResult_ != ::Nuvra::AudioKit::kResultOK)                                                      \
            ::Nuvra::LogAudioCallFailure((sourcePath), __LINE__, #call, audioCallResult_);                         \
    } while (0)
