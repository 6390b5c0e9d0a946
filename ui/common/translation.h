#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <string_view>
#include <vector>

namespace quorvane {

// The language the program speaks for a list of the user's languages, most
// wanted first, as QLocale::uiLanguages() gives them ("en-CA", "fr-CA", "fr",
// "C"): the first that is English, the language the texts are written in, or
// one of the translated ones ("fr"). Empty for English, which is also what
// a list with none of them gets.
QString ChosenLanguage(const QStringList& uiLanguages, const QStringList& translated);

// The languages the program has a translation of, such as "fr".
QStringList TranslatedLanguages();

// The program in the user's language, chosen by ChosenLanguage from the
// locale's languages, and Qt's own texts (the Open and printer dialogs, the
// message boxes' buttons) in that same language, so that a window never
// mixes two. In English, Qt's dialogs stay English too. The translations are
// in place while the object lives; call after the QApplication exists and
// before any window is built.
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
    QString m_language;
    std::vector<std::unique_ptr<QTranslator>> m_installed;
};

// A text of the Qt-free parts (the games' captions, the banner and its lucky
// messages, why a file was not read), which keep their English for the winners log and the tests,
// in the language of the translations installed. A text without a translation is shown as it is.
QString DisplayText(std::string_view english);

// Why a file could not be written, for the errno values a desktop user
// meets, as a clause in the language of the translations installed ("it is
// a folder"); for any other, the system's own words in the user's locale.
QString SystemReason(int error);

} // namespace quorvane
