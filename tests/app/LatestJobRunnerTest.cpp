/*
 * Tests a runner that works through jobs on its own thread and hands each result, or the text of
 * an error, to a callback on the owner's thread. A first job is held at a promise so that later
 * ones pile up behind it in a known state. Flush() or the event loop then brings the deliveries
 * in.
 */
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <vector>

#include <QCoreApplication>
#include <QThread>

#include "app/AppError.h"
#include "app/LatestJobRunner.h"
#include "tests/support/TestSupport.h"

namespace {

struct Delivered {
    quint64 ticket;
    QString result;
    QString error;
    bool onOwnerThread;
};

// A runner whose results are collected, and a first job that holds the
// runner's thread until it is let go.
class Runner {
public:
    explicit Runner(std::vector<Delivered>& delivered)
        : runner_([this, &delivered](quint64 ticket, QString result, const QString& error) {
              delivered.push_back({ticket, result, error, QThread::currentThread() == owner_});
          }) {}

    // Returns only once job 1 is running, so later jobs have to wait and cannot replace it. A
    // promise can be set once, so Hold and Release serve one time per Runner, and Release must
    // follow or the job never ends.
    void Hold() {
        runner_.Run(1, [this] {
            started_.set_value();
            release_.get_future().wait();
            return QStringLiteral("one");
        });
        started_.get_future().wait();
    }
    void Release() { release_.set_value(); }
    TLatestJobRunner& Get() { return runner_; }

private:
    QThread* owner_ = QThread::currentThread();
    std::promise<void> started_;
    std::promise<void> release_;
    // Declared last, so it is destroyed first, while the promises that the held job uses still
    // exist.
    TLatestJobRunner runner_;
};

}  // namespace

TEST(LatestJobRunner, OnlyTheNewestWaitingJobRunsAndResultsArriveOnTheOwnersThread) {
    std::vector<Delivered> delivered;
    Runner runner(delivered);
    std::atomic<int> ran{0};
    runner.Hold();
    for (quint64 ticket = 2; ticket <= 4; ++ticket) {
        runner.Get().Run(ticket, [&ran, ticket] {
            ++ran;
            return QString::number(ticket);
        });
    }
    EXPECT_FALSE(runner.Get().Idle());
    runner.Release();
    runner.Get().Flush();
    EXPECT_TRUE(runner.Get().Idle());
    // Tickets 2 and 3 were replaced while waiting, so only 4 counts here; the held job does not
    // touch the counter.
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].ticket, 1u);
    EXPECT_EQ(delivered[0].result, QStringLiteral("one"));
    EXPECT_EQ(delivered[1].ticket, 4u);
    EXPECT_EQ(delivered[1].result, QStringLiteral("4"));
    for (const Delivered& d : delivered) {
        EXPECT_TRUE(d.onOwnerThread);
        EXPECT_TRUE(d.error.isEmpty());
    }
}

TEST(LatestJobRunner, AJobThatThrowsDeliversItsTextAndTheNextStillRuns) {
    std::vector<Delivered> delivered;
    Runner runner(delivered);
    runner.Get().Run(1, []() -> QString { throw AppError(QStringLiteral("Cannot do it.")); });
    runner.Get().Flush();
    runner.Get().Run(2, [] { return QStringLiteral("fine"); });
    // No Flush() this time: the result has to arrive through the event loop alone.
    EXPECT_EVENTUALLY(delivered.size() == 2);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].error, QStringLiteral("Cannot do it."));
    EXPECT_TRUE(delivered[0].result.isEmpty());
    EXPECT_EQ(delivered[1].result, QStringLiteral("fine"));
}

// What waits when the runner goes (the program ends) is still done, but no
// result reaches an owner that may be gone.
TEST(LatestJobRunner, DestructionRunsWhatWaitsAndDeliversNothingMore) {
    std::atomic<bool> ranLast{false};
    std::vector<Delivered> delivered;
    {
        Runner runner(delivered);
        runner.Hold();
        runner.Get().Run(2, [&ranLast] {
            ranLast = true;
            return QString();
        });
        // Released before the scope ends, as the destructor would otherwise wait for a job that
        // cannot finish.
        runner.Release();
    }
    EXPECT_TRUE(ranLast);
    QCoreApplication::processEvents();  // a late result would land here
    EXPECT_TRUE(delivered.empty());
}
