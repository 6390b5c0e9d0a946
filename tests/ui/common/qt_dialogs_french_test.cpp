// Qt's own dialogs as the Print button shows them under fr_CA: the Open
// dialog, the printer dialog, its Properties window and its file browser, and
// the question before a PDF is overwritten. Every text they show that is one
// of Qt's texts must have its French, from Qt's translation or from ours that
// mends it; a Qt text with neither is English left on screen.
#include "tests/support/temp_folder.h"
#include "ui/common/translation.h"
#include "ui/print/print_dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

using namespace quorvane;

namespace {

// Answers nothing and notes every text asked for, with its context: installed
// last, it is asked first, so it hears of each of Qt's lookups. The file
// system model asks from its own thread.
class LookupRecorder final : public QTranslator {
public:
    struct Lookup {
        std::string Context, Source;
        std::optional<std::string> Disambiguation;
        auto operator<=>(const Lookup&) const = default;
    };

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int) const override {
        if (context && source && *source) {
            const QMutexLocker lock(&m_mutex);
            m_lookups.insert(
                {context, source,
                 disambiguation ? std::optional<std::string>(disambiguation) : std::nullopt});
        }
        return {};
    }
    bool isEmpty() const override { return false; }

    std::set<Lookup> Lookups() const {
        const QMutexLocker lock(&m_mutex);
        return m_lookups;
    }

private:
    mutable QMutex m_mutex;
    mutable std::set<Lookup> m_lookups;
};

// A source text as a pattern for what it shows: its "%1" and the like stand for anything.
QRegularExpression ShownAs(const QString& source) {
    static const QRegularExpression kArgument(QStringLiteral("%L?\\d|%n"));
    QString pattern;
    qsizetype from = 0;
    for (auto it = kArgument.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        pattern += QRegularExpression::escape(source.mid(from, match.capturedStart() - from)) +
                   QStringLiteral(".+");
        from = match.capturedEnd();
    }
    pattern += QRegularExpression::escape(source.mid(from));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption);
}

// Every text a window shows: captions, titles, tooltips, the items of lists,
// combo boxes and headers, the units of spin boxes; each page of its tabs.
void CollectShown(QWidget& window, std::set<QString>& shown) {
    const auto add = [&](const QString& text) {
        if (!text.trimmed().isEmpty())
            shown.insert(text);
    };
    const auto collect = [&] {
        add(window.windowTitle());
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&window))
                continue;
            add(widget->toolTip());
            if (auto* label = qobject_cast<QLabel*>(widget))
                add(label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                add(button->text());
            if (auto* group = qobject_cast<QGroupBox*>(widget))
                add(group->title());
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                add(edit->placeholderText());
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    add(combo->itemText(i));
            if (auto* spin = qobject_cast<QSpinBox*>(widget))
                add(spin->suffix()), add(spin->specialValueText());
            if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget))
                add(spin->suffix());
            if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
                const QAbstractItemModel* model = view->model();
                if (!model)
                    continue;
                for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                    add(model->headerData(column, Qt::Horizontal).toString());
                    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                        add(model->index(row, column, view->rootIndex()).data().toString());
                }
            }
        }
    };
    collect();
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            add(tabs->tabText(i));
            tabs->setCurrentIndex(i);
            collect();
        }
        tabs->setCurrentIndex(0);
    }
}

// Each modal window that comes up over the one given, while it lives: its
// texts are collected and it is closed, the question answered No.
class ModalCollector {
public:
    ModalCollector(QWidget* under, std::set<QString>& shown) {
        QObject::connect(&m_timer, &QTimer::timeout, [under, &shown] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || modal == under)
                return;
            CollectShown(*dialog, shown);
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (QAbstractButton* no = box ? box->button(QMessageBox::No) : nullptr)
                no->click();
            else
                dialog->reject();
        });
        m_timer.start(10);
    }

private:
    QTimer m_timer;
};

class QtDialogsInFrench : public ::testing::Test {
protected:
    QtDialogsInFrench() {
        // The file types' names and the page setup's units follow the locale.
        QLocale::setDefault(QLocale(QStringLiteral("fr_CA")));
        QCoreApplication::installTranslator(&m_recorder);
        m_qtLoaded = m_qt.load(QStringLiteral("qtbase_fr"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        m_oursLoaded = m_ours.load(QStringLiteral(":/quorvane/translations/quorvane_qt_fr.qm"));
        std::filesystem::create_directory(m_folder.Path() / "fr");
        std::ofstream(m_folder.Path() / "print.txt") << "x\r\n";
    }
    ~QtDialogsInFrench() override {
        QCoreApplication::removeTranslator(&m_recorder);
        QLocale::setDefault(m_locale);
    }

    // The shown texts that are one of Qt's texts with no French.
    QStringList EnglishLeft() const {
        QStringList left;
        for (const LookupRecorder::Lookup& lookup : m_recorder.Lookups()) {
            const char* context = lookup.Context.c_str();
            const char* source = lookup.Source.c_str();
            const char* comment = lookup.Disambiguation ? lookup.Disambiguation->c_str() : nullptr;
            // As the program's translators give it; a text French writes as
            // English does ("Type", "Options") is translated to itself.
            const QString english = QString::fromUtf8(source);
            if (QCoreApplication::translate(context, source, comment) != english ||
                m_qt.translate(context, source, comment) == english ||
                m_ours.translate(context, source, comment) == english)
                continue;
            const QRegularExpression pattern = ShownAs(english);
            for (const QString& text : m_shown)
                if (pattern.match(text).hasMatch())
                    left << QStringLiteral("%1 \"%2\" shown as \"%3\"")
                                .arg(QString::fromUtf8(context), QString::fromUtf8(source), text);
        }
        return left;
    }

    // The shown texts that a Quebec reader would stop at: a space before "?",
    // "!" or ";", no non-breaking space before ":" (a time's excepted), three
    // dots for the ellipsis.
    QStringList BadTypography() const {
        static const QRegularExpression kBad(
            QStringLiteral("\\s[?!;]|(?<!\\x{00a0}):(?!\\d)|\\.\\.\\."));
        QStringList bad;
        for (const QString& text : m_shown)
            if (kBad.match(text).hasMatch())
                bad << text;
        return bad;
    }

    const QLocale m_locale; // the default before
    Translations m_french{QLocale(QStringLiteral("fr_CA"))};
    LookupRecorder m_recorder; // after the translations, so it is asked first
    QTranslator m_qt, m_ours;
    bool m_qtLoaded = false, m_oursLoaded = false;
    quorvane::testing::TempFolder m_folder;
    std::set<QString> m_shown;
};

TEST_F(QtDialogsInFrench, TheOpenDialogShowsNoEnglish) {
    ASSERT_TRUE(m_oursLoaded) << "the supplement to Qt's French is not in the program";
    if (!m_qtLoaded)
        GTEST_SKIP()
            << "Qt's French is not installed (qt6-translations-l10n; make deps installs it)";
    // As the Print button opens it, on Qt's own dialog.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(kPrintFileFilter));
    dialog.setDirectory(QString::fromStdString(m_folder.Path().string()));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    // The folder's rows, with their types, come from a thread of the model's.
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            if (model->index(row, 0, view->rootIndex()).data().toString() == u"fr")
                return !model->index(row, 2, view->rootIndex()).data().toString().isEmpty();
        return false;
    }));
    CollectShown(dialog, m_shown);

    EXPECT_FALSE(m_shown.contains(QStringLiteral("Folder")));
    EXPECT_TRUE(m_shown.contains(QStringLiteral("Dossier")));
    const QStringList left = EnglishLeft(), bad = BadTypography();
    EXPECT_TRUE(left.isEmpty()) << left.join(u'\n').toStdString();
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}

TEST_F(QtDialogsInFrench, ThePrinterDialogItsPropertiesAndItsQuestionsShowNoEnglish) {
    ASSERT_TRUE(m_oursLoaded) << "the supplement to Qt's French is not in the program";
    if (!m_qtLoaded)
        GTEST_SKIP()
            << "Qt's French is not installed (qt6-translations-l10n; make deps installs it)";
    // A PDF that is there already, as after a first print.
    const std::filesystem::path pdf = m_folder.Path() / "print.pdf";
    std::ofstream(pdf) << "%PDF-1.4\n";
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    QPrintDialog dialog(&printer);
    dialog.show();
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(buttons, nullptr);
    // Its lower half, the options, shows on the button with the reset role.
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
            QTest::mouseClick(button, Qt::LeftButton);
    CollectShown(dialog, m_shown);

    {
        const ModalCollector collector(&dialog, m_shown);
        // Its Properties window, its "..." file browser, and the question a PDF that is there asks.
        for (const char* name : {"properties", "fileBrowser"}) {
            auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            ASSERT_TRUE(button->isEnabled()) << name;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    EXPECT_TRUE(dialog.isVisible()) << "the overwrite question was not answered No";
    EXPECT_FALSE(m_shown.contains(QStringLiteral("Printer Properties")));
    EXPECT_TRUE(m_shown.contains(QStringLiteral("Propriétés de l’imprimante")));
    EXPECT_TRUE(std::any_of(m_shown.begin(), m_shown.end(), [](const QString& text) {
        return text.endsWith(QStringLiteral("\nVoulez-vous le remplacer?"));
    })) << "the overwrite question was not shown in French";
    const QStringList left = EnglishLeft(), bad = BadTypography();
    EXPECT_TRUE(left.isEmpty()) << left.join(u'\n').toStdString();
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}

} // namespace
