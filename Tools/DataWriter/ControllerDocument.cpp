/*
 * Turns the JSON under an animator controller's "controller" key into the controller's constant
 * blob and its table of hashed names. BuildControllerDocument empties both, then a DocumentReader
 * walks the document: parameters first, because blends, state speeds and conditions look them up
 * by name, then the layers, each with its states before its transitions. The pieces go into
 * builders that share the controller's blob allocator, and the finished constant is handed over
 * once the whole document has been read. The first failure ends the walk with a field path and
 * message, and the controller is emptied again. RegisterControllerDocumentBuilder makes this
 * reachable by class ID.
 */
#include "Tools/DataWriter/ControllerDocument.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Motivo/ControllerBuilders.h"
#include "Tools/DataWriter/ObjectBuilders.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

namespace Nuvra::DataWriter
{
namespace
{
using nlohmann::json;
using namespace Motivo;

// One row of a table that maps a word of the document to the number stored in the blob. ReadNamed
// searches these tables and NameList prints them in messages, so a new word needs just a new row.
struct NamedValue
{
    // Compared exactly, so "Float" is not "float".
    const char* m_Name;
    uint32_t m_Value;
};
// These values do double duty: ReadParameters picks the default's rules by them, and m_Parameters
// keeps them so that ReadParameterOf can refuse a parameter of the wrong kind.
constexpr NamedValue kParameterTypes[] = {
    {"float", kFloatValueType}, {"int", kIntValueType}, {"bool", kBoolValueType}, {"trigger", kTriggerValueType}};
// The numbers are not positions in the table: they jump from 4 to 6. ReadTransition tests 1, 2, 6
// and 7 literally to choose the parameter kinds, so changing a row here means changing those tests
// too.
constexpr NamedValue kConditionModes[] = {{"if", 1},   {"ifNot", 2},  {"greater", 3},
                                          {"less", 4}, {"equals", 6}, {"notEqual", 7}};
constexpr NamedValue kInterruptionSources[] = {{"none", 0},
                                               {"source", 1},
                                               {"destination", 2},
                                               {"sourceThenDestination", 3},
                                               {"destinationThenSource", 4}};
constexpr NamedValue kBlendings[] = {{"override", kLayerBlendingOverride}, {"additive", kLayerBlendingAdditive}};

// Stands in "from" for every state of the layer. ReadTransition tests for it before it looks among
// the state names.
constexpr const char* kAnyState = "any";

// Lists the accepted words for an error message, quoted and separated by commas: kBlendings gives
// "override", "additive". The array is taken by reference so that its length N comes from the
// type.
template <size_t N> std::string NameList(const NamedValue (&names)[N])
{
    std::string list;
    for (const NamedValue& entry : names)
        list += std::string(list.empty() ? "" : ", ") + "\"" + entry.m_Name + "\"";
    return list;
}

// The document's names must hash as the runtime hashes the names scripts pass in, so this goes
// through Animator's own function. The cast keeps the bits of the result as the unsigned ID the
// builders take.
uint32_t Hash(const std::string& text)
{
    return static_cast<uint32_t>(Animator::StringToHash(text.c_str()));
}

// One document's reading: every failure sets the path below the builder's
// key and the message, and answers false.
class DocumentReader
{
public:
    // The path and error strings belong to the caller and are held by reference, so the reader
    // must not outlive them. The error must arrive empty, because ReadParameters tells an absent
    // array from a failed one by it. m_Builder is built from m_Allocator, which depends on the
    // order in which the members are declared.
    DocumentReader(AnimatorController& controller, std::string& path, std::string& error)
        : m_Controller(controller), m_Allocator(controller.GetBlobAllocator()), m_Builder(m_Allocator), m_Path(path),
          m_Error(error)
    {
    }

    // Both keys are optional: without "parameters" or "layers" the controller is built with none.
    // Parameters are read before layers because the layers refer to them by name.
    bool Read(const json& document)
    {
        if (!CheckObject(document, "", {"parameters", "layers"}))
            return false;
        if (!ReadParameters(document))
            return false;
        const json* layers = nullptr;
        if (!FindArray(document, "", "layers", layers))
            return false;
        if (layers != nullptr)
        {
            for (size_t i = 0; i < layers->size(); ++i)
            {
                if (!ReadLayer((*layers)[i], ".layers[" + std::to_string(i) + "]"))
                    return false;
            }
        }
        // Reached only after everything was read without failure, so the controller is not given a
        // constant from a document that was refused.
        m_Controller.SetControllerConstant(m_Builder.Build(), 0);
        return true;
    }

private:
    // Appends to the path the caller began: "controller" and ".layers[0].name" become
    // "controller.layers[0].name". It must run once per document, so callers return as soon as it
    // has answered false. The constant false lets them write it straight into a return.
    bool Fail(const std::string& field, std::string message)
    {
        m_Path += field;
        m_Error = std::move(message);
        return false;
    }

    // Refuses keys outside the given list, so a misspelt optional key is reported instead of being
    // silently left at its default. It does not ask for missing keys; the Read functions do that.
    bool CheckObject(const json& value, const std::string& at, std::initializer_list<const char*> keys)
    {
        if (!value.is_object())
            return Fail(at, "expects an object");
        for (const auto& [key, unused] : value.items())
        {
            bool known = false;
            std::string list;
            for (const char* allowed : keys)
            {
                // The loop runs on after a match because the list of allowed keys is collected in
                // the same pass, for the message.
                known = known || key == allowed;
                list += std::string(list.empty() ? "" : ", ") + "\"" + allowed + "\"";
            }
            if (!known)
                return Fail(at + "." + key, "is no key here (" + list + ")");
        }
        return true;
    }

    // Null when absent.
    bool FindArray(const json& object, const std::string& at, const char* key, const json*& found)
    {
        // Cleared first, so after a true answer null means that the key is absent, while an empty
        // array gives a non-null pointer. Callers that need entries test both cases.
        found = nullptr;
        const auto entry = object.find(key);
        if (entry == object.end())
            return true;
        if (!entry->is_array())
            return Fail(at + "." + key, "expects an array");
        // Points into the document itself, which must stay alive and unchanged while it is being
        // read.
        found = &*entry;
        return true;
    }

    // An absent optional key leaves out untouched and succeeds. A present one must be a non-empty
    // string even when optional, so callers can start with an empty string and take a still empty
    // one as "not given".
    bool ReadString(const json& object, const std::string& at, const char* key, std::string& out, bool required)
    {
        const auto entry = object.find(key);
        if (entry == object.end())
            return !required || Fail(at + "." + key, "is required");
        if (!entry->is_string() || entry->get_ref<const std::string&>().empty())
            return Fail(at + "." + key, "expects a non-empty string");
        out = entry->get<std::string>();
        return true;
    }

    // An absent key leaves out as it was, so the caller sets the default beforehand. Where a value
    // is required, the caller checks for the key itself, as blend thresholds and comparisons do.
    // Whole numbers are accepted too.
    bool ReadFloat(const json& object, const std::string& at, const char* key, float& out)
    {
        const auto entry = object.find(key);
        if (entry == object.end())
            return true;
        if (!entry->is_number())
            return Fail(at + "." + key, "expects a number");
        out = entry->get<float>();
        return true;
    }

    // As with ReadFloat, absence keeps the caller's value. The numbers 0 and 1 are not taken for
    // booleans.
    bool ReadBool(const json& object, const std::string& at, const char* key, bool& out)
    {
        const auto entry = object.find(key);
        if (entry == object.end())
            return true;
        if (!entry->is_boolean())
            return Fail(at + "." + key, "expects true or false");
        out = entry->get<bool>();
        return true;
    }

    // Reads a word and gives its number from the table. With required false and no key, out keeps
    // the caller's default: a layer without "blending" stays at kLayerBlendingOverride.
    template <size_t N>
    bool ReadNamed(const json& object, const std::string& at, const char* key, const NamedValue (&names)[N],
                   uint32_t& out, bool required)
    {
        std::string name;
        if (!ReadString(object, at, key, name, required))
            return false;
        // ReadString refuses empty strings, so an empty name here can only mean an absent optional
        // key.
        if (name.empty())
            return true;
        for (const NamedValue& entry : names)
        {
            if (name == entry.m_Name)
            {
                out = entry.m_Value;
                return true;
            }
        }
        return Fail(at + "." + key, "\"" + name + "\" is none of " + NameList(names));
    }

    // Records the text behind a hash in the controller's name table. Every hashed name of the
    // document has to pass through here, since the hash alone cannot be turned back into its text.
    void Name(uint32_t id, const std::string& text) { m_Controller.GetTOS().emplace(id, EngineString(text.c_str())); }

    bool ReadParameters(const json& document)
    {
        const json* parameters = nullptr;
        // FindArray leaves the pointer null both when the key is absent and when it holds
        // something other than an array. The error text tells them apart: empty means absent,
        // which is fine, and anything else is a failure already reported.
        if (!FindArray(document, "", "parameters", parameters) || parameters == nullptr)
            return parameters == nullptr && m_Error.empty();
        for (size_t i = 0; i < parameters->size(); ++i)
        {
            const json& parameter = (*parameters)[i];
            const std::string at = ".parameters[" + std::to_string(i) + "]";
            std::string name;
            uint32_t type = 0;
            if (!CheckObject(parameter, at, {"name", "type", "default"}) ||
                !ReadString(parameter, at, "name", name, true) ||
                !ReadNamed(parameter, at, "type", kParameterTypes, type, true))
                return false;
            // Parameters are found by name later, so a second one of the same name would make each
            // reference to it ambiguous.
            if (m_Parameters.count(name) != 0)
                return Fail(at + ".name", "\"" + name + "\" names an earlier parameter");
            m_Parameters[name] = type;
            const uint32_t id = Hash(name);
            Name(id, name);
            const auto value = parameter.find("default");
            const bool given = value != parameter.end();
            if (type == kFloatValueType || type == kIntValueType)
            {
                if (given && !value->is_number())
                    return Fail(at + ".default", "expects a number");
                // A float takes any number, so 1 and 1.5 both pass. An int goes on to the
                // whole-number test, where 1.5 is refused rather than cut to 1. Without a default
                // both start at zero.
                if (type == kFloatValueType)
                    m_Builder.Float(id, given ? value->get<float>() : 0.0f);
                else if (given && !value->is_number_integer())
                    return Fail(at + ".default", "expects a whole number");
                else
                    m_Builder.Int(id, given ? value->get<int32_t>() : 0);
            }
            else if (type == kBoolValueType)
            {
                if (given && !value->is_boolean())
                    return Fail(at + ".default", "expects true or false");
                // Without a default the value is false, because given is tested before the JSON
                // value is touched.
                m_Builder.Bool(id, given && value->get<bool>());
            }
            else
            {
                // A trigger starts unset; a default would fire it at load.
                if (given)
                    return Fail(at + ".default", "a trigger has no default");
                m_Builder.Trigger(id);
            }
        }
        return true;
    }

    // Reads a position in the controller's clip list. The unsigned test refuses negative numbers,
    // fractions and strings. Whether such a clip exists cannot be told here, as the list comes
    // from "fields" later.
    bool ReadMotionIndex(const json& object, const std::string& at, uint32_t& out)
    {
        const auto entry = object.find("motion");
        if (entry == object.end())
            return Fail(at + ".motion", "is required");
        if (!entry->is_number_unsigned())
            return Fail(at + ".motion", "expects the index of a clip in the controller's clip list");
        out = entry->get<uint32_t>();
        return true;
    }

    // Reads a parameter's name, checks that it was declared with one of the given types, and gives
    // its hash. It relies on ReadParameters having filled m_Parameters. The kind is checked at
    // build time because the blob holds just the ID.
    bool ReadParameterOf(const json& object, const std::string& at, const char* key,
                         std::initializer_list<uint32_t> types, uint32_t& id)
    {
        std::string name;
        if (!ReadString(object, at, key, name, true))
            return false;
        const auto found = m_Parameters.find(name);
        if (found == m_Parameters.end())
            return Fail(at + "." + key, "\"" + name + "\" is no parameter of the controller");
        bool fits = false;
        for (uint32_t type : types)
            fits = fits || found->second == type;
        if (!fits)
            return Fail(at + "." + key, "\"" + name + "\" is not a parameter of a kind this takes");
        id = Hash(name);
        return true;
    }

    // The state's one motion set: a clip, or a 1D blend of clips.
    bool ReadMotion(const json& state, const std::string& at, BlendTreeConstant*& tree)
    {
        BlendTreeBuilder builder(m_Allocator);
        const auto blend = state.find("blend");
        // The two sides are equal when both keys are given or neither is, and both cases are
        // refused. Past this test, no "blend" means that "motion" is there.
        if (state.contains("motion") == (blend != state.end()))
            return Fail(at, "a state plays either \"motion\" or \"blend\"");
        if (blend == state.end())
        {
            uint32_t clip = 0;
            if (!ReadMotionIndex(state, at, clip))
                return false;
            builder.Leaf(clip);
            tree = builder.Build();
            return true;
        }
        const std::string blendAt = at + ".blend";
        uint32_t parameter = 0;
        const json* motions = nullptr;
        // Blend parameters must be floats: an int parameter is refused here, although a "greater"
        // condition would take it.
        if (!CheckObject(*blend, blendAt, {"parameter", "motions"}) ||
            !ReadParameterOf(*blend, blendAt, "parameter", {kFloatValueType}, parameter) ||
            !FindArray(*blend, blendAt, "motions", motions))
            return false;
        if (motions == nullptr || motions->empty())
            return Fail(blendAt + ".motions", "a blend needs at least one motion");
        std::vector<uint32_t> children;
        std::vector<float> thresholds;
        std::vector<uint32_t> clips;
        for (size_t i = 0; i < motions->size(); ++i)
        {
            const json& motion = (*motions)[i];
            const std::string motionAt = blendAt + ".motions[" + std::to_string(i) + "]";
            uint32_t clip = 0;
            float threshold = 0.0f;
            if (!CheckObject(motion, motionAt, {"motion", "threshold"}) || !ReadMotionIndex(motion, motionAt, clip))
                return false;
            // ReadFloat accepts an absent key, which here would pass as threshold 0, so presence
            // is checked first.
            if (!motion.contains("threshold"))
                return Fail(motionAt + ".threshold", "is required");
            if (!ReadFloat(motion, motionAt, "threshold", threshold))
                return false;
            // The blend finds its pair of children by walking the
            // thresholds upwards.
            if (!thresholds.empty() && threshold <= thresholds.back())
                return Fail(motionAt + ".threshold", "thresholds must rise from motion to motion");
            // Child numbers are node positions in the tree. The blend node is added first and
            // takes position 0, and the leaves follow in document order. Three motions therefore
            // give the children 1, 2 and 3.
            children.push_back(uint32_t(i + 1));
            thresholds.push_back(threshold);
            clips.push_back(clip);
        }
        // The node must go in before the leaves, and the leaves in the order of clips, or the
        // child numbers collected above would point at the wrong nodes.
        builder.Node1D(parameter, children, thresholds);
        for (uint32_t clip : clips)
            builder.Leaf(clip);
        tree = builder.Build();
        return true;
    }

    // Reads one layer into a state machine of its own and adds both to the controller. Order
    // matters: states fill stateIndexes, which the transitions and the default state then search,
    // so a transition may name a state that stands later in the list.
    bool ReadLayer(const json& layer, const std::string& at)
    {
        std::string name;
        if (!CheckObject(layer, at, {"name", "weight", "blending", "ikPass", "defaultState", "states", "transitions"}) ||
            !ReadString(layer, at, "name", name, true))
            return false;
        // The map serves as a set: insert reports false when the name is already there, and the
        // stored 0 has no use.
        if (!m_LayerNames.insert({name, 0}).second)
            return Fail(at + ".name", "\"" + name + "\" names an earlier layer");
        // These are the values of a layer that gives none of the keys: full weight, IK pass on,
        // and override blending.
        float weight = 1.0f;
        bool ikPass = true;
        uint32_t blending = kLayerBlendingOverride;
        if (!ReadFloat(layer, at, "weight", weight) || !ReadBool(layer, at, "ikPass", ikPass) ||
            !ReadNamed(layer, at, "blending", kBlendings, blending, false))
            return false;

        StateMachineBuilder machine(m_Allocator);
        std::map<std::string, uint32_t> stateIndexes;
        const json* states = nullptr;
        if (!FindArray(layer, at, "states", states))
            return false;
        if (states == nullptr || states->empty())
            return Fail(at + ".states", "a layer needs at least one state");
        for (size_t i = 0; i < states->size(); ++i)
        {
            const json& state = (*states)[i];
            const std::string stateAt = at + ".states[" + std::to_string(i) + "]";
            std::string stateName;
            if (!CheckObject(state, stateAt, {"name", "motion", "blend", "speed", "speedParameter", "loop", "tag"}) ||
                !ReadString(state, stateAt, "name", stateName, true))
                return false;
            // The state's position in the document becomes its index in the machine, because
            // states are added in the same order. Transitions and the default state are stored as
            // these indexes.
            if (!stateIndexes.insert({stateName, uint32_t(i)}).second)
                return Fail(stateAt + ".name", "\"" + stateName + "\" names an earlier state of the layer");
            BlendTreeConstant* tree = nullptr;
            if (!ReadMotion(state, stateAt, tree))
                return false;
            // State names repeat between layers, for instance "Idle" in two of them. Prefixing the
            // layer name keeps the path IDs apart, while the name ID stays the same for both.
            const std::string path = name + "." + stateName;
            StateConstant& built = machine.State(Hash(stateName), {tree});
            built.m_PathID = Hash(path);
            built.m_FullPathID = built.m_PathID;
            // A state plays once unless the document says it loops.
            built.m_Loop = false;
            Name(built.m_NameID, stateName);
            Name(built.m_PathID, path);
            std::string tag;
            // The reads write straight into the built state, so absent keys keep what the state
            // already holds. For "loop" that is the false set above.
            if (!ReadFloat(state, stateAt, "speed", built.m_Speed) || !ReadBool(state, stateAt, "loop", built.m_Loop) ||
                !ReadString(state, stateAt, "tag", tag, false))
                return false;
            if (!tag.empty())
            {
                built.m_TagID = Hash(tag);
                Name(built.m_TagID, tag);
            }
            // Left out, the state keeps the speed parameter ID the builder gave it.
            // ReadParameterOf would report an absent key as an error, hence the test.
            if (state.contains("speedParameter") &&
                !ReadParameterOf(state, stateAt, "speedParameter", {kFloatValueType}, built.m_SpeedParamID))
                return false;
        }

        const json* transitions = nullptr;
        if (!FindArray(layer, at, "transitions", transitions))
            return false;
        // A layer without transitions is fine. The pointer is tested in the loop condition, which
        // covers the absent array.
        for (size_t i = 0; transitions != nullptr && i < transitions->size(); ++i)
        {
            if (!ReadTransition((*transitions)[i], at + ".transitions[" + std::to_string(i) + "]", name, stateIndexes,
                                machine))
                return false;
        }

        // Index 0 makes the first state the default when the document names none; such a state
        // exists, since empty layers were refused above.
        uint32_t defaultState = 0;
        std::string defaultName;
        if (!ReadString(layer, at, "defaultState", defaultName, false))
            return false;
        if (!defaultName.empty())
        {
            const auto found = stateIndexes.find(defaultName);
            if (found == stateIndexes.end())
                return Fail(at + ".defaultState", "\"" + defaultName + "\" is no state of the layer");
            defaultState = found->second;
        }
        // The machine is completed and stored first, because the layer refers to it by the value
        // Machine returns.
        LayerConstant& built = m_Builder.Layer(m_Builder.Machine(machine.Build(defaultState)), 0, weight);
        built.m_Binding = Hash(name);
        built.m_IKPass = ikPass;
        built.m_LayerBlendingMode = LayerBlendingMode(blending);
        Name(built.m_Binding, name);
        return true;
    }

    // Reads one transition and its conditions into the layer's machine. The states map must
    // already be complete. Both ends are looked up before anything is added, so an unknown name
    // does not leave a transition behind.
    bool ReadTransition(const json& transition, const std::string& at, const std::string& layer,
                        const std::map<std::string, uint32_t>& states, StateMachineBuilder& machine)
    {
        std::string from;
        std::string to;
        if (!CheckObject(transition, at,
                         {"from", "to", "duration", "offset", "fixedDuration", "exitTime", "hasExitTime",
                          "canTransitionToSelf", "interruption", "orderedInterruption", "conditions"}) ||
            !ReadString(transition, at, "from", from, true) || !ReadString(transition, at, "to", to, true))
            return false;
        uint32_t source = StateMachineBuilder::kAnyState;
        if (from != kAnyState)
        {
            const auto found = states.find(from);
            if (found == states.end())
                return Fail(at + ".from", "\"" + from + "\" is no state of the layer (nor \"any\")");
            source = found->second;
        }
        const auto destination = states.find(to);
        if (destination == states.end())
            return Fail(at + ".to", "\"" + to + "\" is no state of the layer");
        TransitionConstant& built = machine.Transition(source, destination->second);
        // A transition has no name in the document, so its ID is hashed from its ends: "Base
        // Layer.Idle -> Move", or "Base Layer.any -> Move" when it may start anywhere.
        const std::string name = layer + "." + from + " -> " + to;
        built.m_FullPathID = Hash(name);
        built.m_ID = built.m_FullPathID;
        uint32_t interruption = 0;
        if (!ReadFloat(transition, at, "duration", built.m_TransitionDuration) ||
            !ReadFloat(transition, at, "offset", built.m_TransitionOffset) ||
            !ReadBool(transition, at, "fixedDuration", built.m_HasFixedDuration) ||
            !ReadFloat(transition, at, "exitTime", built.m_ExitTime) ||
            !ReadBool(transition, at, "hasExitTime", built.m_HasExitTime) ||
            !ReadBool(transition, at, "canTransitionToSelf", built.m_CanTransitionToSelf) ||
            !ReadBool(transition, at, "orderedInterruption", built.m_OrderedInterruption) ||
            !ReadNamed(transition, at, "interruption", kInterruptionSources, interruption, false))
            return false;
        if (built.m_TransitionDuration < 0.0f)
            return Fail(at + ".duration", "a duration cannot be negative");
        // The field's own type is used for the cast because the table holds plain numbers. Without
        // the key the value is 0, which is "none".
        built.m_InterruptionSource = decltype(built.m_InterruptionSource)(interruption);
        const json* conditions = nullptr;
        if (!FindArray(transition, at, "conditions", conditions))
            return false;
        // A transition that waits for nothing would be taken at once and
        // forever; it needs a condition or an exit time.
        if ((conditions == nullptr || conditions->empty()) && !built.m_HasExitTime)
            return Fail(at, "a transition needs a condition or \"hasExitTime\"");
        for (size_t i = 0; conditions != nullptr && i < conditions->size(); ++i)
        {
            const json& condition = (*conditions)[i];
            const std::string conditionAt = at + ".conditions[" + std::to_string(i) + "]";
            uint32_t mode = 0;
            if (!CheckObject(condition, conditionAt, {"parameter", "mode", "threshold"}) ||
                !ReadNamed(condition, conditionAt, "mode", kConditionModes, mode, true))
                return false;
            uint32_t parameter = 0;
            // The mode decides which parameters fit. "if" and "ifNot" take a bool or trigger,
            // "equals" and "notEqual" an int, and "greater" and "less" a float or int. Equality on
            // a float is refused.
            const bool onTruth = mode == 1 || mode == 2;
            const bool onEquality = mode == 6 || mode == 7;
            if (!ReadParameterOf(condition, conditionAt, "parameter",
                                 onTruth      ? std::initializer_list<uint32_t>{kBoolValueType, kTriggerValueType}
                                 : onEquality ? std::initializer_list<uint32_t>{kIntValueType}
                                              : std::initializer_list<uint32_t>{kFloatValueType, kIntValueType},
                                 parameter))
                return false;
            // For "if" and "ifNot" the threshold may be left out and is then stored as 0.
            // Comparisons have to give theirs, since a silent 0 would change their meaning.
            float threshold = 0.0f;
            if (!onTruth && !condition.contains("threshold"))
                return Fail(conditionAt + ".threshold", "is required for a comparison");
            if (!ReadFloat(condition, conditionAt, "threshold", threshold))
                return false;
            machine.Condition(built, mode, parameter, threshold);
        }
        return true;
    }

    AnimatorController& m_Controller;
    memory::Allocator& m_Allocator;
    ControllerBuilder m_Builder;
    std::string& m_Path;
    std::string& m_Error;
    // Filled by ReadParameters before any layer is read. It checks both that a referenced
    // parameter exists and that its kind fits.
    std::map<std::string, uint32_t> m_Parameters; // name to value type
    std::map<std::string, int> m_LayerNames;
};
} // namespace

// The object builder for animator controllers. It expects path to hold the builder's key already
// and error to be empty. On failure path names the offending field and the controller is left
// without constant, names or blob memory.
bool BuildControllerDocument(Object& object, const json& document, std::string& path, std::string& error)
{
    auto* controller = dynamic_cast<AnimatorController*>(&object);
    if (controller == nullptr)
    {
        error = "only an AnimatorController is built from a controller document";
        return false;
    }
    // The builders allocate from this same allocator, so old contents must go before the reader is
    // made; a reset afterwards would take the new blob with it.
    controller->GetBlobAllocator().Reset();
    controller->GetTOS().clear();
    DocumentReader reader(*controller, path, error);
    if (reader.Read(document))
        return true;
    // Nothing half-built stays behind.
    controller->SetControllerConstant(nullptr, 0);
    controller->GetTOS().clear();
    controller->GetBlobAllocator().Reset();
    return false;
}

// Must run before a build that contains animator controllers, since the build finds the function
// through this registration. Other classes are unaffected.
void RegisterControllerDocumentBuilder()
{
    RegisterObjectBuilder(AnimatorController::kClassID, &BuildControllerDocument, kControllerKey);
}
} // namespace Nuvra::DataWriter
