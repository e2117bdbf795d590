/*
 * Turns a change of one control into its consequences for the others, the angles and the pictures.
 * The store calls react() with the control that changed, and react() passes it to a handler in one
 * of four groups, which writes further controls, recomputes angles or redraws through the shell.
 * Writing a control can start a reaction of its own before the write returns, so handlers also run
 * nested inside one another. The order of the writes within a handler therefore matters, and a
 * value equal to the old one ends a chain.
 */
#include "chain/reactions.h"

#include "chain/control_values.h"
#include "chain/controls.h"
#include "chain/posture_controls.h"
#include "chain/program_state.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quelm::chain {

namespace {

// The text a scroll bar writes beside it for its position.
void showPosition(ControlStore &c, Ctl scroll, int position)
{
    // The table entry names the text that belongs to the bar. Where that text has a case in
    // react(), this call may return only after a whole recomputation and repaint.
    c.setText(controlEntry(scroll).shows, shownText(scroll, position, c.separator()));
}

void enable(ControlStore &c, std::initializer_list<Ctl> controls, bool enabled)
{
    for (Ctl control : controls) c.setEnabled(control, enabled);
}

// The orientation the display last wrote, as a whole-degree scroll position (halves to even). It
// is clamped to the bar's range here, as the bar would clamp it, so a far value never overflows.
int wholeDegrees(const ControlStore &c, Ctl edit, Ctl bar)
{
    const ScrollRange range = scrollRange(bar);
    // In the default rounding mode 12.5 becomes 12 and 13.5 becomes 14. The clamping is done in
    // double, because casting a value outside the range of int is undefined.
    const double value =
        std::clamp(std::nearbyint(readFloat(c, edit)), double(range.minimum), double(range.maximum));
    return static_cast<int>(value);
}

} // namespace

// Eye Position

void EyePositionReactions::HVScrollChange(int position)
{
    // A move of the bar takes two steps: the text written here changes HorVer, and that change
    // runs HorVerChange, which computes and draws. The handlers of the other posture bars work the
    // same way.
    showPosition(shell_.controls(), Ctl::HVScroll, position);
}
void EyePositionReactions::HGScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::HGScroll, position);
}
void EyePositionReactions::VVScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::VVScroll, position);
}
void EyePositionReactions::VGScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::VGScroll, position);
}
void EyePositionReactions::TVScrollChange(int position)
{
    // L2Click lets the torsion edits notify only while Custom is ticked; otherwise the new text is
    // shown and HorVerChange does not run.
    showPosition(shell_.controls(), Ctl::TVScroll, position);
}
void EyePositionReactions::TGScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::TGScroll, position);
}
void EyePositionReactions::Label4Click()
{
    // The bar is reset rather than the edit, so that both stay in step: the moved bar writes the
    // text, and a bar already at 0 starts nothing.
    shell_.controls().setPosition(Ctl::HVScroll, 0);
}
void EyePositionReactions::Label5Click()
{
    shell_.controls().setPosition(Ctl::HGScroll, 0);
}
void EyePositionReactions::Label1Click()
{
    shell_.controls().setPosition(Ctl::VVScroll, 0);
}
void EyePositionReactions::Label2Click()
{
    shell_.controls().setPosition(Ctl::VGScroll, 0);
}
void EyePositionReactions::Label3Click()
{
    shell_.controls().setPosition(Ctl::TVScroll, 0);
}
void EyePositionReactions::Label6Click()
{
    shell_.controls().setPosition(Ctl::TGScroll, 0);
}

void EyePositionReactions::HorVerChange()
{
    shell_.computeHHAngles();
    // The reference is brought up to date before the one repaint, so the new posture is not drawn
    // against the old reference.
    if (shell_.controls().ticked(Ctl::CSEpipolar)) copyIntoReference();
    // While ProgramCore::load holds both busy marks this paints nothing, and only the angles are
    // recomputed.
    shell_.FullRefresh();
}

// The reference follows the current posture: each copied position runs the Reference page's own
// chain, which, seeing copyingToReference, only recomputes the reference angles.
void EyePositionReactions::copyIntoReference()
{
    ControlStore &c = shell_.controls();
    // Held for the whole loop and cleared even if a step throws. Without it, six changed rows
    // could repaint both pictures up to six times.
    BusyMark copying(shell_.copyingToReference());
    const auto from = currentPosture.rows();
    const auto to = referencePosture.rows();
    // Both arrays have the order of rows(), so index i pairs a bar with its twin. Positions are
    // copied, not texts: 15 half degrees arrives as 15, and the reference bar writes its own 7.5.
    // A row that already agrees starts nothing.
    for (std::size_t i = 0; i < from.size(); ++i) c.setPosition(to[i].scroll, c.position(from[i].scroll));
}

void EyePositionReactions::L2Click()
{
    ControlStore &c = shell_.controls();
    const bool free = c.ticked(Ctl::Custom);
    // Set before the angles are computed, so that from here on a changed torsion text runs
    // HorVerChange only under free torsion.
    c.setNotifies(Ctl::TorVer, free);
    c.setNotifies(Ctl::TorVrg, free);
    c.setEnabled(Ctl::PickDonders, c.ticked(Ctl::UseDonders));
    shell_.computeHHAngles();
    shell_.refreshDisplay();
    enable(c, {Ctl::TorVrg, Ctl::TVScroll, Ctl::TorVer, Ctl::TGScroll}, free);
}

void EyePositionReactions::PickDondersChange(int position)
{
    ControlStore &c = shell_.controls();
    // The value goes to a label, DondersAmount, for which react() does nothing. Unlike the posture
    // bars, this handler must therefore compute and draw by itself.
    showPosition(c, Ctl::PickDonders, position);
    shell_.computeHHAngles();
    // A place on the Donders scale belongs to the law and not to free torsion, so the two torsion
    // bars are closed.
    c.setEnabled(Ctl::TVScroll, false);
    c.setEnabled(Ctl::TGScroll, false);
    shell_.refreshDisplay();
}

void EyePositionReactions::ActivateMagClick()
{
    ControlStore &c = shell_.controls();
    enable(c, {Ctl::MagLEX, Ctl::MagREX, Ctl::MagLEY, Ctl::MagREY}, c.ticked(Ctl::ActivateMag));
    // Ticking the box changes none of the four texts, so no edit would report a change; the
    // recomputation and the repaint are asked for directly.
    HorVerChange();
}

void EyePositionReactions::SetScaleChange(int position)
{
    showPosition(shell_.controls(), Ctl::SetScale, position);
}

// Reference

void ReferenceReactions::CSHVScrollChange(int position)
{
    // The text beside the bar carries the change on to CSHorVerChange, whether the bar was moved
    // by the user or by copyIntoReference.
    showPosition(shell_.controls(), Ctl::CSHVScroll, position);
}
void ReferenceReactions::CSHGScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::CSHGScroll, position);
}
void ReferenceReactions::CSVVScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::CSVVScroll, position);
}
void ReferenceReactions::CSVGScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::CSVGScroll, position);
}
void ReferenceReactions::CSTVScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::CSTVScroll, position);
}
void ReferenceReactions::CSTGScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::CSTGScroll, position);
}
void ReferenceReactions::Label27Click()
{
    shell_.controls().setPosition(Ctl::CSHVScroll, 0);
}
void ReferenceReactions::Label28Click()
{
    shell_.controls().setPosition(Ctl::CSHGScroll, 0);
}
void ReferenceReactions::Label29Click()
{
    shell_.controls().setPosition(Ctl::CSVVScroll, 0);
}
void ReferenceReactions::Label30Click()
{
    shell_.controls().setPosition(Ctl::CSVGScroll, 0);
}
void ReferenceReactions::Label31Click()
{
    shell_.controls().setPosition(Ctl::CSTVScroll, 0);
}
void ReferenceReactions::Label32Click()
{
    shell_.controls().setPosition(Ctl::CSTGScroll, 0);
}

// While the Eye Position page copies its posture in, only the reference is recomputed; that page
// draws both pictures once the copy is done.
void ReferenceReactions::CSHorVerChange()
{
    // Done before the test, so the reference angles are current after each copied row that
    // notifies, and the copy needs no closing computation.
    shell_.computeCSHHAngles();
    if (shell_.copyingToReference()) return;
    shell_.computeHHAngles();
    shell_.FullRefresh();
}

void ReferenceReactions::CSCustomClick()
{
    ControlStore &c = shell_.controls();
    // CSUseDonders and CSCustom both lead here, and each box is read afresh, so the result does
    // not depend on which of them reported the change.
    const bool free = c.ticked(Ctl::CSCustom);
    enable(c, {Ctl::CSTorVrg, Ctl::CSTVScroll, Ctl::CSTorVer, Ctl::CSTGScroll}, free);
    c.setNotifies(Ctl::CSTorVer, free);
    c.setNotifies(Ctl::CSTorVrg, free);
    c.setEnabled(Ctl::CSPickDonders, c.ticked(Ctl::CSUseDonders));
    shell_.computeCSHHAngles();
    shell_.refreshDisplay();
}

void ReferenceReactions::CSPickDondersChange(int position)
{
    ControlStore &c = shell_.controls();
    // CSDondersAmount has no reaction either, so the computing and drawing follow here.
    showPosition(c, Ctl::CSPickDonders, position);
    shell_.computeCSHHAngles();
    shell_.computeHHAngles();
    shell_.refreshDisplay();
    c.setEnabled(Ctl::CSTGScroll, false);
    c.setEnabled(Ctl::CSTVScroll, false);
}

// A reference being edited by hand does not follow the current posture. The page's three groups
// are enabled exactly while it is unlocked, which the page shows.
void ReferenceReactions::UnlockItClick()
{
    ControlStore &c = shell_.controls();
    // Clearing the other box can run CSEpipolarClick, but that finds its own box clear and does
    // nothing, so the two handlers cannot call each other in a circle.
    if (c.ticked(Ctl::UnlockIt)) c.setTicked(Ctl::CSEpipolar, false);
}

// A reference that follows the current posture cannot be edited by hand.
void ReferenceReactions::CSEpipolarClick()
{
    ControlStore &c = shell_.controls();
    // The mirror of UnlockItClick: of the two boxes, the one ticked last wins.
    if (c.ticked(Ctl::CSEpipolar)) c.setTicked(Ctl::UnlockIt, false);
}

void ReferenceReactions::UseCSClick()
{
    ControlStore &c = shell_.controls();
    // Enabled first, because the next line asks for a box that is both enabled and ticked: a tick
    // in a disabled box does not take the lock back.
    c.setEnabled(Ctl::CSEpipolar, c.ticked(Ctl::UseCS));
    if (c.enabled(Ctl::CSEpipolar) && c.ticked(Ctl::CSEpipolar)) c.setTicked(Ctl::UnlockIt, false);
    // Outside a copy this recomputes both postures and redraws both pictures.
    CSHorVerChange();
}

// Target Plane

void TargetPlaneReactions::PlaneXScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::PlaneXScroll, position);
}
void TargetPlaneReactions::PlaneYScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::PlaneYScroll, position);
}
void TargetPlaneReactions::PlaneZScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::PlaneZScroll, position);
}
void TargetPlaneReactions::PlaneAHScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::PlaneAHScroll, position);
}
void TargetPlaneReactions::PlaneAVScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::PlaneAVScroll, position);
}
void TargetPlaneReactions::PlaneATScrollChange(int position)
{
    showPosition(shell_.controls(), Ctl::PlaneATScroll, position);
}

// X goes back to the default distance of 11 cm, not to the eyes.
void TargetPlaneReactions::Label8Click()
{
    shell_.controls().setPosition(Ctl::PlaneXScroll, controlEntry(Ctl::PlaneXScroll).defaultNumber);
}
void TargetPlaneReactions::Label9Click()
{
    shell_.controls().setPosition(Ctl::PlaneYScroll, 0);
}
void TargetPlaneReactions::Label11Click()
{
    shell_.controls().setPosition(Ctl::PlaneZScroll, 0);
}
void TargetPlaneReactions::Label12Click()
{
    shell_.controls().setPosition(Ctl::PlaneAHScroll, 0);
}
void TargetPlaneReactions::Label14Click()
{
    shell_.controls().setPosition(Ctl::PlaneAVScroll, 0);
}
void TargetPlaneReactions::Label13Click()
{
    shell_.controls().setPosition(Ctl::PlaneATScroll, 0);
}

void TargetPlaneReactions::PlaneXChange()
{
    const ControlStore &c = shell_.controls();
    // With both boxes clear the change just waits in the controls; ticking either one later runs
    // ShowPlaneClick, whose repaint takes it in. The display also writes some of these texts
    // itself during a repaint, and this handler can then run nested: the busy mark keeps the inner
    // refresh from painting the display again.
    if (c.ticked(Ctl::ShowPlane) || c.ticked(Ctl::ShowPlaneDisp)) shell_.FullRefresh();
}

void TargetPlaneReactions::CyclSlantVChange()
{
    // These edits are inputs of adjustSlant and adjustWidth, not values of the plane itself, so
    // nothing is computed here.
    PlaneXChange();
}

void TargetPlaneReactions::dFactorChange()
{
    // The text needs no check here: lockToFixation keeps the last readable factor when this one
    // does not convert.
    PlaneXChange();
}

void TargetPlaneReactions::FixationLockClick()
{
    ControlStore &c = shell_.controls();
    const bool locked = c.ticked(Ctl::FixationLock);
    // While locked, lockToFixation overwrites PlaneX, PlaneY and PlaneZ, so the bars are closed
    // and dFactor is what moves the plane along the line of sight.
    enable(c, {Ctl::PlaneXScroll, Ctl::PlaneYScroll, Ctl::PlaneZScroll}, !locked);
    c.setEnabled(Ctl::dFactor, locked);
    PlaneXChange();
}

// While ticked the display wrote the cyclopean orientation into PlaneAH and PlaneAV; unticking hands
// the last one back to the scroll bars.
void TargetPlaneReactions::SlantAdjustClick()
{
    ControlStore &c = shell_.controls();
    const bool slanted = c.ticked(Ctl::SlantAdjust);
    enable(c, {Ctl::CyclSlantH, Ctl::CyclSlantV}, slanted);
    if (!slanted) {
        // With -12.50 in PlaneAH the bar goes to -12, and if that moves it, its own reaction
        // rewrites the text to match.
        c.setPosition(Ctl::PlaneAHScroll, wholeDegrees(c, Ctl::PlaneAH, Ctl::PlaneAHScroll));
        // The line above may already have caused a repaint, but with the box clear adjustSlant
        // writes nothing, so PlaneAV still holds the slant last shown.
        c.setPosition(Ctl::PlaneAVScroll, wholeDegrees(c, Ctl::PlaneAV, Ctl::PlaneAVScroll));
    }
    enable(c, {Ctl::PlaneAHScroll, Ctl::PlaneAVScroll}, !slanted);
    // Needed besides the moves above: ticking the box moves no bar, and a bar already in place
    // reports no change.
    PlaneXChange();
}

void TargetPlaneReactions::WidthAdjustClick()
{
    ControlStore &c = shell_.controls();
    const bool adjusted = c.ticked(Ctl::WidthAdjust);
    enable(c, {Ctl::PlaneDH, Ctl::PlaneDV}, adjusted);
    // The size is either typed or derived. While ticked, adjustWidth overwrites both texts from
    // the angles and the centre's distance: 90 degrees at a distance of 11 gives tan(45°) * 11 =
    // 11.
    enable(c, {Ctl::targetPlaneWidth, Ctl::targetPlaneHeight}, !adjusted);
    PlaneXChange();
}

void TargetPlaneReactions::MakeCirclesClick()
{
    shell_.FullRefresh();
}

// Options

void OptionsReactions::DrEpiLinClick()
{
    // drawEyes reads none of the four boxes that lead here, so the eye view is left as it is.
    shell_.refreshDisplay();
    ControlStore &c = shell_.controls();
    c.setEnabled(Ctl::SquareDist, c.ticked(Ctl::DrSquares));
}

void OptionsReactions::ShowPlaneClick()
{
    // Both pictures depend on these boxes. FullRefresh paints the display first, since the eye
    // view takes its dots from the plane as last built.
    shell_.FullRefresh();
}

void OptionsReactions::DrAlignYClick()
{
    // drawEyes reads DrAlignX, so the eye view has to be redrawn along with the display.
    shell_.FullRefresh();
}

void OptionsReactions::dEpipolarChange()
{
    shell_.refreshDisplay();
}

// Tied to the epipolar lines, not to the squares' own box: squares edited while the lines are off
// show at the next repaint from elsewhere.
void OptionsReactions::SquareDistChange()
{
    const ControlStore &c = shell_.controls();
    // An empty text, as between deleting one number and typing the next, starts no repaint, so the
    // picture stands until there is a value.
    if (!c.text(Ctl::SquareDist).empty() && c.ticked(Ctl::DrEpiLin)) shell_.FullRefresh();
}

void OptionsReactions::UseHHClick()
{
    ControlStore &c = shell_.controls();
    // The two boxes are kept opposite. Clearing UseHH ticks UseFick, whose handler then sets UseHH
    // to the clear state it already has, and an unchanged value ends the exchange.
    c.setTicked(Ctl::UseFick, !c.ticked(Ctl::UseHH));
    shell_.refreshDisplay();
}

void OptionsReactions::UseFickClick()
{
    ControlStore &c = shell_.controls();
    // The same step from the other side: clearing UseFick ticks UseHH, so the user cannot leave
    // both clear.
    c.setTicked(Ctl::UseHH, !c.ticked(Ctl::UseFick));
    shell_.refreshDisplay();
}

// The dispatch

Reactions::Reactions(Shell &shell)
    : eyePosition(shell), reference(shell), targetPlane(shell), options(shell), store_(shell.controls())
{
    // The stored function points at this object, so the store has to exist already and must not
    // call it after this object is gone. ProgramCore declares its store before its Reactions,
    // which gives both.
    store_.setReaction([this](Ctl control) { react(control); });
}

Reactions::~Reactions()
{
    // The store can outlive this object; with the function left in place, a later change would
    // call into a destroyed one.
    store_.setReaction({});
}

void Reactions::react(Ctl control)
{
    // Fetched for whatever control changed, but only the scroll bars' cases pass it on.
    const int p = store_.position(control);
    EyePositionReactions &e = eyePosition;
    ReferenceReactions &r = reference;
    TargetPlaneReactions &t = targetPlane;
    OptionsReactions &o = options;
    switch (control) {
    case Ctl::HVScroll:
        return e.HVScrollChange(p);
    case Ctl::HGScroll:
        return e.HGScrollChange(p);
    case Ctl::VVScroll:
        return e.VVScrollChange(p);
    case Ctl::VGScroll:
        return e.VGScrollChange(p);
    case Ctl::TVScroll:
        return e.TVScrollChange(p);
    case Ctl::TGScroll:
        return e.TGScrollChange(p);
    // One handler serves all these texts, because it recomputes from the controls as they stand
    // and need not know which one changed.
    case Ctl::HorVer:
    case Ctl::HorVrg:
    case Ctl::VerVer:
    case Ctl::VerVrg:
    case Ctl::TorVer:
    case Ctl::TorVrg:
    case Ctl::MagLEX:
    case Ctl::MagLEY:
    case Ctl::MagREX:
    case Ctl::MagREY:
    case Ctl::Magni:
        return e.HorVerChange();
    case Ctl::UseDonders:
    case Ctl::Custom:
        return e.L2Click();
    case Ctl::PickDonders:
        return e.PickDondersChange(p);
    case Ctl::ActivateMag:
        return e.ActivateMagClick();
    case Ctl::SetScale:
        return e.SetScaleChange(p);

    case Ctl::CSHVScroll:
        return r.CSHVScrollChange(p);
    case Ctl::CSHGScroll:
        return r.CSHGScrollChange(p);
    case Ctl::CSVVScroll:
        return r.CSVVScrollChange(p);
    case Ctl::CSVGScroll:
        return r.CSVGScrollChange(p);
    case Ctl::CSTVScroll:
        return r.CSTVScrollChange(p);
    case Ctl::CSTGScroll:
        return r.CSTGScrollChange(p);
    case Ctl::CSHorVer:
    case Ctl::CSHorVrg:
    case Ctl::CSVerVer:
    case Ctl::CSVerVrg:
    case Ctl::CSTorVer:
    case Ctl::CSTorVrg:
        return r.CSHorVerChange();
    case Ctl::CSUseDonders:
    case Ctl::CSCustom:
        return r.CSCustomClick();
    case Ctl::CSPickDonders:
        return r.CSPickDondersChange(p);
    case Ctl::UseCS:
        return r.UseCSClick();
    case Ctl::UnlockIt:
        return r.UnlockItClick();
    case Ctl::CSEpipolar:
        return r.CSEpipolarClick();

    case Ctl::PlaneXScroll:
        return t.PlaneXScrollChange(p);
    case Ctl::PlaneYScroll:
        return t.PlaneYScrollChange(p);
    case Ctl::PlaneZScroll:
        return t.PlaneZScrollChange(p);
    case Ctl::PlaneAHScroll:
        return t.PlaneAHScrollChange(p);
    case Ctl::PlaneAVScroll:
        return t.PlaneAVScrollChange(p);
    case Ctl::PlaneATScroll:
        return t.PlaneATScrollChange(p);
    case Ctl::PlaneX:
    case Ctl::PlaneY:
    case Ctl::PlaneZ:
    case Ctl::PlaneAH:
    case Ctl::PlaneAV:
    case Ctl::PlaneAT:
    case Ctl::targetPlaneWidth:
    case Ctl::targetPlaneHeight:
    case Ctl::targetPlaneNumX:
    case Ctl::targetPlaneNumY:
        return t.PlaneXChange();
    case Ctl::CyclSlantH:
    case Ctl::CyclSlantV:
    case Ctl::PlaneDH:
    case Ctl::PlaneDV:
        return t.CyclSlantVChange();
    case Ctl::dFactor:
        return t.dFactorChange();
    case Ctl::FixationLock:
        return t.FixationLockClick();
    case Ctl::SlantAdjust:
        return t.SlantAdjustClick();
    case Ctl::WidthAdjust:
        return t.WidthAdjustClick();
    case Ctl::MakeCircles:
        return t.MakeCirclesClick();

    case Ctl::DrEpiLin:
    case Ctl::DrDots:
    case Ctl::DrDisp:
    case Ctl::DrSquares:
        return o.DrEpiLinClick();
    case Ctl::ShowPlane:
    case Ctl::ShowPlaneDisp:
        return o.ShowPlaneClick();
    case Ctl::DrAlignX:
    case Ctl::DrAlignY:
        return o.DrAlignYClick();
    case Ctl::dEpipolar:
        return o.dEpipolarChange();
    case Ctl::SquareDist:
        return o.SquareDistChange();
    case Ctl::UseHH:
        return o.UseHHClick();
    case Ctl::UseFick:
        return o.UseFickClick();

    // Shown only, or read by the chain alone.
    case Ctl::DondersAmount:
    case Ctl::CSDondersAmount:
    // Ticking WriteFile draws nothing by itself: startExport finds the tick at the next repaint,
    // and clearing it when the export ends must not start another.
    case Ctl::WriteFile:
    // Not a control, but listed so that the switch needs no default; compilers that check enum
    // switches can then report a new control without a case.
    case Ctl::Count:
        return;
    }
}

} // namespace quelm::chain
