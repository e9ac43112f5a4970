#pragma once
// Writes banks of our own format (BankFormat.h), for tools and tests.
//
//   BankWriter writer;
//   writer.SetMaster(true);
//   uint32_t tone = writer.AddSoundPCM16(samples, frames, 1, 48000);
//   BankWriter::Event event;
//   event.m_Path = "event:/hit"; event.m_ID = id; event.m_FirstSound = tone;
//   writer.AddEvent(event);
//   std::vector<uint8_t> bytes;
//   writer.Finish(bytes);

#include "Platform/AudioKit/SoundContainer.h"
#include "Kits/EventAudio/BankFormat.h"

#include <string>
#include <vector>

namespace Nuvra::EventAudio
{
class BankWriter
{
public:
    struct Parameter
    {
        std::string m_Name;
        float m_Minimum = 0.0f, m_Maximum = 1.0f, m_Default = 0.0f;
        ParameterTarget m_Target = kParameterTargetVolume;
        std::vector<CurvePoint> m_Curve;
    };
    struct Event
    {
        std::string m_Path;
        ID m_ID;
        uint32_t m_FirstSound = 0, m_SoundCount = 1;
        bool m_Loop = false;
        bool m_Is3D = false;
        float m_FadeOutMs = 0.0f;
        float m_SustainMs = -1.0f;
        float m_MinDistance = 1.0f, m_MaxDistance = 20.0f;
        ID m_Bus;
        std::vector<Parameter> m_Parameters;
    };
    struct Bus
    {
        std::string m_Path;
        ID m_ID;
        ID m_Parent;
        float m_Volume = 1.0f;
    };
    struct VCA
    {
        std::string m_Path;
        ID m_ID;
        std::vector<ID> m_Members;
    };

    void SetID(const ID& id) { m_ID = id; }
    void SetMaster(bool master) { m_Master = master; }
    // Answers the sound's index in the bank's container.
    uint32_t AddSoundPCM16(const int16_t* samples, uint32_t frames, int channels, int rate);
    void AddEvent(const Event& event) { m_Events.push_back(event); }
    void AddBus(const Bus& bus) { m_Buses.push_back(bus); }
    void AddVCA(const VCA& vca) { m_VCAs.push_back(vca); }
    void Finish(std::vector<uint8_t>& out) const;

private:
    ID m_ID;
    bool m_Master = false;
    uint32_t m_SoundCount = 0;
    AudioKit::SoundContainerWriter m_Sounds;
    std::vector<Event> m_Events;
    std::vector<Bus> m_Buses;
    std::vector<VCA> m_VCAs;
};
} // namespace Nuvra::EventAudio
