#pragma once
// A broker and an engine without a device as sEng, the frame's jobs
// dropped before and after each case: the drawing classes queue their jobs
// into it, and the cases look at them.

#include "base/gfx/engine.hpp"
#include "base/gfx/render_job.hpp"
#include "tests/base/core/broker_fixture.hpp"

class FrameTest : public BrokerTest {
protected:
  void SetUp() override
  {
    BrokerTest::SetUp();
    saved_ = sEng;
    sEng = &engine_;
    sDropFrame();
  }
  void TearDown() override
  {
    sDropFrame();
    sEng = saved_;
    BrokerTest::TearDown();
  }

  sEngine engine_;

private:
  sEngine* saved_ = nullptr;
};
