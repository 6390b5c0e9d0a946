#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace quorvane {

// The notice in lblshareware: what the licence lets everyone do, and an
// invitation to write.
inline constexpr const char* kAboutNotice = QT_TRANSLATE_NOOP(
    "quorvane::frmabout",
    "Quorvane is free software under the MIT licence.  Use it, copy it and share it with your "
    "friends. If it brings you luck, or you have an idea to improve it, write to me at the "
    "address below.");

// The author's contact details that the window shows.
struct ContactDetails {
    QString Name, Street, Town, Country, PostalCode, Email;
    // The build's settings: the default placeholders in the user's language,
    // real details as they are.
    static ContactDetails OfTheBuild();
};

// Gives lblmail its text: "Email:", two spaces and the address as a mailto:
// link, the address kept whole: after "Email:" on the label's first line
// where both fit, else alone on its second line, and cut with an ellipsis
// where even that is too narrow, the whole text then in the tooltip and in
// what a copy gives, as FitLabel does for the other texts.
void SetMailText(QLabel& label, const QString& address);

// The About window: the author's notice and contact details. It is a window of
// its own (no parent) and deletes itself when it closes, so every opening
// builds it afresh with the texts as designed.
class frmabout final : public QWidget {
    Q_OBJECT

public:
    explicit frmabout(const ContactDetails& details = ContactDetails::OfTheBuild());

    // cmdOk: unloads the window.
    void CloseAboutWindow();

private:
    QLabel* m_lblshareware;
    QLabel* m_lblmail;
    QLabel* m_lblname;
    QLabel* m_lblstreet;
    QLabel* m_lbltown;
    QLabel* m_lblcountry;
    QLabel* m_lblpostalcode;
    QPushButton* m_cmdOk;
};

} // namespace quorvane
