// The Two Note Pattern dialog on Qt Widgets.
#include "editing/ui/frm_two_note.h"

#include "core/vocabulary.h"
#include "platform/vb.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tnq {

FrmTwoNote& FrmTwoNote::Of(QWidget* owner, Context& c) {
    // The factory lambda captures owner and c by reference. It is only valid during this call, so
    // KeptDialog must use it before returning.
    return KeptDialog<FrmTwoNote>(owner, "frmTwoNote", [&] { return new FrmTwoNote(owner, c); });
}

FrmTwoNote::FrmTwoNote(QWidget* owner, Context& c)
    : EditDialog(owner, c, "frmTwoNote", "Two Note Pattern") {
    txtFromBar = TextBox("txtFromBar");
    txtToBar = TextBox("txtToBar");
    // The three boxes given false get their own got-focus handlers below, which post selectAll.
    // Both note name boxes use NoteNameBox, and Octave 1 has the handler that follows it.
    txtNoteName1 = TextBox("txtNoteName1", false);
    txtOctave1 = TextBox("txtOctave1", false);
    txtNoteName2 = TextBox("txtNoteName2", false);
    txtOctave2 = TextBox("txtOctave2");
    txtNoteValue = TextBox("txtNoteValue");
    txtNotesPerBar = TextBox("txtNotesPerBar");
    // Each note name box has its own keystroke counter. The counters are members so that the
    // lambdas holding references to them stay valid as long as the dialog exists.
    NoteNameBox(txtNoteName1, keys1_);
    NoteNameBox(txtNoteName2, keys2_);
    Forms().Focus().OnGotFocus(txtOctave1, [this] {
        Forms().Queue().Post([this] { txtOctave1->selectAll(); });
    });
    Forms().Focus().OnLostFocus(txtOctave1, [this] { txtOctave1_LostFocus(); });

    auto* rows = new QFormLayout;
    rows->addRow("From Bar", txtFromBar);
    rows->addRow("To Bar", txtToBar);
    rows->addRow("Note Name 1", txtNoteName1);
    rows->addRow("Octave 1", txtOctave1);
    rows->addRow("Note Name 2", txtNoteName2);
    rows->addRow("Octave 2", txtOctave2);
    rows->addRow("Note Value", txtNoteValue);
    rows->addRow("# Notes per Bar", txtNotesPerBar);

    LayOutWithButtons(rows);
    // Enter after # Notes per Bar reaches Cancel before OK.
    TabOrder({txtFromBar, txtToBar, txtNoteName1, txtOctave1, txtNoteName2, txtOctave2,
              txtNoteValue, txtNotesPerBar, btnCancel, btnOK});
}

void FrmTwoNote::NoteNameBox(QLineEdit* box, int& keys) {
    // On focus, resets this box's counter so that NoteNameKey numbers its keys from 1, as in the
    // Punch dialog, and posts the selection until the focus change is done.
    Forms().Focus().OnGotFocus(box, [this, box, &keys] {
        keys = 0;
        Forms().Queue().Post([box] { box->selectAll(); });
    });
    Forms().Keys().OnKeyPress(box, [&keys](int& ascii) {
        NoteNameKey(ascii, ++keys);
    });
}

void FrmTwoNote::txtOctave1_LostFocus() {
    // Octave 2 is overwritten from Octave 1 each time Octave 1 loses focus, even if Octave 2 was
    // typed first.
    txtOctave2->setText(txtOctave1->text());
}

bool FrmTwoNote::Show(Context&) {
    return Run();
}

TwoNoteTexts FrmTwoNote::Texts() const {
    return {Text(txtFromBar),   Text(txtToBar),     Text(txtNoteName1), Text(txtOctave1),
            Text(txtNoteName2), Text(txtOctave2),   Text(txtNoteValue), Text(txtNotesPerBar)};
}

void FrmTwoNote::Form_Activate() {
    // Clears the bar, note and octave boxes. Note Value and # Notes per Bar keep the texts from
    // the last use.
    for (QLineEdit* box :
         {txtFromBar, txtToBar, txtNoteName1, txtOctave1, txtNoteName2, txtOctave2})
        box->clear();
    FocusBack(txtFromBar);
}

bool FrmTwoNote::CheckFields() {
    TwoNoteTexts t = Texts();
    // TwoNoteOK receives t and may rewrite its texts. Except in the Silent case, the rewritten
    // note, octave and value texts are shown in the boxes even when a field is refused, and the
    // focus then goes to that field.
    const GridField field = TwoNoteOK(c_.s, t);
    if (field == GridField::Silent) return false;
    SetText(txtNoteName1, t.Note1);
    SetText(txtNoteName2, t.Note2);
    SetText(txtOctave1, t.Octave1);
    SetText(txtOctave2, t.Octave2);
    SetText(txtNoteValue, t.NoteValue);
    switch (field) {
    case GridField::None: return true;
    case GridField::Note1: FocusBack(txtNoteName1); break;
    case GridField::Note2: FocusBack(txtNoteName2); break;
    case GridField::Octave1: FocusBack(txtOctave1); break;
    case GridField::Octave2: FocusBack(txtOctave2); break;
    case GridField::Value: FocusBack(txtNoteValue); break;
    case GridField::PerBar: FocusBack(txtNotesPerBar); break;
    default: break;
    }
    return false;
}

} // namespace tnq
