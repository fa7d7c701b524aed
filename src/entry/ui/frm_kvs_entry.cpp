// The main window's entry boxes: their focus, loss-of-focus and key handlers
// on the forms layer, thin over the entry-field logic.
#include "entry/entry_fields.h"
#include "entry/ui/frm_kvs.h"
#include "entry/ui/kvs_dialogs.h"
#include "platform/ui/vb_keys.h"

#include <QApplication>

#include <utility>

namespace tnq {

// Builds one focus wiring per row of the table below, then attaches the window-level and per-box
// key handlers. Each handler that reads the entry state first checks c_ and does nothing without
// it. The exceptions are Form_KeyPress and txtDur_KeyPress, which never touch C().
void FrmKVS::ConnectEntryBoxes() {
    using Got = bool (FrmKVS::*)();
    using Lost = bool (FrmKVS::*)();
    // One entry box with its handler on entry and, if it has one, its check on leaving.
    struct Row {
        QLineEdit* box;
        Got got;
        Lost lost; // nullptr: the box checks nothing when it is left
    };
    // Octave, adjustment, dynamics and pitch-bend boxes have no leave check, so leaving them only
    // resets left_ to Passed.
    const Row rows[] = {
        {txtTempo, &FrmKVS::txtTempo_GotFocus, &FrmKVS::txtTempo_LostFocus},
        {txtTrack, &FrmKVS::txtTrack_GotFocus, &FrmKVS::txtTrack_LostFocus},
        {txtItem, &FrmKVS::txtItem_GotFocus, &FrmKVS::txtItem_LostFocus},
        {txtChannel, &FrmKVS::txtChannel_GotFocus, &FrmKVS::txtChannel_LostFocus},
        {txtBar, &FrmKVS::txtBar_GotFocus, &FrmKVS::txtBar_LostFocus},
        {txtNote, &FrmKVS::txtNote_GotFocus, &FrmKVS::txtNote_LostFocus},
        {txtOcta, &FrmKVS::txtOcta_GotFocus, nullptr},
        {txtDur, &FrmKVS::txtDur_GotFocus, &FrmKVS::txtDur_LostFocus},
        {txtAdj, &FrmKVS::txtAdj_GotFocus, nullptr},
        {txtDyn, &FrmKVS::txtDyn_GotFocus, nullptr},
        {txtPitchBend, &FrmKVS::txtPitchbend_GotFocus, nullptr},
    };
    ClassicFocus& focus = form_.Focus();
    for (const Row& r : rows) {
        QLineEdit* box = r.box;
        // A box reached while a check or guard is sending the focus elsewhere
        // is only passed: nothing of it runs, on the way in or out.
        focus.OnGotFocus(box, [this, box, got = r.got] {
            // With no context, a box reached does nothing and passed_ keeps whatever it held.
            if (!c_) return;
            // focusMoves_ stays above zero from a MoveFocus until the posted decrement runs. Any
            // box the focus lands on in that span is marked passed, so its leave check is skipped
            // too.
            if (focusMoves_ > 0) {
                passed_ = box;
                return;
            }
            passed_ = nullptr;
            // A focus handler that refuses, such as the track box with no piece open, marks the
            // box passed, so leaving it checks nothing.
            if (!(this->*got)()) passed_ = box;
        });
        focus.OnLostFocus(box, [this, box, lost = r.lost] {
            // Clearing passed_ here makes only the first leave of a passed box skip its check; the
            // next visit is handled normally.
            if (passed_ == box) {
                passed_ = nullptr;
                return;
            }
            // Reset on every real leave, so a later TookTrack, ChoseItem or Refused always
            // describes the most recent box left.
            left_ = Left::Passed;
            if (!c_ || !lost) return;
            // On the way to Accept Item the track and item boxes are checked
            // only when their number changed.
            if (form_.Focus().Owner() == btnAccept && (box == txtTrack || box == txtItem) &&
                LeavesForAcceptUnchecked(C(), box == txtTrack ? Box::Track : Box::Item))
                return;
            // asked_ is cleared so that the next step can tell whether this check itself called
            // MoveFocus, and to which control.
            asked_ = nullptr;
            // A check that sends the focus on to Accept Item refuses nothing.
            if (!(this->*lost)() && asked_ != btnAccept) left_ = Left::Refused;
        });
    }

    // The instrument-name combo box has only a leave handler and no focus or key wiring.
    focus.OnLostFocus(cboGMNames, [this] {
        if (c_) cboGMNames_LostFocus();
    });

    KeyPreview& keys = form_.Keys();
    // Window-wide key preview; k and s are passed by reference so the handler can change or
    // swallow the key.
    keys.SetFormKeyDown([this](int& k, int& s) {
        if (c_) Form_KeyDown(k, s);
    });
    keys.SetFormKeyPress([this](int& a) { Form_KeyPress(a); });
    keys.OnKeyDown(txtItem, [this](int& k, int& s) {
        if (c_) txtItem_KeyDown(k, s);
    });
    keys.OnKeyDown(txtBar, [this](int& k, int& s) {
        if (c_) txtBar_KeyDown(k, s);
    });
    keys.OnKeyDown(txtNote, [this](int& k, int& s) {
        if (c_) txtNote_KeyDown(k, s);
    });
    keys.OnKeyPress(txtNote, [this](int& a) {
        if (c_) txtNote_KeyPress(a);
    });
    keys.OnKeyPress(txtDur, [this](int& a) { txtDur_KeyPress(a); });
}

// asked_ records the target for the leave handler in ConnectEntryBoxes. The counter is dropped
// only when the queue runs the posted step, so focus events raised by SetFocus on the way are
// still treated as guarded. Two quick moves give a count of 2 and need two queue turns to return
// to 0.
void FrmKVS::MoveFocus(QWidget* control) {
    asked_ = control;
    ++focusMoves_;
    form_.Queue().Post([this] { --focusMoves_; });
    form_.Focus().SetFocus(control);
}

// Selects the whole text so typing replaces it; for "120" this is setSelection(0, 3).
void FrmKVS::SelectFieldText(QLineEdit* box) {
    box->setSelection(0, static_cast<int>(box->text().size()));
}

// ---- Focus handlers ------------------------------------------------------------

bool FrmKVS::txtTempo_GotFocus() {
    tnq::txtTempo_GotFocus(C());
    SelectFieldText(txtTempo);
    return true;
}

bool FrmKVS::txtTrack_GotFocus() {
    // When the entry logic refuses the box, the text is left unselected and false makes the caller
    // mark the box passed.
    if (!tnq::txtTrack_GotFocus(C())) return false;
    SelectFieldText(txtTrack);
    return true;
}

bool FrmKVS::txtItem_GotFocus() {
    if (!tnq::txtItem_GotFocus(C())) return false;
    SelectFieldText(txtItem);
    return true;
}

bool FrmKVS::txtChannel_GotFocus() {
    tnq::txtChannel_GotFocus(C());
    SelectFieldText(txtChannel);
    return true;
}

bool FrmKVS::txtBar_GotFocus() {
    if (!tnq::txtBar_GotFocus(C())) return false;
    SelectFieldText(txtBar);
    return true;
}

bool FrmKVS::txtNote_GotFocus() {
    tnq::txtNote_GotFocus(C());
    SelectFieldText(txtNote);
    return true;
}

bool FrmKVS::txtOcta_GotFocus() {
    tnq::txtOcta_GotFocus(C());
    SelectFieldText(txtOcta);
    return true;
}

bool FrmKVS::txtDur_GotFocus() {
    tnq::txtDur_GotFocus(C());
    SelectFieldText(txtDur);
    return true;
}

bool FrmKVS::txtAdj_GotFocus() {
    tnq::txtAdj_GotFocus(C());
    SelectFieldText(txtAdj);
    return true;
}

bool FrmKVS::txtDyn_GotFocus() {
    tnq::txtDyn_GotFocus(C());
    SelectFieldText(txtDyn);
    return true;
}

bool FrmKVS::txtPitchbend_GotFocus() {
    tnq::txtPitchbend_GotFocus(C());
    SelectFieldText(txtPitchBend);
    return true;
}

// ---- Loss-of-focus checks --------------------------------------------------------

bool FrmKVS::txtTempo_LostFocus() {
    return tnq::txtTempo_LostFocus(C());
}

bool FrmKVS::txtTrack_LostFocus() {
    // The menu and skip flags are read before the check runs, because the check itself may change
    // them.
    const State& s = C().s;
    const bool checks = s.MenuActive == 0 && s.SkipValidation == 0;
    const bool ok = tnq::txtTrack_LostFocus(C());
    // TookTrack is reported only for an accepted check that actually ran, not for one bypassed by
    // MenuActive or SkipValidation.
    if (ok && checks) left_ = Left::TookTrack;
    return ok;
}

bool FrmKVS::txtItem_LostFocus() {
    const State& s = C().s;
    // Current position as (track, that track's current item), or (0, 0) with no current track.
    auto at = [&s] {
        const int t = s.CurrentTrack;
        return HasCurrentTrack(s) ? std::pair(t, int{s.CurrentItem(t)}) : std::pair(0, 0);
    };
    const auto before = at();
    const bool ok = tnq::txtItem_LostFocus(C());
    // For example, (2, 5) before and (2, 7) after counts as choosing an item; an accepted check
    // that leaves the position at (2, 5) does not.
    if (ok && at() != before) left_ = Left::ChoseItem;
    return ok;
}

bool FrmKVS::txtChannel_LostFocus() {
    // The channel and duration checks never refuse the leave, whatever they do to the entry.
    tnq::txtChannel_LostFocus(C());
    return true;
}

bool FrmKVS::txtBar_LostFocus() {
    return tnq::txtBar_LostFocus(C());
}

bool FrmKVS::txtNote_LostFocus() {
    return tnq::txtNote_LostFocus(C());
}

bool FrmKVS::txtDur_LostFocus() {
    tnq::txtDur_LostFocus(C());
    return true;
}

void FrmKVS::cboGMNames_LostFocus() {
    tnq::cboGMNames_LostFocus(C());
}

// ---- Keys --------------------------------------------------------------------------

void FrmKVS::Form_KeyDown(int& keyCode, int& shift) {
    // While a search or scan shows the hourglass (and lets window events
    // run), the keys of the boxes do nothing.
    if (hourglass_.On()) {
        // A zero key code swallows the key, so neither the form nor the box handlers act on it.
        keyCode = 0;
        return;
    }
    // The entry logic chooses the action; Next and Previous are carried out as Tab and Shift+Tab,
    // so the focus order of the boxes decides where the focus goes.
    switch (tnq::Form_KeyDown(C(), keyCode, shift)) {
    case FormKeyAction::NextBox:
        form_.Keys().SendKey(vbkey::Tab);
        break;
    case FormKeyAction::PreviousBox:
        form_.Keys().SendKey(vbkey::Tab, vbshift::Shift);
        break;
    case FormKeyAction::Accept:
        PressAccept();
        break;
    case FormKeyAction::None:
        break;
    }
}

void FrmKVS::Form_KeyPress(int& keyAscii) {
    // Nothing is typed into the boxes while the hourglass shows.
    if (hourglass_.On()) keyAscii = 0;
    tnq::Form_KeyPress(keyAscii);
}

void FrmKVS::txtItem_KeyDown(int& keyCode, int& shift) {
    tnq::txtItem_KeyDown(C(), keyCode, shift);
}

void FrmKVS::txtBar_KeyDown(int& keyCode, int& shift) {
    tnq::txtBar_KeyDown(C(), keyCode, shift, dialogs_.get());
}

void FrmKVS::txtNote_KeyDown(int& keyCode, int& shift) {
    tnq::txtNote_KeyDown(C(), keyCode, shift, dialogs_.get());
}

void FrmKVS::txtNote_KeyPress(int& keyAscii) {
    tnq::txtNote_KeyPress(C().s, keyAscii);
}

void FrmKVS::txtDur_KeyPress(int& keyAscii) {
    tnq::txtDur_KeyPress(keyAscii);
}

// ---- Screen services of the entry boxes -----------------------------------------

void FrmKVS::Beep() {
    QApplication::beep();
}

void FrmKVS::SetControlVisible(const std::string& control, bool visible) {
    // Controls are found by object name below client_; an unknown name does nothing.
    if (QWidget* w = client_->findChild<QWidget*>(QString::fromStdString(control)))
        w->setVisible(visible);
}

bool FrmKVS::ControlVisible(const std::string& control) const {
    const QWidget* w = client_->findChild<QWidget*>(QString::fromStdString(control));
    // Visibility is judged relative to this window, so a control reports visible even while the
    // window itself is hidden; an unknown name gives false.
    return w && w->isVisibleTo(const_cast<FrmKVS*>(this));
}

void FrmKVS::SetFocusOn(const std::string& control) {
    // Goes through MoveFocus, so the move is guarded the same way a check's own focus move is.
    if (QWidget* w = client_->findChild<QWidget*>(QString::fromStdString(control))) MoveFocus(w);
}

} // namespace tnq
