#include "ui/about/frmabout.h"

#include "ui/about/about_contact.h"
#include "ui/common/accessibility.h"
#include "ui/common/enter_presses_button.h"
#include "ui/common/text_fit.h"
#include "ui/common/twips.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

#include <algorithm>

// Resources of a static library are only linked in when something asks for them.
static void InitAboutResources() {
    Q_INIT_RESOURCE(about);
}

namespace quorvane {
namespace {

constexpr int kClientWidth = 4380;
constexpr int kClientHeight = 2985;

// The contact texts can be selected and copied by mouse and by keyboard.
constexpr auto kSelectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;

// Where long contact details may spread into the window's empty space: the
// lines on the right from just past the e-mail label to the right margin, and
// the e-mail label from the left margin.
constexpr int kWideContactLeft = 2040;
constexpr int kRightMargin = 4260;
constexpr int kWideMailLeft = 120;

// The default build's placeholders, which the window shows in the user's
// language. Read by lupdate; they are those of ui/about/contact.cmake.
constexpr const char* kContactContext = "quorvane::contact";
[[maybe_unused]] constexpr const char* kPlaceholderTexts[] = {
    QT_TRANSLATE_NOOP("quorvane::contact", "A. N. Author"),
    QT_TRANSLATE_NOOP("quorvane::contact", "1 Main Street"),
    QT_TRANSLATE_NOOP("quorvane::contact", "Anytown, Province"),
    QT_TRANSLATE_NOOP("quorvane::contact", "Country"),
    QT_TRANSLATE_NOOP("quorvane::contact", "author@example.com"),
};

void SetUpLabel(QLabel& label, const char* name, const QString& text, QRect geometry) {
    label.setObjectName(name);
    label.setText(text);
    label.setTextFormat(Qt::PlainText); // contact texts are build settings, not markup
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setGeometry(geometry);
}

QLabel* AddLabel(QWidget* window, const char* name, const QString& text, QRect geometry) {
    auto* label = new QLabel(window);
    SetUpLabel(*label, name, text, geometry);
    return label;
}

// The e-mail label, whose link Tab reaches at once, so that Return then
// writes to the address. A plain label takes one Tab for its text and a
// second for its link.
class MailLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            focusNextPrevChild(event->reason() == Qt::TabFocusReason);
    }
};

// Whether the label's text, on one line in its font, is wider than the label.
bool TooWide(const QLabel& label, const QString& text) {
    return QFontMetrics(label.font()).horizontalAdvance(text) > label.contentsRect().width();
}

} // namespace

ContactDetails ContactDetails::OfTheBuild() {
    // The default build's placeholders in the user's language; real details as they are.
    const auto shown = [](const char* detail) {
        return contact::kPlaceholders ? QCoreApplication::translate(kContactContext, detail)
                                      : QString::fromUtf8(detail);
    };
    return {shown(contact::kName),    shown(contact::kStreet),     shown(contact::kTown),
            shown(contact::kCountry), shown(contact::kPostalCode), shown(contact::kEmail)};
}

void SetMailText(QLabel& label, const QString& address) {
    //: Followed by two spaces and the e-mail address.
    const QString caption = QCoreApplication::translate("quorvane::frmabout", "Email:");
    const QString head = caption + QStringLiteral("  ");
    const QString whole = head + address;
    const QSize room = label.contentsRect().size();
    // Only the address is made smaller where it needs to be to fit its line.
    const QFont font = FitFont(label.font(), {address}, QSize(room.width(), room.height() / 2));
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(address, Qt::ElideRight, room.width());
    const bool oneLine =
        QFontMetrics(label.font()).horizontalAdvance(head) + metrics.horizontalAdvance(shown) <=
        room.width();
    if (shown != address) {
        label.setToolTip(whole);
        CopyWhole(label, address.mid(shown.size() - 1));
    }
    label.setAccessibleName(whole); // what it says, not its markup
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(address);
    label.setTextFormat(Qt::RichText);
    label.setText(QStringLiteral("%5%1<a href=\"%2\"><span style=\"white-space:nowrap; "
                                 "font-size:%3pt\">%4</span></a>")
                      .arg(oneLine ? QStringLiteral("&nbsp;&nbsp;") : QStringLiteral("<br>"),
                           mail.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                           QString::number(font.pointSizeF()), shown.toHtmlEscaped(),
                           caption.toHtmlEscaped()));
}

frmabout::frmabout(const ContactDetails& details) {
    // A dialog to screen readers, which then speak its notice and contact details on opening.
    MarkDialog(this);
    ::InitAboutResources();
    setObjectName("frmabout");
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed single frame: title bar, control menu and close box, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("About Quorvane"));
    QIcon icon;
    icon.addFile(":/quorvane/about/about-16.png", QSize(16, 16));
    icon.addFile(":/quorvane/about/about-32.png", QSize(32, 32));
    setWindowIcon(icon);
    setFont(SansSerif(8));

    // Created in tab order.
    m_lblshareware =
        AddLabel(this, "lblshareware", tr(kAboutNotice), TwipsRect(360, 120, 3645, 1215));
    m_lblshareware->setFont(SansSerif(9.75));
    m_lblshareware->setWordWrap(true);
    m_lblmail = new MailLabel(this);
    SetUpLabel(*m_lblmail, "lblmail", QString(), TwipsRect(600, 1560, 1335, 495));
    m_lblmail->setWordWrap(true);
    const QString& address = details.Email;
    if (TooWide(*m_lblmail, address))
        m_lblmail->setGeometry(TwipsRect(kWideMailLeft, 1560, 600 + 1335 - kWideMailLeft, 495));
    SetMailText(*m_lblmail, address);
    // The link is in the Tab order, and Return writes to it as a click does.
    m_lblmail->setTextInteractionFlags(kSelectable | Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
    // A click on the address writes to it in the desktop's mail program.
    connect(m_lblmail, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    m_lblname = AddLabel(this, "lblname", details.Name, TwipsRect(2520, 1560, 1215, 255));
    m_lblstreet = AddLabel(this, "lblstreet", details.Street, TwipsRect(2520, 1800, 1215, 255));
    m_lbltown = AddLabel(this, "lbltown", details.Town, TwipsRect(2520, 2040, 1455, 255));
    m_lblcountry = AddLabel(this, "lblcountry", details.Country, TwipsRect(2520, 2280, 735, 255));
    m_lblpostalcode =
        AddLabel(this, "lblpostalcode", details.PostalCode, TwipsRect(2520, 2520, 735, 255));

    m_cmdOk = new QPushButton(tr("&Ok"), this);
    m_cmdOk->setObjectName("cmdOk");
    m_cmdOk->setGeometry(TwipsRect(840, 2280, 735, 375));
    m_cmdOk->setAutoDefault(false);
    m_cmdOk->setDefault(false);
    PressOnEnter(*m_cmdOk);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmabout::CloseAboutWindow);

    QWidget::setTabOrder(m_lblshareware, m_lblmail);
    QWidget::setTabOrder(m_lblmail, m_lblname);
    QWidget::setTabOrder(m_lblname, m_lblstreet);
    QWidget::setTabOrder(m_lblstreet, m_lbltown);
    QWidget::setTabOrder(m_lbltown, m_lblcountry);
    QWidget::setTabOrder(m_lblcountry, m_lblpostalcode);
    QWidget::setTabOrder(m_lblpostalcode, m_cmdOk);
    // Ok has the focus as the window opens.
    m_cmdOk->setFocus();

    // Long details take the room up to the right margin, all lines alike.
    const QList<QLabel*> lines{m_lblname, m_lblstreet, m_lbltown, m_lblcountry, m_lblpostalcode};
    if (std::any_of(lines.begin(), lines.end(),
                    [](const QLabel* label) { return TooWide(*label, label->text()); })) {
        const QRect wide = TwipsRect(kWideContactLeft, 0, kRightMargin - kWideContactLeft, 0);
        for (QLabel* label : lines)
            label->setGeometry(wide.left(), label->y(), wide.width(), label->height());
    }
    for (QLabel* label :
         {m_lblshareware, m_lblname, m_lblstreet, m_lbltown, m_lblcountry, m_lblpostalcode})
        FitLabel(*label); // where the stand-in face runs wide, or a contact text is long
    // Tab reaches each line, to be selected and copied from the keyboard too.
    for (QLabel* label : lines) {
        label->setTextInteractionFlags(kSelectable);
        label->setFocusPolicy(Qt::StrongFocus);
    }
    // Escape closes the window as Ok does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &frmabout::CloseAboutWindow);

    // Always the same place on the screen, whatever the main window does.
    const QPoint screenCorner = QGuiApplication::primaryScreen()
                                    ? QGuiApplication::primaryScreen()->geometry().topLeft()
                                    : QPoint();
    const QRect client = TwipsRect(1140, 1515, kClientWidth, kClientHeight);
    setGeometry(client.translated(screenCorner));
    setFixedSize(client.size());
}

void frmabout::CloseAboutWindow() {
    close();
}

} // namespace quorvane
