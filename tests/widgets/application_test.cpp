// The application object: timers, the error report, the end of the loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/widgets/test_form.h"

namespace {

using namespace widget_tests;

TEST(ErrorReport, AddsAFullStopUnlessTheMessageEndsWithOne) {
    const std::string tail = "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
    EXPECT_EQ(ErrorReportText("Stream write error"), "Stream write error." + tail);
    EXPECT_EQ(ErrorReportText("Done."), "Done." + tail);
    // An empty message does not end with a full stop either, so it becomes a lone one.
    EXPECT_EQ(ErrorReportText(""), "." + tail);
}

class Timers : public ::testing::Test {
protected:
    // Showing the main window belongs to the set-up, so each test starts with a running timer
    // whose interval is 100 ms.
    void SetUp() override {
        form = &test.Create();
        timer = dynamic_cast<TTimer*>(form->FindComponent("Timer"));
        test.app.Title = "Test";
        test.app.ShowMainForm();
    }
    // Lets `ms` pass in steps of one millisecond, handling messages.
    void Pass(uint64_t ms) {
        for (uint64_t i = 0; i < ms; ++i) {
            // Steps of 1 ms make the clock stop at every deadline, so the counts do not depend on
            // how one long jump over several intervals is handled.
            test.system.advance(1);
            test.app.ProcessMessages();
        }
    }
    int Ticks() { return static_cast<int>(std::count(form->log.begin(), form->log.end(), "tick")); }
    TestApp test;
    TTestForm* form = nullptr;
    TTimer* timer = nullptr;
};

TEST_F(Timers, TickEveryIntervalFromTheEndOfReadingWhileEnabled) {
    Pass(99);
    EXPECT_EQ(Ticks(), 0);
    Pass(1);
    EXPECT_EQ(Ticks(), 1);
    // The clock goes from 100 to 350, which passes the deadlines at 200 and 300.
    Pass(250);
    EXPECT_EQ(Ticks(), 3);
    timer->SetEnabled(false);
    Pass(500);
    EXPECT_EQ(Ticks(), 3);
    // Switched on again, it counts a whole interval from then.
    timer->SetEnabled(true);
    // Switched on at 850, the timer must stay quiet until 949 and tick at 950. Had it kept its old
    // rhythm, a tick would already have come at 900.
    Pass(99);
    EXPECT_EQ(Ticks(), 3);
    Pass(1);
    EXPECT_EQ(Ticks(), 4);
}

TEST_F(Timers, TheLoopWaitsForTheNextDeadline) {
    // The deadline is a point on the virtual clock, not a time left to wait.
    EXPECT_EQ(test.app.NextDeadline(), std::optional<uint64_t>(100));
    timer->SetEnabled(false);
    EXPECT_EQ(test.app.NextDeadline(), std::nullopt);
}

TEST_F(Timers, AFailingHandlerIsReportedAndTheTimerGoesOn) {
    form->fail_ticks = true;
    Pass(200);
    // The handler logs its tick even when it fails, so two ticks with two reports show that the
    // first failure did not stop the timer.
    EXPECT_EQ(Ticks(), 2);
    ASSERT_EQ(test.system.error_box_texts.size(), 2u);
    EXPECT_EQ(test.system.error_box_texts[0], "Test|" + ErrorReportText("tick failed"));
}

TEST_F(Timers, AbortInTheReportEndsTheProcessWithCodeZero) {
    form->fail_ticks = true;
    test.system.error_box_answers.push_back(platform::ErrorBoxAnswer::Abort);
    try {
        Pass(100);
        FAIL() << "went on after Abort";
    } catch (const platform::ProcessExit& exit) {
        // The headless platform throws the end of the process as an exception, which lets the test
        // look at the exit code and live on.
        EXPECT_EQ(exit.code, 0);
    }
}

TEST_F(Timers, NoTickReachesAHandlerOnceTheApplicationIsTerminated) {
    form->Close();
    EXPECT_TRUE(test.app.Terminated());
    Pass(300);
    EXPECT_EQ(Ticks(), 0);
}

TEST_F(Timers, AnAbortExceptionIsDroppedSilently) {
    test.app.Guarded([] { throw EAbort(); });
    EXPECT_TRUE(test.system.error_box_texts.empty());
}

TEST(Run, EndsAfterTheBatchInWhichTheMainWindowCloses) {
    TestApp test;
    TTestForm& form = test.Create();
    test.system.at(50, [&] { test.system.close_request(form.WindowId()); });
    test.app.Run();
    EXPECT_TRUE(test.app.Terminated());
    EXPECT_GE(test.system.now_ms(), 50u);
    // The upper bound lies at the form's first timer deadline, so the loop must end on the close
    // request and not on a later tick.
    EXPECT_LT(test.system.now_ms(), 100u);
}

}  // namespace
