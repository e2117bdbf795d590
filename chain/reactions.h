#pragma once

#include "chain/control_store.h"
#include "chain/shell.h"

namespace quelm::chain {

// The four pages' handlers, run on the store: a change of a control runs the handler of its page
// that the widget's notification ran, in the same order, and the label clicks and the display's
// key are called by whoever shows them. A handler changes further controls through the store,
// whose reactions run at once, as a widget's signal would run them.
class EyePositionReactions {
  public:
    explicit EyePositionReactions(Shell &shell) : shell_(shell) {}
    void HVScrollChange(int position);
    void HGScrollChange(int position);
    void VVScrollChange(int position);
    void VGScrollChange(int position);
    void TVScrollChange(int position);
    void TGScrollChange(int position);
    void Label4Click();
    void Label5Click();
    void Label1Click();
    void Label2Click();
    void Label3Click();
    void Label6Click();
    // The four version and vergence edits, the magnification and the scale; the two torsion edits
    // too while their notification is attached: at start, and from the first click on a torsion
    // law's button on, exactly while "Free Torsion" is selected.
    void HorVerChange();
    void L2Click();
    void PickDondersChange(int position);
    void ActivateMagClick();
    void SetScaleChange(int position);

  private:
    void copyIntoReference();
    Shell &shell_;
};

class ReferenceReactions {
  public:
    explicit ReferenceReactions(Shell &shell) : shell_(shell) {}
    void CSHVScrollChange(int position);
    void CSHGScrollChange(int position);
    void CSVVScrollChange(int position);
    void CSVGScrollChange(int position);
    void CSTVScrollChange(int position);
    void CSTGScrollChange(int position);
    void Label27Click();
    void Label28Click();
    void Label29Click();
    void Label30Click();
    void Label31Click();
    void Label32Click();
    void CSHorVerChange();
    void CSCustomClick();
    void CSPickDondersChange(int position);
    void UnlockItClick();
    void CSEpipolarClick();
    void UseCSClick();

  private:
    Shell &shell_;
};

class TargetPlaneReactions {
  public:
    explicit TargetPlaneReactions(Shell &shell) : shell_(shell) {}
    void PlaneXScrollChange(int position);
    void PlaneYScrollChange(int position);
    void PlaneZScrollChange(int position);
    void PlaneAHScrollChange(int position);
    void PlaneAVScrollChange(int position);
    void PlaneATScrollChange(int position);
    void Label8Click();
    void Label9Click();
    void Label11Click();
    void Label12Click();
    void Label14Click();
    void Label13Click();
    // Every repaint the page asks for is skipped while neither the plane nor its disparity traces
    // are shown.
    void PlaneXChange();
    void CyclSlantVChange();
    void dFactorChange();
    void FixationLockClick();
    void SlantAdjustClick();
    void WidthAdjustClick();
    void MakeCirclesClick();

  private:
    Shell &shell_;
};

class OptionsReactions {
  public:
    explicit OptionsReactions(Shell &shell) : shell_(shell) {}
    void DrEpiLinClick();
    void ShowPlaneClick();
    void DrAlignYClick();
    void dEpipolarChange();
    void SquareDistChange();
    void UseHHClick();
    void UseFickClick();

  private:
    Shell &shell_;
};

// All four pages' reactions, attached to the shell's store for as long as they live.
class Reactions {
  public:
    explicit Reactions(Shell &shell);
    ~Reactions();
    Reactions(const Reactions &) = delete;
    Reactions &operator=(const Reactions &) = delete;

    EyePositionReactions eyePosition;
    ReferenceReactions reference;
    TargetPlaneReactions targetPlane;
    OptionsReactions options;

    // Runs the handler that a change of the control runs.
    void react(Ctl control);

  private:
    ControlStore &store_;
};

} // namespace quelm::chain
