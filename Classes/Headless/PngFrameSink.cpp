// Copies requested frames out of OpenGL ES as they are presented, then flips, encodes and writes
// them on a writer thread. The request set and the current frame belong to the presenting side;
// the queue, the stop flag and the list of written paths are shared with the writer under one
// mutex. A frame has to be requested and made current before it is presented. Finishing lets the
// writer empty the queue before its thread ends.
#define EGL_NO_X11 1
#include "Classes/Headless/PngFrameSink.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"

#include <GLES3/gl3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace Nuvra
{
PngFrameSink::PngFrameSink(std::string folder) : m_Folder(std::move(folder))
{
    m_Writer.SetName("PngFrameWriter");
}

PngFrameSink::~PngFrameSink()
{
    Finish();
}

void PngFrameSink::OnFramePresented(int32_t width, int32_t height)
{
    if (m_Requested.count(m_CurrentFrame) == 0 || width <= 0 || height <= 0)
        return;
    // One file per named frame, even when the frame presents twice.
    m_Requested.erase(m_CurrentFrame);
    PendingFrame frame{m_CurrentFrame, width, height, {}};
    // Widened before multiplying, so the product is not computed in int32_t; 750 by 1334 needs
    // 4,002,000 bytes.
    frame.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows come back without padding, which WriteFrame relies on when it takes width * 4 as the
    // row size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    // The thread starts with the first captured frame, so a run that captures none has no thread
    // to end.
    if (!m_WriterStarted)
        m_WriterStarted = m_Writer.Run(&PngFrameSink::WriterBody, this);
    if (!m_WriterStarted)
    {
        // Without a thread the frame is encoded here, at the cost of holding up the present.
        WriteFrame(frame);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Queue.push_back(std::move(frame));
    }
    m_Wake.notify_one();
}

void* PngFrameSink::WriterBody(void* self)
{
    PngFrameSink& sink = *static_cast<PngFrameSink*>(self);
    for (;;)
    {
        PendingFrame frame;
        {
            std::unique_lock<std::mutex> lock(sink.m_Mutex);
            // The condition is tested under the lock before sleeping, so a notify sent before the
            // wait is not missed.
            sink.m_Wake.wait(lock, [&] { return sink.m_Stopping || !sink.m_Queue.empty(); });
            // An empty queue here means a stop was asked for; frames still queued are written
            // first, oldest first.
            if (sink.m_Queue.empty())
                return nullptr;
            frame = std::move(sink.m_Queue.front());
            sink.m_Queue.pop_front();
        }
        // Called without the lock, so the next frame can be queued while this one is encoded.
        sink.WriteFrame(frame);
    }
}

void PngFrameSink::WriteFrame(const PendingFrame& frame)
{
    // PNG rows go top first.
    const size_t rowBytes = static_cast<size_t>(frame.width) * 4;
    std::vector<uint8_t> topDown(frame.pixels.size());
    // Row y goes to height - 1 - y: with a height of 3, rows 0, 1, 2 land at 2, 1, 0.
    for (int32_t y = 0; y < frame.height; ++y)
        std::memcpy(topDown.data() + rowBytes * static_cast<size_t>(frame.height - 1 - y),
                    frame.pixels.data() + rowBytes * static_cast<size_t>(y), rowBytes);
    const ImageRef image(frame.width, frame.height, static_cast<int32_t>(rowBytes), kTexFormatRGBA32, topDown.data());
    dynamic_array<uint8_t> png(kMemTempAlloc);
    const std::string path = m_Folder + "/frame_" + std::to_string(frame.frame) + ".png";
    bool written = EncodeImageToPNG(image, png);
    if (written)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        written = static_cast<bool>(out);
    }
    if (!written)
    {
        const std::string message = "Frame " + std::to_string(frame.frame) + " could not be written to " + path;
        ErrorString(message.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Written.push_back(path);
}

void PngFrameSink::Finish()
{
    // A second call, such as the destructor's after an explicit one, ends here.
    if (!m_WriterStarted)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_one();
    m_Writer.WaitForExit(false);
    // The thread is gone, so the flags are reset without the lock and a later frame can start it
    // again.
    m_WriterStarted = false;
    m_Stopping = false;
}

std::vector<std::string> PngFrameSink::GetWrittenFiles() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Written;
}

std::vector<int64_t> ParsePngFrameList(const char* text)
{
    std::vector<int64_t> frames;
    const char* cursor = text;
    while (cursor != nullptr && *cursor != '\0')
    {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(cursor, &end, 10);
        if (end == cursor || errno != 0 || value < 0 || (*end != ',' && *end != '\0'))
        {
            const std::string message =
                std::string("-pngframes wants whole frame numbers separated by commas, not \"") + text + "\"";
            ErrorString(message.c_str());
            return {};
        }
        frames.push_back(value);
        cursor = *end == ',' ? end + 1 : end;
    }
    return frames;
}
} // namespace Nuvra
