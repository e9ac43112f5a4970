// The sample test binary registers exactly the classes and derivations the
// data writer program registers. The file system and the asynchronous reader come from
// the serialization tests' environment.

#include "Tools/DataWriter/DataWriterClasses.h"
#include "Tools/DataWriter/PlayerDerivations.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class SampleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        DataWriter::RegisterDataWriterClasses();
        DataWriter::InitializeDataWriterClasses();
        // As the program derives them; the sample's copies share its project file.
        DataWriter::RegisterPlayerDerivations(NUVRA_SAMPLE_CONTENT_DIR);
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new SampleEnvironment);
} // namespace
} // namespace Nuvra::Testing
