#include "ui/common/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

// Resources of a static library are only linked in when something asks for them.
static void InitTranslationResources() {
    Q_INIT_RESOURCE(quorvane_translations);
}

namespace quorvane {
namespace {

// The one context of the Qt-free parts' texts, which live in core/ in English.
constexpr const char* kCoreContext = "quorvane::CoreText";

// Where the build puts the program's compiled translations.
const QString kOwnFolder = QStringLiteral(":/quorvane/translations");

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

constexpr const char* kReasonContext = "quorvane::SystemReason";

struct ErrorText {
    int Error;
    const char* Text;
};
// Each a clause that follows "Reason:" in a sentence of its own.
constexpr ErrorText kErrorTexts[] = {
    {EISDIR, QT_TRANSLATE_NOOP("quorvane::SystemReason", "it is a folder")},
    {EACCES,
     QT_TRANSLATE_NOOP("quorvane::SystemReason", "you do not have permission to write there")},
    {EPERM, QT_TRANSLATE_NOOP("quorvane::SystemReason", "the system does not allow it")},
    {EROFS, QT_TRANSLATE_NOOP("quorvane::SystemReason", "the disk is read-only")},
    {ENOSPC, QT_TRANSLATE_NOOP("quorvane::SystemReason", "the disk is full")},
    {EDQUOT, QT_TRANSLATE_NOOP("quorvane::SystemReason", "your disk quota is used up")},
    {EFBIG, QT_TRANSLATE_NOOP("quorvane::SystemReason", "the file is as large as it may be")},
    {ENOENT, QT_TRANSLATE_NOOP("quorvane::SystemReason", "its folder no longer exists")},
    {ENOTDIR, QT_TRANSLATE_NOOP("quorvane::SystemReason", "part of its path is not a folder")},
    {ELOOP,
     QT_TRANSLATE_NOOP("quorvane::SystemReason", "it is a symbolic link, which is not followed")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("quorvane::SystemReason", "its name is too long")},
    {EMFILE, QT_TRANSLATE_NOOP("quorvane::SystemReason", "too many files are open")},
    {ENFILE, QT_TRANSLATE_NOOP("quorvane::SystemReason", "too many files are open")},
    {EIO, QT_TRANSLATE_NOOP("quorvane::SystemReason", "the disk could not be written")},
    {EINTR,
     QT_TRANSLATE_NOOP("quorvane::SystemReason", "the writing was interrupted too many times")},
};

// Qt's own texts in the language: our mends of them, then Qt's file, which is
// by far the largest and read only when Qt first asks for a text the mends
// lack; most runs open none of Qt's dialogs. Either file may be missing.
class QtTexts final : public QTranslator {
public:
    QtTexts(const QString& mends, QString qtFile) : m_qtFile(std::move(qtFile)) {
        // A file that cannot be read leaves its translator empty: Qt's texts then.
        if (QFile::exists(mends))
            static_cast<void>(m_mends.load(mends));
    }

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        QString text = m_mends.translate(context, sourceText, disambiguation, n);
        if (!text.isNull())
            return text;
        std::call_once(m_qtLoaded, [this] {
            if (QFile::exists(m_qtFile))
                static_cast<void>(m_qt.load(m_qtFile));
        });
        return m_qt.translate(context, sourceText, disambiguation, n);
    }

private:
    QTranslator m_mends;
    const QString m_qtFile;
    mutable std::once_flag m_qtLoaded;
    mutable QTranslator m_qt;
};

} // namespace

QString ChosenLanguage(const QStringList& uiLanguages, const QStringList& translated) {
    for (const QString& wanted : uiLanguages) {
        // The language is what comes before the territory, the codeset or the modifier.
        qsizetype end = 0;
        while (end < wanted.size() && !QStringView(u"-_.@").contains(wanted[end]))
            ++end;
        const QString language = wanted.left(end).toLower();
        // C and POSIX ask for no language, which is the texts as written.
        if (language == u"en" || language == u"c" || language == u"posix")
            return {};
        if (!language.isEmpty() && translated.contains(language))
            return language;
    }
    return {};
}

QStringList TranslatedLanguages() {
    ::InitTranslationResources();
    // quorvane_<language>.qm, the language two or three small letters. Read
    // without a regular expression, whose compiling would cost the start.
    const QLatin1String head("quorvane_"), tail(".qm");
    QStringList languages;
    for (const QString& file : QDir(kOwnFolder).entryList(QDir::Files)) {
        if (!file.startsWith(head) || !file.endsWith(tail))
            continue;
        const QString language = file.sliced(head.size(), file.size() - head.size() - tail.size());
        if (language.size() >= 2 && language.size() <= 3 &&
            std::all_of(language.begin(), language.end(),
                        [](QChar c) { return c >= u'a' && c <= u'z'; }))
            languages << language;
    }
    return languages;
}

Translations::Translations(const QLocale& locale)
    : m_language(ChosenLanguage(locale.uiLanguages(), TranslatedLanguages())) {
    if (m_language.isEmpty())
        return;
    // Qt's texts first, ours after them, which are looked up first. A file
    // missing for the language is passed over. Qt asks for a text of its own
    // as each translator comes in (the layout direction), which the mends answer.
    const auto file = [this](const QString& folder, const char* name) {
        return QDir(folder).filePath(
            QStringLiteral("%1_%2.qm").arg(QLatin1String(name), m_language));
    };
    auto qtTexts = std::make_unique<QtTexts>(
        file(kOwnFolder, "quorvane_qt"),
        file(QLibraryInfo::path(QLibraryInfo::TranslationsPath), "qtbase"));
    if (QCoreApplication::installTranslator(qtTexts.get()))
        m_installed.push_back(std::move(qtTexts));
    auto own = std::make_unique<QTranslator>();
    const QString ownFile = file(kOwnFolder, "quorvane");
    if (QFile::exists(ownFile) && own->load(ownFile) &&
        QCoreApplication::installTranslator(own.get()))
        m_installed.push_back(std::move(own));
}

// Each translator leaves the application as it is destroyed.
Translations::~Translations() = default;

QString Translations::Language() const {
    return m_language;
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

QString SystemReason(int error) {
    for (const ErrorText& known : kErrorTexts) {
        if (known.Error == error)
            return QCoreApplication::translate(kReasonContext, known.Text);
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace quorvane
