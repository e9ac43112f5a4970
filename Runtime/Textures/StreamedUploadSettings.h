#pragma once
// Where a load that waits for its streamed pixels learns the upload ring's
// size: the current quality level's buffer size, which the player knows and
// the texture library below it does not. Until the player installs its
// source the default level's 4 MB answers.
//
//   SetStreamedUploadSettings(&s_Quality);             // graphics start-up
//   int32_t megabytes = GetStreamedUploadSettings().GetUploadBufferSizeMB();

#include <cstdint>

namespace Nuvra
{
class StreamedUploadSettings
{
public:
    static constexpr int32_t kDefaultBufferSizeMB = 4;

    virtual ~StreamedUploadSettings() = default;
    virtual int32_t GetUploadBufferSizeMB() = 0;
};

StreamedUploadSettings& GetStreamedUploadSettings();
// Null puts the default back; answers the one replaced.
StreamedUploadSettings* SetStreamedUploadSettings(StreamedUploadSettings* settings);
} // namespace Nuvra
