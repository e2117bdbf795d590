#pragma once

#include "chain/control_values.h"
#include "chain/controls.h"
#include "format/number_format.h"

#include <QList>

#include <array>
#include <functional>
#include <vector>

// Plain values behind the Controls interface, for tests of the core without widgets. Starts
// with the texts, ticks and positions that the program shows without a settings file, from the
// table of controls.
class FakeControls : public Controls {
  public:
    FakeControls()
    {
        for (const ControlValue &v : controlTable()) {
            set(v.control, defaultText(v.control));
            tick(v.control, defaultNumber(v.control) != 0);
            pos(v.control, defaultNumber(v.control));
        }
    }

    // Direct access for arranging a test; no notification.
    void set(Ctl c, const QString &t) { texts_[index(c)] = t; }
    void tick(Ctl c, bool t) { ticks_[index(c)] = t; }
    void pos(Ctl c, int p) { positions_[index(c)] = p; }

    // A horizontal vergence as the page shows it: the text in degrees, the scroll bar in half degrees.
    void setHorizontalVergence(int halfDegrees)
    {
        set(Ctl::HorVrg, formatFloat("00.0", halfDegrees / 2.0));
        pos(Ctl::HGScroll, halfDegrees);
    }

    // Every write through the interface, in order, for tests that check what a step wrote.
    struct Write {
        Ctl control;
        QString text;
    };
    std::vector<Write> writes;
    QList<Ctl> writtenControls() const
    {
        QList<Ctl> out;
        for (const Write &w : writes) out << w.control;
        return out;
    }
    // Called after every write through the interface (a stand-in for a change handler).
    std::function<void(Ctl)> onChange;

    QString text(Ctl c) const override { return texts_[index(c)]; }
    void setText(Ctl c, const QString &t) override
    {
        if (texts_[index(c)] == t) return;
        texts_[index(c)] = t;
        writes.push_back({c, t});
        if (onChange) onChange(c);
    }
    bool ticked(Ctl c) const override { return ticks_[index(c)]; }
    void setTicked(Ctl c, bool t) override
    {
        if (ticks_[index(c)] == t) return;
        ticks_[index(c)] = t;
        // Selecting a radio button clears its partner, without notification.
        if (const ControlValue &v = controlEntry(c); v.kind == ValueKind::Choice && t)
            ticks_[index(v.partner)] = false;
        writes.push_back({c, t ? "1" : "0"});
        if (onChange) onChange(c);
    }
    int position(Ctl c) const override { return positions_[index(c)]; }
    void setPosition(Ctl c, int p) override
    {
        if (positions_[index(c)] == p) return;
        positions_[index(c)] = p;
        writes.push_back({c, QString::number(p)});
        if (onChange) onChange(c);
    }

  private:
    static std::size_t index(Ctl c) { return static_cast<std::size_t>(c); }
    std::array<QString, static_cast<std::size_t>(Ctl::Count)> texts_{};
    std::array<bool, static_cast<std::size_t>(Ctl::Count)> ticks_{};
    std::array<int, static_cast<std::size_t>(Ctl::Count)> positions_{};
};
