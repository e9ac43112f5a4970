#pragma once
// The kit's packed form of procedural graphs, shared by the assemblies a
// linker is pushed and the linked blocks it produces (which an engine
// handle is created from, possibly after a round trip through a cache on
// disk). Both are outside data: ReadPackedGraphs checks every count, UID,
// reference and parameter against the block before it allocates anything.
//
//   std::vector<PackedGraph> graphs;
//   if (ReadPackedGraphs(bytes, size, PackedKind::Assembly, graphs) != kKitOk) ...
//   std::vector<uint8_t> block = WritePackedGraphs(graphs, PackedKind::Linked);
//
// Layout (little-endian): a 4-byte tag ("NPKA" assembly, "NPKL" linked),
// version, graph count; per graph its prototype name, inputs, programs and
// (linked blocks only) exported outputs. A program is a list of nodes, each
// of which may read only nodes before it, so programs are acyclic by
// construction; the last node is the program's result.

#include "Platform/ProceduralKit/KitTypes.h"

#include <string>
#include <vector>

namespace Nuvra::ProceduralKit
{
enum class PackedKind
{
    Assembly,
    Linked,
};

enum NodeKind : uint8_t
{
    kNodeConstant = 0,       // params: r, g, b, a
    kNodeInputValue = 1,     // a: input index; the input's four values as floats
    kNodeLinearGradient = 2, // params: angle in radians; grey 0 to 1 across the square
    kNodeRadialGradient = 3, // params: centre u, centre v, radius; grey 1 at the centre
    kNodeChecker = 4,        // params: cells per side
    kNodeValueNoise = 5,     // params: cells per side, octaves, drift per unit of $time
    kNodeBlend = 6,          // a, b, c: lerp(a, b, red of c)
    kNodeLevels = 7,         // a; params: low, high; colour remapped from [low, high] to [0, 1]
    kNodeNormalFromHeight = 8, // a; params: strength; tangent-space normal from red heights
    kNodeImageInput = 9,     // a: index of an image input, sampled nearest
    kNodeKindCount = 10,
};

constexpr uint16_t kNoReference = 0xFFFF;

struct PackedNode
{
    uint8_t m_Kind = kNodeConstant;
    uint16_t m_Refs[3] = {kNoReference, kNoReference, kNoReference};
    float m_Params[4] = {0, 0, 0, 0};
};

// Values as stored: four 32-bit words, floats or signed integers by type.
union PackedValue
{
    float m_Floats[4];
    int32_t m_Integers[4];
    uint32_t m_Words[4];
};

struct PackedInput
{
    uint32_t m_Uid = 0;
    std::string m_Identifier;
    uint8_t m_Type = kKitFloat1;
    // Linked blocks only: the input is frozen at its value.
    bool m_Constant = false;
    PackedValue m_Value{};
};

struct PackedProgram
{
    uint32_t m_Uid = 0;
    uint32_t m_Usage = 0;
    uint8_t m_Format = kKitFormatRGBA8;
    std::vector<PackedNode> m_Nodes;
};

// An output of a linked block: a program as it is, or a shuffle of
// channels of the graph's programs.
struct PackedExport
{
    uint32_t m_Uid = 0;
    uint8_t m_Format = kKitFormatRGBA8;
    uint8_t m_MipCount = 1; // 0: the whole chain
    bool m_Shuffled = false;
    uint32_t m_ProgramUid = 0; // unshuffled exports
    ShuffleRecord m_Shuffle{};
};

struct PackedGraph
{
    std::string m_Prototype;
    std::vector<PackedInput> m_Inputs;
    std::vector<PackedProgram> m_Programs;
    std::vector<PackedExport> m_Exports;
};

// kKitOk and the graphs, or kKitErrorInvalidData with graphs left empty.
int32_t ReadPackedGraphs(const void* data, size_t size, PackedKind kind, std::vector<PackedGraph>& graphs);
std::vector<uint8_t> WritePackedGraphs(const std::vector<PackedGraph>& graphs, PackedKind kind);

// Index of the graph's input with this identifier, or -1.
int32_t FindInput(const PackedGraph& graph, const char* identifier);
const PackedProgram* FindProgram(const PackedGraph& graph, uint32_t uid);

// UIDs of the graph's programs whose result depends on the input at this
// index (the output size input alters every program).
std::vector<uint32_t> CollectAlteredPrograms(const PackedGraph& graph, int32_t inputIndex);
} // namespace Nuvra::ProceduralKit
