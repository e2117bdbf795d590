// The comma-separated rows' numbers are std::to_chars's shortest text of each value, also where a
// text is copied rather than made: from the row before (a column that keeps its number), from
// another column of the row (an exact angle equal to a field), over the blocks' and the runs'
// boundaries, for zero and negative zero, and for the longest texts. Both files have their header
// row, and a row's values are its columns' numbers in the same order.
#include "chain/export_csv.h"
#include "chain/memory_texts.h"
#include "render/display/export_row.h"

#include <QTest>
#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

using namespace quelm::render;
using namespace quelm::chain;

namespace {

std::string library(double value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string library(int value)
{
    return std::to_string(value);
}

// The row as the definition gives it: each number's shortest text, commas between, CR LF.
std::string expectedRow(const ExportRow &r)
{
    std::string out = library(r.i) + ',' + library(r.j);
    for (const double v : {r.position.x, r.position.y, r.position.z}) out += ',' + library(v);
    for (const double v : r.fields) out += ',' + library(v);
    for (const double v : r.exact) out += ',' + library(v);
    out += ',' + library(r.exact[0] - r.exact[2]) + ',' + library(r.exact[1] - r.exact[3]);
    return out + "\r\n";
}

// An epipolar row: the plane and the sample, then the angles as in the plane's rows.
std::string expectedEpipolarRow(const ExportRow &r)
{
    std::string out = library(r.j) + ',' + library(r.i);
    for (const double v : r.fields) out += ',' + library(v);
    for (const double v : r.exact) out += ',' + library(v);
    out += ',' + library(r.exact[0] - r.exact[2]) + ',' + library(r.exact[1] - r.exact[3]);
    return out + "\r\n";
}

} // namespace

class TestExportCsv : public QObject {
    Q_OBJECT

  private slots:
    void repeatedNumbersAreTheirOwnText()
    {
        // The longest texts (a sign, 17 digits and an exponent of three), zero after negative
        // zero and back (other bits, other texts), and values that keep or change from row to row.
        const double longest = -2.2250738585072014e-308;
        const double seventeen = 0.1 + 0.2;
        std::vector<ExportRow> rows;
        for (int k = 0; k < 20000; ++k) {
            ExportRow r;
            r.i = k / 7;
            r.j = k % 7;
            const double x = k % 3 == 0 ? -0.0 : 0.0;
            r.position = {k < 9000 ? longest : seventeen, x, k % 5 < 3 ? 11.0 : k * 0.001};
            r.fields = {k % 4 < 2 ? longest : -7.1, (k % 9) / 3.0, k * 1e-7, seventeen};
            // The left eye's horizontal as its own field now and then, or as the field just
            // before it (the text copied overlaps where it goes), its vertical as the right eye's
            // field, the right eye's as their own fields or not.
            r.exact = {k % 2   ? r.fields[0]
                       : k % 4 ? k * 0.5
                               : r.fields[3],
                       r.fields[3], k % 3 ? r.fields[2] : longest, k % 11 ? r.fields[3] : 1e300};
            rows.push_back(r);
        }
        MemoryTexts files;
        {
            ExportOutputs outputs;
            addExportCsv(outputs, files.opener(), "rows");
            putRows(outputs.pla, rows);
            QCOMPARE(outputs.commit(), std::vector<std::string>());
        }
        QVERIFY(files.text("rows-plane.csv"));
        const std::string text = *files.text("rows-plane.csv");
        std::size_t at = text.find("\r\n") + 2;
        for (const ExportRow &r : rows) {
            const std::string expected = expectedRow(r);
            const std::string got = text.substr(at, expected.size());
            if (got != expected)
                QFAIL(qPrintable(QString("row %1: %2 instead of %3")
                                     .arg(&r - rows.data())
                                     .arg(QString::fromStdString(got), QString::fromStdString(expected))));
            at += expected.size();
        }
        QCOMPARE(at, text.size());
    }

    void epipolarRowsAndHeaders()
    {
        // A sample's exact angles are its fields (copied), then the same but the right eye's
        // vertical, the left eye's elevation again (copied from another column) and the other
        // angles their own.
        std::vector<ExportRow> rows;
        for (int k = 0; k < 3000; ++k) {
            ExportRow r = epipolarRow(k % 61 - 30, k / 61, {k * 0.25, -1.5, k % 2 ? 0.1 : -0.0, 1e-9});
            if (k % 3 == 1) r.exact[3] = r.fields[1];
            if (k % 3 == 2) r.exact = {k * 0.125, 7.0, -k * 1e-3, 1e21};
            rows.push_back(r);
        }
        MemoryTexts files;
        {
            ExportOutputs outputs;
            addExportCsv(outputs, files.opener(), "rows");
            putRows(outputs.epi, rows);
            QCOMPARE(outputs.commit(), std::vector<std::string>());
        }
        std::string expected = "plane,sample,epi_left_h,epi_left_v,epi_right_h,epi_right_v,left_h,left_v,"
                               "right_h,right_v,disparity_h,disparity_v\r\n";
        for (const ExportRow &r : rows) expected += expectedEpipolarRow(r);
        QVERIFY(files.text("rows-epipolar.csv") && *files.text("rows-epipolar.csv") == expected);
        QVERIFY(files.text("rows-plane.csv"));
        QCOMPARE(*files.text("rows-plane.csv"),
                 "i,j,x_cm,y_cm,z_cm,pla_left_h,pla_left_v,pla_right_h,pla_right_v,"
                 "left_h,left_v,right_h,right_v,disparity_h,disparity_v\r\n");
    }

    // The values are the rows' numbers in the columns' order, the disparities the left eye's
    // exact angles minus the right eye's.
    void valuesFollowTheColumns()
    {
        const ExportRow r = planeRow(3, -4, {1.5, -2.25, 40.0}, {1, 2, 3, 4}, {1.25, 2.5, 0.75, 3});
        QCOMPARE(planeCsvValues(r),
                 (std::array<double, 15>{3, -4, 1.5, -2.25, 40, 1, 2, 3, 4, 1.25, 2.5, 0.75, 3, 0.5, -0.5}));
        QCOMPARE(epipolarCsvValues(r),
                 (std::array<double, 12>{-4, 3, 1, 2, 3, 4, 1.25, 2.5, 0.75, 3, 0.5, -0.5}));
        QCOMPARE(planeCsvColumns.size(), planeCsvValues(r).size());
        QCOMPARE(epipolarCsvColumns.size(), epipolarCsvValues(r).size());
    }
};

QTEST_GUILESS_MAIN(TestExportCsv)
#include "test_export_csv.moc"
