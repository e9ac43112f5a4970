#pragma once
// ClipReader: a clip file's bytes, checked, and the frame decoded last.
// Open validates the header and the whole frame table against the file's
// size before anything is allocated from them; frames are then decoded on
// request, each from the nearest key frame at or before it unless the
// frames since the one decoded last lead there more cheaply.
//
//   ClipReader reader;
//   EngineString error;
//   if (!reader.Open(std::move(bytes), error)) LogError(error);
//   if (reader.DecodeFrame(12, error)) Upload(reader.GetPixels());
//
// A damaged frame leaves the pixels as they were (the last good frame);
// the difference frames after it build on it, so they fail the same way
// until the next key frame and the picture never shows garbage. One thread
// at a time.

#include "Kits/Video/Clip/ClipFormat.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"

namespace Nuvra::Video
{
class ClipReader
{
public:
    ClipReader();

    // Takes the file's bytes; false (with the reason in error) for anything
    // that is not a whole, consistent clip of sane sizes.
    bool Open(dynamic_array<uint8_t>&& bytes, EngineString& error);
    bool IsOpen() const { return m_Open; }
    const ClipInfo& GetInfo() const { return m_Info; }
    const ClipFrameEntry& GetFrameEntry(uint32_t index) const { return m_Frames[index]; }

    // Makes frame index the current picture. False (error says which frame
    // and why) when a frame on the way is damaged or index is past the end;
    // the pixels then stay those of the last good frame.
    bool DecodeFrame(uint32_t index, EngineString& error);
    // The frame decoded last, -1 before the first.
    int32_t GetDecodedIndex() const { return m_DecodedIndex; }
    // width x height RGBA pixels, rows top-down; empty before the first frame.
    const uint8_t* GetPixels() const { return m_Pixels.data(); }

private:
    bool InflateFrame(uint32_t index, EngineString& error);

    dynamic_array<uint8_t> m_Bytes;
    dynamic_array<ClipFrameEntry> m_Frames;
    dynamic_array<uint8_t> m_Pixels;
    dynamic_array<uint8_t> m_Scratch;
    ClipInfo m_Info;
    int32_t m_DecodedIndex = -1;
    bool m_Open = false;
};

// Little-endian field reads shared by the reader and the fuzz seeds.
uint32_t ReadClipU32(const uint8_t* at);
uint64_t ReadClipU64(const uint8_t* at);
} // namespace Nuvra::Video
