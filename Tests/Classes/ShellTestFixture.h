#pragma once
// A controller over the recording engine and a headless platform of its
// own (its virtual clock is not installed as the engine's), with the shell
// flags back at their start-up values.

#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellFlags.h"
#include "Classes/UI/NuvraViewControllerBase.h"
#include "Tests/Classes/RecordingShellEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace Nuvra::Testing
{
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetShellFlags();
        SetSystemVersionFlags(kDefaultSystemVersion);
        ResetStatusBarCache();
    }
    void TearDown() override { ResetShellFlags(); }

    void MakeController(const HeadlessConfig& config = HeadlessConfig{})
    {
        m_Platform = std::make_unique<HeadlessPlatform>(config, m_Clock);
        m_Controller = std::make_unique<NuvraAppController>(m_Engine, *m_Platform, "/bundle");
    }

    // Launch, first activation and the engine start from the run loop;
    // the calls so far are dropped.
    void Launch(const HeadlessConfig& config = HeadlessConfig{})
    {
        MakeController(config);
        m_Controller->applicationDidFinishLaunching();
        m_Controller->applicationDidBecomeActive();
        m_Platform->GetRunLoop().RunPending();
        m_Engine.Take();
    }

    void Tick(int count = 1)
    {
        for (int tick = 0; tick < count; ++tick)
        {
            m_Platform->GetDisplayLink()->Tick();
            m_Platform->GetRunLoop().RunPending();
        }
    }

    RecordingShellEngine m_Engine;
    ManualPlayerClock m_Clock;
    std::unique_ptr<HeadlessPlatform> m_Platform;
    std::unique_ptr<NuvraAppController> m_Controller;
};
} // namespace Nuvra::Testing
