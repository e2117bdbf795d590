#include "render/display/export_row.h"

#include "format/number_format.h"
#include "render/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace quelm::render {

using namespace quelm::format;
using namespace quelm::model;

char *writeExportRow(char *out, const RowAngles &fields, std::string_view separator)
{
    // Two blanks after the first number, three after the second and the third: stored as one word
    // each time, the bytes past the blanks written over by the number.
    constexpr std::uint32_t blanks = 0x20202020;
    for (std::size_t k = 0; k < 4 && out; ++k) {
        if (k > 0) {
            std::memcpy(out, &blanks, 4);
            out += k == 1 ? 2 : 3;
        }
        out = writeExportNumber(out, fields[k], separator);
    }
    return out;
}

void appendExportRow(std::string &out, const RowAngles &fields, std::string_view separator)
{
    char text[maxExportRowBytes];
    if (const char *end = writeExportRow(text, fields, separator)) {
        out.append(text, static_cast<std::size_t>(end - text));
        return;
    }
    constexpr std::string_view blanks[4] = {"", "  ", "   ", "   "};
    for (std::size_t k = 0; k < 4; ++k) {
        out += blanks[k];
        appendExportNumber(out, fields[k], separator);
    }
}

void RowText::append(std::string_view text)
{
    wrote(std::copy(text.begin(), text.end(), room(text.size())));
}

void RowText::grow(std::size_t bytes)
{
    const std::size_t capacity = std::max({std::size_t{4096}, 2 * capacity_, size_ + bytes});
    // Not cleared: the rows are written over it.
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

std::string exportRow(double a, double b, double c, double d)
{
    std::string out;
    appendExportRow(out, {a, b, c, d}, ".");
    return out;
}

struct RowStream::State {
    RowSink &sink;
    std::size_t count;
    std::size_t ahead; // the blocks that may be on their way: one for each thread, and the one handed over
    std::vector<RowSink::Block> blocks; // block b in place b % ahead
    std::unique_ptr<std::atomic<bool>[]> made;
    std::size_t next = 0;             // the next block to hand over, read and written by the token's holder
    std::atomic<bool> handing{false}; // the token: a thread is handing blocks over
    std::atomic<std::size_t> handedOver{0};
    std::atomic<int> waiting{0};
    std::atomic<bool> released{false};
    std::mutex mutex;
    // Block b waits on place b % ahead, which the hand-over that lets it go on wakes alone.
    std::vector<std::condition_variable> places;

    State(RowSink &sink, std::size_t count, std::size_t ahead)
        : sink(sink), count(count), ahead(std::max<std::size_t>(ahead, 1) + 1), blocks(this->ahead),
          made(new std::atomic<bool>[count]), places(this->ahead)
    {
        for (std::size_t b = 0; b < count; ++b) made[b].store(false, std::memory_order_relaxed);
    }

    bool open(std::size_t block) const { return released.load() || block < handedOver.load() + ahead; }

    void wake(std::size_t place)
    {
        if (waiting.load() == 0) return;
        // Under the lock, so that a thread between its check and its sleep hears it.
        const std::lock_guard lock(mutex);
        places[place % ahead].notify_all();
    }
};

RowStream::RowStream(RowSink &sink, std::size_t blocks, std::size_t ahead)
    : d_(std::make_unique<State>(sink, blocks, ahead))
{
}

RowStream::~RowStream() = default;

RowSink::Block &RowStream::block(std::size_t b)
{
    return d_->blocks[b % d_->ahead];
}

bool RowStream::enter(std::size_t b)
{
    if (!d_->open(b)) {
        std::unique_lock lock(d_->mutex);
        ++d_->waiting;
        d_->places[b % d_->ahead].wait(lock, [&] { return d_->open(b); });
        --d_->waiting;
    }
    return !d_->released.load();
}

void RowStream::made(std::size_t b)
{
    State &s = *d_;
    s.made[b].store(true);
    for (;;) {
        // A thread that finds the token taken leaves its block to the holder, which looks once
        // more after letting the token go.
        if (s.handing.exchange(true)) return;
        std::size_t n = s.next;
        while (n < s.count && s.made[n].load()) {
            RowSink::Block &block = s.blocks[n % s.ahead];
            s.sink.put(block);
            // Emptied, its memory kept for the block that takes its place next.
            for (RowText &text : block.texts) text.clear();
            block.rows.clear();
            s.next = ++n;
            s.handedOver.store(n);
            // Handing block n − 1 over lets block n − 1 + ahead go on, which waits on its place.
            s.wake(n - 1);
        }
        s.handing.store(false);
        if (n == s.count || !s.made[n].load()) return;
    }
}

void RowStream::release()
{
    d_->released.store(true);
    const std::lock_guard lock(d_->mutex);
    for (std::condition_variable &place : d_->places) place.notify_all();
}

void putRows(RowSink &sink, std::span<const ExportRow> rows)
{
    constexpr std::size_t blockRows = 8192;
    const int threads = parallel::usableCores();
    const std::size_t blocks = (rows.size() + blockRows - 1) / blockRows;
    RowStream stream(sink, blocks, static_cast<std::size_t>(threads));
    // Blocks are claimed in order there, as the stream needs; they are handed over as they are made.
    parallel::orderedBlocks(
        blocks, threads,
        [&](std::size_t b) {
            stream.step([&] {
                if (!stream.enter(b)) return;
                const std::size_t begin = b * blockRows;
                sink.format(rows.subspan(begin, std::min(blockRows, rows.size() - begin)), stream.block(b));
                stream.made(b);
            });
        },
        [](std::size_t) {});
}

} // namespace quelm::render
