// Keys typed ahead of a slow store: a whole key sequence queued before the
// window takes any of it, each store's flush made slow by a fake disk,
// leaves the files and boxes that the same keys leave typed one at a time,
// also where a key shows a dialog and the keys after it are typed into it.
#include "entry/ui/entry_window.h"
#include "entry/ui/frm_revise_bar_nos.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWindow>

#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace tnq {
namespace {

using test::Settle;

struct Sequence {
    const char* name;
    std::vector<std::string> keys; // from the tempo box of MINUET
    int stored;                    // items these keys add to track 3
};

// A named key (Enter, Up, F1..F12, AltI, Click) or text typed key by key;
// the keys between "[" and "]" go into the dialog the key before shows.
const Sequence kSequences[] = {
    {"NotesTypedOnAfterAStore",
     {"Enter", "3", "Enter", "Enter", "Enter", "17",    "Enter", "C",     "Enter", "4",
      "Enter", "q", "F12",   "Enter", "D",     "Enter", "5",     "Enter", "q",     "F12"},
     2},
    {"AltIAndAClickTypedAhead",
     {"Enter", "3",     "Enter", "Enter", "Enter", "17",    "Enter", "C",
      "Enter", "4",     "Enter", "q",     "F12",   "Enter", "D",     "Enter",
      "5",     "Enter", "q",     "AltI",  "Enter", "E",     "Click"},
     3},
    {"AControllerTypedAfterAProgramChange",
     {"Enter", "3", "Enter", "Enter", "Enter", "18", "Enter", "F2", "Enter", "7", "Enter", "F12",
      "Enter", "F3", "Enter", "7", "Enter", "100", "F12"},
     2},
    {"BarsRevisedInTheDialogOfF6",
     {"Enter", "3",     "Enter", "Enter", "Enter", "17",    "Enter", "C", "Enter", "4",  "Enter",
      "q",     "F12",   "Enter", "D",     "Enter", "5",     "Enter", "q", "F12",   "F6", "[",
      "40",    "Enter", "2",     "Enter", "30",    "Enter", "Enter", "]", "Enter", "E",  "F12"},
     2}, // E over D: the renumbering leaves the cursor on the run's last item
};

// What the keys left.
struct Left {
    std::map<int, std::string> files;
    std::vector<std::string> boxes;
    std::string focus;
    bool operator==(const Left&) const = default;
};

// MINUET open in a window of its own, on a slow disk.
class Typist : public test::EntryWindowBase {
public:
    void TestBody() override {}
    void Start() {
        SetUp();
        // A busy disk: every flush of a new track file takes a while.
        p.s.TrackImages.Hooks.Before = [this](CommitStep step, const std::string&) {
            if (step == CommitStep::SyncFile) {
                ++flushes_;
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
            return 0;
        };
        Load();
        OpenSample("MINUET");
    }
    void Stop() { TearDown(); }
    int Flushes() const { return flushes_.load(); }
    using EntryWindowBase::Boxes;
    using EntryWindowBase::Count;

    static Qt::Key Named(const std::string& k) {
        if (k == "Enter") return Qt::Key_Return;
        if (k == "Up") return Qt::Key_Up;
        if (k.size() >= 2 && k[0] == 'F' && std::isdigit(static_cast<unsigned char>(k[1])))
            return static_cast<Qt::Key>(Qt::Key_F1 + std::stoi(k.substr(1)) - 1);
        return Qt::Key_unknown;
    }
    QPoint AcceptButtonInWindow() const {
        return w.btnAccept->mapTo(&w, w.btnAccept->rect().center());
    }

    // One key at a time, each taken before the next is typed.
    void TypeSlowly(const std::vector<std::string>& keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string& k = keys[i];
            if (i + 1 < keys.size() && keys[i + 1] == "[") { // keys for the dialog k shows
                std::vector<std::string> inDialog;
                for (i += 2; i < keys.size() && keys[i] != "]"; ++i) inDialog.push_back(keys[i]);
                test::WhenDialogShown<FrmReviseBarNos>(
                    [inDialog](FrmReviseBarNos&) {
                        Settle();
                        for (const std::string& d : inDialog) {
                            if (const Qt::Key key = Named(d); key != Qt::Key_unknown)
                                QTest::keyClick(QApplication::focusWidget(), key);
                            else
                                QTest::keyClicks(QApplication::focusWidget(), d.c_str());
                            Settle();
                        }
                    },
                    [](FrmReviseBarNos& f) { f.btnCancel->click(); });
                Press(Named(k));
            } else if (k == "AltI") {
                AltI();
            } else if (k == "Click") {
                QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, AcceptButtonInWindow());
                Settle();
            } else if (const Qt::Key key = Named(k); key != Qt::Key_unknown) {
                Press(key);
            } else {
                Type(k.c_str());
            }
        }
    }

    // The whole sequence queued as the window system queues keys for the
    // window, before the window takes the first.
    void TypeAheadOfTheWindow(const std::vector<std::string>& keys) {
        QWindow* window = w.windowHandle();
        auto post = [window](Qt::Key key, const QString& text) {
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(window, new QKeyEvent(t, key, Qt::NoModifier, text));
        };
        for (const std::string& k : keys) {
            if (k == "[" || k == "]") continue;
            if (k == "AltI") { // a shortcut: taken where the window system takes it
                QMetaObject::invokeMethod(
                    qApp,
                    [] {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
                    },
                    Qt::QueuedConnection);
            } else if (k == "Click") {
                const QPoint at = AcceptButtonInWindow();
                QMetaObject::invokeMethod(
                    qApp, [window, at] { QTest::mouseClick(window, Qt::LeftButton, {}, at); },
                    Qt::QueuedConnection);
            } else if (const Qt::Key key = Named(k); key != Qt::Key_unknown) {
                post(key, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
            } else {
                for (char ch : k) {
                    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                    post(static_cast<Qt::Key>(up), QString(QChar(ch)));
                }
            }
        }
        // A dialog the keys left up fails the test rather than hang it.
        QTimer::singleShot(5000, [] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog is still up";
                d->close();
            }
        });
        QTest::qWait(50);
        Settle(60);
    }

    Left Now() const { return {test::TrackFiles(p.s), BoxTexts(), FocusName()}; }

private:
    std::atomic<int> flushes_{0};
};

class TypeAhead : public ::testing::TestWithParam<Sequence> {};

TEST_P(TypeAhead, KeysQueuedBeforeASlowStoreAreTakenAsTypedOneAtATime) {
    const Sequence& seq = GetParam();
    Left slowly;
    {
        Typist one;
        one.Start();
        if (HasFatalFailure()) return;
        const int before = one.Count(3);
        one.TypeSlowly(seq.keys);
        slowly = one.Now();
        ASSERT_EQ(one.Count(3), before + seq.stored) << "the keys typed slowly";
        ASSERT_EQ(one.Boxes(), 0u);
        one.Stop();
    }
    Typist quick;
    quick.Start();
    if (HasFatalFailure()) return;
    quick.TypeAheadOfTheWindow(seq.keys);
    EXPECT_GT(quick.Flushes(), 0) << "no store waited for the disk";
    const Left ahead = quick.Now();
    EXPECT_EQ(ahead.boxes, slowly.boxes);
    EXPECT_EQ(ahead.focus, slowly.focus);
    EXPECT_TRUE(ahead.files == slowly.files) << "the files differ from the keys typed slowly";
    EXPECT_EQ(quick.Boxes(), 0u);
    quick.Stop();
}

INSTANTIATE_TEST_SUITE_P(Minuet, TypeAhead, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tnq
