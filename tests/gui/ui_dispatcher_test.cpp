// Work carried from other threads to the user-interface thread.

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include "app/ui_dispatcher.h"
#include "dialog_fixture.h"

namespace quillrush {
namespace {

TEST(UiDispatcher, BlockingRequestsRunOnTheUserInterfaceThreadInOrder) {
    UiDispatcher dispatcher;
    std::vector<std::string> ran;  // touched on the user-interface thread only
    bool allOnUi = true;
    std::atomic<bool> done{false};
    bool blockingResult = false;
    std::thread worker([&] {
        dispatcher.Post([&] {
            ran.push_back("posted");
            allOnUi = allOnUi && QThread::currentThread() == dispatcher.thread();
        });
        blockingResult = dispatcher.RunBlocking([&] {
            ran.push_back("blocking");
            allOnUi = allOnUi && QThread::currentThread() == dispatcher.thread();
        });
        done = true;
    });
    ASSERT_TRUE(test::WaitUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(blockingResult);
    EXPECT_TRUE(allOnUi);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "blocking"}));
}

TEST(UiDispatcher, ARequestFromTheUserInterfaceThreadRunsAtOnce) {
    UiDispatcher dispatcher;
    int runs = 0;
    EXPECT_TRUE(dispatcher.RunBlocking([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST(UiDispatcher, ShutdownReleasesAWaitingWorkerWithoutRunningItsTask) {
    UiDispatcher dispatcher;
    std::atomic<int> runs{0};
    std::atomic<bool> started{false};
    bool result = true;
    std::thread worker([&] {
        started = true;
        result = dispatcher.RunBlocking([&] { ++runs; });
    });
    while (!started) std::this_thread::yield();
    // No events run here, so the task cannot run before the shutdown.
    dispatcher.Shutdown();
    worker.join();
    EXPECT_FALSE(result);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    dispatcher.Post([&] { ++runs; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

TEST(UiDispatcher, WaitingForAWorkerServesItsRequests) {
    UiDispatcher dispatcher;
    std::atomic<bool> done{false};
    int served = 0;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) dispatcher.RunBlocking([&] { ++served; });
        done = true;
        dispatcher.Wake();
    });
    dispatcher.RunTasksUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(served, 3);
}

}  // namespace
}  // namespace quillrush
