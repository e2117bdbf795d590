#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>

namespace quelm::render {

// The program's only threads: one pool of helpers, started at the first piece of work that asks for
// them and kept for the life of the process, so that a repaint pays a wake, not a thread's start.
// Work is handed out by claiming (an atomic counter), so it is done whole by any number of threads,
// down to the calling one alone: the helpers a call gets are the free ones, perhaps none, and a
// call made inside a piece of work does all its work on its own thread. Calls from several threads
// are under way at once, each with its own helpers. A process forked from this one (a worker of
// Python's multiprocessing, say) starts a pool of its own when it first needs one.
namespace parallel {

// The cores this process may run on (its CPU affinity where the system tells it), at least 1; on
// a thread drawing under SharedCores, its share of them.
int usableCores();

// While it lives, this thread's work is one of several frames drawn at once that share the cores
// evenly: usableCores() gives each its share of them (at least one), as many as are drawn then.
class SharedCores {
  public:
    SharedCores();
    ~SharedCores();
    SharedCores(const SharedCores &) = delete;
    SharedCores &operator=(const SharedCores &) = delete;

  private:
    bool outer_; // inside another on this thread, which counts for both
};

namespace detail {

// Runs helper() on up to `helpers` threads of the pool and caller() on this one; returns when
// caller() has returned and every helper that started has finished. The first exception thrown by
// either is rethrown here. A helper may start late or not at all; its work must be claimable by
// caller() too.
void run(int helpers, void (*helper)(void *), void (*caller)(void *), void *context);

// How a waiting thread hears of a finished block without a wake for every block: the waiter says
// which block it waits for, and only that block's finisher wakes it.
class Waiter {
  public:
    Waiter();
    ~Waiter();
    Waiter(const Waiter &) = delete;
    Waiter &operator=(const Waiter &) = delete;
    // Until done(block) holds, with `block` named as the one awaited.
    template <class Done> void until(long long block, Done done)
    {
        if (done()) return;
        sleepUntil(
            block, [](void *d) { return (*static_cast<Done *>(d))(); }, &done);
    }
    // Block `block` is finished (its flag already set).
    void finished(long long block)
    {
        if (awaited_.load(std::memory_order_seq_cst) == block) wake();
    }

  private:
    void sleepUntil(long long block, bool (*done)(void *), void *context);
    void wake();
    std::atomic<long long> awaited_{-1};
    struct Sleep;
    std::unique_ptr<Sleep> sleep_;
};

} // namespace detail

// body(k) for every k in 0 … count − 1, each exactly once, on up to `threads` threads with this one
// among them, in no particular order; returns once all are done.
template <class Body> void forEachIndex(std::size_t count, int threads, Body body)
{
    struct Work {
        Body &body;
        std::size_t count;
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
    } work{body, count};
    auto each = [](void *w) {
        Work &work = *static_cast<Work *>(w);
        try {
            for (std::size_t k; !work.failed.load(std::memory_order_relaxed) &&
                                (k = work.next.fetch_add(1, std::memory_order_relaxed)) < work.count;)
                work.body(k);
        } catch (...) {
            work.failed.store(true, std::memory_order_relaxed);
            throw;
        }
    };
    if (threads <= 1 || count <= 1) {
        for (std::size_t k = 0; k < count; ++k) body(k);
        return;
    }
    detail::run(static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads) - 1, count - 1)),
                each, each, &work);
}

// Blocks 0 … count − 1 are computed on up to `threads` threads with this one among them, each by
// compute(k) exactly once, and handed to consume(k) on this thread in order, each after its
// compute(k) has finished. Results pass from one to the other in storage of the caller's, one place
// per block, so that no block waits for another's consumption. This thread computes blocks too
// while the next one to consume is not ready. If a block's computing or consuming throws, no block
// after it is consumed, and the exception is rethrown here once every thread has let go.
template <class Compute, class Consume>
void orderedBlocks(std::size_t count, int threads, Compute compute, Consume consume)
{
    if (threads <= 1 || count <= 1) {
        for (std::size_t k = 0; k < count; ++k) {
            compute(k);
            consume(k);
        }
        return;
    }
    enum : int { pending, done, failed };
    struct Work {
        Work(Compute &compute, Consume &consume, std::size_t count)
            : compute(compute), consume(consume), count(count), state(new std::atomic<int>[count]),
              errors(new std::exception_ptr[count])
        {
            for (std::size_t k = 0; k < count; ++k) state[k].store(pending, std::memory_order_relaxed);
        }
        Compute &compute;
        Consume &consume;
        std::size_t count;
        std::unique_ptr<std::atomic<int>[]> state;
        // The exceptions of failed blocks, one place per block, read after the block's flag.
        std::unique_ptr<std::exception_ptr[]> errors;
        std::atomic<std::size_t> next{0};
        std::atomic<bool> stop{false};
        detail::Waiter waiter;

        // Claims and computes one block; false if none is left to claim.
        bool computeOne()
        {
            if (stop.load(std::memory_order_relaxed)) return false;
            const std::size_t k = next.fetch_add(1, std::memory_order_relaxed);
            if (k >= count) return false;
            int outcome = done;
            try {
                compute(k);
            } catch (...) {
                errors[k] = std::current_exception();
                outcome = failed;
                stop.store(true, std::memory_order_relaxed);
            }
            state[k].store(outcome, std::memory_order_seq_cst);
            waiter.finished(static_cast<long long>(k));
            return true;
        }
    } work(compute, consume, count);

    auto helper = [](void *w) {
        Work &work = *static_cast<Work *>(w);
        while (work.computeOne()) {
        }
    };
    auto caller = [](void *w) {
        Work &work = *static_cast<Work *>(w);
        struct Stop { // however this thread leaves, the helpers claim nothing more
            std::atomic<bool> &stop;
            ~Stop() { stop.store(true, std::memory_order_relaxed); }
        } stopOnLeaving{work.stop};
        for (std::size_t k = 0; k < work.count; ++k) {
            // A block is claimed before every later one, so one not yet finished is in hand and
            // will be; until it is, this thread computes blocks ahead of it.
            while (work.state[k].load(std::memory_order_acquire) == pending && work.computeOne()) {
            }
            work.waiter.until(static_cast<long long>(k),
                              [&] { return work.state[k].load(std::memory_order_seq_cst) != pending; });
            if (work.state[k].load(std::memory_order_acquire) == failed)
                std::rethrow_exception(work.errors[k]);
            work.consume(k);
        }
    };
    detail::run(static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads) - 1, count - 1)),
                helper, caller, &work);
}

} // namespace parallel

} // namespace quelm::render
