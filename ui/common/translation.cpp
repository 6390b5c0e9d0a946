#include "ui/common/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

// Resources of a static library are only linked in when something asks for them.
static void InitTranslationResources() {
    Q_INIT_RESOURCE(quorvane_translations);
}

namespace quorvane {
namespace {

// The one context of the Qt-free parts' texts, which live in core/ in English.
constexpr const char* kCoreContext = "quorvane::CoreText";

// Read by lupdate only, which takes the texts for the translation from here.
// The games' names are names, the same in every language, and the winners
// log's headers are never shown: neither is here.
[[maybe_unused]] constexpr const char* kCoreTexts[] = {
    QT_TRANSLATE_NOOP("quorvane::CoreText", "Pick some winners!!"),
    QT_TRANSLATE_NOOP("quorvane::CoreText", "Those numbers look lucky."),
    QT_TRANSLATE_NOOP("quorvane::CoreText", "You a good chance with those numbers!!"),
    QT_TRANSLATE_NOOP("quorvane::CoreText", "I have a good feeling about this."),
    QT_TRANSLATE_NOOP("quorvane::CoreText", "Start writing your resignation!"),
    QT_TRANSLATE_NOOP("quorvane::CoreText", "I'll order the champagne!"),
    QT_TRANSLATE_NOOP("quorvane::CoreText", "Jackpot!!"),
    QT_TRANSLATE_NOOP("quorvane::CoreText", "Start planning that vacation!!"),
    QT_TRANSLATE_NOOP("quorvane::CoreText", "Generate Lotto 649 Numbers"),
    QT_TRANSLATE_NOOP("quorvane::CoreText", "Generate Super 7 Numbers"),
    // Why the regular-file reader refused a file.
    QT_TRANSLATE_NOOP("quorvane::CoreText", "it is not a regular file"),
};

// Texts built around a value, such as a size, translated whole with the value
// kept as it is: each has its value in place of the one "%1".
constexpr const char* kCoreTemplates[] = {
    QT_TRANSLATE_NOOP("quorvane::CoreText", "it is larger than %1"),
};

} // namespace

Translations::Translations(const QLocale& locale) {
    ::InitTranslationResources();
    if (!m_program.load(locale, QStringLiteral("quorvane"), QStringLiteral("_"),
                        QStringLiteral(":/quorvane/translations")))
        return;
    QCoreApplication::installTranslator(&m_program);
    // Qt's own texts follow the language ours speak, not every language of the
    // locale: where we have no translation, Qt's dialogs stay English too.
    if (m_qt.load(QLocale(m_program.language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
    // Ours to mend Qt's, after it, so that where both have a text ours wins.
    if (m_qtMended.load(QLocale(m_program.language()), QStringLiteral("quorvane_qt"),
                        QStringLiteral("_"), QStringLiteral(":/quorvane/translations")))
        QCoreApplication::installTranslator(&m_qtMended);
}

// Each translator leaves the application as it is destroyed.
Translations::~Translations() = default;

QString Translations::Language() const {
    return m_program.isEmpty() ? QString() : m_program.language();
}

QString DisplayText(std::string_view english) {
    const QByteArray source(english.data(), static_cast<qsizetype>(english.size()));
    for (const char* pattern : kCoreTemplates) {
        const std::string_view text(pattern);
        const std::size_t at = text.find("%1");
        const std::string_view head = text.substr(0, at), tail = text.substr(at + 2);
        if (english.size() > head.size() + tail.size() && english.starts_with(head) &&
            english.ends_with(tail)) {
            const std::string_view value =
                english.substr(head.size(), english.size() - head.size() - tail.size());
            return QCoreApplication::translate(kCoreContext, pattern)
                .arg(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
        }
    }
    return QCoreApplication::translate(kCoreContext, source.constData());
}

} // namespace quorvane
