#include "ui/about/frmabout.h"

#include "ui/about/about_contact.h"
#include "ui/common/accessibility.h"
#include "ui/common/enter_presses_button.h"
#include "ui/common/text_fit.h"
#include "ui/common/twips.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

// Resources of a static library are only linked in when something asks for them.
static void InitAboutResources() {
    Q_INIT_RESOURCE(about);
}

namespace quorvane {
namespace {

constexpr int kClientWidth = 4380;
constexpr int kClientHeight = 2985;

constexpr auto kSelectable = Qt::TextSelectableByMouse;

QLabel* AddLabel(QWidget* window, const char* name, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // contact texts are build settings, not markup
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

} // namespace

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
    if (shown != address)
        label.setToolTip(whole);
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

frmabout::frmabout() {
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
    m_lblmail = AddLabel(this, "lblmail", QString(), TwipsRect(600, 1560, 1335, 495));
    m_lblmail->setWordWrap(true);
    SetMailText(*m_lblmail, QString::fromUtf8(contact::kEmail));
    m_lblmail->setTextInteractionFlags(kSelectable | Qt::LinksAccessibleByMouse);
    // A click on the address writes to it in the desktop's mail program.
    connect(m_lblmail, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    m_lblname = AddLabel(this, "lblname", QString::fromUtf8(contact::kName),
                         TwipsRect(2520, 1560, 1215, 255));
    m_lblstreet = AddLabel(this, "lblstreet", QString::fromUtf8(contact::kStreet),
                           TwipsRect(2520, 1800, 1215, 255));
    m_lbltown = AddLabel(this, "lbltown", QString::fromUtf8(contact::kTown),
                         TwipsRect(2520, 2040, 1455, 255));
    m_lblcountry = AddLabel(this, "lblcountry", QString::fromUtf8(contact::kCountry),
                            TwipsRect(2520, 2280, 735, 255));
    m_lblpostalcode = AddLabel(this, "lblpostalcode", QString::fromUtf8(contact::kPostalCode),
                               TwipsRect(2520, 2520, 735, 255));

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
    // The only control that takes the focus has it whenever the window is active.
    m_cmdOk->setFocus();

    for (QLabel* label :
         {m_lblshareware, m_lblname, m_lblstreet, m_lbltown, m_lblcountry, m_lblpostalcode})
        FitLabel(*label); // where the stand-in face runs wide, or a contact text is long
    // The contact details can be selected and copied; only a click gives them
    // the focus, so Tab still finds nothing but Ok.
    for (QLabel* label : {m_lblname, m_lblstreet, m_lbltown, m_lblcountry, m_lblpostalcode})
        label->setTextInteractionFlags(kSelectable);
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
