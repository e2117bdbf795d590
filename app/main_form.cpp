#include "app/main_form.h"

#include "app/display_form.h"
#include "app/export_dialog.h"
#include "app/eyes_form.h"
#include "app/focus_return.h"
#include "app/help_window.h"
#include "app/session_signals.h"
#include "app/settings_controls.h"
#include "app/settings_failures.h"
#include "app/settings_location.h"
#include "app/undo_steps.h"
#include "app/window_frame.h"
#include "chain/control_values.h"
#include "chain/settings_applier.h"
#include "chain/settings_open.h"
#include "desktop/bitmap_image.h"
#include "desktop/locale_numbers.h"
#include "desktop/qt_text.h"
#include "desktop/replace_file.h"
#include "format/file_error.h"
#include "format/settings_document.h"
#include "format/settings_file.h"
#include "panel/eye_position_page.h"
#include "panel/guard.h"
#include "panel/options_page.h"
#include "panel/page_layout.h"
#include "panel/reference_page.h"
#include "panel/target_plane_page.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QShortcut>
#include <QTabWidget>

namespace quelm::app {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::desktop;
using namespace quelm::panel;

TFormMain::TFormMain() : ProgramCore(separatorText(decimalSeparator())), controls_(ProgramCore::controls())
{
    setWindowTitle(QStringLiteral("Quelm"));
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(298, 410);
    move(placementEntry(Placement::MainLeft).startNumber, placementEntry(Placement::MainTop).startNumber);
    FormCreate();

    pages = new QTabWidget(this);
    pages->setGeometry(0, 0, 297, 409);
    // The four captions must fit the fixed window side by side, without scroll arrows.
    pages->setUsesScrollButtons(false);
    pages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 5px; }"));
    eyePosition = new EyePositionPage(reactions().eyePosition, controls_);
    reference = new ReferencePage(reactions().reference, controls_);
    targetPlane = new TargetPlanePage(reactions().targetPlane, controls_);
    options = new OptionsPage(controls_, *eyePosition);
    pages->addTab(eyePosition, pageName(Ctl::HorVer));
    pages->addTab(reference, pageName(Ctl::CSHorVer));
    pages->addTab(targetPlane, pageName(Ctl::PlaneX));
    pages->addTab(options, pageName(Ctl::UseFick));
    pages->setCurrentWidget(targetPlane);
    previousFields_ = guard::setFields(&controls_);

    settingsPath =
        settingsLocation(QCoreApplication::applicationFilePath(), QProcessEnvironment::systemEnvironment());
    exportDialog = exportNameDialog(this);
    replaceQuestion = app::replaceQuestion(this);
    exportPrompt = [this] { return exportToFiles(askExportName()); };
    openSettingsDialog = app::openSettingsDialog(this);
    saveSettingsDialog = app::saveSettingsDialog(this);
    resetQuestion = app::resetQuestion(this);
    undoSteps_ = std::make_unique<UndoSteps>(this, history());
    makeProgramEntries();
    // A window shortcut, so that it works whichever page or field has the focus.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { showHelp(); });
}

void TFormMain::makeProgramEntries()
{
    auto entry = [this](const QString &text, QKeySequence shortcut, auto handler) {
        auto *action = new QAction(text, this);
        action->setShortcut(shortcut);
        // Each window that shows the entries takes their shortcuts while it is the active one.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, guarded(handler));
        programEntries_ << action;
        return action;
    };
    entry(QStringLiteral("Undo"), QKeySequence::Undo, [this] { Undo(); });
    entry(QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { Redo(); });
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    programEntries_ << separator;
    entry(QStringLiteral("Open Settings…"), {}, [this] { OpenSettings(); });
    entry(QStringLiteral("Save Settings As…"), {}, [this] { SaveSettingsAs(); });
    entry(QStringLiteral("Reset All to Defaults"), {}, [this] { ResetAll(); });
    addActions(programEntries_);
}

void TFormMain::OpenSettings()
{
    const FocusReturn back;
    const QString path = openSettingsDialog ? openSettingsDialog() : QString();
    if (path.isEmpty()) return;
    // Everything is checked before a control changes, so that a file refused leaves the settings
    // as they were.
    const SettingsDocument document =
        documentToOpen(path.toStdString(), readSettingsFile(path.toStdString()));
    // As at start, the box names the file and the values it cannot read.
    try {
        LoadPreset(document);
    } catch (...) {
        throw FileError(settingsFailureMessage(path, {std::current_exception()}, controls()).toStdString());
    }
}

void TFormMain::SaveSettingsAs()
{
    const FocusReturn back;
    const QString path = saveSettingsDialog ? saveSettingsDialog() : QString();
    if (path.isEmpty()) return;
    SettingsDocument document;
    collectSettings(controls(), windowPlaces(settingsWindows()), document);
    replaceFile(path.toStdString(), [&](const TextWriter &write) { document.write(write); });
}

void TFormMain::ResetAll()
{
    const FocusReturn back;
    if (!resetQuestion || !resetQuestion()) return;
    LoadPreset(SettingsDocument());
}

TFormMain::~TFormMain()
{
    // The pages watch the store, which goes before the widgets would.
    delete pages;
    // Failures name the fields of the window made before this one again, unless a later one named
    // its own.
    const Fields *current = guard::setFields(previousFields_);
    if (current != &controls_) guard::setFields(current);
}

// The creation handler. The members' initialisers set everything it stands for: both bitmaps
// empty until the first repaint sizes them, displayScale 5.0, copyingToReference clear.
void TFormMain::FormCreate() {}

void TFormMain::attach(TFormEyes *eyes, TFormDisplay *display)
{
    FormEyes = eyes;
    FormDisplay = display;
    for (PictureWindow *window :
         {static_cast<PictureWindow *>(eyes), static_cast<PictureWindow *>(display)}) {
        if (window) {
            window->settingsFile = [this] { return settingsPath; };
            window->showHelp = [this] { showHelp(); };
            window->programEntries = programEntries_;
            window->addActions(programEntries_);
        }
    }
}

void TFormMain::showHelp()
{
    if (!help_) help_ = std::make_unique<HelpWindow>(settingsPath);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

std::optional<QString> TFormMain::askExportName()
{
    const FocusReturn back;
    return askExportBase(exportDialog, replaceQuestion, lastExportName_);
}

Size TFormMain::displayClient() const
{
    return FormDisplay ? sizeOf(FormDisplay->size()) : displayBitmap.size();
}

Size TFormMain::eyesClient() const
{
    return FormEyes ? sizeOf(FormEyes->size()) : eyesBitmap.size();
}

void TFormMain::showDisplay()
{
    if (FormDisplay) FormDisplay->repaint();
}

void TFormMain::showEyes()
{
    if (FormEyes) FormEyes->repaint();
}

PictureSource TFormMain::displayPicture()
{
    return {displayBitmap, displayList, [this](QSize client) { paintLinesAt(sizeOf(client)); }};
}

PictureSource TFormMain::eyesPicture()
{
    return {eyesBitmap, eyesList, [this](QSize client) { paintEyesAt(sizeOf(client)); }};
}

// Outer rectangles: the display 4 pixels right of this window, top-aligned; the eye view 4 pixels
// below it and exactly as wide.
void TFormMain::AlignForms()
{
    const QRect main = outerRect(*this);
    if (FormDisplay) {
        const QRect display = outerRect(*FormDisplay);
        setOuterRect(*FormDisplay,
                     QRect(main.x() + main.width() + 4, main.y(), display.width(), display.height()));
    }
    if (FormEyes) {
        const QRect eyes = outerRect(*FormEyes);
        setOuterRect(*FormEyes, QRect(main.x(), main.y() + main.height() + 4, main.width(), eyes.height()));
    }
    guard::rethrowPending();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    FormDestroy();
    event->accept();
    QCoreApplication::exit(exitStatus_);
}

void TFormMain::endSession()
{
    endingSession_ = true;
    dismissDialogsForGood();
    // Once the dialogs' loops have returned, as after the user's own close.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// The settings are written while all windows still exist; the bitmaps go after them. A failed
// write ends the program with status 1, so that a script or a session that started it can tell.
void TFormMain::FormDestroy()
{
    if (destroyed_) return;
    destroyed_ = true;
    // Until the write has succeeded, a close that comes meanwhile (a signal while the error box is
    // open) ends the program as a failed one.
    exitStatus_ = 1;
    if (endingSession_) {
        try {
            saveIniFile();
            exitStatus_ = 0;
        } catch (...) {
            printMessage(guard::describe(std::current_exception()));
        }
    } else {
        guard::run([this] {
            saveIniFile();
            exitStatus_ = 0;
        });
    }
    eyesBitmap = Bitmap();
    displayBitmap = Bitmap();
}

SettingsWindows TFormMain::settingsWindows()
{
    return {this, FormDisplay};
}

void TFormMain::LoadIniFile()
{
    // A missing or unreadable file reads as empty: every key takes its default. One that is not
    // read on purpose also says why.
    const SettingsFileRead read = readSettingsFile(settingsPath.toStdString());
    settingsRefused_ = read.outcome == SettingsFileRead::Outcome::Refused;
    LoadSettings(SettingsDocument(read.bytes));
    if (settingsRefused_)
        throw FileError(QStringLiteral("The settings file '%1' is not read: %2. The program starts with the "
                                       "default settings and leaves the file as it is.")
                            .arg(settingsPath, QString::fromStdString(read.reason))
                            .toStdString());
}

void TFormMain::LoadSettings(const QByteArray &bytes)
{
    LoadSettings(SettingsDocument(bytesOf(bytes)));
}

void TFormMain::placeWindows(const SettingsDocument &document)
{
    if (const std::exception_ptr failure = applyWindowPlaces(document, settingsWindows()))
        std::rethrow_exception(failure);
}

// The existing file is updated value by value, so that whatever the program does not know stays as
// it was; one that cannot be read is not replaced.
void TFormMain::saveIniFile()
{
    // The settings in a file refused at start were never read: writing the defaults over them
    // would lose them.
    if (settingsRefused_) return;
    const std::optional<SettingsDocument> document =
        settingsToWrite(readSettingsFile(settingsPath.toStdString()), settingsPath.toStdString(), controls(),
                        windowPlaces(settingsWindows()));
    if (!document) return;
    // The program's own folder is made where it is missing; where a link points into a folder
    // that is not there, the writing says so, as it says it of an editor's.
    makeSettingsFolder(settingsPath);
    // Written as the document stands, piece by piece: the file may be megabytes.
    replaceFile(settingsWritePath(settingsPath).toStdString(),
                [&](const TextWriter &write) { document->write(write); });
}

} // namespace quelm::app
