// The frame drawn without windows (renderFrame, on the program's core alone) against the frame the
// whole program draws with its windows and widgets (support/widget_frame.h), on the same settings:
// the golden test's configurations, every file of the fuzzers' corpora and random documents from a
// fixed seed. Both must give the same message, pictures, lists, controls' texts, refreshes and
// export files, byte for byte.
#include "support/golden_configs.h"
#include "support/widget_frame.h"

#include "chain/control_values.h"
#include "chain/export_csv.h"
#include "chain/settings_applier.h"
#include "chain/settings_keys.h"
#include "desktop/bitmap_image.h"
#include "desktop/qt_text.h"
#include "desktop/replace_file.h"
#include "format/settings_document.h"
#include "tools/render_frame.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <bit>
#include <functional>

using namespace quelm::format;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::desktop;

namespace {

// A configuration as the settings file that holds it: every key written from a store that starts
// as a first start without a file does, the windows' places at their defaults.
QByteArray settingsOf(const std::function<void(ControlStore &)> &set)
{
    ControlStore store(".", ControlStore::Start::Defaults);
    set(store);
    SettingsDocument document;
    collectSettings(store, WindowPlaces{}, document);
    return qBytes(document.bytes());
}

QString sourceDir()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The stored display size, when it is small enough to draw as it is at no great cost.
std::optional<QSize> smallStoredSize(const QByteArray &settings)
{
    const QSize size = qSize(storedDisplaySize(SettingsDocument(bytesOf(settings)),
                                               Size{largestWindowExtent, largestWindowExtent}));
    if (size.width() <= 800 && size.height() <= 700) return size;
    return std::nullopt;
}

// A random settings document: a random subset of the keys, each with a value from the ones that
// matter to it (in and out of range, garbage, blanks, a comma for the point), sometimes spelt in
// another case or with blanks around, the sections in a random order.
QByteArray randomSettings(QRandomGenerator &random)
{
    auto pick = [&](std::initializer_list<const char *> values) {
        return QByteArray(values.begin()[random.bounded(static_cast<int>(values.size()))]);
    };
    auto number = [&]() -> QByteArray {
        switch (random.bounded(5)) {
        case 0:
            return QByteArray::number(random.bounded(-60, 61));
        case 1:
            // Longer than an edit holds by default, a tab, digits and letters beyond ASCII.
            return pick({"", "1\t", "\xd9\xa3", "\xc3\xa9", "1 000", "\xff"}) +
                   (random.bounded(4) == 0 ? QByteArray(40000, '7') : QByteArray());
        case 2: {
            QByteArray n = QByteArray::number(random.bounded(-4000, 4001) / 100.0, 'f', 2);
            if (random.bounded(2)) n.replace('.', ',');
            return n;
        }
        default:
            return pick({"", "x", "1e999", "nan", " 3 ", "inf", "-0", "0", "1e-5", "2,5", "0.5", "1,2,3",
                         "1..2", "+4", "12345678901234567890", "3x"});
        }
    };
    QMap<QByteArray, QByteArray> sections;
    for (const SettingKey &k : settingKeys()) {
        const bool placement = k.target != SettingTarget::Control;
        if (random.bounded(100) >= (placement ? 15 : 35)) continue;
        const QByteArray key = k.key;
        QByteArray value;
        if (placement) {
            value = pick({"0", "-100", "250", "300", "400", "480", "640", "100000", "", "x", "-2147483648"});
        } else if (k.type == SettingType::Boolean) {
            value = pick({"0", "1", "2", "-1", "", "x", " 1", "true"});
        } else if (k.type == SettingType::Integer) {
            const ControlValue &v = controlEntry(k.control);
            switch (random.bounded(3)) {
            case 0:
                value = QByteArray::number(random.bounded(v.minimum, v.maximum + 1));
                break;
            case 1:
                value = QByteArray::number(random.bounded(2) ? v.minimum - random.bounded(1, 1000)
                                                             : v.maximum + random.bounded(1, 1000));
                break;
            default:
                value =
                    pick({"", "x", " 12 ", "1.5", "+3", "0x10", "2147483647", "-2147483648", "99999999999"});
                break;
            }
        } else if (key == "plane_num_x" || key == "plane_num_y") {
            // Up to 199 × 199 dots, so that a frame stays quick.
            value = random.bounded(2)
                        ? QByteArray::number(random.bounded(0, 200))
                        : pick({"", "0", "1", "2", "x", "-4", "2.5", " 3 ", "1e2", "199", "+7"});
        } else if (key == "d_epipolar") {
            // A spacing far below a degree makes thousands of planes and proves nothing more.
            value =
                pick({"0", "-5", "1", "2,5", "5", "10", "45", "90", "400", "x", "", "1e999", "nan", " 3 "});
        } else {
            value = number();
        }
        QByteArray line = random.bounded(10) == 0 ? key.toUpper() : key;
        line += random.bounded(10) == 0 ? " = " : "=";
        sections[k.section] += line + value + "\n";
    }
    QList<QByteArray> names = sections.keys();
    std::shuffle(names.begin(), names.end(), random);
    QByteArray bytes;
    for (const QByteArray &name : names) bytes += "[" + name + "]\n" + sections[name];
    return bytes;
}

bool sameRow(const ExportRow &a, const ExportRow &b)
{
    auto bits = [](double d) { return std::bit_cast<quint64>(d); };
    for (int k = 0; k < 4; ++k)
        if (bits(a.fields[k]) != bits(b.fields[k]) || bits(a.exact[k]) != bits(b.exact[k])) return false;
    return a.i == b.i && a.j == b.j && bits(a.position.x) == bits(b.position.x) &&
           bits(a.position.y) == bits(b.position.y) && bits(a.position.z) == bits(b.position.z);
}

void compareRows(QStringList &out, const char *what, const ExportRows &store, const ExportRows &widgets)
{
    if (store.size() != widgets.size()) {
        out << QStringLiteral("%1: %2 rows, the widgets' %3").arg(what).arg(store.size()).arg(widgets.size());
        return;
    }
    for (std::size_t r = 0; r < store.size(); ++r)
        if (!sameRow(store[r], widgets[r])) {
            out << QStringLiteral("%1: row %2 is %3, the widgets' %4")
                       .arg(what)
                       .arg(r)
                       .arg(QString::fromStdString(store[r].text()),
                            QString::fromStdString(widgets[r].text()));
            return;
        }
}

void comparePicture(QStringList &out, const char *what, const FramePicture &store,
                    const FramePicture &widgets)
{
    if (store.title != widgets.title)
        out << QStringLiteral("%1: the title '%2', the widgets' '%3'").arg(what, store.title, widgets.title);
    if (store.bitmap.size() != widgets.bitmap.size())
        out << QStringLiteral("%1: a bitmap of %2x%3, the widgets' %4x%5")
                   .arg(what)
                   .arg(store.bitmap.width())
                   .arg(store.bitmap.height())
                   .arg(widgets.bitmap.width())
                   .arg(widgets.bitmap.height());
    else if (store.bitmap != widgets.bitmap)
        out << QStringLiteral("%1: the bitmaps differ").arg(what);
    if (store.list.size() != widgets.list.size() ||
        !std::equal(store.list.begin(), store.list.end(), widgets.list.begin(), widgets.list.end()))
        out << QStringLiteral("%1: the lists differ (%2 primitives, the widgets' %3)")
                   .arg(what)
                   .arg(store.list.size())
                   .arg(widgets.list.size());
}

QStringList differences(const Frame &store, const Frame &widgets)
{
    QStringList out;
    if (store.error != widgets.error)
        out << QStringLiteral("the message\n  %1\nthe widgets'\n  %2").arg(store.error, widgets.error);
    comparePicture(out, "the display", store.display, widgets.display);
    comparePicture(out, "the eye view", store.eyes, widgets.eyes);
    if (store.texts.size() != widgets.texts.size())
        out << QStringLiteral("%1 texts, the widgets' %2").arg(store.texts.size()).arg(widgets.texts.size());
    else
        for (std::size_t i = 0; i < store.texts.size(); ++i)
            if (store.texts[i] != widgets.texts[i])
                out << QStringLiteral("%1: the text '%2', the widgets' '%3'")
                           .arg(QString::fromUtf8(controlEntry(Ctl(i)).name),
                                QString::fromStdString(store.texts[i]),
                                QString::fromStdString(widgets.texts[i]));
    if (store.displayRefreshes != widgets.displayRefreshes || store.eyesRefreshes != widgets.eyesRefreshes)
        out << QStringLiteral("%1 and %2 refreshes, the widgets' %3 and %4")
                   .arg(store.displayRefreshes)
                   .arg(store.eyesRefreshes)
                   .arg(widgets.displayRefreshes)
                   .arg(widgets.eyesRefreshes);
    compareRows(out, ".pla", store.pla, widgets.pla);
    compareRows(out, ".epi", store.epi, widgets.epi);
    return out;
}

// One path's frame with an export of its own into its folder, committed as quelm-render commits
// it: only a frame without a message.
struct Exported {
    Frame frame;
    QStringList commitFailures;
    QTemporaryDir dir;
};

const char *const exportFiles[] = {"data.pla", "data.epi", "data-plane.csv", "data-epipolar.csv"};

void exported(Exported &e, FrameRequest request, const std::function<Frame(const FrameRequest &)> &draw)
{
    ExportOutputs outputs;
    const QString base = e.dir.filePath(QStringLiteral("data"));
    outputs.addExportFiles(openReplacement, base.toStdString(), request.separator);
    addExportCsv(outputs, openReplacement, base.toStdString());
    request.outputs = &outputs;
    e.frame = draw(request);
    if (e.frame.error.isEmpty()) e.commitFailures = qStrings(outputs.commit());
}

} // namespace

// The windows redraw when they are resized, and the frame's refresh then draws them whole again;
// a frame drawn without windows leaves out a redraw that is covered so, and makes it only where its
// refresh stops. Counted here as the windows count it.
Frame withResizeRedraws(Frame frame, const FrameRequest &request)
{
    if (!frame.error.isEmpty()) return frame;
    if (request.displaySize && *request.displaySize != FrameProgram::displayStartSize())
        ++frame.displayRefreshes;
    if (request.eyesSize != qSize(quelm::chain::eyesStartSize)) ++frame.eyesRefreshes;
    return frame;
}

class TestFrameIdentity : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void bothPathsAgree_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QSize>("displaySize"); // invalid: the settings' own
        QTest::addColumn<QSize>("eyesSize");
        QTest::addColumn<bool>("rowsToo"); // once more without outputs, the rows compared
        QTest::addColumn<bool>("comma");   // under a locale that writes a decimal comma

        int n = 0;
        // A case, and with `comma` the same under a comma locale as well.
        auto add = [&](const QString &name, const QByteArray &settings, std::optional<QSize> display,
                       QSize eyes = QSize(120, 80), bool comma = false) {
            for (bool c : {false, true})
                if (!c || comma)
                    QTest::newRow(qPrintable(c ? name + QStringLiteral(" comma") : name))
                        << settings << display.value_or(QSize()) << eyes << (n++ % 5 == 0) << c;
        };
        const QSize display(160, 120);

        // The golden test's configurations at their display sizes; of the million dots only the
        // sloped plane, under one locale, for the test's time.
        for (const golden::Config &c : golden::configs()) {
            const QString name = QString::fromUtf8(c.name);
            if (name == "plane-1M" || name == "plane-1M-traces") continue;
            add(QStringLiteral("golden %1").arg(name), settingsOf(c.set), c.displaySize, QSize(300, 160),
                !name.startsWith("plane-1M"));
        }

        // A text that does not convert, for each key that holds one: the repaint stops where the
        // text is read, and both must stop at the same point with the same message.
        for (const SettingKey &k : settingKeys())
            if (k.type == SettingType::Text && k.target == SettingTarget::Control)
                add(QStringLiteral("bad %1").arg(k.key), settingsOf([&](ControlStore &c) {
                        c.setTicked(Ctl::ShowPlaneDisp, true);
                        c.setTicked(Ctl::DrDots, true);
                        c.setTicked(Ctl::DrSquares, true);
                        // The alignments read their texts only while they are on.
                        c.setTicked(Ctl::FixationLock, true);
                        c.setTicked(Ctl::SlantAdjust, true);
                        c.setTicked(Ctl::WidthAdjust, true);
                        c.setText(k.control, "x");
                    }),
                    QSize(300, 240), QSize(200, 120));

        // A size above the largest a window may have: both refuse it with the same message.
        add(QStringLiteral("display above the largest"), {}, QSize(largestWindowExtent + 1, 100));
        add(QStringLiteral("eye view above the largest"), {}, display, QSize(100, largestWindowExtent + 1));

        // A text longer than an edit holds by default, in a field that nothing reads until its
        // alignment is on.
        add(QStringLiteral("long text"), "[target_plane]\nplane_dh=" + QByteArray(40000, '7') + "\n",
            display);

        int ownSizes = 0;
        for (const char *folder : {"fuzz/corpus", "fuzz/regressions", "fuzz/document_corpus"}) {
            QStringList paths;
            QDirIterator it(sourceDir() + '/' + folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) paths << it.next();
            QVERIFY2(!paths.isEmpty(), folder);
            paths.sort();
            for (const QString &path : paths) {
                const QByteArray settings = readAll(path);
                const QString name = QString::fromLatin1(folder) + '/' +
                                     QDir(sourceDir() + '/' + folder).relativeFilePath(path);
                add(name, settings, display, QSize(120, 80),
                    !QByteArrayView(folder).endsWith("document_corpus"));
                if (const auto own = smallStoredSize(settings); own && ownSizes++ % 8 == 0)
                    add(name + QStringLiteral(" own size"), settings, std::nullopt);
            }
        }

        QRandomGenerator random(20240607);
        for (int i = 0; i < 300; ++i) {
            const QByteArray settings = randomSettings(random);
            const auto own = i % 10 == 0 ? smallStoredSize(settings) : std::nullopt;
            add(QStringLiteral("random %1%2").arg(i).arg(own ? " own size" : ""), settings,
                own ? std::nullopt : std::optional<QSize>(display), QSize(120, 80), i % 10 == 5);
        }
    }

    void bothPathsAgree()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QSize, displaySize);
        QFETCH(QSize, eyesSize);
        QFETCH(bool, rowsToo);
        QFETCH(bool, comma);
        // The control window takes its separator from the default locale, the frame from the
        // request.
        const QLocale locale = comma ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
        QLocale::setDefault(locale);
        auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        FrameRequest request{
            bytesOf(settings), locale.decimalPoint().toStdString(), std::nullopt, eyesSize, true, nullptr};
        if (displaySize.isValid()) request.displaySize = displaySize;

        Exported store, widgets;
        exported(store, request, renderFrame);
        exported(widgets, request, widgetFrame);
        QStringList moved = differences(withResizeRedraws(store.frame, request), widgets.frame);
        if (store.commitFailures != widgets.commitFailures)
            moved << QStringLiteral("the commit's failures '%1', the widgets' '%2'")
                         .arg(store.commitFailures.join('\n'), widgets.commitFailures.join('\n'));
        for (const char *file : exportFiles) {
            const QString a = store.dir.filePath(QString::fromLatin1(file));
            const QString b = widgets.dir.filePath(QString::fromLatin1(file));
            if (QFileInfo::exists(a) != QFileInfo::exists(b))
                moved << QStringLiteral("%1 %2, the widgets' %3")
                             .arg(file, QFileInfo::exists(a) ? "written" : "not written",
                                  QFileInfo::exists(b) ? "written" : "not written");
            else if (readAll(a) != readAll(b))
                moved << QStringLiteral("%1: the bytes differ").arg(file);
        }
        if (rowsToo) {
            request.outputs = nullptr;
            const QStringList rows =
                differences(withResizeRedraws(renderFrame(request), request), widgetFrame(request));
            for (const QString &r : rows) moved << QStringLiteral("without outputs: ") + r;
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join('\n')));
    }
};

int main(int argc, char **argv)
{
    // One screen as large as a window may be, so that a stored display size stands in the
    // windows as it stands in the frame without them, which no screen bounds.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("offscreen.json"));
    QFile file(config);
    // The platform's options are separated by colons, so a path with one cannot be passed.
    if (!dir.isValid() || config.contains(':') || !file.open(QIODevice::WriteOnly)) return 1;
    const QByteArray size = QByteArray::number(largestWindowExtent);
    file.write(R"({"screens": [{"name": "identity", "x": 0, "y": 0, "width": )" + size + R"(, "height": )" +
               size + R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestFrameIdentity test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_frame_identity.moc"
