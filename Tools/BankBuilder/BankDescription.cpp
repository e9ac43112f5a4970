/*
 * Turns a JSON description into sound bank files, computing the sounds from their parameters.
 * EncodeBanks parses the text and lets ReadBank fill one BankWriter per bank, which in turn reads
 * buses, VCAs and events. The readers share a Context that takes the error message, and the first
 * failure ends the whole run. They also share one Registry, so names, paths, IDs and the total
 * sound length are checked across all banks. BuildBanks writes files only after every bank is
 * encoded, and WriteContentBanks runs it for a content folder that has a description.
 */
#include "Tools/BankBuilder/BankDescription.h"

#include "Kits/EventAudio/BankWriter.h"
#include "Kits/EventAudio/BankList.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

namespace Nuvra::BankTools
{
namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
// Fade at both ends of every synthesised sound, so none starts or ends
// with a click.
constexpr double kEdgeFadeSeconds = 0.005;
// Half the sample rate is the highest frequency that sampled sound can carry; a higher one would
// come out as a different, lower tone.
constexpr double kMaxFrequency = kSynthesisRate / 2.0;
constexpr size_t kMaxSoundsPerEvent = 64;

// Finds where a value of the description is written, to name its line.
class LineFinder
{
public:
    explicit LineFinder(const std::string& text) : m_Text(text) {}

    // The line (from 1) of the `occurrence`-th (from 1) appearance of the
    // string value as JSON text; 0 when it is not found.
    size_t LineOfString(const std::string& value, int occurrence = 1) const
    {
        // Searching for the value with its JSON quotes and escapes keeps "Music" from matching
        // inside "Music2". A text the description escapes in another way is not found, and its
        // message then goes without a line.
        const std::string needle = json(value).dump();
        size_t at = std::string::npos;
        size_t from = 0;
        for (int i = 0; i < occurrence; ++i)
        {
            at = m_Text.find(needle, from);
            if (at == std::string::npos)
                return 0;
            // The next search starts one character after this match, so it cannot find the same
            // place again.
            from = at + 1;
        }
        return LineOfOffset(at);
    }
    size_t LineOfOffset(size_t offset) const
    {
        // The offset may come from a parse error at the very end of the text, so it is limited to
        // the text's length.
        offset = std::min(offset, m_Text.size());
        return 1 + size_t(std::count(m_Text.begin(), m_Text.begin() + std::ptrdiff_t(offset), '\n'));
    }

private:
    // Held by reference, so the description must outlive the finder; in EncodeBanks it is the
    // caller's argument and does.
    const std::string& m_Text;
};

// Both members are references: a failure writes straight into the error string of the caller of
// EncodeBanks. Fail returns false, so a reader can report and leave in one statement.
struct Context
{
    const LineFinder& m_Lines;
    std::string& m_Error;

    // "line N: what" (or just "what" when the place cannot be found).
    bool Fail(size_t line, const std::string& what)
    {
        m_Error = line != 0 ? "line " + std::to_string(line) + ": " + what : what;
        return false;
    }
};

// An optional key that is absent leaves out as it was, so whatever the caller put there beforehand
// is the default. A required key must be present, but its text may still be empty.
bool ReadString(const json& object, const char* key, std::string& out, bool required, Context& context, size_t line)
{
    const auto found = object.find(key);
    if (found == object.end())
    {
        if (required)
            return context.Fail(line, std::string("missing \"") + key + "\"");
        return true;
    }
    if (!found->is_string())
        return context.Fail(line, std::string("\"") + key + "\" must be a text");
    out = found->get<std::string>();
    return true;
}

// Works like ReadString without a required form: an absent key succeeds and keeps the caller's
// value, which is not range-checked. Both limits are allowed values.
bool ReadNumber(const json& object, const char* key, float& out, float minimum, float maximum, Context& context,
                size_t line)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_number())
        return context.Fail(line, std::string("\"") + key + "\" must be a number");
    // The value is checked as a double and narrowed only afterwards, so a number such as 1e300 is
    // refused before it could overflow a float.
    const double value = found->get<double>();
    if (!std::isfinite(value) || value < minimum || value > maximum)
        return context.Fail(line, std::string("\"") + key + "\" is out of range");
    out = float(value);
    return true;
}

// Numbers do not stand in for truth values: 1 is refused, and an absent key keeps the caller's
// value.
bool ReadBool(const json& object, const char* key, bool& out, Context& context, size_t line)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_boolean())
        return context.Fail(line, std::string("\"") + key + "\" must be true or false");
    out = found->get<bool>();
    return true;
}

bool ReadArray(const json& object, const char* key, const json*& out, Context& context, size_t line)
{
    // An absent list becomes this shared empty one, so callers can loop over the result without
    // testing for null. It is static because the pointer is used after the function returns.
    static const json kEmpty = json::array();
    out = &kEmpty;
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_array())
        return context.Fail(line, std::string("\"") + key + "\" must be a list");
    // Points into the parsed document, so it holds only while the document lives and is not
    // changed.
    out = &*found;
    return true;
}

// An ID in braced text form; IDs must be unique within their kind.
bool ReadID(const std::string& text, EventAudio::ID& id, Context& context, int occurrence = 1)
{
    if (EventAudio::ParseID(text.c_str(), &id) != AudioKit::kResultOK)
        return context.Fail(context.m_Lines.LineOfString(text, occurrence), "bad ID text " + json(text).dump());
    return true;
}

// Counts how often each text was claimed, so a repeat can be found as the
// n-th appearance in the description.
class UniqueTexts
{
public:
    // 0 when the text is new, else how many times it was seen before.
    int Claim(const std::string& text)
    {
        // The first claim of a text returns 0 and the second 1; the callers add one to get the
        // appearance to look for, here the second.
        const int before = m_Seen.count(text) ? m_Seen[text] : 0;
        m_Seen[text] = before + 1;
        return before;
    }

private:
    std::map<std::string, int> m_Seen;
};

// An empty result means failure, with the message already in the context. A successful result
// holds at least one sample, which is what lets ReadEvent tell the two apart.
std::vector<int16_t> Synthesise(const json& sound, Context& context, size_t line)
{
    std::string kind;
    // The 0 for endFrequency lies below the minimum of 1 that a given value must reach, so it can
    // stand for "not given" in the sweep check further down.
    float frequency = 440.0f, endFrequency = 0.0f, seconds = 0.25f, level = 0.5f, seed = 1.0f;
    if (!ReadString(sound, "kind", kind, true, context, line) ||
        !ReadNumber(sound, "frequency", frequency, 1.0f, float(kMaxFrequency), context, line) ||
        !ReadNumber(sound, "endFrequency", endFrequency, 1.0f, float(kMaxFrequency), context, line) ||
        !ReadNumber(sound, "seconds", seconds, 0.001f, float(kMaxSoundSeconds), context, line) ||
        !ReadNumber(sound, "level", level, 0.0f, 1.0f, context, line) ||
        !ReadNumber(sound, "seed", seed, 0.0f, 16777216.0f, context, line))
        return {};
    if (kind != "tone" && kind != "noise" && kind != "sweep")
    {
        context.Fail(line, "unknown sound kind " + json(kind).dump());
        return {};
    }
    if (kind == "sweep" && endFrequency == 0.0f)
    {
        context.Fail(line, "a sweep needs \"endFrequency\"");
        return {};
    }
    const uint32_t frames = uint32_t(std::lround(double(seconds) * kSynthesisRate));
    const double edge = kEdgeFadeSeconds * kSynthesisRate;
    // A length that rounds to no frames still gets one sample, since an empty vector would be
    // taken for a failure.
    std::vector<int16_t> samples(std::max<uint32_t>(frames, 1));
    // The seed's upper limit is 2 to the power of 24, up to which a float holds every whole number
    // exactly. The cast drops fractions, so 1.5 gives the same noise as 1. Unsigned overflow here
    // and in the loop wraps by definition.
    uint32_t noise = uint32_t(seed) * 2654435761u + 1u;
    double phase = 0.0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        double value = 0.0;
        if (kind == "noise")
        {
            // A small linear congruential generator: the same burst every build.
            noise = noise * 1664525u + 1013904223u;
            // The shift keeps the upper 24 bits, 0 to 16777215, because the low bits of such a
            // generator repeat quickly. Dividing by 8388608 gives 0 to just under 2, and
            // subtracting 1 centres the noise around zero.
            value = double(noise >> 8) / double(1u << 23) - 1.0;
        }
        else
        {
            // Runs from 0 at the first frame to exactly 1 at the last, so a sweep ends on its end
            // frequency. A single frame would divide by zero and uses 0.
            const double t = frames > 1 ? double(i) / double(frames - 1) : 0.0;
            const double f = kind == "sweep" ? frequency + (endFrequency - frequency) * t : frequency;
            value = std::sin(phase);
            // The phase is added up step by step, so a sweep's wave stays continuous while its
            // frequency changes. Taking it modulo a full turn keeps the number small and the sine
            // precise in long sounds.
            phase = std::fmod(phase + 2.0 * kPi * f / kSynthesisRate, 2.0 * kPi);
        }
        // The smallest of the three wins: full level in the middle, and a rise or fall in
        // proportion to the distance from the nearer end. The first and last samples are 0,
        // halfway through an edge the factor is 0.5, and a sound shorter than two edges does not
        // stay at full level.
        const double fade = std::min({1.0, double(i) / edge, double(samples.size() - 1 - i) / edge});
        // Limiting to -1 to 1 before scaling keeps the result within -32767 to 32767, which fits
        // 16 bits.
        samples[i] = int16_t(std::lround(std::clamp(value * level * fade, -1.0, 1.0) * 32767.0));
    }
    return samples;
}

bool ReadParameter(const json& entry, EventAudio::BankWriter::Parameter& parameter, Context& context, size_t line)
{
    if (!entry.is_object())
        return context.Fail(line, "a parameter must be an object");
    // Applies when "target" is absent, because ReadString leaves the text alone in that case.
    std::string target = "volume";
    if (!ReadString(entry, "name", parameter.m_Name, true, context, line) ||
        !ReadNumber(entry, "minimum", parameter.m_Minimum, -1e6f, 1e6f, context, line) ||
        !ReadNumber(entry, "maximum", parameter.m_Maximum, -1e6f, 1e6f, context, line) ||
        !ReadNumber(entry, "default", parameter.m_Default, -1e6f, 1e6f, context, line) ||
        !ReadString(entry, "target", target, false, context, line))
        return false;
    // ReadString accepts an empty text for a required key, so emptiness needs a check of its own.
    if (parameter.m_Name.empty())
        return context.Fail(line, "a parameter needs a name");
    // Fields left out keep the initial values of the Parameter type and are checked here as well.
    // A given minimum can therefore make a missing default fail.
    if (parameter.m_Maximum < parameter.m_Minimum || parameter.m_Default < parameter.m_Minimum ||
        parameter.m_Default > parameter.m_Maximum)
        return context.Fail(context.m_Lines.LineOfString(parameter.m_Name), "parameter " + parameter.m_Name +
                                                                               ": default outside its range");
    if (target == "volume")
        parameter.m_Target = EventAudio::kParameterTargetVolume;
    else if (target == "pitch")
        parameter.m_Target = EventAudio::kParameterTargetPitch;
    else if (target == "choice")
        parameter.m_Target = EventAudio::kParameterTargetSoundChoice;
    else
        return context.Fail(context.m_Lines.LineOfString(target), "unknown parameter target " + json(target).dump());
    const json* curve = nullptr;
    if (!ReadArray(entry, "curve", curve, context, line))
        return false;
    for (const json& point : *curve)
    {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
            return context.Fail(line, "parameter " + parameter.m_Name + ": a curve point is [x, y]");
        const float x = point[0].get<float>(), y = point[1].get<float>();
        // The empty test protects back() at the first point. Equal x values pass, so [0, 0], [1,
        // 0], [1, 1] is accepted as a step, while x going from 1 to 0.5 is refused.
        if (!std::isfinite(x) || !std::isfinite(y) || (!parameter.m_Curve.empty() && x < parameter.m_Curve.back().x))
            return context.Fail(line, "parameter " + parameter.m_Name + ": curve points must rise in x");
        parameter.m_Curve.push_back(EventAudio::CurvePoint{x, y});
    }
    return true;
}

// One registry serves the whole description, so two banks cannot use the same event path, and the
// sound seconds add up over all banks. Each kind has its own counter, so a bus and an event with
// the same text do not clash.
struct Registry
{
    UniqueTexts m_EventPaths, m_EventIDs, m_BusPaths, m_BusIDs, m_VCAPaths, m_VCAIDs, m_BankNames, m_BankIDs;
    double m_SoundSeconds = 0.0;
};

// A path that must be unique across the description.
bool ClaimPath(UniqueTexts& texts, const std::string& path, const char* what, Context& context)
{
    const int before = texts.Claim(path);
    if (before == 0)
        return true;
    // For a path claimed the second time, before is 1, and the line of its second appearance is
    // reported, not that of the first.
    return context.Fail(context.m_Lines.LineOfString(path, before + 1),
                        std::string("duplicate ") + what + " " + path);
}

bool ClaimID(UniqueTexts& texts, const std::string& idText, const char* what, EventAudio::ID& id, Context& context)
{
    // The ID is parsed before it is claimed, so a malformed text is reported as such and is not
    // counted.
    if (!ReadID(idText, id, context))
        return false;
    const int before = texts.Claim(idText);
    if (before == 0)
        return true;
    return context.Fail(context.m_Lines.LineOfString(idText, before + 1), std::string("duplicate ") + what +
                                                                             " ID " + idText);
}

bool ReadEvent(const json& entry, EventAudio::BankWriter& writer, Registry& registry, Context& context)
{
    if (!entry.is_object())
        return context.Fail(0, "an event must be an object");
    EventAudio::BankWriter::Event event;
    std::string idText, busText;
    if (!ReadString(entry, "path", event.m_Path, true, context, 0))
        return false;
    // Found from the path, this line is used for most later messages about the event, since the
    // parsed JSON values carry no positions. It can be looked up only once the path has been read.
    const size_t line = context.m_Lines.LineOfString(event.m_Path);
    // A search for the last match limited to position 0 tests whether the path starts with the
    // prefix. The prefix is 7 characters long, so a path of that size has no name after it.
    if (event.m_Path.rfind("event:/", 0) != 0 || event.m_Path.size() == 7)
        return context.Fail(line, "event path " + json(event.m_Path).dump() + " must start with \"event:/\"");
    // The chain stops at the first failure, so just one message is set. The bus is optional, and
    // its ID is parsed only when a text was given.
    if (!ClaimPath(registry.m_EventPaths, event.m_Path, "event path", context) ||
        !ReadString(entry, "id", idText, true, context, line) ||
        !ClaimID(registry.m_EventIDs, idText, "event", event.m_ID, context) ||
        !ReadString(entry, "bus", busText, false, context, line) ||
        (!busText.empty() && !ReadID(busText, event.m_Bus, context)) ||
        !ReadBool(entry, "loop", event.m_Loop, context, line) || !ReadBool(entry, "is3D", event.m_Is3D, context, line) ||
        !ReadNumber(entry, "fadeOutMs", event.m_FadeOutMs, 0.0f, 60000.0f, context, line) ||
        !ReadNumber(entry, "sustainMs", event.m_SustainMs, -1.0f, 600000.0f, context, line) ||
        !ReadNumber(entry, "minDistance", event.m_MinDistance, 0.0f, 1e6f, context, line) ||
        !ReadNumber(entry, "maxDistance", event.m_MaxDistance, 0.0f, 1e6f, context, line))
        return false;
    if (event.m_MaxDistance < event.m_MinDistance)
        return context.Fail(line, "event " + event.m_Path + ": maxDistance below minDistance");
    const json* sounds = nullptr;
    const json* parameters = nullptr;
    if (!ReadArray(entry, "sounds", sounds, context, line) || !ReadArray(entry, "parameters", parameters, context, line))
        return false;
    if (sounds->empty() || sounds->size() > kMaxSoundsPerEvent)
        return context.Fail(line, "event " + event.m_Path + " needs 1 to " + std::to_string(kMaxSoundsPerEvent) +
                                      " sounds");
    for (size_t i = 0; i < sounds->size(); ++i)
    {
        const json& sound = (*sounds)[i];
        if (!sound.is_object())
            return context.Fail(line, "event " + event.m_Path + ": a sound must be an object");
        const std::vector<int16_t> samples = Synthesise(sound, context, line);
        if (samples.empty())
            return false;
        // Counted over all events and banks. The limit is checked after each sound, so the work
        // goes at most one sound past it before the run stops.
        registry.m_SoundSeconds += double(samples.size()) / kSynthesisRate;
        if (registry.m_SoundSeconds > kMaxTotalSoundSeconds)
            return context.Fail(line, "the description's sounds last more than " +
                                          std::to_string(int(kMaxTotalSoundSeconds)) + " seconds in all");
        const uint32_t index = writer.AddSoundPCM16(samples.data(), uint32_t(samples.size()), 1, kSynthesisRate);
        // The event stores only its first index and a count, so its sounds must be added one after
        // another, with no other sound going to this writer in between.
        if (i == 0)
            event.m_FirstSound = index;
    }
    event.m_SoundCount = uint32_t(sounds->size());
    // Made anew for each event: parameter names must differ within one event but may be used again
    // in another.
    std::set<std::string> names;
    // Inside this loop entry is the parameter and hides the event of the same name.
    for (const json& entry : *parameters)
    {
        EventAudio::BankWriter::Parameter parameter;
        if (!ReadParameter(entry, parameter, context, line))
            return false;
        if (!names.insert(parameter.m_Name).second)
            return context.Fail(line, "event " + event.m_Path + ": duplicate parameter " + parameter.m_Name);
        event.m_Parameters.push_back(std::move(parameter));
    }
    // The event is added once it is complete. If a step before this fails, sounds may already be
    // in the writer, but EncodeBanks then drops the writer with them.
    writer.AddEvent(event);
    return true;
}

// The writer must be new for each bank. The name is handed back because EncodeBanks builds the
// file name from it.
bool ReadBank(const json& bank, EventAudio::BankWriter& writer, std::string& name, Registry& registry,
              Context& context)
{
    if (!bank.is_object())
        return context.Fail(0, "a bank must be an object");
    if (!ReadString(bank, "name", name, true, context, 0))
        return false;
    const size_t line = context.m_Lines.LineOfString(name);
    // The name becomes a file name beside the bank list.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        return context.Fail(line, "bank name " + json(name).dump() + " is not a plain file name");
    if (!ClaimPath(registry.m_BankNames, name, "bank name", context))
        return false;
    std::string idText;
    EventAudio::ID id;
    bool master = false;
    if (!ReadString(bank, "id", idText, true, context, line) || !ClaimID(registry.m_BankIDs, idText, "bank", id, context) ||
        !ReadBool(bank, "master", master, context, line))
        return false;
    writer.SetID(id);
    writer.SetMaster(master);

    const json* buses = nullptr;
    const json* vcas = nullptr;
    const json* events = nullptr;
    if (!ReadArray(bank, "buses", buses, context, line) || !ReadArray(bank, "vcas", vcas, context, line) ||
        !ReadArray(bank, "events", events, context, line))
        return false;
    for (const json& entry : *buses)
    {
        if (!entry.is_object())
            return context.Fail(line, "a bus must be an object");
        EventAudio::BankWriter::Bus bus;
        std::string busID, parent;
        if (!ReadString(entry, "path", bus.m_Path, true, context, line))
            return false;
        // Looked up for each bus, so that later messages point at the bus and not at its bank.
        const size_t busLine = context.m_Lines.LineOfString(bus.m_Path);
        if (!ClaimPath(registry.m_BusPaths, bus.m_Path, "bus path", context) ||
            !ReadString(entry, "id", busID, true, context, busLine) ||
            !ClaimID(registry.m_BusIDs, busID, "bus", bus.m_ID, context) ||
            !ReadString(entry, "parent", parent, false, context, busLine) ||
            (!parent.empty() && !ReadID(parent, bus.m_Parent, context)) ||
            !ReadNumber(entry, "volume", bus.m_Volume, 0.0f, 16.0f, context, busLine))
            return false;
        writer.AddBus(bus);
    }
    for (const json& entry : *vcas)
    {
        if (!entry.is_object())
            return context.Fail(line, "a VCA must be an object");
        EventAudio::BankWriter::VCA vca;
        std::string vcaID;
        if (!ReadString(entry, "path", vca.m_Path, true, context, line))
            return false;
        const size_t vcaLine = context.m_Lines.LineOfString(vca.m_Path);
        const json* members = nullptr;
        if (!ClaimPath(registry.m_VCAPaths, vca.m_Path, "VCA path", context) ||
            !ReadString(entry, "id", vcaID, true, context, vcaLine) ||
            !ClaimID(registry.m_VCAIDs, vcaID, "VCA", vca.m_ID, context) ||
            !ReadArray(entry, "members", members, context, vcaLine))
            return false;
        for (const json& member : *members)
        {
            EventAudio::ID memberID;
            // The type is tested first because get throws on any other type, and only the parsing
            // in EncodeBanks is inside a try.
            if (!member.is_string())
                return context.Fail(vcaLine, "VCA " + vca.m_Path + ": members are bus IDs");
            if (!ReadID(member.get<std::string>(), memberID, context))
                return false;
            vca.m_Members.push_back(memberID);
        }
        writer.AddVCA(vca);
    }
    for (const json& entry : *events)
        if (!ReadEvent(entry, writer, registry, context))
            return false;
    return true;
}

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so testing the stream afterwards catches a failed open, a failed
    // write and a disk that filled up at the end.
    file.close();
    if (!file)
    {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}
} // namespace

bool EncodeBanks(const std::string& description, std::vector<EncodedBank>& banks, std::string& error)
{
    banks.clear();
    const LineFinder lines(description);
    Context context{lines, error};
    json document;
    try
    {
        document = json::parse(description);
    }
    catch (const json::parse_error& failure)
    {
        // The parser counts bytes from 1 and the finder counts offsets from 0, so byte 5 becomes
        // offset 4. The test keeps a 0 from wrapping around.
        return context.Fail(lines.LineOfOffset(failure.byte > 0 ? failure.byte - 1 : 0), "not valid JSON");
    }
    catch (const json::exception&)
    {
        // A number too large for any type the reader holds.
        return context.Fail(0, "not valid JSON (a number out of range)");
    }
    // The order matters: contains is asked before the index is used, because indexing a JSON
    // object that may change would insert a missing key as null.
    if (!document.is_object() || !document.contains("banks") || !document["banks"].is_array())
        return context.Fail(0, "the description needs a \"banks\" list");

    Registry registry;
    for (const json& bank : document["banks"])
    {
        EventAudio::BankWriter writer;
        std::string name;
        if (!ReadBank(bank, writer, name, registry, context))
        {
            // Banks encoded before the bad one are dropped too, so the caller gets either all of
            // them or none.
            banks.clear();
            return false;
        }
        banks.push_back(EncodedBank{name + ".bank", {}});
        // The entry is added with empty bytes first and Finish fills it in place, which avoids
        // copying a whole bank.
        writer.Finish(banks.back().m_Bytes);
    }
    return true;
}

bool BuildBanks(const std::string& description, const std::string& folder, std::vector<std::string>& files,
                std::string& error)
{
    files.clear();
    // Everything is checked and encoded before the first file is written,
    // so a bad description leaves the folder as it was.
    std::vector<EncodedBank> banks;
    if (!EncodeBanks(description, banks, error))
        return false;

    std::error_code code;
    // The error code is not looked at: if the folder cannot be made, the first file written into
    // it fails and gives the message.
    fs::create_directories(folder, code);
    std::string list;
    for (const EncodedBank& bank : banks)
    {
        // When a write fails midway, files holds the names of the banks written until then.
        if (!WriteBytes(fs::path(folder) / bank.m_FileName, bank.m_Bytes, error))
            return false;
        files.push_back(bank.m_FileName);
        list += bank.m_FileName + "\n";
    }
    // Written after the banks, so the list goes out only once every file it names has been
    // written. It holds one name per line, such as "Master.bank" and "Music.bank".
    if (!WriteBytes(fs::path(folder) / EventAudio::kBankListName, std::vector<uint8_t>(list.begin(), list.end()),
                    error))
        return false;
    // The list's own name comes last, which makes files one longer than the number of banks;
    // WriteContentBanks relies on that.
    files.push_back(EventAudio::kBankListName);
    return true;
}

bool WriteContentBanks(const std::string& contentRoot, const std::string& dataFolder, std::string& error,
                       size_t* count)
{
    // Set before anything can return, so the count reads 0 when there is no description and when
    // the build fails. The pointer may be null.
    if (count != nullptr)
        *count = 0;
    const fs::path description = fs::path(contentRoot) / kBankDescriptionPath;
    std::error_code code;
    // A content folder without a description is no error: nothing is written and the call
    // succeeds. Passing the error code keeps a failed lookup from throwing.
    if (!fs::is_regular_file(description, code))
        return true;
    std::ifstream in(description, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a file that exists but could not be opened: the stream has then failed without
    // reaching its end.
    if (!in && !in.eof())
    {
        error = "cannot read " + description.string();
        return false;
    }
    std::vector<std::string> files;
    if (!BuildBanks(text, (fs::path(dataFolder) / "Raw").string(), files, error))
    {
        error = description.string() + ": " + error;
        return false;
    }
    // One is taken off for the bank list, so three files written count as two banks.
    if (count != nullptr)
        *count = files.empty() ? 0 : files.size() - 1;
    return true;
}
} // namespace Nuvra::BankTools
