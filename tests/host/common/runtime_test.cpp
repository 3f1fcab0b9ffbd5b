/*
 * Starts two coroutines on one io_context, one that returns and one that throws after a sleep, and
 * checks that the exception ends up as a log line instead of leaving io.run(), and that the normal
 * end logs nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/runtime.h"
#include "test_helpers.h"

namespace dravine {
namespace {

boost::asio::awaitable<void> endsWell(bool &ran) {
  co_await sleepFor(std::chrono::milliseconds(1));
  ran = true;
}

boost::asio::awaitable<void> throwsAfterASleep() {
  co_await sleepFor(std::chrono::milliseconds(1));
  throw std::runtime_error("broken invariant");
}

TEST(StartTask, WhatEscapesATaskIsLoggedUnderItsAreaAndName) {
  test::LogCapture log;
  boost::asio::io_context io;
  bool ran = false;
  startTask(io.get_executor(), LogArea::Lcu, "quiet task", endsWell(ran));
  startTask(io.get_executor(), LogArea::Live, "poller", throwsAfterASleep());
  io.run();
  EXPECT_TRUE(ran);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"live: poller ended (broken invariant)"});
}

} // namespace
} // namespace dravine
