// The lists of settings keys that are written by hand rather than made from the table of
// controls: the fuzzers' dictionary holds every section and key of the settings file, as they
// stand at the start of their line, and nothing else of that form; quelm-render's --help names the
// keys whose value may be empty, in the table's order.
#include "chain/control_values.h"
#include "tools/render_options.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace quelm::chain;

namespace {

// The dictionary's entries, their escapes (\xNN, \\, \") undone: one a line, in quotes, maybe
// after a name and "="; "#" begins a comment.
QList<QByteArray> dictionaryEntries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    QList<QByteArray> entries;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
        const qsizetype open = trimmed.indexOf('"');
        if (open < 0 || !trimmed.endsWith('"') || trimmed.size() - open < 2)
            qFatal("not an entry of the dictionary: %s", trimmed.constData());
        const QByteArray quoted = trimmed.mid(open + 1, trimmed.size() - open - 2);
        QByteArray entry;
        for (qsizetype k = 0; k < quoted.size(); ++k) {
            if (quoted[k] != '\\') {
                entry += quoted[k];
            } else if (k + 1 < quoted.size() && quoted[k + 1] == 'x') {
                entry += char(quoted.mid(k + 2, 2).toInt(nullptr, 16));
                k += 3;
            } else {
                entry += quoted[++k];
            }
        }
        entries.append(entry);
    }
    return entries;
}

} // namespace

class TestKeyLists : public QObject {
    Q_OBJECT

  private slots:
    void dictionaryHoldsEverySectionAndKey()
    {
        QSet<QByteArray> sections, keys;
        for (const ControlValue &v : controlTable()) {
            if (!v.section) continue;
            sections.insert(QByteArray("[") + v.section + "]\n");
            keys.insert(QByteArray("\n") + v.key + "=");
        }
        for (const PlacementValue &p : placementTable()) {
            sections.insert(QByteArray("[") + p.section + "]\n");
            keys.insert(QByteArray("\n") + p.key + "=");
        }
        // A section's line as the file has it, or a key's beginning after the line before.
        static const QRegularExpression section(QStringLiteral("^\\[[^\\]\\n]+\\]\\n$"));
        static const QRegularExpression key(QStringLiteral("^\\n[^=\\n]+=$"));
        QSet<QByteArray> dictSections, dictKeys;
        const QString dict = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../fuzz/settings.dict";
        for (const QByteArray &entry : dictionaryEntries(dict)) {
            if (section.match(QString::fromLatin1(entry)).hasMatch()) dictSections.insert(entry);
            if (key.match(QString::fromLatin1(entry)).hasMatch()) dictKeys.insert(entry);
        }
        QCOMPARE(dictSections - sections, QSet<QByteArray>());
        QCOMPARE(sections - dictSections, QSet<QByteArray>());
        QCOMPARE(dictKeys - keys, QSet<QByteArray>());
        QCOMPARE(keys - dictKeys, QSet<QByteArray>());
    }

    void helpNamesTheKeysThatMayBeEmpty()
    {
        QStringList empty;
        for (const ControlValue &v : controlTable())
            if (v.section && v.mayBeEmpty) empty.append(QString::fromLatin1(v.key));
        QVERIFY(empty.size() >= 2);
        const QString list = empty.mid(0, empty.size() - 1).join(", ") + " and " + empty.last();
        // The list stands between the sentence's semicolon and its end, wherever the lines break.
        const QString help = QString::fromUtf8(renderUsage).simplified();
        const qsizetype end = help.indexOf(" may also be empty");
        QVERIFY(end >= 0);
        const qsizetype start = help.lastIndexOf("; ", end) + 2;
        QCOMPARE(help.mid(start, end - start), list);
    }
};

QTEST_GUILESS_MAIN(TestKeyLists)
#include "test_key_lists.moc"
