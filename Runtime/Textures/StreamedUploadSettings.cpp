/*
 * Keeps the process-wide source of the upload buffer size in a service slot that starts on a
 * built-in default.
 */
#include "Runtime/Textures/StreamedUploadSettings.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class DefaultStreamedUploadSettings final : public StreamedUploadSettings
{
public:
    int32_t GetUploadBufferSizeMB() override { return kDefaultBufferSizeMB; }
};

DefaultStreamedUploadSettings s_Default;
// constinit binds the slot to s_Default before dynamic initialisers run, so early callers find it
// ready.
constinit ServiceSlot<StreamedUploadSettings> s_Settings(s_Default);
} // namespace

StreamedUploadSettings& GetStreamedUploadSettings()
{
    return s_Settings.Get();
}

StreamedUploadSettings* SetStreamedUploadSettings(StreamedUploadSettings* settings)
{
    return s_Settings.Install(settings);
}
} // namespace Nuvra
