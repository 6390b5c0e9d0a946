// The program in each language it meets: French for every French locale,
// today's English, byte for byte, for English, C and any other locale; and
// the winners log the same in all of them.
#include "core/games.h"
#include "core/lucky_message.h"
#include "tests/support/form1_fixture.h"
#include "tests/support/help_links.h"
#include "tests/support/locale_setting.h"
#include "tests/support/shown_windows.h"
#include "ui/about/frmabout.h"
#include "ui/common/accessibility.h"
#include "ui/common/translation.h"
#include "ui/help/help_engine.h"
#include "ui/help/help_viewer.h"
#include "ui/print/print_dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// What the user reads in one language.
struct Words {
    QString Banner, Lotto649, Super7, Print, Quit;
    QString File, QuitItem, Help, Contents, About;
    QString AboutTitle, Ok, MailStart, NoticeStart;
    QString FarewellTitle, FarewellText;
    QString Announcement; // its start, before the numbers
    QString BoxDescription;
    QStringList Lucky;
    QString OpenButton, CancelButton, PrintButton; // Qt's own dialogs
    QString Filter;                                // ours, in the Open dialog
};

const Words kEnglish{
    "Pick some winners!!",
    "Generate Lotto 649 Numbers",
    "Generate Super 7 Numbers",
    "Print these Lucky Numbers",
    "Quit",
    "&File",
    "&Quit",
    "&Help",
    "&Contents",
    "&About",
    "About Quorvane",
    "&Ok",
    "Email:  ",
    "Quorvane is free software under the MIT licence.  Use it,",
    "If you win a large amount of money...",
    QString("You could help this struggling programmer.") + QChar(10) + QChar(13) +
        "My address can be found in the About menu item.",
    "Lotto 649: ",
    "Lotto 649, number 1",
    {"Those numbers look lucky.", "You a good chance with those numbers!!",
     "I have a good feeling about this.", "Start writing your resignation!",
     "I'll order the champagne!", "Jackpot!!", "Start planning that vacation!!"},
    "&Open",
    "Cancel",
    "&Print",
    "Print Files (*.txt)",
};

const Words kFrench{
    "Choisissez vos numéros gagnants!",
    "Générer les numéros Lotto\u00a0649",
    "Générer les numéros Super\u00a07",
    "Imprimer ces numéros chanceux",
    "Quitter",
    "&Fichier",
    "&Quitter",
    "&Aide",
    "&Sommaire",
    "À\u00a0&propos",
    "À\u00a0propos de Quorvane",
    "&OK",
    "Courriel\u00a0:  ",
    "Quorvane est un logiciel libre sous licence MIT. Utilisez-le,",
    "Si vous gagnez le gros lot…",
    QString("Vous pourriez aider un programmeur qui tire le diable par la queue.") + QChar(10) +
        QChar(13) + "Mon adresse figure dans la fenêtre À\u00a0propos.",
    "Lotto 649\u00a0: ",
    "Lotto 649, numéro 1",
    {"Ces numéros ont l’air chanceux.", "Vous avez de bonnes chances avec ces numéros!",
     "J’ai un bon pressentiment.", "Commencez à rédiger votre lettre de démission!",
     "Je sors le champagne!", "Le gros lot!", "Commencez à planifier vos vacances!"},
    "&Ouvrir",
    "Annuler",
    "Im&primer",
    "Fichiers texte (*.txt)",
};

struct LocaleCase {
    const char* Locale;
    const Words* Expected;
    const char* Language; // of the help file looked for first; empty for none
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.Locale;
}

// The translations go in before the window is built and come out after it has gone.
class LocaleTranslations {
protected:
    explicit LocaleTranslations(const char* locale) : m_translations(QLocale(locale)) {}
    Translations m_translations;
};

class TranslationTest : public ::testing::WithParamInterface<LocaleCase>,
                        public LocaleTranslations,
                        public Form1Fixture {
protected:
    TranslationTest() : LocaleTranslations(GetParam().Locale) {}
    const Words& W() const { return *GetParam().Expected; }

    frmabout* OpenAbout() {
        m_about.ShowAboutWindow();
        return AboutWindow();
    }
    void TearDown() override {
        if (frmabout* window = AboutWindow())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(TranslationTest, TheMainWindowAndItsMenusSpeakTheLocalesLanguage) {
    EXPECT_EQ(m_form.windowTitle(), "Quorvane");
    EXPECT_EQ(Find<QLabel>("Label3")->text(), W().Banner);
    EXPECT_EQ(Find<QPushButton>("CmdLotto649")->text(), W().Lotto649);
    EXPECT_EQ(Find<QPushButton>("CmdSuper7")->text(), W().Super7);
    EXPECT_EQ(Find<QPushButton>("CmdPrint")->text(), W().Print);
    EXPECT_EQ(Find<QPushButton>("CmdQuit")->text(), W().Quit);
    // The games' names are names, the same in every language.
    EXPECT_EQ(Find<QGroupBox>("Frame1")->title(), "Lotto 649");
    EXPECT_EQ(Find<QGroupBox>("Frame2")->title(), "Super 7");
    EXPECT_EQ(Find<QLabel>("Label2_0")->accessibleDescription(), W().BoxDescription);

    EXPECT_EQ(Find<QMenu>("file")->title(), W().File);
    EXPECT_EQ(Find<QAction>("quit")->text(), W().QuitItem);
    EXPECT_EQ(Find<QMenu>("help")->title(), W().Help);
    EXPECT_EQ(Find<QAction>("contents")->text(), W().Contents);
    EXPECT_EQ(Find<QAction>("about")->text(), W().About);
}

// Alt and a letter reach one thing only, in the bar and in each drop-down.
TEST_P(TranslationTest, AccessKeysStayUniqueInTheBarAndEachMenu) {
    const auto keys = [](const QList<QAction*>& actions) {
        QStringList found;
        for (const QAction* action : actions) {
            const QString text = action->text();
            const qsizetype at = text.indexOf('&');
            if (at >= 0 && at + 1 < text.size())
                // À and A are one key to the user.
                found << text.mid(at + 1, 1)
                             .normalized(QString::NormalizationForm_D)
                             .left(1)
                             .toLower();
        }
        return found;
    };
    QStringList bar = keys(m_form.menuBar()->actions());
    EXPECT_EQ(bar.size(), 3);
    EXPECT_EQ(bar.removeDuplicates(), 0) << bar.join(' ').toStdString();
    for (const char* menu : {"file", "help"}) {
        QStringList inMenu = keys(Find<QMenu>(menu)->actions());
        EXPECT_EQ(inMenu.removeDuplicates(), 0) << menu;
    }
}

TEST_P(TranslationTest, AGenerateCheersAndAnnouncesInTheLanguageAndLogsTheSameBytes) {
    QTest::mouseClick(Find<QPushButton>("CmdLotto649"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("CmdSuper7"), Qt::LeftButton);

    EXPECT_TRUE(W().Lucky.contains(Find<QLabel>("Label3")->text()))
        << Find<QLabel>("Label3")->text().toStdString();
    const auto announcers = m_form.findChildren<Announcer*>();
    ASSERT_EQ(announcers.size(), 1);
    QTest::mouseClick(Find<QPushButton>("CmdLotto649"), Qt::LeftButton);
    EXPECT_TRUE(announcers.first()->Message().startsWith(W().Announcement))
        << announcers.first()->Message().toStdString();

    // Every case draws from the same seed, so every language must log the same bytes.
    static std::optional<std::string> firstLog;
    const std::string log = LogText();
    EXPECT_EQ(log.rfind("          LOTTO 649 WINNERS:  ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\n          SUPER 7 WINNERS:  "), std::string::npos) << log;
    if (!firstLog)
        firstLog = log;
    EXPECT_EQ(log, *firstLog);
}

TEST_P(TranslationTest, TheAboutWindowAndTheFarewellBoxSpeakTheLanguage) {
    frmabout* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), W().AboutTitle);
    EXPECT_EQ(Control<QPushButton>(*about, "cmdOk")->text(), W().Ok);
    // The address is a link; what the label says is its accessible name.
    EXPECT_TRUE(Control<QLabel>(*about, "lblmail")->accessibleName().startsWith(W().MailStart))
        << Control<QLabel>(*about, "lblmail")->accessibleName().toStdString();
    EXPECT_TRUE(Control<QLabel>(*about, "lblshareware")->text().startsWith(W().NoticeStart))
        << Control<QLabel>(*about, "lblshareware")->text().toStdString();
    // The screen reader's description of the dialog is the notice as shown.
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(about);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->text(QAccessible::Description).startsWith(W().NoticeStart));

    QTest::mouseClick(Find<QPushButton>("CmdQuit"), Qt::LeftButton);
    ASSERT_EQ(m_messageBox.Calls.size(), 1u);
    EXPECT_EQ(m_messageBox.Calls[0].Title, W().FarewellTitle);
    EXPECT_EQ(m_messageBox.Calls[0].Text, W().FarewellText);
}

// Qt's own dialogs, from Qt's translations: the Open dialog's and the printer
// dialog's buttons, and our filter and title in them.
TEST_P(TranslationTest, QtsOwnDialogsSpeakTheLanguage) {
    const auto buttonTexts = [](const QWidget& dialog) {
        QStringList texts;
        for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
            for (const QAbstractButton* button : box->buttons())
                texts << button->text();
        return texts;
    };
    QFileDialog open;
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList openTexts = buttonTexts(open);
    EXPECT_TRUE(openTexts.contains(W().OpenButton)) << openTexts.join('|').toStdString();
    EXPECT_TRUE(openTexts.contains(W().CancelButton)) << openTexts.join('|').toStdString();
    EXPECT_EQ(QtNameFilters(kPrintFileFilter), QStringList{W().Filter});

    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList printTexts = buttonTexts(print);
    EXPECT_TRUE(printTexts.contains(W().PrintButton)) << printTexts.join('|').toStdString();
    EXPECT_TRUE(printTexts.contains(W().CancelButton)) << printTexts.join('|').toStdString();
}

// The help file of the language first, in each folder, and the English one beside it else.
TEST_P(TranslationTest, TheHelpFileOfTheLanguageIsChosenWithTheEnglishOneToFallBackOn) {
    EXPECT_EQ(m_translations.Language(), GetParam().Language);
    const auto write = [](const std::filesystem::path& file, const char* text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<html><body>" << text << "</body></html>";
    };
    const auto both = m_folder.Path() / "both";
    const auto english = m_folder.Path() / "english";
    write(both / "lotto.hlp", "English help");
    write(both / "fr" / "lotto.hlp", "French help");
    write(english / "lotto.hlp", "English help");

    RecordingMessageBox messages;
    const auto shown = [&](const std::filesystem::path& folder) {
        ViewerHelpEngine engine(LocalisedHelpFolders({folder}, m_translations.Language()),
                                messages);
        EXPECT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
        HelpViewer* viewer = HelpWindow();
        return viewer ? Control<QTextBrowser>(*viewer, "HelpBrowser")->toPlainText() : QString();
    };
    const bool french = *GetParam().Language != '\0';
    EXPECT_EQ(shown(both), french ? "French help" : "English help");
    EXPECT_EQ(shown(english), "English help");
    EXPECT_TRUE(messages.Calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TranslationTest,
    ::testing::Values(LocaleCase{"fr_CA", &kFrench, "fr"}, LocaleCase{"fr_FR", &kFrench, "fr"},
                      LocaleCase{"fr_BE", &kFrench, "fr"}, LocaleCase{"en_CA", &kEnglish, ""},
                      LocaleCase{"C", &kEnglish, ""}, LocaleCase{"de_DE", &kEnglish, ""},
                      LocaleCase{"xx_YY", &kEnglish, ""}),
    [](const auto& info) { return std::string(info.param.Locale); });

// The first of the user's languages that the program speaks, English among
// them: English first with French to fall back on stays English.
TEST(ChosenLanguage, IsTheFirstOfTheUsersLanguagesThatTheProgramSpeaks) {
    struct Case {
        const char* Languages; // as LANGUAGE lists them
        const char* Chosen;
    };
    for (const Case c : {Case{"en_CA:fr_CA", ""}, Case{"en_US:fr", ""}, Case{"fr_CA:en_CA", "fr"},
                         Case{"de:fr", "fr"}, Case{"de", ""}, Case{"C", ""}, Case{"", ""},
                         Case{"fr_FR.UTF-8@euro", "fr"}}) {
        SCOPED_TRACE(c.Languages);
        // As the system locale gives them, each with its script, then the next.
        QStringList ui;
        for (const QString& language : QString(c.Languages).split(':', Qt::SkipEmptyParts))
            ui << QLocale(language).uiLanguages() << QString(language).replace('_', '-');
        EXPECT_EQ(ChosenLanguage(ui, {"fr"}), QString(c.Chosen)) << ui.join(' ').toStdString();
    }
    EXPECT_EQ(ChosenLanguage({"fr-CA"}, {}), QString());
    EXPECT_EQ(TranslatedLanguages(), QStringList{"fr"});
}

// The same through the environment, as the program starts: a process of its
// own for each, which reads the variables as it builds its QApplication.
TEST(ChosenLanguage, FollowsLanguageThenTheLocaleVariablesOfTheProcess) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    struct Case {
        const char* Language; // null for unset
        const char* Lang;
        bool French;
    };
    for (const Case c : {Case{"en_CA:fr", "fr_CA.UTF-8", false},
                         Case{"en_CA:fr_CA", nullptr, false}, Case{"fr_CA:en_CA", nullptr, true},
                         Case{nullptr, "fr_CA.UTF-8", true}, Case{nullptr, "C", false}}) {
        SCOPED_TRACE(std::string(c.Language ? c.Language : "-") + " " + (c.Lang ? c.Lang : "-"));
        const LocaleSetting locale({{"LANGUAGE", c.Language}, {"LANG", c.Lang}});
        EXPECT_EXIT(
            {
                const Translations translations;
                const bool french =
                    translations.Language() == "fr" &&
                    QCoreApplication::translate("QPlatformTheme", "Cancel") == "Annuler";
                std::_Exit(french ? 10 : 20);
            },
            ::testing::ExitedWithCode(c.French ? 10 : 20), "");
    }
}

// Qt's own file of texts, the largest, is read only once Qt asks for a text
// that our mends of it lack: showing the window asks for none.
TEST(Translations, ReadQtsOwnFileOnlyWhenOneOfItsTextsIsAsked) {
    const auto mapped = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("qtbase_fr.qm") != std::string::npos)
                return true;
        return false;
    };
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm"))
        GTEST_SKIP() << "Qt's French is missing (Debian's qt6-translations-l10n)";
    const Translations french(QLocale("fr_CA"));
    EXPECT_FALSE(mapped()) << "read at start";
    // The layout direction, which Qt asks for as each translation comes in, is ours.
    EXPECT_EQ(QGuiApplication::tr("QT_LAYOUT_DIRECTION",
                                  "Translate this string to the string 'LTR' in left-to-right "
                                  "languages or to 'RTL' in right-to-left languages (such as "
                                  "Hebrew and Arabic) to get proper widget layout."),
              "LTR");
    EXPECT_FALSE(mapped());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    EXPECT_TRUE(mapped());
}

// A language is a folder's name, never a way out of the folder.
TEST(LocalisedHelpFolders, TakesOnlyAPlainLanguageName) {
    const std::vector<std::filesystem::path> folders{"/a", "/b"};
    using Paths = std::vector<std::filesystem::path>;
    EXPECT_EQ(LocalisedHelpFolders(folders, "fr"), (Paths{"/a/fr", "/a", "/b/fr", "/b"}));
    for (const char* language : {"", "..", "fr/../..", "/etc", "fr fr"})
        EXPECT_EQ(LocalisedHelpFolders(folders, language), folders) << language;
}

// Every text of the Qt-free parts that the windows show has its French.
TEST(DisplayText, EveryShownCoreTextHasItsFrench) {
    const Translations french(QLocale("fr_CA"));
    std::vector<std::string_view> shown{kInitialBanner, kLotto649.ButtonCaption,
                                        kSuper7.ButtonCaption};
    shown.insert(shown.end(), LuckyMessages.begin(), LuckyMessages.end());
    for (std::string_view text : shown)
        EXPECT_NE(DisplayText(text), QString::fromUtf8(text)) << text;
    // A text built around a value keeps the value.
    EXPECT_EQ(DisplayText("it is larger than 256 KiB"), "sa taille dépasse 256 KiB");
    EXPECT_EQ(DisplayText("it is larger than "), "it is larger than ");
    // Names and the log's headers are not translated.
    for (std::string_view text : {kLotto649.Name, kSuper7.Name, kLotto649.LogHeader})
        EXPECT_EQ(DisplayText(text), QString::fromUtf8(text)) << text;
}

// The French texts in their controls at the windows' fixed sizes, as the
// windows fit them: never cut, and never made smaller than three quarters of
// the designed size, where a shorter translation is the cure. ctest runs these
// at scale 1 and again at scale 2.
class FrenchFit : public LocaleTranslations, public Form1Fixture {
protected:
    FrenchFit() : LocaleTranslations("fr_CA") {}

    static QSize ButtonRoom(const QPushButton& button) {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        return button.style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, &button)
            .size();
    }
    // Whether the texts fit the room in the font, on one line or wrapped.
    static bool Fits(const QFont& font, const QStringList& texts, QSize room, bool wrap) {
        const QFontMetrics metrics(font);
        for (const QString& text : texts) {
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX),
                                     Qt::AlignLeft | (wrap ? Qt::TextWordWrap : 0), text);
            if (needed.width() > room.width() || needed.height() > room.height())
                return false;
        }
        return true;
    }
};

TEST_F(FrenchFit, TheMainWindowsTextsFitTheirControls) {
    m_form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    auto* banner = Find<QLabel>("Label3");
    QStringList bannerTexts = kFrench.Lucky;
    bannerTexts << kFrench.Banner;
    EXPECT_TRUE(Fits(banner->font(), bannerTexts, banner->contentsRect().size(), false));
    EXPECT_GE(banner->font().pointSizeF(), 12 * 0.75);

    for (const char* name : {"CmdLotto649", "CmdSuper7", "CmdPrint", "CmdQuit"}) {
        auto* button = Find<QPushButton>(name);
        EXPECT_TRUE(Fits(button->font(), {button->text()}, ButtonRoom(*button), false))
            << name << ": " << button->text().toStdString();
        EXPECT_GE(button->font().pointSizeF(), 8 * 0.75) << name;
    }
}

// The texts are fitted while the window is being shown, before its first
// frame: no control paints in one font and then in another.
TEST_F(FrenchFit, TheFirstFrameShowsTheFittedFonts) {
    class FirstPaints final : public QObject {
    public:
        std::map<QObject*, QFont> Fonts; // each control's font as it first paints
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                Fonts.emplace(watched, static_cast<QWidget*>(watched)->font());
            return false;
        }
    } firstPaints;
    QList<QWidget*> controls{Find("Label3")};
    for (const char* name : {"CmdLotto649", "CmdSuper7", "CmdPrint", "CmdQuit"})
        controls << Find(name);
    for (QWidget* control : controls)
        control->installEventFilter(&firstPaints);
    const std::map<QWidget*, QFont> designed = [&] {
        std::map<QWidget*, QFont> fonts;
        for (QWidget* control : controls)
            fonts.emplace(control, control->font());
        return fonts;
    }();

    m_form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    QTRY_COMPARE(firstPaints.Fonts.size(), std::size_t(controls.size()));
    QCoreApplication::processEvents();
    for (QWidget* control : controls) {
        EXPECT_EQ(firstPaints.Fonts.at(control), control->font())
            << control->objectName().toStdString() << " repainted in another font";
        if (designed.at(control) != control->font())
            std::cout << "note: " << control->objectName().toStdString() << " fitted to "
                      << control->font().pointSizeF() << " points\n";
    }
    // And that first font is the fitted one.
    QStringList bannerTexts = kFrench.Lucky;
    bannerTexts << kFrench.Banner;
    auto* banner = Find<QLabel>("Label3");
    EXPECT_TRUE(
        Fits(firstPaints.Fonts.at(banner), bannerTexts, banner->contentsRect().size(), false));
}

TEST_F(FrenchFit, TheAboutWindowsTextsFitTheirLabelsUncut) {
    m_about.ShowAboutWindow();
    frmabout* about = AboutWindow();
    ASSERT_NE(about, nullptr);
    QLabel* notice = Control<QLabel>(*about, "lblshareware");
    EXPECT_FALSE(notice->text().contains(QChar(0x2026))) << notice->text().toStdString();
    EXPECT_TRUE(notice->toolTip().isEmpty());
    EXPECT_TRUE(Fits(notice->font(), {notice->text()}, notice->size(), true));
    EXPECT_GE(notice->font().pointSizeF(), 9.75 * 0.75);
    // The e-mail label is a link laid out as rich text: its French caption and
    // the whole address fit, uncut, in the label's room.
    QLabel* mail = Control<QLabel>(*about, "lblmail");
    EXPECT_TRUE(mail->toolTip().isEmpty());
    EXPECT_FALSE(mail->text().contains(QChar(0x2026))) << mail->text().toStdString();
    QTextDocument shown;
    shown.setDefaultFont(mail->font());
    shown.setDocumentMargin(0);
    shown.setHtml(mail->text());
    shown.setTextWidth(mail->contentsRect().width());
    EXPECT_LE(shown.size().height(), mail->contentsRect().height());
    EXPECT_LE(shown.idealWidth(), mail->contentsRect().width());
    EXPECT_GE(mail->font().pointSizeF(), 8 * 0.75);
    QPushButton* ok = Control<QPushButton>(*about, "cmdOk");
    EXPECT_TRUE(Fits(ok->font(), {ok->text()}, ButtonRoom(*ok), false));
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The French help beside the built program: read through the same checks as
// the English one, naming the commands and keys as the French window shows them.
TEST(ShippedFrenchHelp, LiesBesideTheProgramAndNamesWhatTheWindowShows) {
    const Translations french(QLocale("fr_CA"));
    const std::filesystem::path appFolder = QUORVANE_APP_DIR;
    RecordingMessageBox messages;
    ViewerHelpEngine engine(LocalisedHelpFolders({appFolder}, french.Language()), messages);

    ASSERT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    HelpViewer* viewer = HelpWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(messages.Calls.empty());
    EXPECT_EQ(viewer->windowTitle(), "Aide de Quorvane");
    // Raw, so that the names' non-breaking spaces are read as written.
    const QString text = Control<QTextBrowser>(*viewer, "HelpBrowser")->document()->toRawText();
    QStringList topics{kFrench.Lotto649,
                       kFrench.Super7,
                       kFrench.Print,
                       kFrench.Quit,
                       kFrench.Banner,
                       "Lotto\u00a0649",
                       "Super\u00a07",
                       "Fichier > Quitter",
                       "Aide > Sommaire",
                       "print.txt",
                       "LOTTO 649 WINNERS:",
                       "portrait",
                       "PDF",
                       "Alt+F",
                       "Alt+A",
                       "Alt+P",
                       "Alt+O",
                       "Tab"};
    for (const QString& topic : topics)
        EXPECT_TRUE(text.contains(topic)) << topic.toStdString();

    quorvane::testing::ExpectEveryLinkHasItsAnchor(appFolder / "fr" / "lotto.hlp");
    viewer->close();
}

} // namespace
