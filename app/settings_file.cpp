#include "app/display_form.h"
#include "app/main_form.h"
#include "app/settings_keys.h"
#include "chain/program_state.h"
#include "format/file_error.h"
#include "format/number_parse.h"
#include "format/replace_file.h"

#include <QFile>
#include <QScreen>
#include <SimpleIni.h>
#include <algorithm>
#include <exception>
#include <string>

namespace {

const QByteArray utf8Signature("\xEF\xBB\xBF");

// UTF-8 (a signature is skipped), one value per key, lines written as key=value.
void configure(CSimpleIniA &ini)
{
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
}

QString value(const CSimpleIniA &ini, const SettingKey &k)
{
    const char *found = ini.GetValue(k.section, k.key, nullptr);
    return found ? QString::fromUtf8(found) : QString();
}

// A missing key, or one whose value is not an integer, takes the default.
int number(const CSimpleIniA &ini, const SettingKey &k)
{
    if (!ini.GetValue(k.section, k.key, nullptr)) return k.defaultNumber;
    return tryParseInt(value(ini, k)).value_or(k.defaultNumber);
}

QString text(const CSimpleIniA &ini, const SettingKey &k)
{
    if (!ini.GetValue(k.section, k.key, nullptr)) return QString::fromUtf8(k.defaultText);
    return value(ini, k);
}

// Stored placements and sizes are kept on the desktop (all screens together). A file edited by
// hand could otherwise put the control window off every screen and beyond the range of window
// coordinates, or make the display wider than any screen and its bitmap gigabytes, which Linux
// may promise and then kill the program for touching.
QRect desktop(const QWidget &window)
{
    const QScreen *screen = window.screen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 4096, 4096);
}

int withinDesktop(int position, int first, int last)
{
    return std::max(first, std::min(position, last));
}

// A stored outer size must not overflow on its way to the client size; Qt bounds the result by
// the window's minimum size.
int clientSize(int outer, int frame, int desktopExtent)
{
    return static_cast<int>(
        std::clamp<qint64>(qint64{std::min(outer, desktopExtent)} - frame, 0, QWIDGETSIZE_MAX));
}

// SimpleIni keeps a comment only as the note of the section or key after it, so the comments
// after the last key would be lost on writing; they are carried over by hand.
QByteArray trailingComments(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    bool content = false;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(';') || line.startsWith('#')) {
            if (first < 0) first = i;
            last = i;
        } else {
            content = true;
            first = last = -1;
        }
    }
    // A file of comments alone is the file's own note, which SimpleIni keeps.
    if (!content || first < 0) return {};
    QByteArray out;
    for (qsizetype i = first; i <= last; ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        out += line + '\n';
    }
    return out;
}

} // namespace

void TFormMain::LoadIniFile()
{
    CSimpleIniA ini;
    configure(ini);
    {
        // A missing or unreadable file reads as empty: every key takes its default.
        QFile file(settingsPath);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0) ini.Reset();
        }
    }

    // One bad value must not throw away the rest of the user's settings: every key is applied,
    // and the first failure is reported once, after the picture has been drawn.
    std::exception_ptr failure;
    auto attempt = [&](auto &&step) {
        try {
            step();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    {
        BusyMark lines(state().paintingLines);
        BusyMark eyes(state().paintingEyes);
        for (const SettingKey *k : settingsLoadOrder()) {
            attempt([&] {
                switch (k->target) {
                case SettingTarget::MainTop:
                    move(x(), withinDesktop(number(ini, *k), desktop(*this).top(), desktop(*this).bottom()));
                    break;
                case SettingTarget::MainLeft:
                    move(withinDesktop(number(ini, *k), desktop(*this).left(), desktop(*this).right()), y());
                    break;
                // Stored sizes are outer sizes; resize() sets the client size.
                case SettingTarget::DisplayWidth:
                    if (FormDisplay) {
                        const int frame = FormDisplay->frameGeometry().width() - FormDisplay->width();
                        FormDisplay->resize(clientSize(number(ini, *k), frame, desktop(*FormDisplay).width()),
                                            FormDisplay->height());
                    }
                    break;
                case SettingTarget::DisplayHeight:
                    if (FormDisplay) {
                        const int frame = FormDisplay->frameGeometry().height() - FormDisplay->height();
                        FormDisplay->resize(FormDisplay->width(), clientSize(number(ini, *k), frame,
                                                                             desktop(*FormDisplay).height()));
                    }
                    break;
                case SettingTarget::Control:
                    switch (k->type) {
                    case SettingType::Integer:
                        controls().setPosition(k->control, number(ini, *k));
                        break;
                    case SettingType::Boolean:
                        controls().setTicked(k->control, number(ini, *k) != 0);
                        break;
                    case SettingType::Text:
                        controls().setText(k->control, text(ini, *k));
                        break;
                    }
                    break;
                }
            });
        }
    }
    attempt([&] { FullRefresh(); });
    if (failure) std::rethrow_exception(failure);
}

void TFormMain::saveIniFile()
{
    // Sections, keys and comments the program does not know are kept: the existing file is
    // updated, not replaced by the program's keys alone.
    CSimpleIniA ini;
    configure(ini);
    bool signature = false;
    QByteArray tail;
    QFile existing(settingsPath);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            throw FileError(
                QStringLiteral("Cannot read the file '%1': %2").arg(settingsPath, existing.errorString()));
        const QByteArray bytes = existing.readAll();
        signature = bytes.startsWith(utf8Signature);
        tail = trailingComments(bytes.mid(signature ? utf8Signature.size() : 0));
        if (ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
            throw FileError(QStringLiteral("Cannot read the file '%1'").arg(settingsPath));
        existing.close();
    }

    for (const SettingKey &k : settingKeys()) {
        QString v;
        switch (k.target) {
        case SettingTarget::MainTop:
            v = QString::number(pos().y());
            break;
        case SettingTarget::MainLeft:
            v = QString::number(pos().x());
            break;
        case SettingTarget::DisplayWidth:
            v = QString::number(FormDisplay ? FormDisplay->frameGeometry().width() : k.defaultNumber);
            break;
        case SettingTarget::DisplayHeight:
            v = QString::number(FormDisplay ? FormDisplay->frameGeometry().height() : k.defaultNumber);
            break;
        case SettingTarget::Control:
            switch (k.type) {
            case SettingType::Integer:
                v = QString::number(controls().position(k.control));
                break;
            case SettingType::Boolean:
                v = controls().ticked(k.control) ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case SettingType::Text:
                // A pasted text may hold line breaks, which would start lines of their own (a
                // section, a key) in the file: they are written as blanks.
                v = controls().text(k.control);
                v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
                break;
            }
            break;
        }
        if (ini.SetValue(k.section, k.key, v.toUtf8().constData()) < 0)
            throw FileError(QStringLiteral("Cannot write the file '%1': out of memory").arg(settingsPath));
    }

    std::string out;
    if (ini.Save(out, signature) < 0)
        throw FileError(QStringLiteral("Cannot write the file '%1'").arg(settingsPath));
    QByteArray bytes = QByteArray::fromStdString(out);
    if (!tail.isEmpty()) bytes += '\n' + tail;
    replaceFile(settingsPath, bytes);
}
