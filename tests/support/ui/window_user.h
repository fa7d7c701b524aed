// A user at the window system: keys and clicks handed to the window system
// as it hands them to the program, either each once the one before has been
// wholly taken (typed one at a time) or all of them at once, ahead of the
// program (a quick typist while a store waits for the disk). Also a window
// system that makes a newly shown window active only a while after it is
// shown, as a real one does.
#pragma once

#include "platform/ui/input_gate.h"
#include "support/ui/settle.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tnq::test {

// One key (with its modifiers and text) or one click on a control of the
// main window.
struct Input {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text;
    QPointer<QWidget> click;
};

// Inputs written as words: "Enter", "Up", "Down", "Esc", "Tab", "Home",
// "Del", "Bksp", "F1".."F12", "Alt+X" for a letter X, "Click:name" for a control
// of window, any other word typed character by character.
inline std::vector<Input> Inputs(QWidget& window, const std::vector<std::string>& words) {
    static const std::pair<const char*, Qt::Key> kNamed[] = {
        {"Enter", Qt::Key_Return}, {"Up", Qt::Key_Up},   {"Down", Qt::Key_Down},
        {"Esc", Qt::Key_Escape},   {"Tab", Qt::Key_Tab}, {"Home", Qt::Key_Home},
        {"Del", Qt::Key_Delete},   {"Bksp", Qt::Key_Backspace}};
    std::vector<Input> out;
    for (const std::string& w : words) {
        Input in;
        bool named = false;
        for (const auto& [name, key] : kNamed)
            if (w == name) {
                in.key = key;
                in.text = key == Qt::Key_Return ? QStringLiteral("\r")
                          : key == Qt::Key_Escape ? QStringLiteral("\x1b")
                          : key == Qt::Key_Tab    ? QStringLiteral("\t")
                                                  : QString();
                named = true;
            }
        if (!named && w.size() >= 2 && w.size() <= 3 && w[0] == 'F' && std::isdigit(w[1])) {
            in.key = static_cast<Qt::Key>(Qt::Key_F1 + std::stoi(w.substr(1)) - 1);
            named = true;
        }
        if (!named && w.size() == 5 && w.rfind("Alt+", 0) == 0) {
            in.key = static_cast<Qt::Key>(std::toupper(static_cast<unsigned char>(w[4])));
            in.mods = Qt::AltModifier;
            in.text = QString(QChar(std::tolower(static_cast<unsigned char>(w[4]))));
            named = true;
        }
        if (!named && w.rfind("Click:", 0) == 0) {
            in.click = window.findChild<QWidget*>(QString::fromStdString(w.substr(6)));
            EXPECT_TRUE(in.click) << w;
            named = true;
        }
        if (named) {
            out.push_back(in);
            continue;
        }
        for (char ch : w) {
            Input c;
            const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            c.key = static_cast<Qt::Key>(up);
            c.text = QString(QChar(ch));
            if (ch >= 'A' && ch <= 'Z') c.mods = Qt::ShiftModifier;
            if (ch == '#') c.key = Qt::Key_NumberSign, c.mods = Qt::ShiftModifier;
            if (ch == '.') c.key = Qt::Key_Period;
            out.push_back(c);
        }
    }
    return out;
}

// Types into the program through the window system.
class WindowUser {
public:
    explicit WindowUser(QWidget& window) : window_(window) {
        tick_.setInterval(0);
        QObject::connect(&tick_, &QTimer::timeout, [this] { Tick(); });
    }

    // Each input once everything the one before caused has run, at the
    // window active then. left runs once the last is taken, with whatever
    // window they left up; the modal windows still up are then put down.
    bool OneAtATime(const std::vector<Input>& inputs, std::function<void()> left) {
        return Run(inputs, false, std::move(left));
    }
    // All inputs handed to the window system at once, for the window that
    // was active before the first (where a typist ahead of the screen types
    // them).
    bool Ahead(const std::vector<Input>& inputs, std::function<void()> left) {
        return Run(inputs, true, std::move(left));
    }

private:
    bool Run(const std::vector<Input>& inputs, bool ahead, std::function<void()> left) {
        inputs_ = inputs;
        next_ = 0;
        left_ = std::move(left);
        done_ = false;
        calm_ = 0;
        if (ahead)
            for (; next_ < inputs_.size(); ++next_) Give(inputs_[next_], window_.windowHandle());
        late_ = false;
        QEventLoop loop;
        end_ = [&loop] { loop.quit(); };
        // Input not taken in time fails the test, which then goes on to put
        // down what is up rather than hang.
        QTimer::singleShot(20000, &loop, [this] {
            ADD_FAILURE() << "the input was not all taken";
            late_ = true;
        });
        tick_.start();
        loop.exec();
        tick_.stop();
        end_ = nullptr;
        const bool ended = !late_;
        Settle();
        return ended;
    }

    // Nothing waits: the window system has handed everything over and the
    // program has taken it.
    static bool Taken() {
        const InputGate* gate = InputGate::Of();
        return QWindowSystemInterface::windowSystemEventsQueued() == 0 && gate && gate->Idle();
    }

    void Tick() {
        if (done_) return;
        if (!Taken() && !late_) {
            calm_ = 0;
            return;
        }
        if (++calm_ < 3) return;
        calm_ = 0;
        if (next_ < inputs_.size() && !late_) {
            QWindow* active = QGuiApplication::focusWindow();
            Give(inputs_[next_++], active ? active : window_.windowHandle());
            return;
        }
        if (left_) {
            auto left = std::move(left_);
            left_ = nullptr;
            left();
        }
        // One modal window a turn: putting it down ends the loop it runs.
        if (QWidget* m = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
            return;
        }
        done_ = true;
        if (end_) end_();
    }

    void Give(const Input& in, QWindow* to) {
        time_ += 1000;
        if (in.click) {
            QWindow* win = window_.windowHandle();
            const QPointF at = in.click->mapTo(&window_, in.click->rect().center());
            const QPointF away(window_.width() - 2, window_.height() - 2);
            using W = QWindowSystemInterface;
            W::handleMouseEvent<W::AsynchronousDelivery>(win, time_, at, win->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton,
                                                        QEvent::MouseButtonPress);
            W::handleMouseEvent<W::AsynchronousDelivery>(win, time_ + 50, at, win->mapToGlobal(at),
                                                        Qt::NoButton, Qt::LeftButton,
                                                        QEvent::MouseButtonRelease);
            // The mouse moves on.
            W::handleMouseEvent<W::AsynchronousDelivery>(
                win, time_ + 100, away, win->mapToGlobal(away), Qt::NoButton, Qt::NoButton,
                QEvent::MouseMove);
            return;
        }
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                to, time_ + (t == QEvent::KeyRelease ? 50 : 0), t, in.key, in.mods, in.text);
    }

    QWidget& window_;
    QTimer tick_;
    std::vector<Input> inputs_;
    std::size_t next_ = 0;
    std::function<void()> left_, end_;
    bool done_ = false, late_ = false;
    int calm_ = 0;
    ulong time_ = 0;
};

// While it lives, a window shown by the program becomes active only ms
// milliseconds after the window system was asked, and not at all once it
// is hidden again, as with a real window system and window manager.
class LateActivation : public QWindowSystemEventHandler {
public:
    using Wsi = QWindowSystemInterfacePrivate;
    explicit LateActivation(int ms) : ms_(ms), gate_(InputGate::Of()) {
        Wsi::removeWindowSystemEventhandler(gate_);
        Wsi::installWindowSystemEventHandler(this);
    }
    ~LateActivation() override {
        Wsi::removeWindowSystemEventhandler(this);
        Wsi::installWindowSystemEventHandler(gate_);
    }
    LateActivation(const LateActivation&) = delete;
    LateActivation& operator=(const LateActivation&) = delete;

    bool sendEvent(Wsi::WindowSystemEvent* e) override {
        if (e->type != Wsi::ActivatedWindow) return gate_->sendEvent(e);
        auto late = std::make_shared<Wsi::ActivatedWindowEvent>(
            *static_cast<Wsi::ActivatedWindowEvent*>(e));
        const bool toWindow = late->activated != nullptr;
        QPointer<InputGate> gate = gate_;
        QTimer::singleShot(ms_, gate_, [gate, late, toWindow] {
            if (!gate || (toWindow && !(late->activated && late->activated->isVisible())))
                return;
            gate->sendEvent(late.get());
        });
        return true;
    }

private:
    int ms_;
    QPointer<InputGate> gate_;
};

} // namespace tnq::test
