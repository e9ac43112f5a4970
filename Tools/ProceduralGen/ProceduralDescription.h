#pragma once
// Procedural graph descriptions in JSON, packed into the procedural kit's
// assembly format: one graph per prototype, each with its inputs and its
// outputs' node programs. The kit itself reads only the packed form; this
// writer is shared by the generator tool, the tests and the data writer.
//
//   {"graphs": [{"prototype": "Marble",
//     "inputs": [{"uid": 1, "identifier": "$outputsize", "type": 8, "default": [8, 8]}],
//     "outputs": [{"uid": 10, "usage": 0, "format": "rgba8",
//                  "nodes": [{"kind": "noise", "cells": 4, "octaves": 5},
//                            {"kind": "levels", "source": 0, "low": 0.2, "high": 0.8}]}]}]}
//
// Node kinds: constant (colour), input (input), linear (angle), radial
// (centre, radius), checker (cells), noise (cells, octaves, drift), blend
// (a, b, mask), levels (source, low, high), normal (source, strength),
// image (input). Node references are indices of earlier nodes of the same
// output; inputs are named by identifier. Formats: "rgba8" or "pvrtc4".

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::ProceduralTools
{
// False with one error text (naming the graph, output or node at fault)
// when the text is no description or breaks a limit of the kit.
bool BuildAssembly(const std::string& json, std::vector<uint8_t>& assembly, std::string& error);
} // namespace Nuvra::ProceduralTools
