#pragma once

#include "chain/export_files.h"
#include "chain/program_core.h"
#include "chain/settings_applier.h"
#include "format/settings_document.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quelm::web {

// The program's core as the web page shows it: the store, the reactions and the two pictures, at
// the sizes the browser gives them. Every action of the user goes in here and comes back as the
// page's answer (JSON): the controls that changed, whether each picture was redrawn, the files to
// download, and a failure's message with the control whose text it could not use, as the desktop
// program reports it.
class PageProgram : public chain::ProgramCore {
  public:
    explicit PageProgram(std::string separator);
    render::Size display;
    render::Size eyes;

  protected:
    render::Size displayClient() const override { return display; }
    render::Size eyesClient() const override { return eyes; }
};

class Page {
  public:
    explicit Page(std::string separator);
    ~Page();
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

    // The table of controls: every control's name, kind, caption, group box and page, range,
    // steps, hint and partner; and the pages in their order.
    std::string table() const;
    // One control's text, position, tick and enabled state.
    std::string values(int control) const;

    // The start without a stored settings file, and with one (the text the page last kept).
    std::string start();
    std::string loadSettings(const std::string &bytes, bool byUser);
    // A settings file the user opens: refused whole, with the program's message, when it is not
    // a settings file of the program's or is too large; the settings stay as they are then.
    std::string openSettings(const std::string &bytes, const std::string &name);
    std::size_t settingsLimit() const;
    // The settings as the program writes its settings file.
    std::string settingsFile() const;

    std::string setText(int control, const std::string &text);
    std::string setPosition(int control, int position);
    std::string setTicked(int control, bool ticked);
    std::string clickCaption(int control);
    // Where one of the user's steps begins and ends, for undo: an edit's while it has the focus,
    // any other control's at each key or press.
    void beginStep() { program_->history().begin(); }
    void endStep() { program_->history().end(); }
    std::string undo();
    std::string redo();
    // Both pictures drawn again as they stand, as the benchmark draws them: the postures, the
    // display, the eye view. The failure's message, or nothing.
    std::string chain();

    // The sizes of the display's and the eye view's canvases; a picture whose size changes is
    // redrawn, as a resized window is.
    std::string resize(int displayWidth, int displayHeight, int eyesWidth, int eyesHeight);

    // An export to NAME.pla and NAME.epi (and the CSV tables when CSV), as the display's key "s"
    // makes one; an empty name is the save dialog cancelled.
    std::string exportAs(const std::string &name, bool csv);
    // The files of the last answer, by their index there, until dropped.
    const std::string &file(std::size_t index) const;
    void dropFiles();

    // A picture's pixels as RGBA bytes, row after row, for the canvas.
    const std::uint32_t *pixels(bool display);
    int width(bool display) const;
    int height(bool display) const;
    static const char *title(bool display);

  private:
    struct Download {
        std::string name;
        std::string type;
        std::string bytes;
    };
    template <class Action> std::string run(Action &&action, bool byUser);
    std::string answer(const std::exception_ptr &error, bool byUser);
    unsigned long displayRepaints_ = 0, eyesRepaints_ = 0;
    bool refused_ = false;
    void rememberPlaces(const format::SettingsDocument &document);

    std::unique_ptr<PageProgram> program_;
    std::set<int> changed_;
    std::size_t watch_ = 0;
    std::vector<Download> downloads_;
    std::vector<std::uint32_t> rgba_;
    chain::WindowPlaces places_;
};

} // namespace quelm::web
