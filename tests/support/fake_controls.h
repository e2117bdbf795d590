#pragma once

#include "chain/controls.h"
#include "format/number_format.h"

#include <QList>

#include <array>
#include <functional>
#include <vector>

// Plain values behind the Controls interface, for tests of the core without widgets. Starts
// with the texts, ticks and positions that the program shows without a settings file.
class FakeControls : public Controls {
  public:
    FakeControls()
    {
        for (Ctl c :
             {Ctl::HorVer, Ctl::HorVrg, Ctl::VerVer, Ctl::VerVrg, Ctl::TorVer, Ctl::TorVrg, Ctl::CSHorVer,
              Ctl::CSHorVrg, Ctl::CSVerVer, Ctl::CSVerVrg, Ctl::CSTorVer, Ctl::CSTorVrg, Ctl::PlaneY,
              Ctl::PlaneZ, Ctl::PlaneAH, Ctl::PlaneAV, Ctl::PlaneAT, Ctl::CyclSlantH, Ctl::CyclSlantV})
            set(c, "0");
        for (Ctl c : {Ctl::MagLEX, Ctl::MagLEY, Ctl::MagREX, Ctl::MagREY, Ctl::dFactor}) set(c, "1");
        set(Ctl::Magni, "5");
        set(Ctl::PlaneX, "11");
        set(Ctl::targetPlaneWidth, "5");
        set(Ctl::targetPlaneHeight, "5");
        set(Ctl::targetPlaneNumX, "11");
        set(Ctl::targetPlaneNumY, "11");
        set(Ctl::PlaneDH, "25");
        set(Ctl::PlaneDV, "25");
        set(Ctl::dEpipolar, "5");
        set(Ctl::SquareDist, "18");
        for (Ctl c : {Ctl::UseDonders, Ctl::CSUseDonders, Ctl::DrEpiLin, Ctl::DrDots, Ctl::DrDisp,
                      Ctl::ShowPlane, Ctl::DrAlignX, Ctl::DrAlignY, Ctl::UseHH})
            tick(c, true);
        pos(Ctl::PlaneXScroll, 44);
        pos(Ctl::SetScale, 300);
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
        if (c == Ctl::UseHH && t) ticks_[index(Ctl::UseFick)] = false;
        if (c == Ctl::UseFick && t) ticks_[index(Ctl::UseHH)] = false;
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
