#include "render/display/export_row.h"

#include "format/number_format.h"
#include "render/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace quelm::render {

using namespace quelm::format;
using namespace quelm::model;

void appendExportRow(std::string &out, const RowAngles &fields, std::string_view separator)
{
    appendExportNumber(out, fields[0], separator);
    out += "  ";
    appendExportNumber(out, fields[1], separator);
    out += "   ";
    appendExportNumber(out, fields[2], separator);
    out += "   ";
    appendExportNumber(out, fields[3], separator);
}

QString exportRow(double a, double b, double c, double d)
{
    std::string out;
    appendExportRow(out, {a, b, c, d}, QString(decimalSeparator()).toStdString());
    return QString::fromStdString(out);
}

ExportRow planeRow(int i, int j, Vector3 position, const RowAngles &fields, const RowAngles &exact)
{
    return {fields, exact, i, j, position};
}

ExportRow epipolarRow(int i, int j, const RowAngles &fields)
{
    return {fields, fields, i, j, {}};
}

struct BlockWindow::State {
    std::size_t ahead;
    pthread_t caller = pthread_self();
    std::atomic<std::size_t> handedOver{0}; // blocks handed over so far
    std::atomic<int> waiting{0};
    std::atomic<bool> released{false};
    std::mutex mutex;
    std::condition_variable wake;

    bool open(std::size_t block) const { return released.load() || block < handedOver.load() + ahead; }
};

BlockWindow::BlockWindow(std::size_t ahead) : d_(std::make_unique<State>())
{
    d_->ahead = std::max<std::size_t>(ahead, 1);
}

BlockWindow::~BlockWindow() = default;

void BlockWindow::enter(std::size_t block)
{
    if (pthread_equal(pthread_self(), d_->caller) || d_->open(block)) return;
    std::unique_lock lock(d_->mutex);
    ++d_->waiting;
    d_->wake.wait(lock, [&] { return d_->open(block); });
    --d_->waiting;
}

void BlockWindow::handedOver(std::size_t block)
{
    d_->handedOver.store(block + 1);
    if (d_->waiting.load() == 0) return;
    // Under the lock, so that a thread between its check and its sleep hears it.
    const std::lock_guard lock(d_->mutex);
    d_->wake.notify_all();
}

void BlockWindow::release()
{
    d_->released.store(true);
    const std::lock_guard lock(d_->mutex);
    d_->wake.notify_all();
}

void putRows(RowSink &sink, std::span<const ExportRow> rows)
{
    constexpr std::size_t blockRows = 8192;
    const int threads = parallel::usableCores();
    const std::size_t blocks = (rows.size() + blockRows - 1) / blockRows;
    std::vector<RowSink::Block> made(blocks);
    BlockWindow window(2 * static_cast<std::size_t>(threads));
    parallel::orderedBlocks(
        blocks, threads,
        [&](std::size_t k) {
            window.step([&] {
                window.enter(k);
                const std::size_t begin = k * blockRows;
                sink.format(rows.subspan(begin, std::min(blockRows, rows.size() - begin)), made[k]);
            });
        },
        [&](std::size_t k) {
            window.step([&] {
                sink.put(made[k]);
                made[k] = {};
                window.handedOver(k);
            });
        });
}

} // namespace quelm::render
