#include "ui/common/text_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>

#include <climits>

namespace quorvane {

namespace {

constexpr double kSmallestPoints = 6.0;

bool Fits(const QFont& font, const QStringList& texts, QSize room, TextFlow flow) {
    const QFontMetrics metrics(font);
    if (metrics.height() > room.height())
        return false;
    for (const QString& text : texts) {
        if (flow == TextFlow::SingleLine) {
            if (metrics.horizontalAdvance(text) > room.width())
                return false;
            continue;
        }
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX),
                                                  Qt::AlignLeft | Qt::TextWordWrap, text);
        if (needed.width() > room.width() || needed.height() > room.height())
            return false;
    }
    return true;
}

// A wrapped text cut to the lines that fit the room's height. A word wider
// than the room breaks where it must; the last line kept ends in an ellipsis.
QString ElideWrapped(const QString& text, const QFont& font, QSize room) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        starts << line.textStart();
    }
    layout.endLayout();
    starts << static_cast<int>(text.size());

    // As many lines as the height takes, the last of them holding the rest, cut.
    const QFontMetrics metrics(font);
    QString shown;
    QString head;
    for (qsizetype n = 0; n + 1 < starts.size(); ++n) {
        const QString candidate =
            head + metrics.elidedText(text.mid(starts[n]), Qt::ElideRight, room.width());
        if (n > 0 && !Fits(font, {candidate}, room, TextFlow::Wrapped))
            break;
        shown = candidate;
        head += text.mid(starts[n], starts[n + 1] - starts[n]).trimmed() + QChar('\n');
    }
    return shown;
}

} // namespace

QFont SansSerif(double points, bool bold) {
    // Registered once, for every window: the designed face is rarely installed.
    static const bool registered = [] {
        QFont::insertSubstitutions("MS Sans Serif",
                                   {"Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial",
                                    "Helvetica", "Nimbus Sans", "DejaVu Sans", "Noto Sans"});
        return true;
    }();
    (void)registered;
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont FitFont(QFont font, const QStringList& texts, QSize room, TextFlow flow) {
    while (!Fits(font, texts, room, flow) && font.pointSizeF() - 0.5 >= kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

void FitLabel(QLabel& label) {
    const QString whole = label.text();
    const QSize room = label.contentsRect().size();
    const TextFlow flow = label.wordWrap() ? TextFlow::Wrapped : TextFlow::SingleLine;
    const QFont fitted = FitFont(label.font(), {whole}, room, flow);
    if (fitted != label.font())
        label.setFont(fitted);
    if (Fits(fitted, {whole}, room, flow))
        return;
    label.setText(flow == TextFlow::Wrapped
                      ? ElideWrapped(whole, fitted, room)
                      : QFontMetrics(fitted).elidedText(whole, Qt::ElideRight, room.width()));
    label.setToolTip(whole);
    label.setAccessibleName(whole);
}

} // namespace quorvane
