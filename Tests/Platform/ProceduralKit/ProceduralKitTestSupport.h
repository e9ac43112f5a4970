#pragma once
// A linker and an engine over one description, with every delivered image
// kept, for the procedural kit's tests.

#include "Platform/ProceduralKit/KitEngine.h"
#include "Platform/ProceduralKit/KitLinker.h"
#include "Platform/ProceduralKit/KitPackedGraphs.h"

#include <map>
#include <string>
#include <vector>

namespace Nuvra::ProceduralKit::Testing
{
// The description's assembly; fails the test when it does not build.
std::vector<uint8_t> Assemble(const std::string& json);

// A graph with a noise-and-blend colour output (UID 10), a checker output
// (11) and a gradient output (12); inputs $outputsize (1), $randomseed (2),
// "tint" (3, float4, read by output 10 only).
std::string ThreeOutputDescription();

struct Image
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_MipCount = 0;
    uint8_t m_Format = 0;
    std::vector<uint8_t> m_Bytes;
};

class KitRun
{
public:
    KitRun();
    ~KitRun();

    // Link step: contexts and a handle; pushes record every UID change.
    int32_t Push(const std::vector<uint8_t>& assembly);
    // Links and creates the engine handle (true when both succeed).
    bool LinkAndInit();
    int32_t InputIndex(const char* identifier, size_t nth = 0) const;
    // Requests the outputs, computes, ends the pass; the images by UID.
    std::map<uint32_t, Image> Generate(const std::vector<uint32_t>& uids);

    LinkerHandle* m_Linker = nullptr;
    EngineHandle* m_Engine = nullptr;
    struct Change
    {
        uint32_t m_Kind, m_Previous, m_New;
    };
    std::vector<Change> m_Changes;

private:
    LinkerContext* m_LinkerContext = nullptr;
    EngineContext* m_EngineContext = nullptr;
    std::map<uint32_t, Image> m_Delivered;
};
} // namespace Nuvra::ProceduralKit::Testing
