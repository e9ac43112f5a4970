#pragma once
// The forms the packed bit vectors unpack their items in. The portable form
// runs everywhere; the wide form uses 256-bit integer vectors and runs only
// where the processor has them. The vectors pick the widest form the
// processor runs once, at start-up; every form gives the same items and
// floats bit for bit, so a test can hold each against the portable one.
//
//   if (HasBitRunForm(BitRunForm::kWide))
//       UnpackBitRun(BitRunForm::kWide, data, size, 0, bitSize, count, out);
//
// These are the unchecked inner steps: the vectors check their bit size and
// byte count before they come here.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
enum class BitRunForm : uint8_t
{
    kPortable,
    kWide,
};

// The processor runs form.
bool HasBitRunForm(BitRunForm form);
// The form the vectors chose at start-up.
BitRunForm ChosenBitRunForm();

// count items of bitSize bits (0-32) from bit startBit on, from an array of
// size bytes that holds them all. Reads nothing outside the array. A form the
// processor lacks runs as the portable one.
void UnpackBitRun(BitRunForm form, const uint8_t* data, size_t size, uint64_t startBit, uint32_t bitSize,
                  size_t count, uint32_t* out);
// The same, each item cut to its low 16 bits.
void UnpackBitRun(BitRunForm form, const uint8_t* data, size_t size, uint64_t startBit, uint32_t bitSize,
                  size_t count, uint16_t* out);
// The floats of n quantised items of bitSize bits: float(step * item + start)
// computed in double.
void ScaleQuantisedItems(BitRunForm form, const uint32_t* items, size_t n, uint32_t bitSize, double step,
                         double start, float* out);
} // namespace Nuvra
