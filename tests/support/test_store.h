#pragma once

#include "chain/control_store.h"
#include "chain/control_values.h"
#include "chain/controls.h"
#include "format/fixed_number.h"
#include "support/store_text.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

// A control's value in the store as the settings file writes it: a position, a tick as 1 or 0, a
// text.
inline QString shownValue(const quelm::chain::ControlStore &c, quelm::chain::Ctl control)
{
    using quelm::chain::ValueKind;
    switch (quelm::chain::controlEntry(control).kind) {
    case ValueKind::Position:
        return QString::number(c.position(control));
    case ValueKind::Tick:
    case ValueKind::Choice:
        return c.ticked(control) ? "1" : "0";
    default:
        return qText(c, control);
    }
}

// The store as a test of the core arranges it: it starts with the texts, ticks and positions that
// the program shows without a settings file, and keeps every change made through it after the
// arranging (set, tick, pos), in order, for tests that check what a step wrote. A copy takes the
// values and the writes so far.
class TestStore : public quelm::chain::ControlStore {
  public:
    explicit TestStore(std::string separator = ".") : ControlStore(std::move(separator), Start::Defaults)
    {
        attach();
    }
    TestStore(const TestStore &other) : ControlStore(other), writes(other.writes) { attach(); }

    // For arranging a test: the change is neither kept among the writes nor reacted to.
    void set(quelm::chain::Ctl c, const QString &t)
    {
        arrange([&] { ControlStore::setText(c, t.toStdString()); });
    }
    void tick(quelm::chain::Ctl c, bool t)
    {
        arrange([&] { setTicked(c, t); });
    }
    void pos(quelm::chain::Ctl c, int p)
    {
        arrange([&] { setPosition(c, p); });
    }

    QString text(quelm::chain::Ctl c) const { return qText(*this, c); }
    using ControlStore::setText;
    void setText(quelm::chain::Ctl c, const QString &t) { ControlStore::setText(c, t.toStdString()); }

    // A horizontal vergence as the page shows it: the text in degrees, the scroll bar in half degrees.
    void setHorizontalVergence(int halfDegrees)
    {
        set(quelm::chain::Ctl::HorVrg,
            QString::fromStdString(quelm::format::formatFixed("00.0", halfDegrees / 2.0, ".")));
        pos(quelm::chain::Ctl::HGScroll, halfDegrees);
    }

    // Run after every change made through the store (a stand-in for the pages' reactions).
    std::function<void(quelm::chain::Ctl)> onChange;

    struct Write {
        quelm::chain::Ctl control;
        QString text;
    };
    std::vector<Write> writes;
    QList<quelm::chain::Ctl> writtenControls() const
    {
        QList<quelm::chain::Ctl> out;
        for (const Write &w : writes) out << w.control;
        return out;
    }

  private:
    void attach()
    {
        watch([this](quelm::chain::Ctl c, quelm::chain::Aspect aspect) {
            if (arranging_) return;
            switch (aspect) {
            case quelm::chain::Aspect::Text:
                writes.push_back({c, qText(*this, c)});
                break;
            case quelm::chain::Aspect::Position:
                writes.push_back({c, QString::number(position(c))});
                break;
            case quelm::chain::Aspect::Tick:
                writes.push_back({c, ticked(c) ? "1" : "0"});
                break;
            case quelm::chain::Aspect::Enabled:
                break;
            }
        });
        setReaction([this](quelm::chain::Ctl c) {
            if (onChange && !arranging_) onChange(c);
        });
    }
    template <class F> void arrange(F f)
    {
        arranging_ = true;
        f();
        arranging_ = false;
    }
    bool arranging_ = false;
};
