/*
 * Turns a JSON description of procedural graphs into the kit's packed assembly bytes.
 * BuildAssembly parses the text and fills one PackedGraph per entry, going down through inputs,
 * outputs and the nodes of each output. The readers check JSON shape and sizes and pass a place
 * name such as "graph 0 output 1 node 2" down for messages. The packed result is then read back by
 * the kit, which checks what the JSON readers leave open.
 */
#include "Tools/ProceduralGen/ProceduralDescription.h"

#include "Platform/ProceduralKit/KitPackedGraphs.h"

#include <nlohmann/json.hpp>

#include <map>

namespace Nuvra::ProceduralTools
{
namespace
{
using ProceduralKit::PackedGraph;
using ProceduralKit::PackedInput;
using ProceduralKit::PackedNode;
using ProceduralKit::PackedProgram;
using Json = nlohmann::json;

// Reports the first problem and stops; every reader below answers false
// after calling it.
struct Problem
{
    // Refers to the caller's string, so a message set deep in a node reader reaches
    // BuildAssembly's caller without being passed back up.
    std::string& m_Error;
    bool Fail(const std::string& where, const std::string& what)
    {
        m_Error = where + ": " + what;
        return false;
    }
};

// An absent key is fine and yields the fallback; a value that isn't a number answers false and
// leaves out untouched. No message is set here, so the caller has to report.
bool ReadNumber(const Json& object, const char* key, double fallback, double& out)
{
    const auto found = object.find(key);
    if (found == object.end())
    {
        out = fallback;
        return true;
    }
    if (!found->is_number())
        return false;
    out = found->get<double>();
    return true;
}

// An absent key leaves out as it was, and a short list fills only the front, so callers set their
// defaults first. A bad element answers false after the ones before it have been stored.
bool ReadFloats(const Json& object, const char* key, float* out, size_t count)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_array() || found->size() > count)
        return false;
    for (size_t i = 0; i < found->size(); ++i)
    {
        if (!(*found)[i].is_number())
            return false;
        out[i] = (*found)[i].get<float>();
    }
    return true;
}

bool ReadInput(const Json& j, PackedInput& input, const std::string& where, Problem& problem)
{
    // Each contains() test must come before the [] on the same key, because reading a missing key
    // of a const Json is undefined. The unsigned test refuses -1 and 2.0 alike.
    if (!j.is_object() || !j.contains("uid") || !j["uid"].is_number_unsigned() || !j.contains("type") ||
        !j["type"].is_number_unsigned())
        return problem.Fail(where, "an input needs a \"uid\" and a \"type\"");
    input.m_Uid = j["uid"].get<uint32_t>();
    const uint32_t type = j["type"].get<uint32_t>();
    // Checked at full width before the narrowing to uint8_t below, which would turn 257 into 1.
    if (!ProceduralKit::IsKnownValueType(type))
        return problem.Fail(where, "unknown value type " + std::to_string(type));
    input.m_Type = uint8_t(type);
    input.m_Identifier = j.value("identifier", std::string());
    if (input.m_Identifier.size() > ProceduralKit::kMaxNameLength)
        return problem.Fail(where, "identifier too long");
    if (const auto found = j.find("default"); found != j.end())
    {
        if (!found->is_array() || found->size() > 4)
            return problem.Fail(where, "\"default\" is a list of up to four numbers");
        for (size_t i = 0; i < found->size(); ++i)
        {
            if (!(*found)[i].is_number())
                return problem.Fail(where, "\"default\" is a list of up to four numbers");
            // The value type decides which member receives the numbers; a list shorter than four
            // leaves the remaining elements at their initial values.
            if (ProceduralKit::IsIntegerValueType(type))
                input.m_Value.m_Integers[i] = (*found)[i].get<int32_t>();
            else
                input.m_Value.m_Floats[i] = (*found)[i].get<float>();
        }
    }
    return true;
}

// Fills one node: its kind decides which JSON keys are read and what the slots of m_Refs and
// m_Params hold. The graph's inputs must already be read, since input nodes are resolved by name
// against them.
bool ReadNode(const Json& j, const PackedGraph& graph, PackedNode& node, const std::string& where, Problem& problem)
{
    static const std::map<std::string, uint8_t> kinds = {
        {"constant", ProceduralKit::kNodeConstant}, {"input", ProceduralKit::kNodeInputValue},
        {"linear", ProceduralKit::kNodeLinearGradient}, {"radial", ProceduralKit::kNodeRadialGradient},
        {"checker", ProceduralKit::kNodeChecker}, {"noise", ProceduralKit::kNodeValueNoise},
        {"blend", ProceduralKit::kNodeBlend}, {"levels", ProceduralKit::kNodeLevels},
        {"normal", ProceduralKit::kNodeNormalFromHeight}, {"image", ProceduralKit::kNodeImageInput}};
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string())
        return problem.Fail(where, "a node needs a \"kind\"");
    const auto kind = kinds.find(j["kind"].get<std::string>());
    if (kind == kinds.end())
        return problem.Fail(where, "unknown node kind \"" + j["kind"].get<std::string>() + "\"");
    node.m_Kind = kind->second;
    // Stores a node index in the given slot. The limit is tested in 64 bits because narrowing
    // first would turn 65536 into 0. Whether the index really names an earlier node is left to the
    // kit's reader.
    auto reference = [&](const char* key, int slot) {
        if (!j.contains(key) || !j[key].is_number_unsigned() || j[key].get<uint64_t>() >= ProceduralKit::kNoReference)
            return problem.Fail(where, std::string("\"") + key + "\" names an earlier node by index");
        node.m_Refs[slot] = j[key].get<uint16_t>();
        return true;
    };
    auto input = [&]() {
        // An absent "input" is looked up as an empty name, so the contains() test below refuses it
        // even if the graph has an input without an identifier.
        const int32_t index = ProceduralKit::FindInput(graph, j.value("input", std::string()).c_str());
        if (!j.contains("input") || index < 0)
            return problem.Fail(where, "\"input\" names no input of the graph");
        node.m_Refs[0] = uint16_t(index);
        return true;
    };
    double a = 0, b = 0, c = 0;
    float* p = node.m_Params;
    switch (node.m_Kind)
    {
    case ProceduralKit::kNodeConstant:
        return ReadFloats(j, "colour", p, 4) || problem.Fail(where, "\"colour\" is a list of four numbers");
    case ProceduralKit::kNodeInputValue:
    case ProceduralKit::kNodeImageInput:
        return input();
    case ProceduralKit::kNodeLinearGradient:
        // The comma expression stores the angle and then yields true, so a good angle of 0 still
        // counts as success and Fail runs only when the read fails.
        return (ReadNumber(j, "angle", 0, a) && ((p[0] = float(a)), true)) || problem.Fail(where, "bad \"angle\"");
    case ProceduralKit::kNodeRadialGradient:
        // The defaults go in before the read because ReadFloats leaves missing elements alone:
        // "centre": [0.2] gives 0.2 and 0.5.
        p[0] = p[1] = 0.5f;
        if (!ReadFloats(j, "centre", p, 2) || !ReadNumber(j, "radius", 0.5, a))
            return problem.Fail(where, "bad \"centre\" or \"radius\"");
        p[2] = float(a);
        return true;
    case ProceduralKit::kNodeChecker:
        if (!ReadNumber(j, "cells", 8, a))
            return problem.Fail(where, "bad \"cells\"");
        p[0] = float(a);
        return true;
    case ProceduralKit::kNodeValueNoise:
        // Each key is optional: {"cells": 8} alone gives the parameters 8, 1 and 0.
        if (!ReadNumber(j, "cells", 4, a) || !ReadNumber(j, "octaves", 1, b) || !ReadNumber(j, "drift", 0, c))
            return problem.Fail(where, "bad \"cells\", \"octaves\" or \"drift\"");
        p[0] = float(a);
        p[1] = float(b);
        p[2] = float(c);
        return true;
    case ProceduralKit::kNodeBlend:
        // All three references are required; the && stops at the first bad one, so its message is
        // the one kept.
        return reference("a", 0) && reference("b", 1) && reference("mask", 2);
    case ProceduralKit::kNodeLevels:
        if (!reference("source", 0) || !ReadNumber(j, "low", 0, a) || !ReadNumber(j, "high", 1, b))
            return problem.Fail(where, "bad \"low\" or \"high\"");
        p[0] = float(a);
        p[1] = float(b);
        return true;
    case ProceduralKit::kNodeNormalFromHeight:
        if (!reference("source", 0) || !ReadNumber(j, "strength", 1, a))
            return problem.Fail(where, "bad \"strength\"");
        p[0] = float(a);
        return true;
    // Each kind in the map has a case above, so this is reached only if a kind is added there
    // without one.
    default:
        return problem.Fail(where, "unknown node kind");
    }
}

bool ReadOutput(const Json& j, const PackedGraph& graph, PackedProgram& program, const std::string& where, Problem& problem)
{
    if (!j.is_object() || !j.contains("uid") || !j["uid"].is_number_unsigned())
        return problem.Fail(where, "an output needs a \"uid\"");
    program.m_Uid = j["uid"].get<uint32_t>();
    // The usage is optional: an absent or non-unsigned value becomes 0 instead of an error.
    program.m_Usage = j.contains("usage") && j["usage"].is_number_unsigned() ? j["usage"].get<uint32_t>() : 0;
    const std::string format = j.value("format", std::string("rgba8"));
    if (format != "rgba8" && format != "pvrtc4")
        return problem.Fail(where, "\"format\" is \"rgba8\" or \"pvrtc4\"");
    program.m_Format = format == "rgba8" ? ProceduralKit::kKitFormatRGBA8 : ProceduralKit::kKitFormatPVRTC4;
    // The count is bounded here, before the resize below allocates that many nodes.
    if (!j.contains("nodes") || !j["nodes"].is_array() || j["nodes"].empty() ||
        j["nodes"].size() > ProceduralKit::kMaxNodesPerProgram)
        return problem.Fail(where, "\"nodes\" is a list of 1 to " + std::to_string(ProceduralKit::kMaxNodesPerProgram) + " nodes");
    program.m_Nodes.resize(j["nodes"].size());
    // ReadNode has already set the message with the node's place, so false is passed on as it is.
    for (size_t i = 0; i < program.m_Nodes.size(); ++i)
        if (!ReadNode(j["nodes"][i], graph, program.m_Nodes[i], where + " node " + std::to_string(i), problem))
            return false;
    return true;
}
} // namespace

// On false the assembly is empty and error says where and why; on success error is left as the
// caller passed it.
bool BuildAssembly(const std::string& text, std::vector<uint8_t>& assembly, std::string& error)
{
    assembly.clear();
    Problem problem{error};
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // instead of throwing.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded())
        return problem.Fail("description", "not JSON");
    if (!document.is_object() || !document.contains("graphs") || !document["graphs"].is_array() ||
        document["graphs"].empty() || document["graphs"].size() > ProceduralKit::kMaxGraphs)
        return problem.Fail("description", "\"graphs\" is a non-empty list");
    std::vector<PackedGraph> graphs(document["graphs"].size());
    for (size_t g = 0; g < graphs.size(); ++g)
    {
        const Json& j = document["graphs"][g];
        PackedGraph& graph = graphs[g];
        const std::string where = "graph " + std::to_string(g);
        if (!j.is_object() || !j.contains("prototype") || !j["prototype"].is_string())
            return problem.Fail(where, "a graph needs a \"prototype\" name");
        graph.m_Prototype = j["prototype"].get<std::string>();
        if (graph.m_Prototype.empty() || graph.m_Prototype.size() > ProceduralKit::kMaxNameLength)
            return problem.Fail(where, "the prototype name is 1 to 255 bytes");
        // A graph may omit "inputs"; omitting "outputs" also gives an empty list, which the check
        // below refuses.
        const Json inputs = j.value("inputs", Json::array());
        const Json outputs = j.value("outputs", Json::array());
        if (!inputs.is_array() || inputs.size() > ProceduralKit::kMaxInputsPerGraph)
            return problem.Fail(where, "too many inputs");
        if (!outputs.is_array() || outputs.empty() || outputs.size() > ProceduralKit::kMaxOutputsPerGraph)
            return problem.Fail(where, "\"outputs\" is a list of 1 to 64 outputs");
        // Inputs are read before outputs because ReadNode turns input names into indices into this
        // list.
        graph.m_Inputs.resize(inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            if (!ReadInput(inputs[i], graph.m_Inputs[i], where + " input " + std::to_string(i), problem))
                return false;
        graph.m_Programs.resize(outputs.size());
        for (size_t i = 0; i < outputs.size(); ++i)
            if (!ReadOutput(outputs[i], graph, graph.m_Programs[i], where + " output " + std::to_string(i), problem))
                return false;
    }
    assembly = ProceduralKit::WritePackedGraphs(graphs, ProceduralKit::PackedKind::Assembly);
    // The kit's own reader is the last word on ranges, UIDs and references.
    std::vector<PackedGraph> check;
    // Only the result code matters; the graphs read into check are dropped.
    if (ProceduralKit::ReadPackedGraphs(assembly.data(), assembly.size(), ProceduralKit::PackedKind::Assembly, check) !=
        ProceduralKit::kKitOk)
    {
        // The bytes were already stored for the check, so they are cleared again to keep a refused
        // assembly from reaching the caller.
        assembly.clear();
        return problem.Fail("description",
                            "refused by the kit (a UID is 0 or repeated, a node reads a later node, or a value is out of range)");
    }
    return true;
}
} // namespace Nuvra::ProceduralTools
