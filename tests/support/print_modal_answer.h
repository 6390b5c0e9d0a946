#pragma once

// Answers modal dialogs from the test while they are up, so no test waits on one.
#include <QApplication>
#include <QTimer>

#include <functional>

// While it lives, answers each modal dialog of this kind as it comes up. The
// answer must close the dialog.
template <class Dialog> class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Dialog&)> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                ++m_count;
                m_answer(*dialog);
            }
        });
        m_timer.start(10);
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // How many dialogs it has answered.
    int Count() const { return m_count; }

private:
    std::function<void(Dialog&)> m_answer;
    QTimer m_timer;
    int m_count = 0;
};
