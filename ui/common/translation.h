#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <string_view>

namespace quorvane {

// The program in the user's language: its own translation for the first of
// the locale's languages that it has one for, and Qt's own texts (the Open
// and printer dialogs, the message boxes' buttons) in that same language, so
// that a window never mixes two. With no translation of ours the program
// stays English, Qt's dialogs too. The translations are in place while the
// object lives; call after the QApplication exists and before any window is
// built.
class Translations final {
public:
    explicit Translations(const QLocale& locale = QLocale::system());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language of the program's translation in use, such as "fr"; empty
    // for English, the language the texts are written in.
    QString Language() const;

private:
    QTranslator m_program;
    QTranslator m_qt;
    QTranslator m_qtMended;
};

// A text of the Qt-free parts (the games' captions, the banner and its lucky
// messages, why a file was not read), which keep their English for the winners log and the tests,
// in the language of the translations installed. A text without a translation is shown as it is.
QString DisplayText(std::string_view english);

} // namespace quorvane
