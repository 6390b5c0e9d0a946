#pragma once

#include "core/number_board.h"

#include <QLabel>
#include <QList>

namespace quorvane {

// A game's number boxes as labels of the window.
class LabelBoard final : public NumberBoard {
public:
    explicit LabelBoard(QList<QLabel*> labels) : m_labels(std::move(labels)) {}

    int BoxCount() const override { return static_cast<int>(m_labels.size()); }
    std::string GetBoxText(int index) const override;
    void SetBoxText(int index, std::string_view text) override;

private:
    QList<QLabel*> m_labels;
};

// The banner label that shows the lucky message.
class LabelBanner final : public Banner {
public:
    explicit LabelBanner(QLabel* label) : m_label(label) {}
    void SetBannerText(std::string_view text) override;

private:
    QLabel* m_label;
};

} // namespace quorvane
