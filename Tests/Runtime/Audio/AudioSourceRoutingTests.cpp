#include "Tests/Runtime/Audio/AudioTestSupport.h"
