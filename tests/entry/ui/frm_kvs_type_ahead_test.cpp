// Keys, clicks and answers typed ahead of a slow store: a whole sequence
// handed to the window system before the program takes any of it, each
// store's flush made slow by a fake disk and each new window made active
// late, leaves the files and the screen that the same input leaves typed
// one at a time, also where it reaches a question, a dialog, a menu or the
// mouse. Fixed sequences, then generated ones.
#include "entry/ui/entry_window.h"
#include "support/ui/window_user.h"

#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tnq {
namespace {

namespace fs = std::filesystem;

// What the input left: the piece's files and the screen.
struct Left {
    std::map<std::string, std::string> files; // every file of the piece directory
    std::vector<std::string> boxes;
    std::string focus, status, window;
    bool menus = false;
    bool operator==(const Left&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Left& l) {
    os << "window [" << l.window << "] focus " << l.focus << " menus " << l.menus << " status ["
       << l.status << "] boxes";
    for (const std::string& b : l.boxes) os << " [" << b << "]";
    for (const auto& [name, bytes] : l.files) os << "\n  " << name << " " << bytes.size();
    return os;
}

// The window on top, as the user sees it: its title and what it asks.
std::string TopWindow() {
    QWidget* top = QApplication::activeModalWidget();
    if (!top) return "";
    std::string out = top->windowTitle().toStdString();
    if (auto* box = qobject_cast<QMessageBox*>(top)) out += ": " + box->text().toStdString();
    if (auto* ask = qobject_cast<QInputDialog*>(top))
        out += ": " + ask->labelText().toStdString() + " [" + ask->textValue().toStdString() + "]";
    for (QLineEdit* e : top->findChildren<QLineEdit*>())
        if (!qobject_cast<QInputDialog*>(top)) out += " [" + e->text().toStdString() + "]";
    return out;
}

// MINUET open in a window of its own, with the program's own message boxes
// and a disk whose every flush of a new file takes a while.
class Piece : public test::EntryWindowBase {
public:
    Piece() : EntryWindowBase(true) {}
    void TestBody() override {}
    void Start() {
        SetUp();
        p.s.TrackImages.Hooks.Before = [this](CommitStep step, const std::string&) {
            if (step == CommitStep::SyncFile) {
                ++flushes_;
                if (slow_) std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
            return 0;
        };
        Load();
        OpenSample("MINUET");
    }
    void Stop() { TearDown(); }
    void SlowDisk() { slow_ = true; }
    int Flushes() const { return flushes_.load(); }

    Left Now() const {
        Left l{{}, BoxTexts(), FocusName(), Status(), TopWindow(), false};
        l.menus = w.menuBar()->actions().front()->isEnabled();
        for (const auto& f : fs::directory_iterator(fs::path(p.s.FilePath) / "MINUET.TNQ"))
            if (f.is_regular_file()) {
                // The data file names the pieces directory, a new one each run.
                std::string bytes = test::ReadFile(f.path());
                for (std::size_t at; (at = bytes.find(p.s.FilePath)) != std::string::npos;)
                    bytes.replace(at, p.s.FilePath.size(), "PIECES");
                l.files[f.path().filename().string()] = bytes;
            }
        return l;
    }

    // The input given as typed, with what it left seen before the windows
    // it left up are put down.
    Left Type(const std::vector<std::string>& words, bool ahead) {
        Left left;
        test::WindowUser user(w);
        const auto inputs = test::Inputs(w, words);
        auto see = [&] { left = Now(); };
        if (ahead)
            user.Ahead(inputs, see);
        else
            user.OneAtATime(inputs, see);
        return left;
    }

private:
    std::atomic<int> flushes_{0};
    bool slow_ = false;
};

// The same input typed one at a time and ahead of a slow disk and a late
// window system: the same files and the same screen. Gives the number of
// slow flushes the input typed ahead waited for.
int ExpectTheSameAhead(const std::vector<std::string>& words) {
    std::ostringstream typed;
    for (const std::string& w : words) typed << w << ' ';
    SCOPED_TRACE(typed.str());
    Left slowly;
    {
        Piece one;
        one.Start();
        if (::testing::Test::HasFatalFailure()) return 0;
        slowly = one.Type(words, false);
        one.Stop();
    }
    Piece quick;
    quick.Start();
    if (::testing::Test::HasFatalFailure()) return 0;
    quick.SlowDisk();
    const test::LateActivation late(30);
    const Left ahead = quick.Type(words, true);
    EXPECT_EQ(ahead, slowly) << "typed ahead:\n" << ahead << "\none at a time:\n" << slowly;
    quick.Stop();
    return quick.Flushes();
}

// An item stored by F12 at the end of track 3: C 4 q in bar 17. The focus
// is then in the bar box, while the store may still wait for the disk.
std::vector<std::string> AfterAStore(std::vector<std::string> more) {
    std::vector<std::string> words{"Enter", "3", "Enter", "Enter", "Enter", "17", "Enter",
                                   "C",     "Enter", "4", "Enter", "q",     "F12"};
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

struct Sequence {
    const char* name;
    std::vector<std::string> words;
};

const Sequence kSequences[] = {
    {"NotesTypedOn", AfterAStore({"Enter", "D", "Enter", "5", "Enter", "q", "F12"})},
    {"AltIAndAClick", AfterAStore({"Enter", "D", "Enter", "5", "Enter", "q", "Alt+i", "Enter",
                                   "E", "Click:btnAccept"})},
    {"AControllerAfterAProgramChange",
     {"Enter", "3", "Enter", "Enter", "Enter", "18", "Enter", "F2", "Enter", "7", "Enter", "F12",
      "Enter", "F3", "Enter", "7", "Enter", "100", "F12"}},
    {"BarsRevisedInTheDialogOfF6",
     AfterAStore({"Enter", "D", "Enter", "5", "Enter", "q", "F12", "F6", "40", "Enter", "2",
                  "Enter", "30", "Enter", "Enter", "Enter", "E", "F12"})},
    // A click typed ahead: on Accept Item, and on the note box before it.
    {"AClickOnAcceptItem", AfterAStore({"Up", "Click:btnAccept"})},
    {"AClickOnABoxThenOnAcceptItem",
     AfterAStore({"Up", "Click:txtNote", "D", "Click:btnAccept"})},
    // A click on the window behind a question does nothing; the keys after
    // it answer the question.
    {"AClickBehindFindBar",
     AfterAStore({"Up", "Up", "F9", "Click:txtNote", "17", "Enter", "Click:txtNote", "D",
                  "Click:btnAccept"})},
    // Menu keys typed ahead: File > Save; Edit > Add/Edit/Scan Notes and
    // an item stored on.
    {"SavedFromTheFileMenu", AfterAStore({"Esc", "Alt+f", "s"})},
    {"BackToEntryFromTheEditMenu",
     AfterAStore({"Esc", "Alt+e", "n", "Enter", "3", "Enter", "Enter", "Enter", "18", "Enter",
                  "E", "Enter", "4", "Enter", "q", "F12"})},
    // An answer typed ahead: No to the tempo question, then a track and a
    // save; Yes by Enter.
    {"NoToTheTempoQuestion",
     AfterAStore({"Up", "Up", "Up", "Up", "100", "Enter", "n", "3", "Enter", "Enter", "Enter",
                  "18", "Enter", "D", "Enter", "4", "Enter", "q", "F12", "Esc", "Alt+f", "s"})},
    {"YesToTheTempoQuestionThenAnItem",
     AfterAStore({"Up", "Up", "Up", "Up", "100", "Enter", "Enter", "2", "Enter", "Enter",
                  "Enter", "6", "Enter", "F#", "Enter", "4", "Enter", "e.", "F12"})},
    // Keys typed into boxes not yet active: the insert question of F11
    // with the item filled in after; the delete question of F10, then the
    // meter message of the note box, then an item.
    {"ItemsInsertedByF11",
     AfterAStore({"Up", "Up", "40", "Enter", "Enter", "F11", "1", "Enter", "17", "Enter", "E",
                  "Enter", "4", "Enter", "q", "F12"})},
    {"AMeterMessageAfterF10",
     AfterAStore({"Up", "Up", "39", "Enter", "Enter", "F10", "1", "Enter", "17", "Enter", "F8",
                  "Enter", "Enter", "D", "Enter", "4", "Enter", "q", "F12"})},
    // Alt+I typed into Find Bar does nothing there.
    {"AltIInFindBar", AfterAStore({"Up", "Up", "F9", "1", "Alt+i", "7", "Enter", "Esc"})},
};

class TypeAhead : public ::testing::TestWithParam<Sequence> {};

TEST_P(TypeAhead, LeavesWhatTheSameInputLeavesTypedOneAtATime) {
    EXPECT_GT(ExpectTheSameAhead(GetParam().words), 0) << "no store waited for the disk";
}

INSTANTIATE_TEST_SUITE_P(Minuet, TypeAhead, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Generated sequences ------------------------------------------------------

// A user's session on MINUET, made of moves that start where the one before
// usually leaves the focus (the bar box after an item is stored).
class Moves {
public:
    explicit Moves(unsigned seed) : rng_(seed) {}

    std::vector<std::string> Session() {
        std::vector<std::string> words{"Enter", N(2, 6), "Enter", "Enter", "Enter"};
        for (int moves = Pick(8, 16); moves > 0; --moves) Move(words);
        return words;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::string N(int lo, int hi) { return std::to_string(Pick(lo, hi)); }
    template <class T> const T& One(std::initializer_list<T> from) {
        return from.begin()[Pick(0, static_cast<int>(from.size()) - 1)];
    }
    static void Add(std::vector<std::string>& to, std::initializer_list<std::string> words) {
        to.insert(to.end(), words.begin(), words.end());
    }
    // From the bar box: a bar, a note, its octave and value, stored.
    void Item(std::vector<std::string>& w) {
        const std::string note = One<std::string>({"C", "D", "E", "F#", "Bb", "G", "R"});
        Add(w, {N(1, 40), "Enter", note, "Enter"});
        if (note != "R") Add(w, {N(3, 5), "Enter"});
        Add(w, {One<std::string>({"q", "e", "h", "q.", "e3"}),
                One<std::string>({"F12", "F12", "Alt+i", "Click:btnAccept"})});
    }
    void Move(std::vector<std::string>& w) {
        switch (Pick(0, 15)) {
        case 0: case 1: case 2: case 3: // an item
            Item(w);
            break;
        case 4: // a slip mended: the wrong note taken back
            Add(w, {N(1, 40), "Enter", One<std::string>({"X", "H", "CC"}), "Enter",
                    One<std::string>({"Up", "Click:txtNote"}), "Bksp", "Bksp", "E", "Enter",
                    "4", "Enter", "q", "F12"});
            break;
        case 5: // another track
            Add(w, {"Up", "Up", "Up", N(1, 6), "Enter", "Enter", "Enter"});
            break;
        case 6: // another item number, or Home to the next bar
            if (Pick(0, 1))
                Add(w, {"Up", "Up", N(1, 45), "Enter", "Enter"});
            else
                Add(w, {"Home"});
            break;
        case 7: // Find Bar
            Add(w, {"Up", "Up", "F9", N(0, 30), "Enter", "Enter", "Enter"});
            break;
        case 8: // insert or delete items at the cursor
            Add(w, {"Up", "Up", N(1, 40), "Enter", "Enter", One<std::string>({"F11", "F10"}),
                    N(1, 2), "Enter", N(1, 40), "Enter"});
            break;
        case 9: // Revise Bar Numbers
            Add(w, {"F6", N(1, 40), "Enter", N(1, 3), "Enter", N(1, 60), "Enter", "Enter"});
            break;
        case 10: // the tempo, and the answer to its question
            Add(w, {"Up", "Up", "Up", "Up", N(60, 140), "Enter",
                    One<std::string>({"y", "n", "Enter", "Esc"}), "Enter", "Enter", "Enter"});
            break;
        case 11: // a keyword with its message on a track other than 1
            Add(w, {N(1, 40), "Enter", One<std::string>({"F8", "F6"}), "Enter", "Enter"});
            break;
        case 12: // the menus: saved, then back to the boxes
            Add(w, {"Esc", "Alt+f", "s"});
            if (Pick(0, 3)) Add(w, {"Alt+e", "n", "Enter", N(2, 6), "Enter", "Enter", "Enter"});
            break;
        case 13: // a click on a box, typed over
            Add(w, {One<std::string>({"Click:txtBar", "Click:txtNote", "Click:txtDur",
                                      "Click:txtItem"}),
                    One<std::string>({"D", "17", "e", "q"}), "Enter"});
            break;
        case 14: // the scans of the item box
            Add(w, {"Up", "Up", One<std::string>({"F7", "F8", "F2", "F4"}), "Enter", "Enter"});
            break;
        default: // back and on again
            Add(w, {"Up", "Up", "Enter", "Enter"});
            break;
        }
    }

    std::mt19937 rng_;
};

class Generated : public ::testing::TestWithParam<unsigned> {};

// TNQ_TYPE_AHEAD_SEEDS=n runs n more seeds after the suite's.
TEST_P(Generated, SessionsTypedAheadLeaveWhatTheyLeaveTypedOneAtATime) {
    ExpectTheSameAhead(Moves(GetParam()).Session());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Generated, ::testing::Range(1u, 25u));

class GeneratedByHand : public ::testing::Test {};

TEST_F(GeneratedByHand, ManyMoreSeeds) {
    const char* more = std::getenv("TNQ_TYPE_AHEAD_SEEDS");
    if (!more) GTEST_SKIP() << "set TNQ_TYPE_AHEAD_SEEDS to run more seeds";
    const unsigned n = static_cast<unsigned>(std::atoi(more));
    for (unsigned seed = 25; seed < 25 + n && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectTheSameAhead(Moves(seed).Session());
    }
}

} // namespace
} // namespace tnq
