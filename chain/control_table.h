#pragma once

namespace quelm::chain {

// Every control of the control panel, one row each, page by page; the controls the settings file
// holds stand in the order of the file. `Ctl` is made from the first column; the second says what
// the control is, built in chain/control_values.cpp:
//
//   edit(unit, text)            a text that the settings file does not hold, and its start
//   label(unit)                 a text that a scroll bar writes; it starts as the bar shows its start
//   box(tick)                   a check box that the settings file does not hold
//   bar(section, key, unit, minimum, maximum, position, shows, pattern)
//                               a scroll bar, its range and default, and the text it writes beside
//                               it (the position in the unit, formatted with the pattern)
//   tick(section, key, default) a check box
//   radio(section, key, partner, default)
//                               one of a pair of radio buttons
//   number(section, key, unit, default), wholeNumber(section, key, unit, default)
//                               an edit that the user types into
//
// `.startingAt(value)` gives the form's start where it differs from the settings file's default
// (the form builds the window with it; without a file the default then replaces it), `.orEmpty()`
// an edit whose empty text has a meaning of its own, `.paging(step)` a scroll bar's page step
// other than 8, `.disabledAtStart()` a control that the form starts disabled, `.field(caption,
// group, page)` where a control stands on the form and the caption it shows (an edit's is the
// caption beside it), `.hint(text)` its hint (`.quietHint` one that the toolkit does not pop up),
// and `.describedAs(words)` what a key sets, for the reference of the keys that quelm-keys makes (the
// manual page of quelm-render and docs/settings.md).
//
// Adding a control: its row here, its widget on its page.

// clang-format off
#define QUELM_CONTROLS(X)                                                                                                     \
    /* Eye Position page */                                                                                                   \
    X(HorVer,        edit(Unit::Degrees, "0").field("Version", horizontalGroup, eyePage))                                     \
    X(HVScroll,      bar(eyes, "HV", Unit::HalfDegrees, -80, 80, 0, Ctl::HorVer, "00.0")                                      \
        .describedAs("horizontal version, positive to the subject's left").hint("Set horizontal version"))                    \
    X(HorVrg,        edit(Unit::Degrees, "0").field("Vergence", horizontalGroup, eyePage))                                    \
    X(HGScroll,      bar(eyes, "HG", Unit::HalfDegrees, 0, 80, 0, Ctl::HorVrg, "00.0")                                        \
        .describedAs("horizontal vergence (convergence only)").hint("Set horizontal vergence"))                               \
    X(VerVer,        edit(Unit::Degrees, "0").field("Version", verticalGroup, eyePage))                                       \
    X(VVScroll,      bar(eyes, "VV", Unit::HalfDegrees, -80, 80, 0, Ctl::VerVer, "00.0")                                      \
        .describedAs("vertical version, positive downwards").hint("Set vertical version"))                                    \
    X(VerVrg,        edit(Unit::Degrees, "0").field("Vergence", verticalGroup, eyePage))                                      \
    X(VGScroll,      bar(eyes, "VG", Unit::HalfDegrees, -80, 80, 0, Ctl::VerVrg, "00.0")                                      \
        .describedAs("vertical vergence").hint("Set vertical vergence"))                                                      \
    X(TorVer,        edit(Unit::Degrees, "0").field("Version", torsionalGroup, eyePage))                                      \
    X(TVScroll,      bar(eyes, "TV", Unit::HalfDegrees, -180, 180, 0, Ctl::TorVer, "00.0").disabledAtStart()                  \
        .describedAs("torsional version, positive with the top of the eye to the subject's right")                            \
        .hint("Set torsional version"))                                                                                       \
    X(TorVrg,        edit(Unit::Degrees, "0").field("Vergence", torsionalGroup, eyePage))                                     \
    X(TGScroll,      bar(eyes, "TG", Unit::HalfDegrees, -180, 180, 0, Ctl::TorVrg, "00.0").disabledAtStart()                  \
        .describedAs("torsional vergence").hint("Set torsional vergence"))                                                    \
    X(UseDonders,    radio(eyes, "use_donders", Ctl::Custom, true)                                                            \
        .describedAs("Donders' law selected (\"Donder's Law:\")").field("Donder's Law:", torsionalGroup, eyePage))            \
    X(PickDonders,   bar(eyes, "pick_donders", Unit::Hundredths, 0, 100, 0, Ctl::DondersAmount, "0.00").paging(1)             \
        .describedAs("where Donders' law stands, from Listing's law (0) to L2 (100)"))                                        \
    X(Custom,        radio(eyes, "custom", Ctl::UseDonders, false)                                                            \
        .describedAs("free torsion selected (\"Free Torsion\")").field("Free Torsion", torsionalGroup, eyePage))              \
    X(DondersAmount, label(Unit::None))                                                                                       \
    X(ActivateMag,   box(false).field("Activate", magnificationGroup, eyePage))                                               \
    X(MagLEX,        edit(Unit::Factor, "1").disabledAtStart().field("Left Eye X", magnificationGroup, eyePage))              \
    X(MagLEY,        edit(Unit::Factor, "1").disabledAtStart().field("Left Eye Y", magnificationGroup, eyePage))              \
    X(MagREX,        edit(Unit::Factor, "1").disabledAtStart().field("Right Eye X", magnificationGroup, eyePage))             \
    X(MagREY,        edit(Unit::Factor, "1").disabledAtStart().field("Right Eye Y", magnificationGroup, eyePage))             \
    /* Reference page */                                                                                                      \
    X(CSHorVer,        edit(Unit::Degrees, "0").field("Version", horizontalGroup, referencePage))                             \
    X(CSHVScroll,      bar(reference, "CSHV", Unit::HalfDegrees, -80, 80, 0, Ctl::CSHorVer, "00.0")                           \
        .describedAs("the reference's horizontal version").hint("Set horizontal version"))                                    \
    X(CSHorVrg,        edit(Unit::Degrees, "0").field("Vergence", horizontalGroup, referencePage))                            \
    X(CSHGScroll,      bar(reference, "CSHG", Unit::HalfDegrees, 0, 80, 0, Ctl::CSHorVrg, "00.0")                             \
        .describedAs("the reference's horizontal vergence").hint("Set horizontal vergence"))                                  \
    X(CSVerVer,        edit(Unit::Degrees, "0").field("Version", verticalGroup, referencePage))                               \
    X(CSVVScroll,      bar(reference, "CSVV", Unit::HalfDegrees, -80, 80, 0, Ctl::CSVerVer, "00.0")                           \
        .describedAs("the reference's vertical version").hint("Set vertical version"))                                        \
    X(CSVerVrg,        edit(Unit::Degrees, "0").field("Vergence", verticalGroup, referencePage))                              \
    X(CSVGScroll,      bar(reference, "CSVG", Unit::HalfDegrees, -80, 80, 0, Ctl::CSVerVrg, "00.0")                           \
        .describedAs("the reference's vertical vergence").hint("Set vertical vergence"))                                      \
    X(CSTorVer,        edit(Unit::Degrees, "0").field("Version", torsionalGroup, referencePage))                              \
    X(CSTVScroll,      bar(reference, "CSTV", Unit::HalfDegrees, -180, 180, 0, Ctl::CSTorVer, "00.0").disabledAtStart()       \
        .describedAs("the reference's torsional version").hint("Set torsional version"))                                      \
    X(CSTorVrg,        edit(Unit::Degrees, "0").field("Vergence", torsionalGroup, referencePage))                             \
    X(CSTGScroll,      bar(reference, "CSTG", Unit::HalfDegrees, -180, 180, 0, Ctl::CSTorVrg, "00.0").disabledAtStart()       \
        .describedAs("the reference's torsional vergence").hint("Set torsional vergence"))                                    \
    X(CSUseDonders,    radio(reference, "CSuse_donders", Ctl::CSCustom, true)                                                 \
        .describedAs("Donders' law selected for the reference").field("Donder's Law:", torsionalGroup, referencePage))        \
    X(CSPickDonders,   bar(reference, "CSpick_donders", Unit::Hundredths, 0, 100, 0, Ctl::CSDondersAmount, "0.00").paging(1)  \
        .describedAs("where the reference's Donders' law stands, from Listing's law (0) to L2 (100)"))                        \
    X(CSCustom,        radio(reference, "CScustom", Ctl::CSUseDonders, false)                                                 \
        .describedAs("free torsion selected for the reference").field("Free Torsion", torsionalGroup, referencePage))         \
    X(CSDondersAmount, label(Unit::None))                                                                                     \
    X(UseCS,           tick(reference, "CSUseIt", false)                                                                      \
        .describedAs("the directions shown relative to the reference posture (\"Use It\")")                                   \
        .field("Use It", nullptr, referencePage))                                                                             \
    X(UnlockIt,        box(false).field("Unlock Reference Coordinate System", nullptr, referencePage))                        \
    X(CSEpipolar,      box(false).disabledAtStart()                                                                           \
        .field("Epipolar Coordinates (Change with eye position)", nullptr, referencePage))                                    \
    /* Target Plane page */                                                                                                   \
    X(PlaneX,            edit(Unit::Centimetres, "11").field("X", positionGroup, planePage))                                  \
    X(PlaneXScroll,      bar(plane, "plane_x", Unit::QuarterCentimetres, 0, 800, 44, Ctl::PlaneX, "00.0")                     \
        .describedAs("the distance of the plane's centre straight ahead"))                                                    \
    X(PlaneY,            edit(Unit::Centimetres, "0").field("Y", positionGroup, planePage))                                   \
    X(PlaneYScroll,      bar(plane, "plane_y", Unit::QuarterCentimetres, -800, 800, 0, Ctl::PlaneY, "00.0")                   \
        .describedAs("the plane's centre to the subject's right"))                                                            \
    X(PlaneZ,            edit(Unit::Centimetres, "0").field("Z", positionGroup, planePage))                                   \
    X(PlaneZScroll,      bar(plane, "plane_z", Unit::QuarterCentimetres, -800, 800, 0, Ctl::PlaneZ, "00.0")                   \
        .describedAs("the plane's centre downwards"))                                                                         \
    X(PlaneAH,           edit(Unit::Degrees, "0").field("Horizontal", orientationGroup, planePage))                           \
    X(PlaneAHScroll,     bar(plane, "plane_ah", Unit::Degrees, -90, 90, 0, Ctl::PlaneAH, "00.0")                              \
        .describedAs("the plane's horizontal orientation"))                                                                   \
    X(PlaneAV,           edit(Unit::Degrees, "0").field("Vertical", orientationGroup, planePage))                             \
    X(PlaneAVScroll,     bar(plane, "plane_av", Unit::Degrees, -90, 90, 0, Ctl::PlaneAV, "00.0")                              \
        .describedAs("the plane's vertical orientation"))                                                                     \
    X(PlaneAT,           edit(Unit::Degrees, "0").field("Torsional", orientationGroup, planePage))                            \
    X(PlaneATScroll,     bar(plane, "plane_at", Unit::Degrees, -90, 90, 0, Ctl::PlaneAT, "00.0")                              \
        .describedAs("the plane's torsional orientation"))                                                                    \
    X(targetPlaneWidth,  number(plane, "plane_width", Unit::Centimetres, "5")                                                 \
        .describedAs("half the plane's width (\"Width\")").field("Width", compositionGroup, planePage)                        \
        .quietHint("Horizontal size of plane in cm"))                                                                         \
    X(targetPlaneHeight, number(plane, "plane_height", Unit::Centimetres, "5")                                                \
        .describedAs("half the plane's height (\"Height\")").field("Height", compositionGroup, planePage)                     \
        .quietHint("Vertical size of plane in cm"))                                                                           \
    X(targetPlaneNumX,   wholeNumber(plane, "plane_num_x", Unit::Count, "11").startingAt("10").orEmpty()                      \
        .describedAs("the number of dot columns (\"# Dots Hor\"); empty or below 2: no dots")                                 \
        .field("# Dots Hor", compositionGroup, planePage).quietHint("Number of dots in horizontal direction"))                \
    X(targetPlaneNumY,   wholeNumber(plane, "plane_num_y", Unit::Count, "11").startingAt("10").orEmpty()                      \
        .describedAs("the number of dot rows (\"# Dots Ver\"); empty or below 2: no dots")                                    \
        .field("# Dots Ver", compositionGroup, planePage).quietHint("Number of dots in vertical direction"))                  \
    X(FixationLock,      tick(plane, "fixtion_lock", false)                                                                   \
        .describedAs("the plane's centre kept at the fixation point (\"Lock position to fixation\")")                         \
        .field("Lock position to fixation", alignmentGroup, planePage)                                                        \
        .hint("Keep the center of the target plane at the fixation targett"))                                                 \
    X(SlantAdjust,       tick(plane, "slant_adjust", false)                                                                   \
        .describedAs("the plane kept facing the cyclopean gaze (\"Cyclopean gaze slant\")")                                   \
        .field("Cyclopean gaze slant", alignmentGroup, planePage)                                                             \
        .hint("Set the oriantation of the target plane to be orthogonal to cyclopean gaze"))                                  \
    X(WidthAdjust,       tick(plane, "width_adjust", false)                                                                   \
        .describedAs("the plane's angular size kept at every distance (\"Adjust width to\")")                                 \
        .field("Adjust width to", alignmentGroup, planePage)                                                                  \
        .hint("Keep angular width of target plane constant over different distances"))                                        \
    X(dFactor,           number(plane, "dFactor", Unit::Factor, "1").disabledAtStart()                                        \
        .describedAs("the fixation lock's distance factor").field("dFactor", alignmentGroup, planePage).hint(alignmentTip))   \
    X(CyclSlantH,        number(plane, "cycl_slant_h", Unit::Degrees, "0").orEmpty().disabledAtStart()                        \
        .describedAs("extra horizontal slant of the facing plane").field("Cyclopean gaze slant h", alignmentGroup, planePage) \
        .hint(alignmentTip))                                                                                                  \
    X(CyclSlantV,        number(plane, "cycl_slant_v", Unit::Degrees, "0").orEmpty().disabledAtStart()                        \
        .describedAs("extra vertical slant of the facing plane").field("Cyclopean gaze slant v", alignmentGroup, planePage)   \
        .hint(alignmentTip))                                                                                                  \
    X(PlaneDH,           wholeNumber(plane, "plane_dh", Unit::Degrees, "25").orEmpty().disabledAtStart()                      \
        .describedAs("the angular width kept").field("Adjust width to dh", alignmentGroup, planePage).hint(alignmentTip))     \
    X(PlaneDV,           wholeNumber(plane, "plane_dv", Unit::Degrees, "25").orEmpty().disabledAtStart()                      \
        .describedAs("the angular height kept").field("Adjust width to dv", alignmentGroup, planePage).hint(alignmentTip))    \
    X(MakeCircles,       box(false).field("Circles", nullptr, planePage))                                                     \
    /* Options page */                                                                                                        \
    X(DrEpiLin,      tick(options, "dr_epi_lin", true)                                                                        \
        .describedAs("epipolar lines shown").field("Epipolar Lines", itemsGroup, optionsPage))                                \
    X(DrDisp,        tick(options, "dr_epi_disp", true).startingAt(false)                                                     \
        .describedAs("the epipolar dots' disparity traces shown").field("Disparity traces", itemsGroup, optionsPage))         \
    X(DrDots,        tick(options, "dr_epi_dots", true).startingAt(false)                                                     \
        .describedAs("epipolar dots shown").field("Epipolar Dots", itemsGroup, optionsPage))                                  \
    X(ShowPlane,     tick(options, "show_plane", true)                                                                        \
        .describedAs("the target plane shown").field("Target Plane", itemsGroup, optionsPage))                                \
    X(ShowPlaneDisp, tick(options, "show_plane_disp", false)                                                                  \
        .describedAs("the target plane's disparity traces shown").field("Disparity traces", itemsGroup, optionsPage))         \
    X(WriteFile,     box(false).field("Write File", itemsGroup, optionsPage))                                                 \
    X(DrAlignX,      tick(options, "dr_align_x", true)                                                                        \
        .describedAs("the epipolar lines aligned with an eye's horizontal")                                                   \
        .field("Align with left eye's horizontal", epipolarGroup, optionsPage))                                               \
    X(DrAlignY,      tick(options, "dr_align_y", true)                                                                        \
        .describedAs("the epipolar lines aligned with an eye's vertical")                                                     \
        .field("Align with left eye's vertical", epipolarGroup, optionsPage))                                                 \
    X(UseFick,       radio(options, "use_fick", Ctl::UseHH, false)                                                            \
        .describedAs("Fick coordinates selected").field("Fick", displayGroup, optionsPage))                                   \
    X(UseHH,         radio(options, "use_hh", Ctl::UseFick, true).startingAt(false)                                           \
        .describedAs("HH coordinates selected").field("HH", displayGroup, optionsPage))                                       \
    X(dEpipolar,     number(options, "d_epipolar", Unit::Degrees, "5")                                                        \
        .describedAs("the angle between successive epipolar lines")                                                           \
        .field("Vertical angle between lines", epipolarGroup, optionsPage))                                                   \
    X(SetScale,      bar(options, "setscale", Unit::Sixtieths, 60, 600, 300, Ctl::Magni, "#0.00").paging(1)                   \
        .describedAs("the display's scale"))                                                                                  \
    X(Magni,         edit(Unit::Factor, "5").field("Scale", displayGroup, optionsPage))                                       \
    X(DrSquares,     tick(options, "dr_squares", false)                                                                       \
        .describedAs("coordinate squares shown").field("Show coordinate squares", displayGroup, optionsPage))                 \
    X(SquareDist,    wholeNumber(options, "d_square_dist", Unit::Degrees, "18")                                               \
        .describedAs("the spacing of the coordinate squares").field("Show coordinate squares", displayGroup, optionsPage))    \

// The settings file's keys that are no control: where the windows stand, in pixels of outer
// rectangles, each with the settings file's default and the form's start.
//   X(name, key, default, start, about)
#define QUELM_PLACEMENTS(X)                                                                                                   \
    X(MainTop,       "main_top",       100, 106, "the top of the control window's frame")                                     \
    X(MainLeft,      "main_left",      200, 196, "the left of the control window's frame")                                    \
    X(DisplayWidth,  "display_width",  600, 635, "the width of the geometry display, frame included")                         \
    X(DisplayHeight, "display_height", 600, 594, "the height of the geometry display, frame included")
// clang-format on

} // namespace quelm::chain
