#pragma once
// BitstreamPacker: one pass of state serialisation over a bit stream. The
// sender and the receiver call Serialize for the same values in the same
// order; the packer writes or reads each one. With delta compression on,
// every value is compared with the value at the same place of the previous
// state record: an unchanged value costs one 0 bit, a changed one a 1 bit
// and the value. Both ends append every value to a new record, which becomes
// the previous record of their next pass, so the records stay aligned.
//
//   std::vector<uint8_t> record;
//   BitstreamPacker packer(stream, &record, last.data(), int32_t(last.size()), false);
//   packer.Serialize(position, 1e-5f);
//   packer.Serialize(health);
//   if (packer.HasChanged()) ... send; last = record;
//
// Reading past the end of the stream never fails hard: the value falls back
// to the previous one (or stays as it was without records) and IsOk turns
// false. Records hold values in native byte order, no alignment: bool and
// byte 1 byte, short 2, int and float 4, view ID 12, text and byte buffer a
// 4-byte length and the bytes. A stack object of one pass, main thread.

#include "Platform/NetPeer/BitStream.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Network/NetworkTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class BitstreamPacker
{
public:
    // Delta packer: `newState` receives the record of this pass; the
    // previous record (not owned) may be empty.
    BitstreamPacker(Net::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* previousData,
                    int32_t previousSize, bool reading);
    // Plain packer: every value in full, no records.
    BitstreamPacker(Net::BitStream& stream, bool reading);

    void Serialize(bool& value);
    void Serialize(uint8_t& value);
    void Serialize(int16_t& value);
    void Serialize(int32_t& value);
    // `maxDelta`: a change of at most this much counts as none.
    void Serialize(float& value, float maxDelta = 0.0f);
    void Serialize(Vector3f& value, float maxDelta = 0.0f);
    void Serialize(Quaternionf& value, float maxDelta = 0.0f);
    void Serialize(NetworkViewID& value);
    void Serialize(std::string& value);
    // `length` bytes at `data`; with records the length is the previous
    // record's (written back to `length`).
    void Serialize(uint8_t* data, int32_t& length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    // A value went into the stream in full.
    bool HasChanged() const { return m_Changed; }
    // No read ran past the end of the stream.
    bool IsOk() const { return m_Ok; }
    Net::BitStream& GetStream() { return m_Stream; }

private:
    // A value with its change flag; `unchanged` (value, previous) decides.
    template <class T, class Unchanged> void SerializeDelta(T& value, Unchanged unchanged);
    template <class T> void SerializeExact(T& value);
    template <class T> T TakePrevious();
    std::string TakePreviousText();
    void Append(const void* bytes, size_t count);
    template <class T> void AppendValue(const T& value) { Append(&value, sizeof(T)); }
    void AppendText(const std::string& text);
    bool ReadFlag(bool& flag);

    Net::BitStream& m_Stream;
    const uint8_t* m_PreviousData = nullptr;
    int32_t m_PreviousSize = 0;
    int32_t m_PreviousPosition = 0;
    std::vector<uint8_t>* m_NewState = nullptr; // null: no delta compression
    bool m_Changed = false;
    bool m_Reading = false;
    bool m_Ok = true;
};
} // namespace Nuvra
