// An item typed after a command goes to the track the boxes show, whatever
// the command left behind: the key sequences of a new user on the sample
// MINUET after a bulk edit stopped by a message, or after Make .MID.
#include "core/piece_paths.h"
#include "editing/ui/frm_staccato.h"
#include "editing/ui/frm_volume.h"
#include "entry/ui/entry_window.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tnq {
namespace {

using test::Settle;

// Every track file of the open piece, by track.
std::map<int, std::string> TrackFiles(const State& s) {
    std::map<int, std::string> out;
    for (int t = 1; t <= s.NumTracks; ++t) {
        const std::string path = TrackFilePath(s, s.PieceTitle, t);
        if (std::filesystem::exists(path)) out[t] = test::ReadFile(path);
    }
    return out;
}

// The records of a track file's bytes, trimmed, up to its END record.
std::vector<TrackItemRecord> Items(const std::string& bytes) {
    std::vector<TrackItemRecord> out;
    for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength) {
        const std::string_view rec(bytes.data() + at, kRecordLength);
        if (IsEndRecord(rec)) break;
        out.push_back(Trimmed(DecodeRecord(rec)));
    }
    return out;
}

class ShownTrack : public test::EntryWindowBase {
public:
    // Types into the focused box of a dialog, then Tab.
    static void Tabbed(QWidget* d, std::vector<const char*> texts) {
        for (const char* text : texts) {
            QTest::keyClicks(d->focusWidget(), text);
            test::Key(d, Qt::Key_Tab);
        }
    }
    // Edit > Set up a series of Tempos over bars from..to.
    void TempoSeries(const char* from, const char* to) {
        OpenMenu(w, "mnuEdit");
        test::WhenShown<FrmVolume>([&](FrmVolume* d) {
            Tabbed(d, {from, to, "100"});
            QTest::keyClicks(d->focusWidget(), "120");
            d->btnOK->click();
        });
        Choose(w, "mnuEdtAdjustment");
    }
    // Edit > Edit Continuous Controller on track 1 over bars 2..12.
    void ControllerSeries() {
        OpenMenu(w, "mnuEdit");
        ChooseTracks({1});
        test::WhenShown<FrmVolume>([&](FrmVolume* d) {
            Tabbed(d, {"2", "12", "100"});
            QTest::keyClicks(d->focusWidget(), "120");
            d->btnOK->click();
        });
        Choose(w, "mnuEdtVolume");
    }
    // Edit > Apply Staccato on track 3 over bars 1..50 (the piece has fewer).
    void Staccato() {
        OpenMenu(w, "mnuEdit");
        ChooseTracks({3});
        test::WhenShown<FrmStaccato>([&](FrmStaccato* d) {
            d->txtFrom->setText("1");
            d->txtTo->setText("50");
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
    // the METER alone, or nothing stored with a message; no read failed.
    void ExpectOnlyTheShownTrack(const std::map<int, std::string>& before, std::size_t boxes) {
        for (std::size_t i = boxes; i < p.msg.shown.size(); ++i) {
            const std::string& text = p.msg.shown[i].Text;
            EXPECT_EQ(text.find("ReadDisk-Error"), std::string::npos) << text;
            EXPECT_EQ(text.find("could not be read"), std::string::npos) << text;
        }
        ASSERT_FALSE(shown_.empty());
        const int t = std::stoi(shown_);
        const auto after = TrackFiles(p.s);
        for (const auto& [track, bytes] : before) {
            if (track == t) continue;
            EXPECT_EQ(after.at(track), bytes) << "track " << track;
        }
        const auto was = Items(before.count(t) ? before.at(t) : std::string());
        const auto now = Items(after.count(t) ? after.at(t) : std::string());
        EXPECT_EQ(p.s.ItemCount(t), static_cast<int>(now.size()));
        EXPECT_EQ(after.at(t).size(), (now.size() + 1) * kRecordLength) << "track " << t;
        if (now == was) {
            EXPECT_GT(p.msg.shown.size(), boxes) << "nothing stored, and nothing said";
            return;
        }
        const TrackItemRecord meter{"METER", "", "", "3", "4", "5", "", "0"};
        auto without = now;
        const auto at = std::find_if(without.begin(), without.end(), [](const TrackItemRecord& r) {
            return r.Note == "METER" && r.Bar == "5";
        });
        ASSERT_NE(at, without.end());
        EXPECT_EQ(at->Adjustment, meter.Adjustment);
        EXPECT_EQ(at->Dynamics, meter.Dynamics);
        without.erase(at);
        EXPECT_EQ(without, was);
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
    {"ControllerSeriesStopped", [](ShownTrack& f) { f.ControllerSeries(); }},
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
    ExpectOnlyTheShownTrack(files, boxes);
}

INSTANTIATE_TEST_SUITE_P(Minuet, AfterACommand, ::testing::ValuesIn(kBefore),
                         [](const ::testing::TestParamInfo<Before>& i) { return std::string(i.param.name); });

} // namespace
} // namespace tnq
