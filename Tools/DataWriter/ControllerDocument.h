#pragma once
// Animator controllers in content are written as states and transitions
// under "controller"; the build lays out the controller blob and its name
// table from them, and "fields" then give the clips the motions index:
//
//   {"id": "moves", "class": "AnimatorController", "name": "Moves",
//    "controller": {
//      "parameters": [{"name": "Speed", "type": "float", "default": 0},
//                     {"name": "Attack", "type": "trigger"}],      // float, int, bool, trigger
//      "layers": [{"name": "Base Layer", "weight": 1, "blending": "override",  // or "additive"
//                  "defaultState": "Idle",                        // default: the first state
//                  "states": [
//                    {"name": "Idle", "motion": 0, "speed": 1, "loop": true, "tag": "Calm"},
//                    {"name": "Move", "blend": {"parameter": "Speed",
//                        "motions": [{"motion": 0, "threshold": 0}, {"motion": 1, "threshold": 1}]}}],
//                  "transitions": [
//                    {"from": "Idle", "to": "Move",               // "from": "any" for any state
//                     "duration": 0.25, "offset": 0, "fixedDuration": false,
//                     "exitTime": 0.9, "hasExitTime": false, "canTransitionToSelf": false,
//                     "interruption": "none",  // "source", "destination", "sourceThenDestination", "destinationThenSource"
//                     "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]}]}]},
//                     // modes: "if", "ifNot", "greater", "less", "equals", "notEqual"
//    "fields": {"m_AnimationClips": [{"ref": "idle"}, {"ref": "move"}]}}
//
// Names hash as Animator::StringToHash does: a parameter by its name, a
// layer by its name, a state by its name, its path ("Base Layer.Idle") and
// its full path (the same, as layers hold no nested machines here); every
// name goes into the controller's name table. A motion is an index into
// the controller's clip list, which the derivation checks once "fields"
// gave it. An unknown key, a name given twice, a transition or condition
// naming what does not exist fails the build with its field path.

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Nuvra
{
class Object;
}

namespace Nuvra::DataWriter
{
constexpr const char* kControllerKey = "controller";

bool BuildControllerDocument(Object& object, const nlohmann::json& json, std::string& path, std::string& error);
// Registers BuildControllerDocument as the animator controllers' object builder.
void RegisterControllerDocumentBuilder();
} // namespace Nuvra::DataWriter
