// An item typed after a command goes to the track the boxes show, whatever
// the command left behind: the key sequences of a new user on the sample
// MINUET after a bulk edit stopped by a message, or after Make .MID.
#include "core/piece_paths.h"
#include "editing/ui/frm_delete_by_bar.h"
#include "editing/ui/frm_staccato.h"
#include "editing/ui/frm_volume.h"
#include "entry/ui/entry_window.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tnq {
namespace {

using test::Settle;
using test::TrackFiles;

class ShownTrack : public test::EntryWindowBase {
public:
    // A series from 100 to 120 over bars from..to: Edit > Set up a series
    // of Tempos (no tracks given), or Edit > Edit Continuous Controller on
    // the track given.
    void Series(int track, const char* from, const char* to) {
        OpenMenu(w, "mnuEdit");
        if (track > 0) ChooseTracks({track});
        test::WhenShown<FrmVolume>([=](FrmVolume* d) {
            d->txtFrom->setText(from);
            d->txtTo->setText(to);
            d->txtFromValue->setText("100");
            d->txtToValue->setText("120");
            d->btnOK->click();
        });
        Choose(w, track > 0 ? "mnuEdtVolume" : "mnuEdtAdjustment");
    }
    void TempoSeries(const char* from, const char* to) { Series(0, from, to); }
    // Edit > Apply Staccato on a track over bars from..to (by default bars
    // 1..50 of track 3: the piece has fewer).
    void Staccato(int track = 3, const char* from = "1", const char* to = "50") {
        OpenMenu(w, "mnuEdit");
        ChooseTracks({track});
        test::WhenShown<FrmStaccato>([=](FrmStaccato* d) {
            d->txtFrom->setText(from);
            d->txtTo->setText(to);
            d->btnOK->click();
        });
        Choose(w, "mnuEdtStaccato");
    }
    // Edit > Add/Edit/Scan Notes, F12 in the tempo box, then a 3/4 METER in
    // bar 5 as the new user typed it, and item 1 looked at.
    void TypeMeter() {
        OpenMenu(w, "mnuEdit");
        Choose(w, "mnuEdtNotes");
        ASSERT_EQ(Focus(), w.txtTempo);
        Press(Qt::Key_F12);
        Enter();
        Enter();
        Type("5");
        Enter();
        FKey(8);
        Enter();
        Type("3");
        Enter();
        Type("4");
        Press(Qt::Key_F12);
        shown_ = Text(w.txtTrack);
        w.SetFocus(Box::Item);
        Settle();
        Type("1");
        Press(Qt::Key_Tab);
    }
    // Nothing but the file of the track the boxes show changed, and that by
    // the item typed (note in bar), added or written over one item; no read
    // failed. said: an item not stored was refused with a message.
    void ExpectOnlyTheShownTrack(const std::map<int, std::string>& before, std::size_t boxes,
                                 const char* note, const char* bar, bool said) {
        for (std::size_t i = boxes; i < p.msg.shown.size(); ++i) {
            const std::string& text = p.msg.shown[i].Text;
            EXPECT_EQ(text.find("ReadDisk-Error"), std::string::npos) << text;
            EXPECT_EQ(text.find("could not be read"), std::string::npos) << text;
        }
        const int t = shown_.empty() ? 0 : std::stoi(shown_);
        const auto after = TrackFiles(p.s);
        for (const auto& [track, bytes] : after) {
            if (track == t) continue;
            EXPECT_EQ(bytes, before.count(track) ? before.at(track) : "") << "track " << track;
        }
        ASSERT_TRUE(after.count(t)) << "track " << t;
        const auto was = test::RecordsOf(before.count(t) ? before.at(t) : std::string());
        const auto now = test::RecordsOf(after.at(t));
        EXPECT_EQ(p.s.ItemCount(t), static_cast<int>(now.size())) << "track " << t;
        if (now == was) {
            if (!said) return;
            EXPECT_GT(p.msg.shown.size(), boxes) << "nothing stored, and nothing said";
            return;
        }
        std::size_t i = 0;
        while (i < was.size() && i < now.size() && was[i] == now[i]) ++i;
        ASSERT_LT(i, now.size()) << "track " << t;
        EXPECT_EQ(now[i].Note, note);
        EXPECT_EQ(now[i].Bar, bar);
        auto rest = now;
        rest.erase(rest.begin() + static_cast<long>(i));
        auto over = was;
        if (i < over.size()) over.erase(over.begin() + static_cast<long>(i));
        EXPECT_TRUE(rest == was || rest == over)
            << "track " << t << " changed by more than the item";
    }
    bool MakeMid() { return MakeMidWithOk(); }
    std::string shown_;
};

struct Before {
    const char* name;
    void (*run)(ShownTrack&);
};

const Before kBefore[] = {
    {"TempoSeriesStopped", [](ShownTrack& f) { f.TempoSeries("2", "12"); }},
    {"ControllerSeriesStopped", [](ShownTrack& f) { f.Series(1, "2", "12"); }},
    {"MakeMidAfterAStoppedSeries",
     [](ShownTrack& f) {
         f.TempoSeries("2", "12");
         ASSERT_TRUE(f.MakeMid());
     }},
    {"StaccatoStopped", [](ShownTrack& f) { f.Staccato(); }},
};

class AfterACommand : public ShownTrack, public ::testing::WithParamInterface<Before> {};

// On track 2, Esc, the command, then the METER: it lands on the track the
// boxes show, or nothing is stored and a message says why.
TEST_P(AfterACommand, AnItemTypedGoesToTheTrackTheBoxesShow) {
    Load();
    p.msg.AllowUnexpected(true);
    OpenSample("MINUET");
    if (HasFatalFailure()) return;
    ToTrack("2");
    Press(Qt::Key_Escape);
    GetParam().run(*this);
    if (HasFatalFailure()) return;
    const auto files = TrackFiles(p.s);
    const std::size_t boxes = p.msg.shown.size();
    TypeMeter();
    ExpectOnlyTheShownTrack(files, boxes, "METER", "5", true);
}

INSTANTIATE_TEST_SUITE_P(Minuet, AfterACommand, ::testing::ValuesIn(kBefore),
                         [](const ::testing::TestParamInfo<Before>& i) {
                             return std::string(i.param.name);
                         });

// ---- Random runs ------------------------------------------------------------

// Commands that move the current track or the open track file, chosen at
// random, each followed by a rest typed into a random bar: after each typed
// item only the file of the track the boxes show has changed, by that item.
class RandomRuns : public ShownTrack, public ::testing::WithParamInterface<unsigned> {
protected:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    const char* Bars() {
        static const char* const kBars[][2] = {{"1", "4"}, {"2", "12"}, {"50", "60"}, {"3", "5"}};
        const auto& b = kBars[Pick(4)];
        from_ = b[0];
        return b[1];
    }
    bool InEntry() const { return w.txtTempo->isVisible(); }
    void ToMenus() {
        if (InEntry()) Press(Qt::Key_Escape);
    }
    void ToEntry() {
        if (InEntry()) return;
        OpenMenu(w, "mnuEdit");
        Choose(w, "mnuEdtNotes");
    }
    // A track typed into the track box, then Enter: mostly on to the item
    // box, where its keys act.
    void TypeTrack() {
        Click(w.txtTrack);
        w.txtTrack->setText(QString::number(1 + Pick(3)));
        Enter();
    }
    void OnSomeTrack() {
        ToEntry();
        TypeTrack();
    }
    void Command() {
        const int k = Pick(11);
        trace_ += " " + std::to_string(k);
        switch (k) {
        case 0: {
            ToMenus();
            const char* to = Bars();
            return TempoSeries(from_, to);
        }
        case 1: {
            ToMenus();
            const char* to = Bars();
            return Series(1 + Pick(3), from_, to);
        }
        case 2: {
            ToMenus();
            const char* to = Bars();
            return Staccato(1 + Pick(3), from_, to);
        }
        case 3: {
            ToMenus();
            const char* to = Bars();
            OpenMenu(w, "mnuEdit");
            ChooseTracks({2 + Pick(2)});
            test::WhenShown<FrmDeletebyBar>([from = from_, to](FrmDeletebyBar* d) {
                d->txtFromBar->setText(from);
                d->txtToBar->setText(to);
                d->btnOK->click();
            });
            return Choose(w, "MnuEdtDelete");
        }
        case 4: { // Make .MID, OK when its dialog comes (an unbalanced piece has none)
            ToMenus();
            OpenMenu(w, "mnuFile");
            const QPointer<QTimer> watch = test::WhenShownModal([](QWidget* d) {
                if (auto* ok = d->findChild<QPushButton*>("btnOK"))
                    QTest::mouseClick(ok, Qt::LeftButton);
            });
            Choose(w, "mnuFilMid");
            delete watch.data();
            return;
        }
        case 5:
            ToMenus();
            OpenMenu(w, "mnuFile");
            ChooseTracks({1 + Pick(2), 3});
            return Choose(w, "mnuFilRecalc");
        case 6:
            ToMenus();
            OpenMenu(w, "mnuPlay");
            return Choose(w, "mnuPlyMusic");
        case 7:
            ToMenus();
            OpenMenu(w, "mnuFile");
            return Choose(w, "mnuFilSave");
        case 8: { // Save, then Open of the same piece
            ToMenus();
            OpenMenu(w, "mnuFile");
            Choose(w, "mnuFilSave");
            OpenMenu(w, "mnuFile");
            p.files.Choose(
                (std::filesystem::path(PieceDirectoryFor(p.s, "MINUET")) / "MINUET.TNQ").string());
            return Choose(w, "mnuFilOpen");
        }
        case 9: // the legato scan of every track, or the channel scan
            OnSomeTrack();
            if (Focus() == w.txtItem) FKey(7 + Pick(2));
            return;
        default: // a find key of the item box; F9 finds bar 5
        {
            OnSomeTrack();
            const int key = 2 + Pick(8);
            if (Focus() != w.txtItem) return;
            if (key == 9) p.msg.AnswerInput("5");
            return FKey(key);
        }
        }
    }
    // A rest in bar 9 stored by F12, the way to it chosen at random.
    void TypeRest() {
        ToEntry();
        if (Pick(2) == 0) {
            if (Focus() != w.txtTempo) Click(w.txtTempo);
            Press(Qt::Key_F12); // the way the new user went
        }
        if (Pick(3) == 0) TypeTrack();
        w.SetFocus(Box::Bar);
        Settle();
        w.txtBar->setText("9");
        w.SetFocus(Box::Note);
        Settle();
        w.txtNote->setText("R");
        Enter();
        w.txtDur->setText("q");
        Press(Qt::Key_F12);
        shown_ = Text(w.txtTrack);
    }
    std::mt19937 rng_{GetParam()};
    std::string trace_ = "commands:";
    const char* from_ = "1";
};

TEST_P(RandomRuns, OnlyTheTrackShownChangesByTheItemTyped) {
    Load();
    p.msg.AllowUnexpected(true);
    OpenSample("MINUET");
    if (HasFatalFailure()) return;
    for (int step = 0; step < 25 && !HasFailure(); ++step) {
        SCOPED_TRACE(trace_);
        Command();
        const auto files = TrackFiles(p.s);
        const std::size_t boxes = p.msg.shown.size();
        TypeRest();
        ExpectOnlyTheShownTrack(files, boxes, "R", "9", false);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRuns, ::testing::Range(1u, 5u));

} // namespace
} // namespace tnq
