#include "ui/main/label_board.h"

#include "ui/common/translation.h"
#include <array>

namespace quorvane {

namespace {

// The boxes hold a few ASCII digits, read for every candidate the draw tries:
// those are copied as they are, without a QByteArray in between. Gives false
// for any other text, which then takes the general way.
bool CopyAscii(const QString& text, std::array<char, 32>& out, std::string_view& ascii) {
    if (static_cast<std::size_t>(text.size()) > out.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return false;
        out[static_cast<std::size_t>(i)] = static_cast<char>(c);
    }
    ascii = {out.data(), static_cast<std::size_t>(text.size())};
    return true;
}

// True only when the label's text is the ASCII text given.
bool ShowsText(const QString& shown, std::string_view text) {
    if (static_cast<std::size_t>(shown.size()) != text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 || shown[static_cast<qsizetype>(i)].unicode() != byte)
            return false;
    }
    return true;
}

// The QString for a text. The draw's numbers "1" to "99" come from static
// data that a QString refers to without a count to keep: setting one
// allocates nothing, and neither does any later read of the label's text,
// which the draw's scan makes for every box and every candidate.
QString LabelText(std::string_view text) {
    static const auto digits = [] {
        std::array<std::array<char16_t, 2>, 100> made{};
        for (int n = 1; n < 100; ++n)
            made[static_cast<std::size_t>(n)] =
                n < 10 ? std::array<char16_t, 2>{char16_t(u'0' + n)}
                       : std::array<char16_t, 2>{char16_t(u'0' + n / 10), char16_t(u'0' + n % 10)};
        return made;
    }();
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!text.empty() && text.size() <= 2 && text[0] != '0' && digit(text[0]) &&
        (text.size() == 1 || digit(text[1]))) {
        const int n = text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + text[1] - '0';
        return QString::fromRawData(
            reinterpret_cast<const QChar*>(digits[static_cast<std::size_t>(n)].data()),
            static_cast<qsizetype>(text.size()));
    }
    return QString::fromUtf8(text);
}

} // namespace

std::string LabelBoard::GetBoxText(int index) const {
    const QString text = m_labels.at(index)->text();
    std::array<char, 32> buffer;
    std::string_view ascii;
    return CopyAscii(text, buffer, ascii) ? std::string(ascii) : text.toStdString();
}

void LabelBoard::SetBoxText(int index, std::string_view text) {
    QLabel* label = m_labels.at(index);
    // A box that already shows the text keeps it; setting it again would only
    // build the same string anew.
    if (!ShowsText(label->text(), text))
        label->setText(LabelText(text));
}

bool LabelBoard::ShowsNumber(double number) const {
    // BoxValue of each label's text as GetBoxText gives it, read in place.
    std::array<char, 32> buffer;
    for (const QLabel* label : m_labels) {
        const QString text = label->text();
        std::string_view ascii;
        const double value =
            CopyAscii(text, buffer, ascii) ? BoxValue(ascii) : BoxValue(text.toStdString());
        if (value == number)
            return true;
    }
    return false;
}

void LabelBanner::SetBannerText(std::string_view text) {
    // In the user's language; a banner that already says it is left alone.
    const QString shown = DisplayText(text);
    if (m_label->text() != shown)
        m_label->setText(shown);
}

} // namespace quorvane
