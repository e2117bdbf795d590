#include "render/parallel.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace quelm::render;

#ifdef __SANITIZE_THREAD__
// The fork test's child starts threads after a fork of a process with threads, which is the point.
extern "C" const char *__tsan_default_options()
{
    return "die_after_fork=0";
}
#endif

namespace {

// Whether two pieces of work ran at the same time: each waits, bounded, for the other to start,
// which it can only do on a second thread.
bool ranSideBySide()
{
    std::atomic<bool> started[2] = {false, false};
    std::atomic<int> met{0};
    parallel::forEachIndex(2, 2, [&](std::size_t k) {
        started[k].store(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!started[1 - k].load())
            if (std::chrono::steady_clock::now() > deadline) return;
        ++met;
    });
    return met.load() == 2;
}

} // namespace

class TestParallel : public QObject {
    Q_OBJECT
  private slots:
    void everyIndexOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("threads");
        QTest::newRow("none") << 0 << 4;
        QTest::newRow("one") << 1 << 4;
        QTest::newRow("one thread") << 1000 << 1;
        QTest::newRow("two threads") << 1000 << 2;
        QTest::newRow("more threads than work") << 5 << 16;
        QTest::newRow("more threads than cores") << 10000 << 64;
    }
    void everyIndexOnce()
    {
        QFETCH(int, count);
        QFETCH(int, threads);
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(count));
        parallel::forEachIndex(seen.size(), threads, [&](std::size_t k) { ++seen[k]; });
        for (int k = 0; k < count; ++k) QCOMPARE(seen[static_cast<std::size_t>(k)].load(), 1);
    }

    // Each block is consumed on the calling thread, in order, after its computing.
    void blocksInOrder_data() { everyIndexOnce_data(); }
    void blocksInOrder()
    {
        QFETCH(int, count);
        QFETCH(int, threads);
        std::vector<long long> result(static_cast<std::size_t>(count), -1);
        std::vector<std::size_t> order;
        bool elsewhere = false;
        const auto caller = std::this_thread::get_id();
        parallel::orderedBlocks(
            result.size(), threads, [&](std::size_t k) { result[k] = static_cast<long long>(k * k); },
            [&](std::size_t k) {
                elsewhere |=
                    std::this_thread::get_id() != caller || result[k] != static_cast<long long>(k * k);
                order.push_back(k);
            });
        QVERIFY(!elsewhere);
        QCOMPARE(order.size(), result.size());
        for (std::size_t k = 0; k < order.size(); ++k) QCOMPARE(order[k], k);
    }

    // A failing block stops the consuming there, whichever side it fails on, and the caller hears of it.
    void aFailureStopsTheConsuming_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("inCompute");
        QTest::newRow("computing, one thread") << 1 << true;
        QTest::newRow("computing, eight threads") << 8 << true;
        QTest::newRow("consuming, one thread") << 1 << false;
        QTest::newRow("consuming, eight threads") << 8 << false;
    }
    void aFailureStopsTheConsuming()
    {
        QFETCH(int, threads);
        QFETCH(bool, inCompute);
        constexpr std::size_t failing = 37;
        std::vector<std::size_t> consumed;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, parallel::orderedBlocks(
                                                         500, threads,
                                                         [&](std::size_t k) {
                                                             if (inCompute && k == failing)
                                                                 throw std::runtime_error("block");
                                                         },
                                                         [&](std::size_t k) {
                                                             if (!inCompute && k == failing)
                                                                 throw std::runtime_error("block");
                                                             consumed.push_back(k);
                                                         }));
        QCOMPARE(consumed.size(), failing);
        for (std::size_t k = 0; k < consumed.size(); ++k) QCOMPARE(consumed[k], k);
        // The pool is whole afterwards.
        QVERIFY(ranSideBySide());
    }

    // Work that asks for threads while the pool is busy does all of it on its own thread.
    void nestedWorkIsDoneWhole()
    {
        std::vector<std::atomic<int>> seen(64 * 64);
        parallel::forEachIndex(64, 4, [&](std::size_t outer) {
            parallel::forEachIndex(64, 4, [&](std::size_t inner) { ++seen[outer * 64 + inner]; });
        });
        for (const std::atomic<int> &s : seen) QCOMPARE(s.load(), 1);
    }

    void workRunsSideBySide() { QVERIFY(ranSideBySide()); }

    // Two callers on threads of their own each get a helper of the pool at the same time: all four
    // pieces of work are under way at once, which none could be with the pool one caller's alone.
    void callersOnSeveralThreadsShareThePool()
    {
        std::atomic<int> inside{0}, together{0};
        auto work = [&] {
            parallel::forEachIndex(2, 2, [&](std::size_t) {
                ++inside;
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (inside.load() < 4)
                    if (std::chrono::steady_clock::now() > deadline) return;
                ++together;
            });
        };
        std::thread other(work);
        work();
        other.join();
        QCOMPARE(together.load(), 4);
    }

    // Frames drawn at once under SharedCores each see their share of the cores, at least one; a
    // share taken again on the same thread is the same frame.
    void framesShareTheCores()
    {
        const int cores = parallel::usableCores();
        constexpr int frames = 3;
        std::atomic<int> arrived{0}, read{0};
        std::vector<int> seen(frames);
        auto frame = [&](int k) {
            const parallel::SharedCores share;
            const parallel::SharedCores again;
            ++arrived;
            while (arrived.load() < frames) std::this_thread::yield();
            seen[std::size_t(k)] = parallel::usableCores();
            ++read;
            while (read.load() < frames) std::this_thread::yield();
        };
        std::vector<std::thread> threads;
        for (int k = 1; k < frames; ++k) threads.emplace_back(frame, k);
        frame(0);
        for (std::thread &t : threads) t.join();
        for (const int s : seen) QCOMPARE(s, std::max(cores / frames, 1));
        QCOMPARE(parallel::usableCores(), cores);
    }

    // A forked child has none of its parent's threads; its pool starts again.
    void aForkedChildHasAPoolOfItsOwn()
    {
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer's own allocator may be held by one of the parent's threads at the moment
        // of the fork, and a thread started in the child can then wait on it for good; the release
        // build holds the pool's behaviour.
        QSKIP("a thread started in a forked child can hang inside AddressSanitizer's allocator");
#endif
        QVERIFY(ranSideBySide()); // the parent's pool is running
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) _exit(ranSideBySide() ? 0 : 1);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(TestParallel)
#include "test_parallel.moc"
