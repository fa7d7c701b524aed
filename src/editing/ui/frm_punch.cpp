// The Punch In/Out dialog on Qt Widgets.
#include "editing/ui/frm_punch.h"

#include "core/vocabulary.h"
#include "platform/key_codes.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace tnq {

namespace {

// The caption shown beside the Adjustment box while the note is an ordinary note. EnableItemBoxes
// puts it back only when the controller caption "Control #" is showing, so any other caption stays
// as it is.
constexpr const char* kAdjustmentLabel = "          "; // ten blanks
constexpr const char* kDynamicsLabel = "Dynamics";

} // namespace

// Looks for an existing direct child of the owner named "frmPunch", the name the constructor
// passes to EditDialog. A found dialog is returned as it is, keeping its box texts. Only a newly
// made dialog gets Load(). With a null owner there is nothing to search, so each call makes a new
// dialog.
FrmPunch& FrmPunch::Of(QWidget* owner, Context& c) {
    if (owner) {
        if (auto* f = owner->findChild<FrmPunch*>("frmPunch", Qt::FindDirectChildrenOnly)) return *f;
    }
    auto* f = new FrmPunch(owner, c);
    f->Load();
    return *f;
}

// Builds three group boxes side by side (Location, Data and Operation) above a row holding OK and
// Cancel. It then chains the tab order and attaches the click, focus and key handlers. Each
// control is registered under a string name through Form::Control or TextBox.
FrmPunch::FrmPunch(QWidget* owner, Context& c) : EditDialog(owner, c, "frmPunch", "Punch In/Out") {
    Form& f = Forms();
    auto* location = new QGroupBox("Location", this);
    auto* locationRows = new QFormLayout(location);
    txtAtBar = TextBox("txtAtBar");
    txtRepeat = TextBox("txtRepeat");
    txtAtBeat = TextBox("txtAtBeat");
    txtBeatValue = TextBox("txtBeatValue");
    chkLastItem = f.Control(new QCheckBox("Add or Delete Last Item", location), "chkLastItem");
    locationRows->addRow("At Bar", txtAtBar);
    locationRows->addRow("Repeat No.", txtRepeat);
    locationRows->addRow("At Beat", txtAtBeat);
    locationRows->addRow("Beat Value", txtBeatValue);
    locationRows->addRow(chkLastItem);

    auto* data = new QGroupBox("Data", this);
    auto* dataRows = new QFormLayout(data);
    txtMeasure = TextBox("txtMeasure");
    txtNote = TextBox("txtNote", false); // its own focus handler selects too
    txtOctave = TextBox("txtOctave");
    txtNoteValue = TextBox("txtNoteValue");
    txtAdjustment = TextBox("txtAdjustment");
    txtDynamics = TextBox("txtDynamics");
    txtPitchbend = TextBox("txtPitchbend");
    // These labels are kept as members because txtNote_LostFocus and EnableItemBoxes rewrite their
    // captions when the note box switches between a note and CNTRL.
    lblAdjustment = f.Control(new QLabel(kAdjustmentLabel, data), "lblAdjustment");
    lblDynamics = f.Control(new QLabel(kDynamicsLabel, data), "lblDynamics");
    dataRows->addRow("Measure", txtMeasure);
    dataRows->addRow("Note Name", txtNote);
    dataRows->addRow("Octave", txtOctave);
    dataRows->addRow("Note Value", txtNoteValue);
    dataRows->addRow(lblAdjustment, txtAdjustment);
    dataRows->addRow(lblDynamics, txtDynamics);
    dataRows->addRow("Pitchbend", txtPitchbend);

    auto* operation = new QGroupBox("Operation", this);
    auto* operationRows = new QVBoxLayout(operation);
    optPunchIn = f.Control(new QRadioButton("Punch In", operation), "optPunchIn");
    optPunchOut = f.Control(new QRadioButton("Punch Out", operation), "optPunchOut");
    chkAdjustment = f.Control(new QCheckBox("Update Adjustment", operation), "chkAdjustment");
    // The casts give the braced list a single element type. Without them the three different
    // pointer types could not deduce one std::initializer_list.
    for (QWidget* w : {static_cast<QWidget*>(optPunchIn), static_cast<QWidget*>(optPunchOut),
                       static_cast<QWidget*>(chkAdjustment)})
        operationRows->addWidget(w);

    // btnOK and btnCancel are laid out right after this call, so it has to come first.
    Buttons("OK", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* frames = new QHBoxLayout;
    frames->addWidget(location);
    frames->addWidget(data);
    frames->addWidget(operation);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);

    // The tab order runs through the Location and Data boxes from top to bottom, then OK and
    // Cancel, then the Operation controls. chkLastItem comes last even though it sits in the
    // Location frame.
    QWidget* order[] = {txtAtBar,     txtRepeat,     txtAtBeat,   txtBeatValue, txtMeasure,
                        txtNote,      txtOctave,     txtNoteValue, txtAdjustment, txtDynamics,
                        txtPitchbend, btnOK,         btnCancel,   optPunchIn,   optPunchOut,
                        chkAdjustment, chkLastItem};
    // Each call places order[i] right after order[i - 1]. Starting at 1, the 17 widgets need 16
    // calls.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    f.OnClick(optPunchIn, [this] { optPunchIn_Click(); });
    f.OnClick(optPunchOut, [this] { optPunchOut_Click(); });
    f.OnClick(chkLastItem, [this] { chkLastItem_Click(); });
    f.Focus().OnLostFocus(txtAtBar, [this] { txtAtBar_LostFocus(); });
    // txtNote alone has got-focus, lost-focus, key-down and key-press handlers. Its constructor
    // call above passes false, so this got-focus handler does the selecting.
    f.Focus().OnGotFocus(txtNote, [this] { txtNote_GotFocus(); });
    f.Focus().OnLostFocus(txtNote, [this] { txtNote_LostFocus(); });
    f.Keys().OnKeyDown(txtNote, [this](int& k, int& sh) { txtNote_KeyDown(k, sh); });
    f.Keys().OnKeyPress(txtNote, [this](int& a) { txtNote_KeyPress(a); });
}

bool FrmPunch::Show(Context&) {
    return Run();
}

// Takes a snapshot of every box and check box for PunchOK. The operation is None when neither
// radio button is checked, which is how Form_Activate leaves them.
PunchTexts FrmPunch::Texts() const {
    PunchTexts t;
    t.AtBar = Text(txtAtBar);
    t.Repeat = Text(txtRepeat);
    t.AtBeat = Text(txtAtBeat);
    t.BeatValue = Text(txtBeatValue);
    t.LastItem = chkLastItem->isChecked();
    t.Measure = Text(txtMeasure);
    t.Note = Text(txtNote);
    t.Octave = Text(txtOctave);
    t.NoteValue = Text(txtNoteValue);
    t.Adjustment = Text(txtAdjustment);
    t.Dynamics = Text(txtDynamics);
    t.Pitchbend = Text(txtPitchbend);
    // Punch In is tested first, so it decides if both read as checked.
    t.Operation = optPunchIn->isChecked()    ? PunchOperation::In
                  : optPunchOut->isChecked() ? PunchOperation::Out
                                             : PunchOperation::None;
    t.UpdateAdjustment = chkAdjustment->isChecked();
    return t;
}

// Resets the location defaults and the values that follow a note (Repeat 1, Beat 1, Beat Value q,
// Adjustment 0, Dynamics 64, Pitchbend 0). It leaves At Bar, Measure, Note, Octave and Note Value
// as they were last typed.
void FrmPunch::Form_Activate() {
    // Switches the location boxes back on, since chkLastItem_Click may have turned them off in an
    // earlier use.
    for (QLineEdit* box : {txtAtBar, txtRepeat, txtAtBeat, txtBeatValue}) box->setEnabled(true);
    txtRepeat->setText("1");
    txtAtBeat->setText("1");
    txtBeatValue->setText("q");
    chkLastItem->setChecked(false);
    // EnableItemBoxes runs first so that the txtNote_LostFocus call below can switch off again
    // only what the kept note needs.
    EnableItemBoxes();
    txtAdjustment->setText("0");
    txtDynamics->setText("64");
    txtPitchbend->setText("0");
    SwitchOff(optPunchIn);
    SwitchOff(optPunchOut);
    // A kept "R" or "CNTRL" keeps its boxes switched off: a rest must not
    // get the Dynamics of a note.
    txtNote_LostFocus();
    FocusBack(txtAtBar);
}

// Switches the five item boxes on and puts the note captions back. It does not change their texts,
// so a "0" that a rest wrote into them stays.
void FrmPunch::EnableItemBoxes() {
    for (QLineEdit* box : {txtOctave, txtNoteValue, txtAdjustment, txtDynamics, txtPitchbend})
        box->setEnabled(true);
    if (lblAdjustment->text() == "Control #") lblAdjustment->setText(kAdjustmentLabel);
    lblDynamics->setText(kDynamicsLabel);
}

void FrmPunch::optPunchIn_Click() {
    FocusBack(txtAtBar);
}

void FrmPunch::optPunchOut_Click() {
    FocusBack(txtAtBar);
}

// Only checking the box acts: the location boxes are switched off and the focus moves to Measure.
// Unchecking changes nothing here. Form_Activate switches those boxes on again.
void FrmPunch::chkLastItem_Click() {
    if (!chkLastItem->isChecked()) return;
    for (QLineEdit* box : {txtAtBar, txtAtBeat, txtRepeat, txtBeatValue}) box->setEnabled(false);
    FocusBack(txtMeasure);
}

void FrmPunch::txtAtBar_LostFocus() {
    // Punched out of the bar it is looked for in.
    if (optPunchOut->isChecked()) txtMeasure->setText(txtAtBar->text());
}

void FrmPunch::txtNote_GotFocus() {
    // Resets the keystroke count so that NoteNameKey numbers the keys from 1 after each entry into
    // the box.
    noteKeys_ = 0;
    // Posted to the queue rather than called directly, so the selection is made after the focus
    // event has been handled.
    Forms().Queue().Post([this] { txtNote->selectAll(); });
}

void FrmPunch::txtNote_KeyDown(int& keyCode, int& shift) {
    // F1 + 2 is F3. The test masks only the Shift bit, so F3 with Ctrl or Alt also writes CNTRL.
    // Setting keyCode to 0 stops the key there. The other boxes are switched only when the box
    // loses focus.
    if (keyCode == vbkey::F1 + 2 && (shift & vbshift::Shift) == 0) {
        txtNote->setText("CNTRL");
        keyCode = 0;
    }
}

void FrmPunch::txtNote_KeyPress(int& keyAscii) {
    // The count goes up before the call, so the first key after focus is passed as 1. NoteNameKey
    // can change keyAscii through the reference.
    NoteNameKey(keyAscii, ++noteKeys_);
}

void FrmPunch::txtNote_LostFocus() {
    // The text is trimmed and upper-cased before comparing, so " cntrl " is treated as CNTRL.
    const std::string note = UCase(Trim(Text(txtNote)));
    if (note == "R") {
        // A rest turns off and zeroes Octave, Adjustment, Dynamics and Pitchbend. Note Value stays
        // on, because a rest still has a length.
        for (QLineEdit* box : {txtOctave, txtAdjustment, txtDynamics, txtPitchbend}) {
            box->setEnabled(false);
            box->setText("0");
        }
    } else if (note == "CNTRL") {
        // A controller keeps Adjustment and Dynamics on for its number and value, and relabels
        // them. Note Value is emptied rather than zeroed.
        for (QLineEdit* box : {txtOctave, txtNoteValue, txtPitchbend}) box->setEnabled(false);
        txtOctave->setText("0");
        txtNoteValue->clear();
        txtPitchbend->setText("0");
        lblAdjustment->setText("Control #");
        lblDynamics->setText("Control Val");
    } else {
        // Back to a note: what a rest or a controller switched off can be
        // corrected again.
        EnableItemBoxes();
    }
}

bool FrmPunch::CheckFields() {
    QLineEdit* box = nullptr;
    // Maps the first field that PunchOK rejects to its box. The Operation case has no box, so it
    // returns false without moving the focus.
    switch (PunchOK(c_, Texts())) {
    case PunchField::None: return true;
    case PunchField::Operation: return false;
    case PunchField::AtBar: box = txtAtBar; break;
    case PunchField::Repeat: box = txtRepeat; break;
    case PunchField::AtBeat: box = txtAtBeat; break;
    case PunchField::BeatValue: box = txtBeatValue; break;
    case PunchField::Measure: box = txtMeasure; break;
    case PunchField::Note: box = txtNote; break;
    case PunchField::Octave: box = txtOctave; break;
    case PunchField::NoteValue: box = txtNoteValue; break;
    case PunchField::Adjustment: box = txtAdjustment; break;
    case PunchField::Dynamics: box = txtDynamics; break;
    case PunchField::Pitchbend: box = txtPitchbend; break;
    }
    // A box a rest or a controller switched off takes the focus for its
    // correction.
    if (box) {
        box->setEnabled(true);
        FocusBack(box);
    }
    return false;
}

} // namespace tnq
