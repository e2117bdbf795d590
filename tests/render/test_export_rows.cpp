// The rows of an export on their way to a sink: formatted on the pool, handed over in order, and
// never many blocks ahead of the hand-over, so that their text is not held whole.
#include "render/display/export_row.h"
#include "render/parallel.h"

#include <QtTest>
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quelm::render;

namespace {

// Writes each row's number on a line of its own and counts the blocks made but not yet handed over.
class CountingSink : public RowSink {
  public:
    std::size_t failAt = std::size_t(-1); // the first row of the block whose making fails
    mutable std::atomic<int> waiting{0};
    mutable std::atomic<int> mostWaiting{0};
    std::string text;

    void format(std::span<const ExportRow> rows, Block &block) const override
    {
        if (static_cast<std::size_t>(rows.front().i) == failAt) throw std::runtime_error("stopped");
        block.texts.resize(1);
        for (const ExportRow &row : rows) block.texts[0].append(std::to_string(row.i) + '\n');
        const int now = ++waiting;
        for (int most = mostWaiting.load(); now > most && !mostWaiting.compare_exchange_weak(most, now);) {
        }
    }
    void put(Block &block) override
    {
        --waiting;
        text += block.texts[0].view();
    }
};

std::vector<ExportRow> numberedRows(int count)
{
    std::vector<ExportRow> rows(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) rows[static_cast<std::size_t>(k)].i = k;
    return rows;
}

std::string lines(int from, int to)
{
    std::string out;
    for (int k = from; k < to; ++k) out += std::to_string(k) + '\n';
    return out;
}

constexpr int blockRows = 8192;

} // namespace

class TestExportRows : public QObject {
    Q_OBJECT
  private slots:
    // 40 blocks and a part: every row once, in order; never more blocks waiting for the hand-over
    // than there are threads, and the one being handed over.
    void handedOverInOrder()
    {
        const int count = 40 * blockRows + 123;
        const std::vector<ExportRow> rows = numberedRows(count);
        CountingSink sink;
        putRows(sink, rows);
        QVERIFY(sink.text == lines(0, count));
        QCOMPARE(sink.waiting.load(), 0);
        QVERIFY2(sink.mostWaiting.load() <= parallel::usableCores() + 1,
                 qPrintable(QString::number(sink.mostWaiting.load())));
    }

    // A block whose making fails ends the hand-over there: what went before went in order, nothing
    // of it or after it, and the failure reaches the caller with every thread let go.
    void failureEndsTheHandOver()
    {
        const std::vector<ExportRow> rows = numberedRows(40 * blockRows);
        CountingSink sink;
        sink.failAt = 25 * blockRows;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, putRows(sink, rows));
        QVERIFY(sink.text.size() <= lines(0, 25 * blockRows).size());
        QVERIFY(sink.text == lines(0, int(std::count(sink.text.begin(), sink.text.end(), '\n'))));
    }
};

QTEST_GUILESS_MAIN(TestExportRows)
#include "test_export_rows.moc"
