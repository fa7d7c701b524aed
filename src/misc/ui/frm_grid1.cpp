// The initialization grid on Qt Widgets: a QTableWidget whose row 0 holds
// the column titles and column 0 the track numbers, with a line edit laid
// over the cell being edited. Row 0 and column 0 are hidden and shown in the
// table's headers instead, so that they stay in place while the grid
// scrolls; the corner above the track numbers shows column 0's title.
#include "misc/ui/frm_grid1.h"

#include "platform/cp1252.h"
#include "platform/ui/qt_placement.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStylePainter>
#include <QTableWidget>

namespace tnq {

namespace {

// Sizes are in twips and are turned into pixels by Layout for the form's own twips-per-pixel.
constexpr double kColumnWidth = 1000, kDescriptionWidth = 3000, kListWidth = 3000;
constexpr double kGridTop = 120, kGridLeft = 120, kDesignedGridHeight = 6000;

// Cell texts are kept as CP1252 bytes; Qt gets them as UTF-8, and Cell converts them back.
QString Q(const std::string& text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

} // namespace

FrmGrid1::FrmGrid1(QWidget* owner, Context& c) : DialogForm(owner), c_(c) {
    setObjectName("frmGrid1");
    Form& f = Forms();
    Grid1 = f.Control(new QTableWidget(this), "Grid1");
    // The overlay is a child of the viewport because visualItemRect gives viewport coordinates, so
    // its geometry lands exactly on the cell being edited.
    txtEdit = new QLineEdit(Grid1->viewport());
    txtEdit->setObjectName("txtEdit");
    txtEdit->hide();
    cboGMNames = f.Control(new QComboBox(this), "cboGMNames");
    cboGMNames->setPlaceholderText("  Instrument Look-Up");
    btnUpdate = f.Control(new QPushButton("Initialize File", this), "btnUpdate");
    btnCancel = f.Control(new QPushButton("Cancel", this), "btnCancel");
    // Neither button is a default, so Enter pressed in the grid or the overlay opens or commits an
    // entry instead of pressing a button.
    for (QPushButton* b : {btnUpdate, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    for (QHeaderView* h : {Grid1->horizontalHeader(), Grid1->verticalHeader()}) {
        h->setSectionsClickable(false);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setDefaultAlignment(Qt::AlignCenter);
    }
    // The corner button is found as a direct child of the table; the event filter repaints it as a
    // heading.
    corner_ = Grid1->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_) corner_->installEventFilter(this);
    // Entries are made only through the overlay, which Grid1Edit opens and CommitEdit closes.
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid; the focus leaving the hidden overlay must not
    // move the current cell either.
    Grid1->setTabKeyNavigation(false);
    Grid1->installEventFilter(this);
    txtEdit->installEventFilter(this);
    // A double click opens the overlay with the cell's present text, as Space does.
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this] { Grid1Edit(32); });
    // The move is posted so that it runs after Qt has finished the change being signalled. For
    // example, a click on track 1 in column 3 lands on row 2, column 3. Nothing is moved when the
    // grid has no track row 2.
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        // The heading row, track 1 and the track numbers take no entries.
        if (row >= 0 && (row < 2 || col < 1) && Grid1->rowCount() > 2)
            Forms().Queue().Post([this, row, col] { MoveTo(std::max(row, 2), std::max(col, 1)); });
    });
    f.OnClick(btnUpdate, [this] { btnUpdate_Click(); });
    f.OnClick(btnCancel, [this] { btnCancel_Click(); });
    SetPlacement(c.sys.Screen(), c.s.Resolution);
}

void FrmGrid1::Show(Context& c) {
    State& s = c.s;
    // A MultiplePorts value of -1 means multiple-port mode; the mode decides the column count and
    // where the Port and Description columns stand.
    multiple_ = s.MultiplePorts == -1;
    setWindowTitle(Q("Initialize New File " + s.PieceTitle));
    const GridCells empty = EmptyGrid(s, multiple_);
    Grid1->clear();
    Grid1->setColumnCount(GridColumns(multiple_));
    // Row 0 holds the headings and row r holds track r, so there are NumTracks + 1 rows.
    Grid1->setRowCount(s.NumTracks + 1);
    const int description = ColumnOf(GridColumn::Description, multiple_);
    const auto alignment = [description](int col) {
        return col == description ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    };
    for (int r = 0; r <= s.NumTracks; ++r) {
        for (int col = 0; col < Grid1->columnCount(); ++col) {
            auto* item = new QTableWidgetItem(Q(CellText(empty, r, col)));
            item->setTextAlignment(alignment(col));
            // The heading row, track 1 and the track-number column are read-only and get the
            // button colour.
            if (r < 2 || col == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            Grid1->setItem(r, col, item);
        }
    }
    // The fixed heading row and track column.
    Grid1->setRowHidden(0, true);
    Grid1->setColumnHidden(0, true);
    // The headers repeat the texts of the hidden row 0 and column 0, so they stay in place while
    // the cells scroll.
    for (int col = 0; col < Grid1->columnCount(); ++col) {
        auto* heading = new QTableWidgetItem(Grid1->item(0, col)->text());
        heading->setTextAlignment(alignment(col));
        Grid1->setHorizontalHeaderItem(col, heading);
    }
    for (int r = 0; r <= s.NumTracks; ++r)
        Grid1->setVerticalHeaderItem(r, new QTableWidgetItem(Grid1->item(r, 0)->text()));
    Layout();
    if (multiple_ || !centred_) {
        // Centred at its first showing, when its size is first known; the
        // wider grid of several ports at every showing.
        centred_ = true;
        QtPlaceableForm placeable(this, this, {});
        CentreForm(placeable, c.sys.Screen());
    }
    // Each showing starts with the instrument list, whatever the channel column held before.
    DrumListShown = 0;
    SetList();
    txtEdit->clear();
    txtEdit->hide();
    editRow_ = editCol_ = -1;
    // The first editable cell, track 2's first column, is current. With fewer than two tracks no
    // cell is made current.
    if (s.NumTracks >= 2) Grid1->setCurrentCell(2, 1);
    Grid1->setFocus();
    // Only btnUpdate sets "okay"; Cancel and the close box leave the result empty.
    s.DialogResult.clear();
    ShowModal();
}

void FrmGrid1::Layout() {
    const float tpp = TwipsPerPixel(this);
    const auto px = [tpp](double twips) { return TwipsToPixels(twips, tpp); };
    // The grid is as wide as its columns (the track numbers' in the header)
    // and 200 twips, or as much as its frame and scroll bar need.
    const int bar = Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid1);
    // Each column's width is added to this base. The hidden column 0 still counts, standing in for
    // the vertical header, which gets the same px(kColumnWidth).
    int gridWidth = std::max(px(200), bar + 2 * Grid1->frameWidth());
    const int description = ColumnOf(GridColumn::Description, multiple_);
    for (int col = 0; col < Grid1->columnCount(); ++col) {
        // A column is as wide as its whole heading.
        int width = px(col == description ? kDescriptionWidth : kColumnWidth);
        if (!Grid1->isColumnHidden(col))
            width = std::max(width, Grid1->horizontalHeader()->sectionSizeHint(col));
        Grid1->setColumnWidth(col, width);
        gridWidth += width;
    }
    const int rows = Grid1->rowCount();
    const int rowHeight = Grid1->verticalHeader()->defaultSectionSize();
    // The headings stand where row 0 and column 0 would.
    Grid1->horizontalHeader()->setFixedHeight(rowHeight);
    Grid1->verticalHeader()->setFixedWidth(px(kColumnWidth));
    int gridHeight = px(kDesignedGridHeight);
    // With fewer than 32 tracks the grid is just tall enough for every row, with no scrolling. For
    // example, 16 tracks make 17 rows of rowHeight plus the frame, with hidden row 0 standing in
    // for the horizontal header. From 32 tracks on, the designed height applies and the grid
    // scrolls.
    if (rows - 1 < 32) gridHeight = rowHeight * rows + 2 * Grid1->frameWidth();
    Grid1->setGeometry(px(kGridLeft), px(kGridTop), gridWidth, gridHeight);
    const int listLeft = px(kGridLeft) + gridWidth + px(100);
    cboGMNames->setGeometry(listLeft, px(kGridTop), px(kListWidth), px(315));
    // The form's width and height follow from the grid's. The list stands to the right of the
    // grid, and the buttons sit in the 1000 twips below it.
    const int width = px(kGridLeft) + gridWidth + px(250 + kListWidth);
    const int height = px(kGridTop) + gridHeight + px(1000);
    const int buttonsTop = height - px(900) + px(120);
    btnUpdate->setGeometry(px(kGridLeft), buttonsTop, px(1500), px(435));
    btnCancel->setGeometry(px(kGridLeft + 1800), buttonsTop, px(1335), px(435));
    setFixedSize(width, height);
}

// A DrumListShown of -1 shows the drum kits; any other value shows the instrument look-up. The
// first row is selected after refilling.
void FrmGrid1::SetList() {
    cboGMNames->clear();
    for (const std::string& row : DrumListShown == -1 ? DrumKitRows() : InstrumentLookupRows())
        cboGMNames->addItem(Q(row));
    cboGMNames->setCurrentIndex(0);
}

// A cell without an item reads as empty.
std::string FrmGrid1::Cell(int row, int col) const {
    const QTableWidgetItem* item = Grid1->item(row, col);
    return item ? Utf8ToCp1252(item->text().toStdString()) : std::string();
}

void FrmGrid1::SetCell(int row, int col, const std::string& text) {
    if (QTableWidgetItem* item = Grid1->item(row, col)) item->setText(Q(text));
}

// The heading row and the track column are included, so the cell indices match the grid's rows and
// columns.
GridCells FrmGrid1::Cells() const {
    GridCells cells(static_cast<std::size_t>(Grid1->rowCount()));
    for (int r = 0; r < Grid1->rowCount(); ++r)
        for (int col = 0; col < Grid1->columnCount(); ++col)
            cells[static_cast<std::size_t>(r)].push_back(Cell(r, col));
    return cells;
}

// Codes 0 to 32 (Enter, Space, control keys) open the overlay on the cell's existing text. A
// printable code replaces the text with that one character. The cursor goes to the end of the text
// in both cases.
void FrmGrid1::Grid1Edit(int keyAscii) {
    const int row = Grid1->currentRow(), col = Grid1->currentColumn();
    if (row < 2 || col < 1) return;
    editRow_ = row;
    editCol_ = col;
    if (keyAscii >= 0 && keyAscii <= 32)
        txtEdit->setText(Q(Cell(row, col)));
    else
        txtEdit->setText(Q(std::string(1, static_cast<char>(keyAscii))));
    txtEdit->setCursorPosition(static_cast<int>(txtEdit->text().size()));
    txtEdit->setGeometry(Grid1->visualItemRect(Grid1->item(row, col)));
    txtEdit->show();
    txtEdit->setFocus();
}

// Only a visible overlay with a recorded cell is committed, so a second call does nothing.
void FrmGrid1::CommitEdit() {
    if (!txtEdit->isVisible() || editRow_ < 0) return;
    const GridColumn kind = ColumnKind(editCol_, multiple_);
    const std::string typed = Utf8ToCp1252(txtEdit->text().toStdString());
    // What is typed into the Channel column can switch the list between drum kits and instruments;
    // the list is refilled only when the choice changes.
    if (kind == GridColumn::Channel) {
        const int wanted = WantsDrumKits(typed) ? -1 : 0;
        if (wanted != DrumListShown) {
            DrumListShown = wanted;
            SetList();
        }
    }
    std::string kept;
    // An entry that CheckGridEntry refuses empties the cell and sounds a beep. An accepted Port
    // entry becomes LastPort.
    if (const std::optional<std::string> checked = CheckGridEntry(kind, typed)) {
        kept = *checked;
        if (kind == GridColumn::Port) LastPort = kept;
    } else {
        QApplication::beep();
    }
    SetCell(editRow_, editCol_, kept);
    txtEdit->hide();
    editRow_ = editCol_ = -1;
}

void FrmGrid1::MoveTo(int row, int col) {
    if (row < 0 || row >= Grid1->rowCount() || col < 0 || col >= Grid1->columnCount()) return;
    Grid1->setCurrentCell(row, col);
}

// Each arrow key commits, then moves only within the editable cells. Left stops at column 1 and Up
// stops at row 2, the first track row.
bool FrmGrid1::EditKeyCode(int key) {
    const int row = Grid1->currentRow(), col = Grid1->currentColumn();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CommitEdit();
        Grid1->setFocus();
        return true;
    case Qt::Key_Escape:
        // dropping_ keeps the focus-out caused by hiding the overlay from committing the discarded
        // text.
        dropping_ = true;
        txtEdit->hide();
        editRow_ = editCol_ = -1;
        Grid1->setFocus();
        dropping_ = false;
        return true;
    case Qt::Key_Left:
        CommitEdit();
        if (col >= 2) MoveTo(row, col - 1);
        Grid1->setFocus();
        return true;
    case Qt::Key_Up:
        CommitEdit();
        if (row >= 3) MoveTo(row - 1, col);
        Grid1->setFocus();
        return true;
    case Qt::Key_Right:
        CommitEdit();
        if (col < Grid1->columnCount() - 1) MoveTo(row, col + 1);
        Grid1->setFocus();
        return true;
    case Qt::Key_Down: {
        CommitEdit();
        if (row < Grid1->rowCount() - 1) MoveTo(row + 1, col);
        const int port = ColumnOf(GridColumn::Port, multiple_);
        // In multiple-port mode, moving down into a row whose port is empty fills it with the last
        // port entered. On the last row, the row does not change and its own empty port is filled.
        if (multiple_ && col != port && Cell(Grid1->currentRow(), port).empty())
            SetCell(Grid1->currentRow(), port, LastPort);
        Grid1->setFocus();
        return true;
    }
    default: return false;
    }
}

bool FrmGrid1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint) {
        // The corner drawn as a heading: column 0's title.
        QStylePainter painter(corner_);
        QStyleOptionHeader option;
        option.initFrom(corner_);
        option.rect = corner_->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.textAlignment = Qt::AlignCenter;
        if (const QTableWidgetItem* title = Grid1->horizontalHeaderItem(0))
            option.text = title->text();
        painter.drawControl(QStyle::CE_Header, option);
        return true;
    }
    if (watched == txtEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            // Keys with a modifier other than the keypad modifier go to the line edit unchanged.
            if (e->modifiers() & ~Qt::KeypadModifier) return false;
            return EditKeyCode(e->key());
        }
        // Leaving the overlay by mouse or focus commits the entry, except while Escape or Cancel
        // is dropping it.
        if (event->type() == QEvent::FocusOut && !dropping_) CommitEdit();
        return false;
    }
    if (watched == Grid1) {
        // The grid taking the focus back commits any entry that is still open.
        if (event->type() == QEvent::FocusIn) {
            CommitEdit();
        } else if (event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            const QString text = e->text();
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                Grid1Edit(13);
                return true;
            }
            // A printable character opens the overlay with that character only when it maps to a
            // single CP1252 byte; other characters fall through.
            if (text.size() == 1 && text[0].unicode() > 32 && text[0].unicode() != 127) {
                const std::string bytes = Utf8ToCp1252(text.toStdString());
                if (bytes.size() == 1) {
                    Grid1Edit(static_cast<unsigned char>(bytes[0]));
                    return true;
                }
            }
            // The space and the control keys (Backspace, Esc, ...) edit the
            // cell's text; Tab leaves the grid.
            if (e->key() == Qt::Key_Space) {
                Grid1Edit(32);
                return true;
            }
            // Tab and Backtab are not handled here, so they leave the grid.
            if (text.size() == 1 && text[0].unicode() < 32 && e->key() != Qt::Key_Tab &&
                e->key() != Qt::Key_Backtab) {
                Grid1Edit(text[0].unicode());
                return true;
            }
        }
    }
    return DialogForm::eventFilter(watched, event);
}

void FrmGrid1::btnUpdate_Click() {
    // An entry still open reaches its cell.
    CommitEdit();
    // When a cell is wrong, the message is shown and the wrong cell becomes current; the form
    // stays open with no result set.
    if (const std::optional<GridProblem> p =
            FindGridProblem(Cells(), c_.s.NumTracks, multiple_)) {
        c_.msg.MsgBox(p->Message, mb::Exclamation, std::string("Initialize New File"));
        MoveTo(p->Row, p->Col);
        Grid1->setFocus();
        return;
    }
    c_.s.DialogResult = "okay";
    HideAndRedraw();
}

void FrmGrid1::btnCancel_Click() {
    // The overlay is hidden without committing, so a half-typed entry is dropped.
    dropping_ = true;
    txtEdit->hide();
    dropping_ = false;
    c_.s.DialogResult = "";
    HideAndRedraw();
}

void FrmGrid1::Form_QueryUnload(int& cancel) {
    // The close box is Cancel; the form stays loaded.
    cancel = 1;
    btnCancel_Click();
}

} // namespace tnq
