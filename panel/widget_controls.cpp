#include "panel/widget_controls.h"

#include "chain/control_values.h"
#include "format/shown_text.h"
#include "panel/guard.h"
#include "panel/hint.h"
#include "panel/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

namespace quelm::panel {

using namespace quelm::chain;
using namespace quelm::format;

namespace {

// A field shows at most this many characters of its text: a line edit lays out all it holds, and a
// value read from a file may be megabytes. A longer text stays whole in the store and the file,
// the field showing its beginning, until the user edits the field, which makes its text what the
// field then holds.
constexpr qsizetype shownLength = 65536;

} // namespace

WidgetControls::WidgetControls(ControlStore &store)
    : store_(store), watcher_(store.watch([this](Ctl name, Aspect aspect) { show(name, aspect); }))
{
}

WidgetControls::~WidgetControls()
{
    store_.unwatch(watcher_);
}

void WidgetControls::bind(Ctl name, QWidget *widget)
{
    widgets_[static_cast<std::size_t>(name)] = widget;
    // A message about its text names the field by the caption the user knows it by.
    const ControlValue &v = controlEntry(name);
    if (v.caption) widget->setAccessibleName(QString::fromUtf8(v.caption));
    if (v.hintText)
        setHint(widget, QString::fromUtf8(v.hintText), v.hintShown ? HintShown::yes : HintShown::no);
    for (Aspect aspect : {Aspect::Text, Aspect::Position, Aspect::Tick, Aspect::Enabled}) show(name, aspect);
    ControlStore &store = store_;
    // Through the boundary as the user's own action; nested in a change of the program's, the
    // failure goes back to whoever made it (set_value.h).
    auto user = [](auto body) { guard::run(body, guard::Cause::User); };
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [=, &store](const QString &text) {
            user([&] { store.setText(name, text.toStdString()); });
        });
    } else if (auto *bar = qobject_cast<QScrollBar *>(widget)) {
        QObject::connect(bar, &QScrollBar::valueChanged, bar,
                         [=, &store](int position) { user([&] { store.setPosition(name, position); }); });
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QObject::connect(button, &QAbstractButton::toggled, button,
                         [=, &store](bool on) { user([&] { store.setTicked(name, on); }); });
    }
}

void WidgetControls::show(Ctl name, Aspect aspect) const
{
    QWidget *w = widget(name);
    if (!w) return;
    const QSignalBlocker quiet(w);
    switch (aspect) {
    case Aspect::Text: {
        const ValueKind kind = controlEntry(name).kind;
        if (kind != ValueKind::Number && kind != ValueKind::WholeNumber) return;
        const QString text = QString::fromStdString(shownText(store_.text(name), shownLength));
        // The user's own edit is in the field already; setting it again would move the cursor.
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (edit->text() != text) edit->setText(text);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            label->setText(text);
        }
        return;
    }
    case Aspect::Position:
        if (auto *bar = qobject_cast<QScrollBar *>(w)) bar->setValue(store_.position(name));
        return;
    case Aspect::Tick:
        if (auto *button = qobject_cast<QAbstractButton *>(w)) button->setChecked(store_.ticked(name));
        return;
    case Aspect::Enabled:
        w->setEnabled(store_.enabled(name));
        return;
    }
}

} // namespace quelm::panel
