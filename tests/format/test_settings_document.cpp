// The settings file as a document: what it reads, and that a value given changes that value's
// bytes alone, or adds one line where the program writes it.
#include "desktop/qt_text.h"
#include "format/settings_document.h"

#include <QtTest>

using namespace quelm::desktop;
using namespace quelm::format;

// Lets a test column hold a list of byte arrays: QTest keeps cells by meta-type. It has to stand
// at global scope, ahead of the addColumn that uses it.
Q_DECLARE_METATYPE(QList<QByteArray>)

class TestSettingsDocument : public QObject {
    Q_OBJECT
  private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        // Null when the key is missing.
        QTest::addColumn<QByteArray>("expected");
        // A default QByteArray is null, while QByteArray("") is empty but not null. The expected
        // column uses this difference to tell a missing key from an empty value.
        const QByteArray missing;
        QTest::newRow("key=value") << QByteArray("[s]\nk=1\n") << QByteArray("s") << QByteArray("k")
                                   << QByteArray("1");
        // Blanks go from both ends of the section name, the key and the value, but those inside a
        // name or value stay.
        QTest::newRow("blanks around names and values")
            << QByteArray("[ s t ]\n \t k = 1 2 \t\n") << QByteArray("s t") << QByteArray("k")
            << QByteArray("1 2");
        QTest::newRow("empty value") << QByteArray("[s]\nk=  \n") << QByteArray("s") << QByteArray("k")
                                     << QByteArray("");
        QTest::newRow("names ignore case")
            << QByteArray("[Screen Layout]\nMAIN_top=1\n") << QByteArray("screen layout")
            << QByteArray("main_TOP") << QByteArray("1");
        // The bytes are a capital and a small A umlaut. Names are compared as bytes with only A to
        // Z folded, so the two are different keys.
        QTest::newRow("only ASCII letters fold")
            << QByteArray("[s]\n\xC3\x84=1\n") << QByteArray("s") << QByteArray("\xC3\xA4") << missing;
        QTest::newRow("last of a key twice")
            << QByteArray("[s]\nk=1\nK=2\n") << QByteArray("s") << QByteArray("k") << QByteArray("2");
        // The sections s and S are one name, and the later one wins over the first, although
        // sections of another name stand between and after them.
        QTest::newRow("last of a section twice") << QByteArray("[s]\nk=1\n[t]\nk=2\n[S]\nk=3\n[t]\n")
                                                 << QByteArray("s") << QByteArray("k") << QByteArray("3");
        QTest::newRow("words after the header")
            << QByteArray("[s] my notes\nk=1\n") << QByteArray("s") << QByteArray("k") << QByteArray("1");
        QTest::newRow("CR LF") << QByteArray("[s]\r\nk=1\r\n") << QByteArray("s") << QByteArray("k")
                               << QByteArray("1");
        // A CR alone ends a line too, and the last line needs no line end to be read.
        QTest::newRow("CR") << QByteArray("[s]\rk=1\rj=2") << QByteArray("s") << QByteArray("j")
                            << QByteArray("2");
        // Both ';' and '#' start a comment, also after leading blanks.
        QTest::newRow("comment") << QByteArray("[s]\n ; k=1\n#k=2\n") << QByteArray("s") << QByteArray("k")
                                 << missing;
        QTest::newRow("line without '='")
            << QByteArray("[s]\nk\n") << QByteArray("s") << QByteArray("k") << missing;
        // A line with nothing before its '=' is no key, so asking for the empty key finds nothing.
        // The empty section name, in the next row, does find the keys ahead of the first header.
        QTest::newRow("nothing before '='")
            << QByteArray("[s]\n=1\n") << QByteArray("s") << QByteArray("") << missing;
        QTest::newRow("before any section")
            << QByteArray("k=1\n[s]\n") << QByteArray("") << QByteArray("k") << QByteArray("1");
        // Blanks and line ends between '[' and the name are skipped, so a header may spread over
        // several lines.
        QTest::newRow("name on a later line")
            << QByteArray("[\n\n  s ]\nk=1\n") << QByteArray("s") << QByteArray("k") << QByteArray("1");
        // The lone '[' takes k=2 for its name, so that line is no key and the section s keeps 1.
        QTest::newRow("the line after a lone '[' is its name")
            << QByteArray("[s]\nk=1\n[\nk=2\n") << QByteArray("s") << QByteArray("k") << QByteArray("1");
        // The broken header still ends the section before it: k=2 does not become a key of s.
        QTest::newRow("a header without ']' matches nothing")
            << QByteArray("[s]\nk=1\n[s\nk=2\n") << QByteArray("s") << QByteArray("k") << QByteArray("1");
        // The length is given because the constructor would otherwise stop at the NUL. Reading
        // ends there too, so k=2 does not count.
        QTest::newRow("nothing after a NUL")
            << QByteArray("[s]\nk=1\0\nk=2\n", 13) << QByteArray("s") << QByteArray("k") << QByteArray("1");
        QTest::newRow("UTF-8 signature")
            << QByteArray("\xEF\xBB\xBF[s]\nk=1\n") << QByteArray("s") << QByteArray("k") << QByteArray("1");
        // Values are bytes and are not checked or converted, so a file in another encoding comes
        // through as it is.
        QTest::newRow("not UTF-8") << QByteArray("[s]\nk=\xFF\xE9\n") << QByteArray("s") << QByteArray("k")
                                   << QByteArray("\xFF\xE9");
    }
    void reads()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        const SettingsDocument document(bytesOf(file));
        // Reading must not tidy the file: the signature, the line ends and what follows a NUL are
        // still in the bytes.
        QCOMPARE(qBytes(document.bytes()), file);
        const std::optional<std::string> v = document.value(viewOf(section), viewOf(key));
        QCOMPARE(v.has_value(), !expected.isNull());
        if (v) QCOMPARE(qBytes(*v), expected);
    }

    void setValue_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        // Only the 1 is replaced. The blanks around the names and the value, the CR LF and the
        // comment stay.
        QTest::newRow("in place, spacing kept")
            << QByteArray("[ s ]\r\n k = 1 \r\n; c\r\n") << QByteArray("s") << QByteArray("k")
            << QByteArray("22") << QByteArray("[ s ]\r\n k = 22 \r\n; c\r\n");
        // Where there is no value, the new one goes after the blanks that follow the '=', not
        // straight behind it.
        QTest::newRow("empty value filled") << QByteArray("[s]\nk=  \n") << QByteArray("s") << QByteArray("k")
                                            << QByteArray("7") << QByteArray("[s]\nk=  7\n");
        // The line that value() reads is the one changed, so an earlier k keeps its 1. The key
        // keeps the file's own spelling, K, not the caller's.
        QTest::newRow("the last of a key twice")
            << QByteArray("[s]\nk=1\n[S]\nK=2\n") << QByteArray("s") << QByteArray("k") << QByteArray("3")
            << QByteArray("[s]\nk=1\n[S]\nK=3\n");
        // A line without '=' still counts as the section's last line. The blank line and the note
        // above [t] do not, so they stay with the header they introduce.
        QTest::newRow("key added after the section's last line")
            << QByteArray("[s]\nk=1\nno equals sign\n\n; about t\n[t]\n") << QByteArray("s")
            << QByteArray("j") << QByteArray("2")
            << QByteArray("[s]\nk=1\nno equals sign\nj=2\n\n; about t\n[t]\n");
        QTest::newRow("key added in the file's line ends")
            << QByteArray("[s]\r\nk=1\r\n\r\n[t]\r\n") << QByteArray("s") << QByteArray("j")
            << QByteArray("2") << QByteArray("[s]\r\nk=1\r\nj=2\r\n\r\n[t]\r\n");
        QTest::newRow("key added to the last of a section twice")
            << QByteArray("[s]\nk=1\n[t]\n[s]\nm=1\n[u]\n") << QByteArray("S") << QByteArray("j")
            << QByteArray("2") << QByteArray("[s]\nk=1\n[t]\n[s]\nm=1\nj=2\n[u]\n");
        // The last line has to be ended before another can follow. The line end is the file's own
        // CR, and the file still closes without one.
        QTest::newRow("key added after a last line without line end")
            << QByteArray("[s]\rk=1") << QByteArray("s") << QByteArray("j") << QByteArray("2")
            << QByteArray("[s]\rk=1\rj=2");
        // A new section comes with two blank lines ahead of its header. The file's own blank line
        // stays with the closing note.
        QTest::newRow("section added before the closing note")
            << QByteArray("[s]\nk=1\n\n; end\n") << QByteArray("t") << QByteArray("j") << QByteArray("2")
            << QByteArray("[s]\nk=1\n\n\n[t]\nj=2\n\n; end\n");
        // With nothing ahead of it the section gets no blank lines, and LF is the line end when
        // the file shows none. A signature alone, in the next row, counts as nothing ahead.
        QTest::newRow("section added to an empty file") << QByteArray() << QByteArray("t") << QByteArray("j")
                                                        << QByteArray("2") << QByteArray("[t]\nj=2\n");
        QTest::newRow("section added after the signature")
            << QByteArray("\xEF\xBB\xBF") << QByteArray("t") << QByteArray("j") << QByteArray("2")
            << QByteArray("\xEF\xBB\xBF[t]\nj=2\n");
        QTest::newRow("section added after notes alone")
            << QByteArray("; notes\n") << QByteArray("t") << QByteArray("j") << QByteArray("2")
            << QByteArray("; notes\n\n\n[t]\nj=2\n");
        // Placed after the lone '[', the new header would be read as part of that one's name, and
        // the section could not be found again.
        QTest::newRow("section added before a lone '['")
            << QByteArray("[s]\nk=1\n[\n\n") << QByteArray("t") << QByteArray("j") << QByteArray("2")
            << QByteArray("[s]\nk=1\n\n\n[t]\nj=2\n[\n\n");
        // What stands after the NUL is never read, so a key put there would be lost and the second
        // [s] is no section. Its bytes are kept all the same.
        QTest::newRow("key added before a NUL")
            << QByteArray("[s]\nk=1\0[s]\n", 12) << QByteArray("s") << QByteArray("j") << QByteArray("2")
            << QByteArray("[s]\nk=1\nj=2\0[s]\n", 16);
        // A line break in a value would start a new line of the file. Every CR and every LF
        // becomes one blank, so CR LF leaves two.
        QTest::newRow("line breaks become blanks")
            << QByteArray("[s]\nk=1\n") << QByteArray("s") << QByteArray("k") << QByteArray("a\r\nb\rc\nd")
            << QByteArray("[s]\nk=a  b c d\n");
        QTest::newRow("blanks around the value left out")
            << QByteArray("[s]\nk=1\n") << QByteArray("s") << QByteArray("k") << QByteArray(" \t5 \t")
            << QByteArray("[s]\nk=5\n");
        // A NUL written to the file would hide all the lines after it from the next reading, so
        // the value is cut there.
        QTest::newRow("a value ends at a NUL")
            << QByteArray("[s]\nk=1\n") << QByteArray("s") << QByteArray("k") << QByteArray("5\0[t]", 5)
            << QByteArray("[s]\nk=5\n");
    }
    void setValue()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        // Not const, unlike in reads(): setValue changes the document in place.
        SettingsDocument document(bytesOf(file));
        document.setValue(viewOf(section), viewOf(key), viewOf(value));
        QCOMPARE(qBytes(document.bytes()), expected);
        // The value reads back from the document and from its bytes read afresh, and giving it
        // again changes nothing.
        const std::string written =
            SettingsDocument(bytesOf(expected)).value(viewOf(section), viewOf(key)).value_or("missing");
        // What is read back can differ from what was given, as blanks are trimmed and line breaks
        // replaced. So the document is compared with a fresh reading of the expected bytes, not
        // with the value column.
        QCOMPARE(document.value(viewOf(section), viewOf(key)).value_or("missing"), written);
        document.setValue(viewOf(section), viewOf(key), written);
        QCOMPARE(qBytes(document.bytes()), expected);
    }

    // The order in which the program gives its keys: each lands after the one before it.
    void keysInOrder()
    {
        SettingsDocument document("[b]\r\nx=0\r\n; end");
        document.setValue("a", "k", "1");
        document.setValue("a", "l", "2");
        // This line goes in ahead of section a, which was added before it, so the places the
        // document remembers for a have to move along.
        document.setValue("b", "y", "3");
        QCOMPARE(qBytes(document.bytes()),
                 QByteArray("[b]\r\nx=0\r\ny=3\r\n\r\n\r\n[a]\r\nk=1\r\nl=2\r\n; end"));
    }

    // Keys given one after another land where each would land in the bytes the one before left,
    // read afresh, also where added lines meet the file's own line ends or notes.
    void keysInTurn_data()
    {
        QTest::addColumn<QByteArray>("file");
        // "section/key=value" each.
        QTest::addColumn<QList<QByteArray>>("steps");
        QTest::addColumn<QByteArray>("expected");
        // Each addition shifts what follows. The note stood under b at first; once a and c are put
        // in ahead of it, it comes after c, and z must still go right behind y in b.
        QTest::newRow("notes after a new section are its own")
            << QByteArray("[b]\nx=0\n; note\n[\n\n")
            << QList<QByteArray>{"a/k=1", "b/y=2", "a/l=3", "c/m=4", "b/z=5"}
            << QByteArray("[b]\nx=0\ny=2\nz=5\n\n\n[a]\nk=1\nl=3\n\n\n[c]\nm=4\n; note\n[\n\n");
        // The file's line end is LF; its CR alone and the LF of a blank line added after it are
        // one CR LF.
        QTest::newRow("a section after a line ending in CR")
            << QByteArray("[s]\nk=1\r; end\n") << QList<QByteArray>{"t/j=2", "s/m=3"}
            << QByteArray("[s]\nk=1\r\nm=3\n\n[t]\nj=2\n; end\n");
        // The file's line end is CR; the CR of an added line and the LF of a blank line after it
        // are one CR LF.
        QTest::newRow("a key before a blank line ending in LF")
            << QByteArray("[s]\rk=1\n\n[t]\r") << QList<QByteArray>{"s/j=2", "s/m=3"}
            << QByteArray("[s]\rk=1\nj=2\r\nm=3\r[t]\r");
        // The same where the blank line begins a run of notes: it alone goes.
        QTest::newRow("a key before blank lines and notes, the first ending in LF")
            << QByteArray("[s]\rk=1\n\n; note\n\n[t]\r") << QList<QByteArray>{"s/j=2"}
            << QByteArray("[s]\rk=1\nj=2\r\n; note\n\n[t]\r");
        // The first step has to end the line k=1 before it adds j=2, which then stands unended
        // before the NUL. The second does the same to j=2, so the last step finds an ordinary line
        // to follow.
        QTest::newRow("after a last line without line end, then before a NUL")
            << QByteArray("[s]\r\nk=1\0[x]", 12) << QList<QByteArray>{"s/j=2", "t/m=3", "s/n=4"}
            << QByteArray("[s]\r\nk=1\r\nj=2\r\nn=4\r\n\r\n\r\n[t]\r\nm=3\0[x]", 36);
        // Section s goes after the notes, t after s, and the last step then adds l in the middle,
        // before the blank lines that lead to t.
        QTest::newRow("sections into a file of notes alone")
            << QByteArray("; a\n; b\n") << QList<QByteArray>{"s/k=1", "t/j=2", "s/l=3"}
            << QByteArray("; a\n; b\n\n\n[s]\nk=1\nl=3\n\n\n[t]\nj=2\n");
    }
    void keysInTurn()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<QByteArray>, steps);
        QFETCH(QByteArray, expected);
        SettingsDocument document(bytesOf(file));
        for (const QByteArray &step : steps) {
            // For a/k=1 the slash is at 1 and the '=' at 3, so the section is the first byte, the
            // key is 3 - 1 - 1 = 1 byte from position 2, and the value is the rest from 4.
            const qsizetype slash = step.indexOf('/'), equals = step.indexOf('=');
            const QByteArray section = step.left(slash), key = step.mid(slash + 1, equals - slash - 1),
                             value = step.mid(equals + 1);
            // Reads the bytes as they stand before this step. The same key is then given to both
            // documents, so a place wrongly remembered by the long-lived one shows at the step
            // where it goes wrong.
            SettingsDocument afresh(document.bytes());
            afresh.setValue(viewOf(section), viewOf(key), viewOf(value));
            document.setValue(viewOf(section), viewOf(key), viewOf(value));
            QCOMPARE(qBytes(document.bytes()), qBytes(afresh.bytes()));
        }
        QCOMPARE(qBytes(document.bytes()), expected);
    }

    // The bytes read come back as they were given, not copied, while nothing has changed, also
    // after a key is given the value it has; written in pieces they are the same bytes.
    void unchangedBytesAreShared()
    {
        const QByteArray file("[s]\r\nk = 1\r\n; c\r\n");
        SettingsDocument document(bytesOf(file));
        // Compares addresses, not contents: the document points into the buffer of file, which
        // therefore has to outlive it.
        QCOMPARE(document.bytes().data(), file.constData());
        // The names match without regard to case and the value is the same, so this must not count
        // as a change or cause a copy.
        document.setValue("S", "K", "1");
        QCOMPARE(document.bytes().data(), file.constData());
        document.setValue("s", "k", "2");
        document.setValue("t", "j", "3");
        QByteArray pieces;
        // The callback may be called several times, and the pieces in the order of the calls make
        // up the whole file.
        document.write([&](const char *data, size_t size) { pieces.append(data, qsizetype(size)); });
        QCOMPARE(pieces, QByteArray("[s]\r\nk = 2\r\n\r\n\r\n[t]\r\nj=3\r\n; c\r\n"));
        QCOMPARE(qBytes(document.bytes()), pieces);
    }

    // Among thousands of sections and keys, a key is the last of its name in the last section of
    // its name, and one added goes after the last line of that section, wherever it stands.
    void manyLines()
    {
        QByteArray file;
        // Each round adds a section of its own and one more [dup], so every name but dup is found
        // once and dup 3000 times.
        for (int i = 0; i < 3000; ++i)
            file += "[s" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\nk" +
                    QByteArray::number(i) + "=x\n[dup]\nk=" + QByteArray::number(i) + "\n; note\n";
        SettingsDocument document(bytesOf(file));
        QCOMPARE(document.value("s1234", "k").value_or("missing"), "1234");
        QCOMPARE(document.value("S1234", "K1234").value_or("missing"), "x");
        // The key k1235 does exist, but in section s1235: a search by key alone would find it.
        QVERIFY(!document.value("s1234", "k1235"));
        QCOMPARE(document.value("dup", "k").value_or("missing"), "2999");
        QVERIFY(!document.value("s3000", "k"));
        document.setValue("s10", "j", "2");
        document.setValue("dup", "k", "7");
        document.setValue("new", "m", "3");
        const QByteArray tenth = "[s10]\nk=10\nk10=x\n";
        QByteArray expected = file;
        // The new line goes after k10=x and before the [dup] that follows, although notes and
        // thousands of sections come later.
        expected.insert(expected.indexOf(tenth) + tenth.size(), "j=2\n");
        // The text k=2999 occurs twice, in s2999 and in the last [dup]. The last one is meant, and
        // 6 is its length.
        expected.replace(expected.lastIndexOf("k=2999"), 6, "k=7");
        // Counted from the end, because the two edits above have changed the length. The last note
        // stays behind the new section.
        expected.insert(expected.size() - QByteArray("; note\n").size(), "\n\n[new]\nm=3\n");
        QCOMPARE(qBytes(document.bytes()), expected);
        QCOMPARE(SettingsDocument(bytesOf(expected)).value("s10", "j").value_or("missing"), "2");
    }

    // The document is read once, however many keys are added to it, in its own sections or in new
    // ones: a long file would otherwise be read again for every key.
    void addingKeysReadsOnce()
    {
        QByteArray notes;
        for (int i = 0; i < 1000; ++i) notes += "; note\n";
        // The counter belongs to the class and also holds the readings of the tests before this
        // one, so only the difference counts.
        const std::uint64_t before = SettingsDocument::parses();
        SettingsDocument document(bytesOf("[b]\nx=0\n" + notes));
        // Of the three sections only b is in the file; a and c are new. So both ways of adding are
        // covered, three keys each.
        for (const char *section : {"a", "b", "c"})
            for (const char *key : {"k", "l", "m"}) document.setValue(section, key, "1");
        // The one reading is the constructor's. It is checked before bytes() is called, so that
        // the nine calls of setValue are measured by themselves.
        QCOMPARE(SettingsDocument::parses() - before, std::uint64_t{1});
        QCOMPARE(qBytes(document.bytes()),
                 "[b]\nx=0\nk=1\nl=1\nm=1\n\n\n[a]\nk=1\nl=1\nm=1\n\n\n[c]\nk=1\nl=1\nm=1\n" + notes);
    }
};

QTEST_MAIN(TestSettingsDocument)
#include "test_settings_document.moc"
