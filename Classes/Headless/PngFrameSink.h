#pragma once
// The headless frame sink: at the display-link frames it is asked for, the
// presented frame is read back from the main display's layer and written as
// "frame_<N>.png" into a folder (the current one by default) by a writer
// thread, so encoding never holds up the frame.
//
//   PngFrameSink sink(".");
//   sink.RequestFrame(30);
//   glue.SetFrameSink(&sink);
//   sink.SetCurrentFrame(30);   // before each display-link tick
//   ...present...
//   sink.Finish();              // every queued frame is on disk

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/Core/Threads/Thread.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Nuvra
{
class PngFrameSink final : public GLESFrameSink
{
public:
    explicit PngFrameSink(std::string folder);
    ~PngFrameSink() override;
    PngFrameSink(const PngFrameSink&) = delete;
    PngFrameSink& operator=(const PngFrameSink&) = delete;

    void RequestFrame(int64_t frame) { m_Requested.insert(frame); }
    void SetCurrentFrame(int64_t frame) { m_CurrentFrame = frame; }
    void OnFramePresented(int32_t width, int32_t height) override;
    // Waits until every queued frame is written and ends the writer.
    void Finish();
    // The files written so far (paths), in frame order.
    std::vector<std::string> GetWrittenFiles() const;

private:
    struct PendingFrame
    {
        int64_t frame;
        int32_t width;
        int32_t height;
        std::vector<uint8_t> pixels; // bottom row first
    };
    static void* WriterBody(void* self);
    void WriteFrame(const PendingFrame& frame);

    std::string m_Folder;
    std::set<int64_t> m_Requested;
    int64_t m_CurrentFrame = -1;
    Thread m_Writer;
    bool m_WriterStarted = false;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<PendingFrame> m_Queue;
    bool m_Stopping = false;
    std::vector<std::string> m_Written;
};

// "-pngframes 30,60": the frames, in order; a bad list gives none and a message.
std::vector<int64_t> ParsePngFrameList(const char* text);
} // namespace Nuvra
