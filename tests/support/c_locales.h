#pragma once

// Every test of a class run under the C library's locale C and again under real comma locales, as
// QApplication sets it from the environment of a German or French desktop: the locales built with
// localedef into a folder of the test's own. The class calls these from its slots of the same names.
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

class CLocales {
  public:
    static void initTestCase_data()
    {
        QTest::addColumn<QByteArray>("cLocale");
        QTest::newRow("C library C") << QByteArray("C");
        QTest::newRow("C library de_DE") << QByteArray("de_DE.UTF-8");
        QTest::newRow("C library fr_FR") << QByteArray("fr_FR.UTF-8");
    }
    void initTestCase()
    {
        QVERIFY(locales_.isValid());
        for (const char *name : {"de_DE", "fr_FR"}) {
            const QString out = locales_.filePath(QString::fromLatin1(name) + ".UTF-8");
            // localedef may warn about the sources and still write a usable locale.
            QProcess::execute("localedef", {"-i", name, "-f", "UTF-8", out});
            QVERIFY2(QFileInfo(out).isDir(), "localedef (Debian package locales) could not build the locale");
        }
        qputenv("LOCPATH", QFile::encodeName(locales_.path()));
    }
    // The row's C library locale, and Qt's default locale C.
    static void init()
    {
        QFETCH_GLOBAL(QByteArray, cLocale);
        QVERIFY2(std::setlocale(LC_ALL, cLocale.constData()), cLocale.constData());
        QCOMPARE(*std::localeconv()->decimal_point, cLocale == "C" ? '.' : ',');
        QLocale::setDefault(QLocale::c());
    }
    static void cleanupTestCase()
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }

  private:
    QTemporaryDir locales_;
};
