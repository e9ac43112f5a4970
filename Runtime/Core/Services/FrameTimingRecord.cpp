#include "Runtime/Core/Services/FrameTimingRecord.h"

namespace Nuvra
{
namespace
{
// Zero-initialised static storage: no constructor runs, so the record is
// usable from any point of start-up.
FrameTimingRecord s_FrameTimingRecord;
} // namespace

FrameTimingRecord& GetFrameTimingRecord() { return s_FrameTimingRecord; }
} // namespace Nuvra
