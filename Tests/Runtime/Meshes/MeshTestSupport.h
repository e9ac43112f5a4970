#pragma once
// A mesh made through its factory on the current device, destroyed at the
// end of the scope.

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace Nuvra
{
class ScopedMesh
{
public:
    ScopedMesh()
        : m_Mesh(static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault)))
    {
    }
    ~ScopedMesh() { DestroySingleObject(m_Mesh); }
    ScopedMesh(const ScopedMesh&) = delete;
    ScopedMesh& operator=(const ScopedMesh&) = delete;

    Mesh* operator->() const { return m_Mesh; }
    Mesh& operator*() const { return *m_Mesh; }
    Mesh* Get() const { return m_Mesh; }

private:
    Mesh* m_Mesh;
};

// The texts a capture recorded, in order.
inline std::vector<std::string> LogMessages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    return messages;
}
} // namespace Nuvra
