#pragma once

#include "app/export_dialog.h"
#include "app/picture_window.h"
#include "app/settings_dialogs.h"
#include "chain/program_core.h"
#include "panel/widget_controls.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <memory>

namespace quelm::panel {
class EyePositionPage;
class OptionsPage;
class ReferencePage;
class TargetPlanePage;
} // namespace quelm::panel
class QAction;
class QTabWidget;

namespace quelm::app {

struct SettingsWindows;
class HelpWindow;
class TFormDisplay;
class TFormEyes;
class UndoSteps;

// The control window: the program's core (every setting in its store, the two off-screen bitmaps
// and the state beside the controls, and the refreshes) with the pages that show the store, and
// the two other windows, which only show a bitmap and forward their events here.
class TFormMain : public QWidget, public chain::ProgramCore {
    Q_OBJECT
  public:
    TFormMain();
    ~TFormMain() override;

    // What the two other windows show, and how they have it drawn for their size.
    PictureSource eyesPicture();
    PictureSource displayPicture();
    // The two other windows, created after this one from its pictures; the start-up attaches them.
    void attach(TFormEyes *eyes, TFormDisplay *display);
    TFormEyes *FormEyes = nullptr;
    TFormDisplay *FormDisplay = nullptr;

    panel::WidgetControls &widgetControls() { return controls_; }

    void AlignForms();
    // "Quelm Help", made the first time and raised each time after; F1 in any window opens it.
    void showHelp();
    HelpWindow *helpWindow() const { return help_.get(); }
    // Ending the session (a logout, a closed terminal, Ctrl-C) closes this window as the user does,
    // but without a dialog, since a box could hang a logout: the open ones are dismissed, and a
    // failure to write the settings goes to standard error.
    void endSession();
    // Reads the settings file and applies it (LoadSettings); a failing key is reported after the
    // drawing. A file that is not read on purpose (readSettingsFile) gives the defaults and a
    // message, and is left as it is.
    void LoadIniFile();
    // The same for settings given as the file's bytes.
    void LoadSettings(const QByteArray &bytes);
    using ProgramCore::LoadSettings;
    // Writes the controls into the settings file (collectSettings); FormDestroy calls it when the
    // program ends. Only a file is written, or made where there is none.
    void saveIniFile();

    // The entries beside the pages, in the picture windows' menu, with their shortcuts working in
    // all three windows. Open Settings… applies a settings file as a preset (LoadPreset), read as
    // the program's own is; one that is not read or holds no settings is named in a message, and
    // the settings stay as they are. Save Settings As… writes the settings as saveIniFile would
    // into a new file. Reset All to Defaults asks first. Undo and Redo take the user's steps back
    // and forth; in an edit with the focus, its own text's.
    void OpenSettings();
    void SaveSettingsAs();
    void ResetAll();
    // Undo, Redo, a separator, Open Settings…, Save Settings As…, Reset All to Defaults.
    QList<QAction *> programEntries() const { return programEntries_; }
    // The dialogs of those entries; tests put their own in place.
    SettingsFileDialog openSettingsDialog;
    SettingsFileDialog saveSettingsDialog;
    ResetQuestion resetQuestion;

    // The settings file, as settingsLocation decides at start.
    QString settingsPath;
    // The export's request for a name (exportPrompt) is by default the save dialog and the
    // question before files are replaced (askExportBase). Tests put their own dialog or question
    // in place, or the whole request.
    ExportNameDialog exportDialog;
    ReplaceQuestion replaceQuestion;

    QTabWidget *pages;
    panel::EyePositionPage *eyePosition;
    panel::ReferencePage *reference;
    panel::TargetPlanePage *targetPlane;
    panel::OptionsPage *options;

  protected:
    void closeEvent(QCloseEvent *event) override;
    render::Size displayClient() const override;
    render::Size eyesClient() const override;
    void showDisplay() override;
    void showEyes() override;
    void placeWindows(const format::SettingsDocument &document) override;

  private:
    void FormCreate();
    void FormDestroy();
    std::optional<QString> askExportName();
    // This window and the display, whose placement the settings file holds.
    SettingsWindows settingsWindows();

    void makeProgramEntries();

    panel::WidgetControls controls_;
    std::unique_ptr<UndoSteps> undoSteps_;
    QList<QAction *> programEntries_;
    std::unique_ptr<HelpWindow> help_;
    // The fields that failures named before this window named its own.
    const panel::Fields *previousFields_ = nullptr;
    QString lastExportName_;
    bool destroyed_ = false;
    bool endingSession_ = false;
    // What the program ends with: 1 when the settings could not be written.
    int exitStatus_ = 0;
    // The settings file was not read on purpose (its kind, its size, its encoding).
    bool settingsRefused_ = false;
};

} // namespace quelm::app
