/*
 * Text crosses here between the UTF-8 strings of the board and banner interfaces and the labels,
 * which hold the only copy of a box's content.
 */
#include "ui/main/label_board.h"

#include "ui/common/translation.h"

namespace quorvane {

std::string LabelBoard::GetBoxText(int index) const {
    return m_labels.at(index)->text().toStdString();
}

void LabelBoard::SetBoxText(int index, std::string_view text) {
    m_labels.at(index)->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void LabelBanner::SetBannerText(std::string_view text) {
    m_label->setText(DisplayText(text));
}

} // namespace quorvane
