// Every way to Accept Item (F12, Alt+I, a click on the button, Enter on the
// focused button) leaves the same files and boxes, and stores exactly what
// the boxes show, at the track and item they show, unless a number typed
// into the track or item box is taken first: the key sequences of a new
// user on the sample MINUET, random states of the boxes, and a track file
// that cannot be opened.
#include "core/item_space.h"
#include "core/piece_paths.h"
#include "entry/ui/entry_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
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
    std::map<int, std::string> Files() const { return test::TrackFiles(p.s); }
    Left Now() const {
        return {test::TrackFiles(p.s), BoxTexts(), FocusName(), p.s.CurrentTrack, p.msg.shown.size()};
    }
    const State& S() const { return p.s; }
    Context& Ctx() { return c; }
    const test::FakeMessageBoxes& Messages() const { return p.msg; }
};

// Keys, then each way on a fresh copy: what each left, and the files and
// boxes just before the accept.
struct Trial {
    std::map<int, std::string> before;
    std::map<Way, Left> after;
    std::vector<std::string> shown; // the eleven boxes when accepted
    std::string note;               // the note box when accepted
};
Trial TryEveryWay(const std::vector<std::string>& keys) {
    Trial trial;
    for (Way way : kWays) {
        Session r;
        r.Start();
        if (::testing::Test::HasFatalFailure()) return trial;
        r.Keys(keys);
        trial.before = r.Files();
        trial.shown = r.Now().boxes;
        trial.note = trial.shown[5];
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

// The record the boxes show, as Accept Item stores it: a rest with octave
// and dynamics 0, an item of track 1 on channel 1.
TrackItemRecord AsStored(const std::vector<std::string>& b) {
    TrackItemRecord r = Trimmed({b[5], b[6], b[7], b[8], b[9], b[4], b[3], b[10]});
    if (r.Note == "R") r.Octave = r.Dynamics = "0";
    if (Trim(b[1]) == "1") r.Channel = "1";
    return r;
}

// What one way changed in the files: nothing, or the one record at item
// `item` of track `track` (written over, or added behind the last item).
// The record there afterwards, or nothing when the files are as before or
// another record changed (a failure then).
std::optional<TrackItemRecord> ChangedRecord(const Trial& trial, Way way, int track, int item) {
    const Left& l = trial.after.at(way);
    std::optional<TrackItemRecord> out;
    for (const auto& [t, bytes] : l.files) {
        const auto was = test::RecordsOf(trial.before.at(t));
        const auto now = test::RecordsOf(bytes);
        if (now == was) continue;
        auto rest = now, over = was;
        const auto at = static_cast<std::size_t>(item);
        if (at >= 1 && at <= rest.size()) rest.erase(rest.begin() + (item - 1));
        if (at >= 1 && at <= over.size()) over.erase(over.begin() + (item - 1));
        const bool one = t == track && rest == over && at <= now.size() &&
                         now.size() >= was.size() && now.size() <= was.size() + 1;
        EXPECT_TRUE(one) << WayName(way) << " changed track " << t << " elsewhere than item "
                         << item << " of track " << track;
        if (one) out = now[at - 1];
    }
    return out;
}

// Every way stored the boxes as they stood, at the track and item shown.
void ExpectStoredAsShown(const Trial& trial) {
    const int track = static_cast<int>(Val(trial.shown[1]));
    const int item = static_cast<int>(Val(trial.shown[2]));
    for (Way way : kWays) {
        const Left& l = trial.after.at(way);
        const auto now = test::RecordsOf(l.files.at(track));
        ASSERT_GE(now.size(), static_cast<std::size_t>(item)) << WayName(way) << " stored nothing";
        EXPECT_TRUE(now[item - 1] == AsStored(trial.shown))
            << WayName(way) << ": item " << item << " of track " << track << " is "
            << now[item - 1].Note << " " << now[item - 1].Octave << " " << now[item - 1].Duration
            << " on channel " << now[item - 1].Channel;
        ChangedRecord(trial, way, track, item);
        EXPECT_EQ(l.focus, "txtBar") << WayName(way);
        EXPECT_EQ(l.messages, trial.after.at(Way::AltI).messages) << WayName(way);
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
    {"Item6OfTrack2",
     {"Enter", "3", "Enter", "6", "Enter", "Up", "Up", "2", "Enter", "6", "Enter", "Up", "Up", "3"},
     "6"},
    {"EndOfTrack3",
     {"Enter", "3", "Enter", "40", "Enter", "Up", "Up", "2", "Enter", "40", "Enter", "Up", "Up",
      "3"},
     "40"},
    {"AnotherItemThanTrack3sPointer",
     {"Enter", "3", "Enter", "6", "Enter", "Up", "Up", "2", "Enter", "10", "Enter", "Up", "Up",
      "3"},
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

// Values typed over the item boxes, then back to an untouched item or track
// box: each way stores the values shown, not the item as the file had it
// nor with the channel the item box's check offers.
const Sequence kTypedOver[] = {
    {"TrackThreesItemSixFromTheItemBox",
     {"Enter", "3", "Enter", "6", "Enter", "Enter", "Enter", "C", "Enter", "5", "Enter", "Up", "Up",
      "Up", "Up", "Up"},
     "6"},
    {"BehindTheLastItemFromTheItemBox",
     {"Enter", "3", "Enter", "Enter", "5", "Enter", "17", "Enter", "C", "Enter", "4", "Enter", "q",
      "Up", "Up", "Up", "Up", "Up"},
     "40"},
    {"BehindTheLastItemFromTheTrackBox",
     {"Enter", "3", "Enter", "Enter", "5", "Enter", "17", "Enter", "C", "Enter", "4", "Enter", "q",
      "Up", "Up", "Up", "Up", "Up", "Up"},
     "40"},
};

class TypedOver : public ::testing::TestWithParam<Sequence> {};

TEST_P(TypedOver, EveryWayStoresWhatTheBoxesShow) {
    const Trial trial = TryEveryWay(GetParam().keys);
    if (HasFatalFailure()) return;
    ASSERT_EQ(trial.shown[1], "3");
    ASSERT_EQ(trial.shown[2], GetParam().item);
    ASSERT_EQ(trial.shown[5], "C");
    if (std::string(GetParam().item) == "40") {
        ASSERT_EQ(trial.shown[3], "5");
    }
    ExpectStoredAsShown(trial);
    ExpectTheWaysAgree(trial);
}

INSTANTIATE_TEST_SUITE_P(Minuet, TypedOver, ::testing::ValuesIn(kTypedOver),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Random states of the boxes ---------------------------------------------------

// Keys that show an item, may type another over the boxes and store it, then
// may go back into the item or track box and type a number over it; and
// what an accept must do then. An unchanged number is not checked on the
// way to the button: the boxes are stored as they stand. A changed one is
// taken first, storing nothing; so is the tempo box's 1.
class RandomBoxes : public ::testing::TestWithParam<unsigned> {
protected:
    enum class Expect { Stored, Nothing, AsShownIfAny };

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string N(int v) { return std::to_string(v); }
    template <class T> T Of(std::initializer_list<T> v) { return v.begin()[Pick(int(v.size()))]; }
    void Add(std::initializer_list<std::string> keys) { keys_.insert(keys_.end(), keys); }

    void Make(const Session& probe) {
        std::map<int, int> counts;
        for (int t = 1; t <= 3; ++t) counts[t] = probe.S().ItemCount(t);
        const int a = 1 + Pick(3);
        int item = 1 + Pick(counts[a] + 1); // the item the boxes are filled for
        Add({"Enter", N(a), "Enter", N(item), "Enter"});
        bool typed = false; // the boxes hold an item typed here
        if (Pick(4) != 0) {
            if (a != 1 && Pick(2) == 0) Add({N(1 + Pick(16))}); // the channel box
            const std::string note = a == 1 ? "R" : Of<std::string>({"R", "C", "F#", "Bb", "G"});
            Add({"Enter>txtBar", N(1 + Pick(99)), "Enter>txtNote", note});
            if (note != "R") Add({"Enter>txtOcta", N(2 + Pick(4))});
            Add({"Enter>txtDur", Of<std::string>({"q", "h", "e", "q.", "e3"})});
            if (note != "R") Add({"Enter>txtDyn", N(1 + Pick(127))});
            typed = true;
            if (Pick(3) == 0) { // stored: the boxes are prefilled for the next item
                Add({"F12"});
                if (item > counts[a]) ++counts[a];
                ++item;
            }
        }
        expect_ = typed ? Expect::Stored : Expect::AsShownIfAny;
        const int count = counts[a];
        const int other = Of({std::max(1, item - 1 - Pick(3)), count + 1, count + 2});
        const int back = Of({0, 1, 1, 2, 2, 3}); // stay, the item box, the track box, both
        bool atTrack = false;
        if (back == 1 || back == 3) {
            Add({"Up>txtItem"});
            if (Pick(3) != 0) {
                const int j = Pick(2) == 0 ? item : other;
                Add({N(j)});
                switch (back == 3 ? 1 : Pick(3)) {
                case 0: // left: its check takes the number
                    Add({"Enter"});
                    if (j < 1 || j > count + 1) { // refused: the box's last valid number
                        expect_ = Expect::AsShownIfAny;
                    } else {
                        if (j <= count) expect_ = Expect::AsShownIfAny; // the item read
                        item = j;
                    }
                    break;
                case 1: // left by Up: unchecked
                    Add({"Up"});
                    atTrack = true;
                    if (j != item) expect_ = Expect::Nothing;
                    break;
                default: // not left: a changed number is taken first
                    if (j != item) expect_ = Expect::Nothing;
                    break;
                }
            } else if (back == 3) {
                Add({"Up"});
                atTrack = true;
            }
        }
        if (back == 2 || back == 3) {
            if (!atTrack) Add({"Up>txtTrack"});
            if (Pick(3) != 0) {
                const int b = Pick(2) == 0 ? a : 1 + Pick(3);
                Add({N(b)});
                switch (Pick(3)) {
                case 0: // left: its check empties the boxes
                    Add({"Enter"});
                    expect_ = Expect::Nothing;
                    break;
                case 1: // left by Up: the tempo box's 1 is taken first
                    Add({"Up"});
                    expect_ = Expect::Nothing;
                    break;
                default:
                    if (b != a) expect_ = Expect::Nothing;
                    break;
                }
            }
        }
    }

    std::mt19937 rng_{GetParam()};
    std::vector<std::string> keys_;
    Expect expect_ = Expect::AsShownIfAny;
};

TEST_P(RandomBoxes, AnAcceptStoresWhatTheBoxesShowOrTakesTheNumberTyped) {
    {
        Session probe;
        probe.Start();
        if (HasFatalFailure()) return;
        Make(probe);
    }
    std::string trace = "keys:";
    for (const std::string& k : keys_) trace += " " + k;
    SCOPED_TRACE(trace);
    const Trial trial = TryEveryWay(keys_);
    if (HasFatalFailure()) return;
    switch (expect_) {
    case Expect::Stored:
        ExpectStoredAsShown(trial);
        break;
    case Expect::Nothing:
        for (Way way : kWays)
            EXPECT_TRUE(trial.after.at(way).files == trial.before) << WayName(way) << " stored";
        break;
    case Expect::AsShownIfAny: {
        const int track = static_cast<int>(Val(trial.shown[1]));
        const int item = static_cast<int>(Val(trial.shown[2]));
        for (Way way : kWays) {
            const auto stored = ChangedRecord(trial, way, track, item);
            if (stored) {
                EXPECT_TRUE(*stored == AsStored(trial.shown))
                    << WayName(way) << " stored other values than the boxes show";
            }
        }
        break;
    }
    }
    ExpectTheWaysAgree(trial);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBoxes, ::testing::Range(1u, 33u));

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
