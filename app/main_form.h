#pragma once

#include "app/export_dialog.h"
#include "app/picture_window.h"
#include "chain/paint_lines.h"
#include "chain/program_state.h"
#include "panel/shell.h"
#include "panel/widget_controls.h"
#include "render/display_list.h"

#include <QImage>
#include <QWidget>

class EyePositionPage;
class OptionsPage;
class QTabWidget;
class ReferencePage;
struct SettingsWindows;
class TargetPlanePage;
class TFormDisplay;
class TFormEyes;

// The control window. It owns every setting (in its controls), the two off-screen bitmaps and
// the state beside the controls, and its published methods do all the work; the two other
// windows only show a bitmap and forward their events here.
class TFormMain : public QWidget, public Shell {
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

    Controls &controls() override { return controls_; }
    WidgetControls &widgetControls() { return controls_; }
    ProgramState &state() { return state_; }
    bool &copyingToReference() override { return state_.copyingToReference; }

    void computeHHAngles() override;
    void computeCSHHAngles() override;
    // The two renderers, each at the client size of its window.
    void paintLines();
    void paintEyes();
    void refreshDisplay() override;
    void FullRefresh() override;
    void AlignForms();
    // Ending the session (a logout, a closed terminal, Ctrl-C) closes this window as the user does,
    // but without a dialog, since a box could hang a logout: the open ones are dismissed, and a
    // failure to write the settings goes to standard error.
    void endSession();
    // Reads the settings file and applies it to the controls (applySettings) with both busy marks
    // held, then draws once (FullRefresh); a failing key is reported after that. A file that is not
    // read on purpose (readSettingsFile) gives the defaults and a message, and is left as it is.
    void LoadIniFile();
    // The same for settings given as the file's bytes (the headless renderer's frames).
    void LoadSettings(const QByteArray &bytes);
    // Writes the controls into the settings file (collectSettings); FormDestroy calls it when the
    // program ends. Only a file is written, or made where there is none.
    void saveIniFile();

    QImage eyesBitmap;
    QImage displayBitmap;
    // The primitives of the last repaint of each picture (for picture export and the benchmark).
    DisplayList displayList;
    DisplayList eyesList;

    // The settings file, as settingsLocation decides at start.
    QString settingsPath;
    // The export's request for a name: by default the save dialog and the question before files
    // are replaced (askExportBase). Tests put their own dialog or question in place, or the whole
    // request, as the headless renderer does.
    ExportPrompt exportPrompt;
    ExportNameDialog exportDialog;
    ReplaceQuestion replaceQuestion;

    QTabWidget *pages;
    EyePositionPage *eyePosition;
    ReferencePage *reference;
    TargetPlanePage *targetPlane;
    OptionsPage *options;

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void paintLinesAt(QSize client);
    void paintEyesAt(QSize client);
    void FormCreate();
    void FormDestroy();
    std::optional<QString> askExportName();
    // This window and the display, whose placement the settings file holds.
    SettingsWindows settingsWindows();

    WidgetControls controls_;
    // The fields that failures named before this window named its own.
    const WidgetControls *previousFields_ = nullptr;
    ProgramState state_;
    QString lastExportName_;
    bool destroyed_ = false;
    bool endingSession_ = false;
    // What the program ends with: 1 when the settings could not be written.
    int exitStatus_ = 0;
    // The settings file was not read on purpose (its kind, its size, its encoding).
    bool settingsRefused_ = false;
};
