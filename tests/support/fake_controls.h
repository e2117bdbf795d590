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
class FakeControls : public quelm::chain::Controls {
  public:
    FakeControls()
    {
        for (const quelm::chain::ControlValue &v : quelm::chain::controlTable()) {
            set(v.control, quelm::chain::defaultText(v.control));
            tick(v.control, quelm::chain::defaultNumber(v.control) != 0);
            pos(v.control, quelm::chain::defaultNumber(v.control));
        }
    }

    // Direct access for arranging a test; no notification.
    void set(quelm::chain::Ctl c, const QString &t) { texts_[index(c)] = t; }
    void tick(quelm::chain::Ctl c, bool t) { ticks_[index(c)] = t; }
    void pos(quelm::chain::Ctl c, int p) { positions_[index(c)] = p; }

    // A horizontal vergence as the page shows it: the text in degrees, the scroll bar in half degrees.
    void setHorizontalVergence(int halfDegrees)
    {
        set(quelm::chain::Ctl::HorVrg, quelm::format::formatFloat("00.0", halfDegrees / 2.0));
        pos(quelm::chain::Ctl::HGScroll, halfDegrees);
    }

    // Every write through the interface, in order, for tests that check what a step wrote.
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
    // Called after every write through the interface (a stand-in for a change handler).
    std::function<void(quelm::chain::Ctl)> onChange;

    QString text(quelm::chain::Ctl c) const override { return texts_[index(c)]; }
    void setText(quelm::chain::Ctl c, const QString &t) override
    {
        if (texts_[index(c)] == t) return;
        texts_[index(c)] = t;
        writes.push_back({c, t});
        if (onChange) onChange(c);
    }
    bool ticked(quelm::chain::Ctl c) const override { return ticks_[index(c)]; }
    void setTicked(quelm::chain::Ctl c, bool t) override
    {
        if (ticks_[index(c)] == t) return;
        ticks_[index(c)] = t;
        // Selecting a radio button clears its partner, without notification.
        if (const quelm::chain::ControlValue &v = quelm::chain::controlEntry(c);
            v.kind == quelm::chain::ValueKind::Choice && t)
            ticks_[index(v.partner)] = false;
        writes.push_back({c, t ? "1" : "0"});
        if (onChange) onChange(c);
    }
    int position(quelm::chain::Ctl c) const override { return positions_[index(c)]; }
    void setPosition(quelm::chain::Ctl c, int p) override
    {
        if (positions_[index(c)] == p) return;
        positions_[index(c)] = p;
        writes.push_back({c, QString::number(p)});
        if (onChange) onChange(c);
    }

  private:
    static std::size_t index(quelm::chain::Ctl c) { return static_cast<std::size_t>(c); }
    std::array<QString, static_cast<std::size_t>(quelm::chain::Ctl::Count)> texts_{};
    std::array<bool, static_cast<std::size_t>(quelm::chain::Ctl::Count)> ticks_{};
    std::array<int, static_cast<std::size_t>(quelm::chain::Ctl::Count)> positions_{};
};
