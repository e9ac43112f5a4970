#pragma once
// MemoryStream: the byte stream cooking writes into and kit meshes are read
// back from. Made without a buffer it owns one that grows as written; made
// over the caller's bytes it only reads them.
//
//   MemoryStream out(nullptr, 0);
//   cooking.cookTriangleMesh(desc, out);
//   PhysicsKit::TriangleMesh* mesh = physics.createTriangleMesh(out);

#include "Platform/PhysicsKit/KitMeshes.h"

#include <cstdint>

namespace Nuvra
{
class MemoryStream : public PhysicsKit::OutputStream, public PhysicsKit::InputStream
{
public:
    MemoryStream(void* buffer, uint32_t length);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint32_t write(const void* source, uint32_t count) override;
    // Reads up to the capacity.
    uint32_t read(void* destination, uint32_t count) override;

    const uint8_t* GetBuffer() const { return m_Buffer; }
    uint32_t GetWrittenSize() const { return m_WrittenSize; }
    uint32_t GetCapacity() const { return m_Capacity; }

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_WrittenSize = 0;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
} // namespace Nuvra
