// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace qvtest {

// Answers the modal dialogs of type T that show while it lives, one action per
// dialog in order, from inside the modal loop that shows them. A dialog for
// which no action is left, or that an action leaves open when it should have
// closed it, is a test failure and is closed so that the test does not hang.
template <typename T> class ModalWatch {
public:
    using Action = std::function<void(T&)>;

    explicit ModalWatch(std::deque<Action> actions = {}, bool closesDialog = true)
        : actions_(std::move(actions)), closesDialog_(closesDialog) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(5);
    }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    int shown() const { return shown_; }

private:
    void Poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            T* dialog = qobject_cast<T*>(w);
            if (!dialog || !dialog->isVisible() || dialog == current_.data())
                continue;
            current_ = dialog;
            ++shown_;
            if (actions_.empty()) {
                ADD_FAILURE() << "unexpected " << T::staticMetaObject.className();
                dialog->done(QDialog::Rejected);
                return;
            }
            Action act = std::move(actions_.front());
            actions_.pop_front();
            act(*dialog);
            if (closesDialog_ && current_ && current_->isVisible()) {
                ADD_FAILURE() << T::staticMetaObject.className() << " left open";
                current_->done(QDialog::Rejected);
            }
            return;
        }
    }

    std::deque<Action> actions_;
    bool closesDialog_;
    QTimer timer_;
    QPointer<T> current_;
    int shown_ = 0;
};

} // namespace qvtest
