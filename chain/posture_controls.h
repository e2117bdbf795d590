#pragma once

#include "chain/controls.h"

#include <array>

namespace quelm::chain {

// One row of a posture: a version or a vergence in degrees, shown by a read-only edit and set by
// the scroll bar beside it in half degrees.
struct PostureRow {
    Ctl edit;
    Ctl scroll;
};

// The controls of one posture of the eyes: the current one on the Eye Position page, the
// reference on the Reference page. The two pages are twins; everything that treats a posture
// (the pages' rows, the angle computation, the copy into the reference, the settings file)
// reads its controls from here.
struct PostureControls {
    PostureRow horVersion, horVergence, verVersion, verVergence, torVersion, torVergence;
    // The torsion law: Donders' law or free torsion, and where Donders' law stands between
    // Listing's law and L2 (the scroll bar and the label that shows its value).
    Ctl useDonders, custom, pickDonders, dondersAmount;

    // The rows in the order of the page, which is also the order of the settings file and of the
    // copy into the reference.
    constexpr std::array<PostureRow, 6> rows() const
    {
        return {horVersion, horVergence, verVersion, verVergence, torVersion, torVergence};
    }
};

inline constexpr PostureControls currentPosture{
    .horVersion = {Ctl::HorVer, Ctl::HVScroll},
    .horVergence = {Ctl::HorVrg, Ctl::HGScroll},
    .verVersion = {Ctl::VerVer, Ctl::VVScroll},
    .verVergence = {Ctl::VerVrg, Ctl::VGScroll},
    .torVersion = {Ctl::TorVer, Ctl::TVScroll},
    .torVergence = {Ctl::TorVrg, Ctl::TGScroll},
    .useDonders = Ctl::UseDonders,
    .custom = Ctl::Custom,
    .pickDonders = Ctl::PickDonders,
    .dondersAmount = Ctl::DondersAmount,
};

inline constexpr PostureControls referencePosture{
    .horVersion = {Ctl::CSHorVer, Ctl::CSHVScroll},
    .horVergence = {Ctl::CSHorVrg, Ctl::CSHGScroll},
    .verVersion = {Ctl::CSVerVer, Ctl::CSVVScroll},
    .verVergence = {Ctl::CSVerVrg, Ctl::CSVGScroll},
    .torVersion = {Ctl::CSTorVer, Ctl::CSTVScroll},
    .torVergence = {Ctl::CSTorVrg, Ctl::CSTGScroll},
    .useDonders = Ctl::CSUseDonders,
    .custom = Ctl::CSCustom,
    .pickDonders = Ctl::CSPickDonders,
    .dondersAmount = Ctl::CSDondersAmount,
};

} // namespace quelm::chain
