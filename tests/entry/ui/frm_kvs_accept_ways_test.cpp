// Every way to Accept Item (F12, Alt+I, a click on the button, Enter on the
// focused button) leaves the same files and boxes, and an accept changes at
// most the record the boxes were read from or emptied for: the key
// sequences of a new user on the sample MINUET, random states of the track
// and item boxes, and a track file that cannot be opened.
#include "core/piece_paths.h"
#include "core/item_space.h"
#include "entry/ui/entry_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tnq {
namespace {

namespace fs = std::filesystem;
using test::Settle;

enum class Way { F12, AltI, Click, Enter };
constexpr Way kWays[] = {Way::F12, Way::AltI, Way::Click, Way::Enter};
const char* WayName(Way way) {
    static const char* const kNames[] = {"F12", "Alt+I", "click", "Enter on the button"};
    return kNames[static_cast<int>(way)];
}

// What an accept left.
struct Left {
    std::map<int, std::string> files; // every track file, by track
    std::vector<std::string> boxes;   // the eleven entry boxes
    std::string focus;
    int track = 0;
    std::size_t messages = 0;
    bool operator==(const Left&) const = default;
};

// The sample MINUET opened in a window of its own, typed into as a user does.
class Session : public test::EntryWindowBase {
public:
    void TestBody() override {}
    void Start() {
        SetUp();
        Load();
        p.msg.AllowUnexpected(true);
        OpenSample("MINUET");
    }
    // Keys from the tempo box: "Enter", "Up", either until a box has the
    // focus ("Up>txtItem"), "F12", or a text typed.
    void Keys(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) {
            const std::string key = k.substr(0, k.find('>'));
            const Qt::Key code = key == "Enter" ? Qt::Key_Return : Qt::Key_Up;
            if (key == "F12") {
                Press(Qt::Key_F12);
                continue;
            }
            if (key != "Enter" && key != "Up") {
                Type(k.c_str());
                continue;
            }
            const std::string until = k.size() > key.size() ? k.substr(key.size() + 1) : "";
            for (int n = 0; n < 12; ++n) {
                if (!until.empty() && Focus() && Focus()->objectName().toStdString() == until)
                    break;
                Press(code);
                if (until.empty()) break;
            }
        }
    }
    void Accept(Way way) {
        switch (way) {
        case Way::F12:
            return Press(Qt::Key_F12);
        case Way::AltI:
            return AltI();
        case Way::Click:
            return Click(w.btnAccept);
        case Way::Enter: // only where the button keeps the focus it is given
            w.btnAccept->setFocus();
            Settle();
            if (Focus() == w.btnAccept) Press(Qt::Key_Return);
            return;
        }
    }
    std::map<int, std::string> Files() const {
        std::map<int, std::string> out;
        for (int t = 1; t <= p.s.NumTracks; ++t) {
            const std::string path = TrackFilePath(p.s, p.s.PieceTitle, t);
            if (fs::exists(path)) out[t] = test::ReadFile(path);
        }
        return out;
    }
    Left Now() const {
        Left l{Files(), {}, Focus() ? Focus()->objectName().toStdString() : "", p.s.CurrentTrack,
               p.msg.shown.size()};
        for (QLineEdit* b : {w.txtTempo, w.txtTrack, w.txtItem, w.txtChannel, w.txtBar, w.txtNote,
                             w.txtOcta, w.txtDur, w.txtAdj, w.txtDyn, w.txtPitchBend})
            l.boxes.push_back(Text(b));
        return l;
    }
    const State& S() const { return p.s; }
    Context& Ctx() { return c; }
    const test::FakeMessageBoxes& Messages() const { return p.msg; }
};

// Keys, then each way on a fresh copy: what each left, and the files before.
struct Trial {
    std::map<int, std::string> before;
    std::map<Way, Left> after;
    std::string note; // the note box when accepted
};
Trial TryEveryWay(const std::vector<std::string>& keys) {
    Trial trial;
    for (Way way : kWays) {
        Session r;
        r.Start();
        if (::testing::Test::HasFatalFailure()) return trial;
        r.Keys(keys);
        trial.before = r.Files();
        trial.note = r.Now().boxes[5];
        r.Accept(way);
        trial.after[way] = r.Now();
    }
    return trial;
}

// The four ways agree (F12 does nothing for the note texts it leaves alone
// behind the last item or in an insert run).
void ExpectTheWaysAgree(const Trial& trial) {
    const bool f12Apart = trial.note == "END" || trial.note == "LEGOF" || trial.note == "LEGO1" ||
                          trial.note == "LEGON";
    for (Way way : kWays) {
        if (way == Way::AltI || (way == Way::F12 && f12Apart)) continue;
        const Left& a = trial.after.at(Way::AltI);
        const Left& b = trial.after.at(way);
        EXPECT_EQ(b.boxes, a.boxes) << WayName(way) << " against Alt+I";
        EXPECT_EQ(b.focus, a.focus) << WayName(way) << " against Alt+I";
        EXPECT_EQ(b.track, a.track) << WayName(way) << " against Alt+I";
        EXPECT_EQ(b.messages, a.messages) << WayName(way) << " against Alt+I";
        EXPECT_TRUE(b.files == a.files) << WayName(way) << " wrote other files than Alt+I";
    }
}

// ---- The new user's sequences ------------------------------------------------

struct Sequence {
    const char* name;
    std::vector<std::string> keys;
    const char* item; // the item box afterwards: track 3's pointer
};

// Track 3's item, then track 2's, then 3 typed over the track box: the boxes
// show track 2's item when the accept comes.
const Sequence kSequences[] = {
    {"Item6OfTrack2", {"Enter", "3", "Enter", "6", "Enter", "Up", "Up", "2", "Enter", "6", "Enter",
                       "Up", "Up", "3"},
     "6"},
    {"EndOfTrack3", {"Enter", "3", "Enter", "40", "Enter", "Up", "Up", "2", "Enter", "40",
                     "Enter", "Up", "Up", "3"},
     "40"},
    {"AnotherItemThanTrack3sPointer", {"Enter", "3", "Enter", "6", "Enter", "Up", "Up", "2",
                                       "Enter", "10", "Enter", "Up", "Up", "3"},
     "6"},
};

class NewUser : public ::testing::TestWithParam<Sequence> {};

// Every way takes track 3 as its track box's check takes it: its pointer in
// the item box, the other boxes emptied, the focus on the item box, and no
// file changed.
TEST_P(NewUser, ATrackTypedOverTheTrackBoxIsTakenAndNothingStored) {
    const Trial trial = TryEveryWay(GetParam().keys);
    if (HasFatalFailure()) return;
    for (Way way : kWays) {
        const Left& l = trial.after.at(way);
        EXPECT_TRUE(l.files == trial.before) << WayName(way) << " changed a track file";
        EXPECT_EQ(l.track, 3) << WayName(way);
        EXPECT_EQ(l.boxes[1], "3") << WayName(way);
        EXPECT_EQ(l.boxes[2], GetParam().item) << WayName(way);
        for (int box : {4, 5, 6, 7}) EXPECT_EQ(l.boxes[box], "") << WayName(way) << " box " << box;
        EXPECT_EQ(l.focus, "txtItem") << WayName(way);
        EXPECT_EQ(l.messages, 0u) << WayName(way);
    }
    ExpectTheWaysAgree(trial);
}

INSTANTIATE_TEST_SUITE_P(Minuet, NewUser, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Random states of the track and item boxes --------------------------------

// Keys that read an item, may change the boxes, then leave the item box and
// the track box in random states; and the one record an accept may change
// afterwards (track and item), as the checks that run take them.
class RandomBoxes : public ::testing::TestWithParam<unsigned> {
protected:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string N(int v) { return std::to_string(v); }

    void Make(const Session& probe) {
        std::map<int, int> pointer, counts; // as the keys move them
        for (int t = 1; t <= 3; ++t) {
            pointer[t] = probe.S().CurrentItem(t);
            counts[t] = probe.S().ItemCount(t);
        }
        auto count = [&](int t) { return counts[t]; };
        enum { Other, Item, Track, Tempo } at = Other; // the box with the focus
        const int a = 1 + Pick(3);
        const int i = 1 + Pick(count(a) + 1);
        keys_ = {"Enter", N(a), "Enter", N(i), "Enter"};
        pointer[a] = i;
        track_ = a;
        item_ = i;
        if (Pick(2) == 0) { // a rest in bar 9 typed over the boxes
            for (const char* k : {"Enter>txtBar", "9", "Enter", "R", "Enter", "q"})
                keys_.push_back(k);
            if (Pick(2) == 0) { // and stored: the boxes are for the next item
                keys_.push_back("F12");
                if (i > counts[a]) ++counts[a];
                item_ = pointer[a] = i + 1;
            }
        }
        int j = 0; // the item box
        if (Pick(3) != 0) {
            const int choices[] = {pointer[a], std::max(1, pointer[a] - 1 - Pick(3)),
                                   count(a) + 2, pointer[1 + (a % 3)]};
            j = choices[Pick(4)];
            keys_.push_back("Up>txtItem");
            keys_.push_back(N(j));
            at = Item;
            switch (Pick(3)) {
            case 0: // left: its check runs
                keys_.push_back("Enter");
                if (j <= count(a) + 1) {
                    item_ = pointer[a] = j;
                    at = Other;
                } else {
                    j = item_; // refused: the box shows the item the boxes are for
                }
                break;
            case 1: // left by Up: unchecked
                keys_.push_back("Up");
                at = Track;
                break;
            default: // not left
                break;
            }
        }
        if (Pick(3) != 0) { // the track box typed
            if (at != Track) keys_.push_back("Up>txtTrack");
            const int b = 1 + Pick(3);
            keys_.push_back(N(b));
            at = Track;
            switch (Pick(3)) {
            case 0: // left: its check takes the track and empties the boxes
                keys_.push_back("Enter");
                track_ = b;
                item_ = j = pointer[b];
                at = Item;
                break;
            case 1:
                keys_.push_back("Up");
                at = Tempo;
                break;
            default:
                break;
            }
        }
        // The item box's check, as the accept leaves the box.
        if (at == Item && j >= 1 && j <= count(track_) + 1) item_ = j;
    }

    std::mt19937 rng_{GetParam()};
    std::vector<std::string> keys_;
    int track_ = 0, item_ = 0; // the record the boxes were read from or emptied for
};

// Nothing changed but that record (written over, or added behind the last
// item), and the four ways agree.
TEST_P(RandomBoxes, AnAcceptChangesAtMostTheRecordTheBoxesWereReadFrom) {
    {
        Session probe;
        probe.Start();
        if (HasFatalFailure()) return;
        Make(probe);
    }
    std::string trace = "keys:";
    for (const std::string& k : keys_) trace += " " + k;
    SCOPED_TRACE(trace + "; may change track " + std::to_string(track_) + " item " +
                 std::to_string(item_));
    const Trial trial = TryEveryWay(keys_);
    if (HasFatalFailure()) return;
    for (Way way : kWays) {
        const Left& l = trial.after.at(way);
        for (const auto& [t, bytes] : l.files) {
            const auto was = test::RecordsOf(trial.before.at(t));
            const auto now = test::RecordsOf(bytes);
            if (now == was) continue;
            ASSERT_EQ(t, track_) << WayName(way) << " changed track " << t;
            auto rest = now;
            if (static_cast<std::size_t>(item_) <= now.size())
                rest.erase(rest.begin() + (item_ - 1));
            auto over = was;
            if (static_cast<std::size_t>(item_) <= over.size())
                over.erase(over.begin() + (item_ - 1));
            EXPECT_TRUE(rest == over && now.size() >= was.size() &&
                        now.size() <= was.size() + 1)
                << WayName(way) << " changed track " << t << " elsewhere than item " << item_;
        }
    }
    ExpectTheWaysAgree(trial);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBoxes, ::testing::Range(1u, 17u));

// ---- A track file that cannot be opened -----------------------------------------

// The boxes on track 2's item 6, the focus back in the item box, and the
// track's file turned into a directory after a command left another track
// current: each way tells it once.
TEST(AcceptWays, ATrackFileThatCannotBeOpenedIsToldOnce) {
    for (Way way : kWays) {
        SCOPED_TRACE(WayName(way));
        Session r;
        r.Start();
        if (::testing::Test::HasFatalFailure()) return;
        r.Keys({"Enter", "2", "Enter", "6", "Enter", "Up"});
        const std::string file = TrackFilePath(r.S(), "MINUET", 2);
        const std::size_t before = r.Now().messages;
        r.Ctx().s.CurrentTrack = 3;
        UseCurrentTrackFile(r.Ctx());
        fs::remove(file);
        fs::create_directory(file);
        r.Accept(way);
        const Left l = r.Now();
        ASSERT_EQ(l.messages, before + 1);
        const std::string text = r.Messages().Last().Text;
        EXPECT_NE(text.find("(Track 2, " + file), std::string::npos) << text;
        EXPECT_EQ(l.focus, "txtTrack");
    }
}

} // namespace
} // namespace tnq
