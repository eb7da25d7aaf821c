// SPDX-License-Identifier: Apache-2.0

#include "migration/report/StopSignal.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <future>
#include <gtest/gtest.h>

using migration::StopSignal;

namespace {
// Waits until a check of the run is waiting in the signal.
bool WaitingSoon(const StopSignal& signal) {
    QElapsedTimer waited;
    waited.start();
    while (!signal.waiting() && waited.elapsed() < 10000)
        QThread::msleep(1);
    return signal.waiting();
}
} // namespace

// A held run waits at its next check; the answer lets it go on, or stop.
TEST(StopSignal, AHeldCheckWaitsForTheAnswer) {
    struct Case {
        const char* answer;
        bool stop;
    };
    for (const Case& c : {Case{"resume", false}, Case{"stop", true}}) {
        SCOPED_TRACE(c.answer);
        StopSignal signal;
        EXPECT_FALSE(signal.stopped());
        EXPECT_FALSE(signal.hold());
        std::atomic<bool> passed{false};
        auto check = std::async(std::launch::async, [&] {
            const bool stopped = signal.stopped();
            passed = true;
            return stopped;
        });
        ASSERT_TRUE(WaitingSoon(signal));
        EXPECT_FALSE(passed);
        if (c.stop)
            EXPECT_TRUE(signal.request()) << "nothing to spare from a cancel yet";
        else
            signal.resume();
        EXPECT_EQ(check.get(), c.stop);
        EXPECT_FALSE(signal.waiting());
    }
}

// The commit waits while held, is refused once a stop was asked, and once
// begun is no longer for a stop to cancel.
TEST(StopSignal, TheCommitWaitsThenIsLeftAlone) {
    StopSignal signal;
    signal.hold();
    auto commit = std::async(std::launch::async, [&] { return signal.stoppedBeforeCommit(); });
    ASSERT_TRUE(WaitingSoon(signal));
    EXPECT_FALSE(signal.commitBegun());
    signal.resume();
    EXPECT_FALSE(commit.get());
    EXPECT_TRUE(signal.commitBegun());
    EXPECT_TRUE(signal.hold()) << "a hold now tells the data is being saved";
    EXPECT_FALSE(signal.request()) << "the commit under way is not cancelled";
    signal.commitEnded(migration::CommitState::Committed);
    EXPECT_TRUE(signal.stopped());

    signal.reset();
    EXPECT_FALSE(signal.commitBegun());
    EXPECT_TRUE(signal.request());
    EXPECT_TRUE(signal.stoppedBeforeCommit());
    EXPECT_FALSE(signal.commitBegun());
}

// The undo begins once the cancels of a stop already asked are sent, so
// that none is left to cut it short, and a stop asked during it cancels
// nothing.
TEST(StopSignal, TheUndoWaitsForTheCancelsAndIsNotCancelled) {
    StopSignal signal;
    ASSERT_TRUE(signal.request()) << "the stop's cancels are to be sent";
    auto undo = std::async(std::launch::async, [&] { signal.beginUndo(); });
    EXPECT_EQ(undo.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the undo began while the stop's cancels were on their way";
    signal.cancelsSent();
    undo.get();
    EXPECT_FALSE(signal.request()) << "a stop cancelled the undo";
    signal.endUndo();
    EXPECT_TRUE(signal.request());
    signal.cancelsSent();
}

// Where the commit stands, for the words of a run ended at once.
TEST(StopSignal, TheCommitStateFollowsTheCommit) {
    struct Case {
        migration::CommitState end;
        bool holdSaysSaving;
    };
    for (const Case& c :
         {Case{migration::CommitState::Committed, true},
          Case{migration::CommitState::Refused, false}, Case{migration::CommitState::Sent, true}}) {
        StopSignal signal;
        EXPECT_EQ(signal.commitState(), migration::CommitState::NotSent);
        ASSERT_FALSE(signal.stoppedBeforeCommit());
        EXPECT_EQ(signal.commitState(), migration::CommitState::Sent);
        signal.commitEnded(c.end);
        EXPECT_EQ(signal.commitState(), c.end);
        EXPECT_EQ(signal.hold(), c.holdSaysSaving);
        signal.reset();
        EXPECT_EQ(signal.commitState(), migration::CommitState::NotSent);
    }
}

// One part's commit (a price list) is left alone by a stop as the whole
// run's is, but the run is not past its point of no return: the stop then
// ends it before the next part.
TEST(StopSignal, APartsCommitIsLeftAloneAndTheNextPartStopped) {
    StopSignal signal;
    EXPECT_FALSE(signal.stoppedBeforePartCommit());
    EXPECT_FALSE(signal.hold()) << "a hold does not tell that the data is saved";
    signal.resume();
    EXPECT_FALSE(signal.request()) << "the commit under way is not cancelled";
    signal.partCommitEnded();
    EXPECT_TRUE(signal.stopped());
    EXPECT_TRUE(signal.stoppedBeforePartCommit());
    EXPECT_FALSE(signal.commitBegun());
}

// While one part's commit is under way its outcome is the server's to tell,
// as the whole run's is; answered, the next part has sent nothing, and one
// left unanswered stays unknown.
TEST(StopSignal, APartsCommitIsSentUntilAnswered) {
    struct Case {
        const char* name;
        migration::CommitState end;
        migration::CommitState after;
    };
    for (const Case& c :
         {Case{"committed", migration::CommitState::Committed, migration::CommitState::NotSent},
          Case{"refused", migration::CommitState::Refused, migration::CommitState::NotSent},
          Case{"unanswered", migration::CommitState::Sent, migration::CommitState::Sent}}) {
        SCOPED_TRACE(c.name);
        StopSignal signal;
        ASSERT_FALSE(signal.stoppedBeforePartCommit());
        EXPECT_EQ(signal.commitState(), migration::CommitState::Sent);
        signal.partCommitEnded(c.end);
        EXPECT_EQ(signal.commitState(), c.after);
        EXPECT_FALSE(signal.commitBegun());
        EXPECT_FALSE(signal.hold()) << "a part's commit does not end the run's stops";
        signal.reset();
        EXPECT_EQ(signal.commitState(), migration::CommitState::NotSent);
    }
}
