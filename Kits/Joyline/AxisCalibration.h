#pragma once
// A joystick's calibration: one record per axis that turns the device's
// raw reading into the value actions read. The raw reading is measured
// from the axis's zero, scaled by the recorded span on its side (minimum
// to zero, zero to maximum), cut by the dead zone and rescaled so the
// dead zone's edge reads 0, bent by the sensitivity exponent and inverted
// last. The defaults leave a reading unchanged.
//
// Calibrations come back as text from the player preferences, so reading
// one validates every axis: a faulty axis keeps its defaults and is named
// in the warnings, a faulty text as a whole changes nothing.
//
//   calibration <axis count>
//   axis <index> <enabled 0|1> <dead zone> <zero> <minimum> <maximum> <invert 0|1> <sensitivity>

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Joyline
{
struct AxisCalibration
{
    bool m_Enabled = true;
    float m_DeadZone = 0.0f;
    float m_Zero = 0.0f;
    float m_Minimum = -1.0f;
    float m_Maximum = 1.0f;
    bool m_Invert = false;
    // Exponent of the response curve: 1 linear, above 1 finer near rest.
    float m_Sensitivity = 1.0f;

    // The value actions read for a raw reading in -1..1; the raw reading
    // (clamped) while the record is disabled.
    float Apply(float raw) const;
    void Reset() { *this = AxisCalibration(); }
    // Empty when the record can be applied; else why not.
    std::string Problem() const;
};

constexpr float kMaxAxisSensitivity = 10.0f;
constexpr int32_t kMaxCalibrationTextBytes = 16 * 1024;

std::string WriteCalibrationText(const std::vector<AxisCalibration>& axes);
// Reads into axes (its size is the joystick's axis count; lines beyond it
// are skipped). False, with axes untouched, for a text whose lines do not
// parse; a line that parses but holds values no axis can use leaves that
// axis as it was and adds a warning.
bool ReadCalibrationText(const std::string& text, std::vector<AxisCalibration>& axes, std::string& error,
                         std::vector<std::string>& warnings);
// A whole token as a finite float; false for anything else.
bool ParseFloat(const std::string& token, float& value);
} // namespace Nuvra::Joyline
