#include "ui/common/text_fit.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <utility>

namespace quorvane {

namespace {

constexpr QChar kEllipsis(0x2026);

// Mends the clipboard after a copy from its label: the ellipsis of the cut
// text becomes the text it stands for. Owned by the label.
class WholeCopy final : public QObject {
public:
    static constexpr const char* kName = "quorvane-whole-copy";

    WholeCopy(QLabel& label, QString hidden)
        : QObject(&label), m_label(label), m_hidden(std::move(hidden)) {
        setObjectName(kName);
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &WholeCopy::Mend);
    }

private:
    void Mend(QClipboard::Mode mode) {
        // A copy from this label: its selection reaches the ellipsis, and the
        // copy ends in it. Our own change below ends otherwise, and is let be.
        QClipboard* const clipboard = QGuiApplication::clipboard();
        const QString copied = clipboard->text(mode);
        if (!m_label.hasSelectedText() || !m_label.selectedText().endsWith(kEllipsis) ||
            !copied.endsWith(kEllipsis))
            return;
        clipboard->setText(copied.chopped(1) + m_hidden, mode);
    }

    QLabel& m_label;
    QString m_hidden;
};

// The part of the text that a cut shown for it leaves out; empty where the
// shown text is not the text's start followed by an ellipsis.
QString Hidden(const QString& text, const QString& shown) {
    if (!shown.endsWith(kEllipsis))
        return {};
    const QString kept = shown.chopped(1);
    return text.startsWith(kept) ? text.mid(kept.size()) : QString();
}

bool IsDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The texts whose widths decide whether all fit on one line. Where all are
// numbers and the font's ten digits share one advance (tabular figures, as
// most faces have), every number of a length is as wide as any other, since
// tabular figures are not kerned (their point is to line up in columns): one
// number of each length stands for the rest. Each text is measured afresh,
// so this spares most of the number boxes' fit.
QStringList WidthsToMeasure(const QFont& font, const QStringList& texts) {
    if (texts.size() < 2 || !std::all_of(texts.begin(), texts.end(), IsDigits))
        return texts;
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QChar(u'0'));
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) != advance)
            return texts;
    }
    QStringList oneOfEachLength;
    QList<qsizetype> lengths;
    for (const QString& text : texts) {
        if (!lengths.contains(text.size())) {
            lengths << text.size();
            oneOfEachLength << text;
        }
    }
    return oneOfEachLength;
}

bool Fits(const QFont& font, const QStringList& texts, QSize room, TextFlow flow) {
    const QFontMetrics metrics(font);
    if (metrics.height() > room.height())
        return false;
    const QStringList measured =
        flow == TextFlow::SingleLine ? WidthsToMeasure(font, texts) : texts;
    for (const QString& text : measured) {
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
// What the ellipsis stands for goes to hidden.
QString ElideWrapped(const QString& text, const QFont& font, QSize room, QString& hidden) {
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
        const QString rest = text.mid(starts[n]);
        const QString last = metrics.elidedText(rest, Qt::ElideRight, room.width());
        const QString candidate = head + last;
        if (n > 0 && !Fits(font, {candidate}, room, TextFlow::Wrapped))
            break;
        shown = candidate;
        hidden = Hidden(rest, last);
        head += text.mid(starts[n], starts[n + 1] - starts[n]).trimmed() + QChar('\n');
    }
    return shown;
}

} // namespace

QFont SansSerif(double points, bool bold) {
    // Asked for by the first of the faces that the machine has, and by it
    // alone: a font asked for by a family it lacks has fontconfig sort every
    // face for that family's own fallbacks before the stand-ins are tried, and
    // a font given further families has them sorted at once, each costing the
    // start as much as loading a face. A character the face lacks is still
    // found elsewhere, the first time one is shown. Looked up once, for every
    // window.
    static const QStringList families = [] {
        QFont::insertSubstitutions("MS Sans Serif",
                                   {"Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial",
                                    "Helvetica", "Nimbus Sans", "DejaVu Sans", "Noto Sans"});
        const QStringList faces =
            QStringList{"MS Sans Serif"} + QFont::substitutes("MS Sans Serif");
        for (qsizetype i = 0; i < faces.size(); ++i) {
            // As Qt's own matching finds a family: by its name, or by another
            // name the face has.
            if (!QFontDatabase::styles(faces[i]).isEmpty() ||
                QFontDatabase::isSmoothlyScalable(faces[i]))
                return QStringList{faces[i]};
        }
        return faces;
    }();
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

double SmallestReadablePoints() {
    // Looked up once a run: where the theme names no small font, the answer is
    // the font system's default, matched afresh at each call, which costs more
    // than fitting a window's texts. That default is no smaller than the
    // theme's general font.
    static const double smallest = [] {
        const double small =
            QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont).pointSizeF();
        const double general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
        return std::max(8.0, small < general ? small : 0.0);
    }();
    return smallest;
}

QFont FitFont(QFont font, const QStringList& texts, QSize room, TextFlow flow) {
    // The smallest size is looked up only where the designed one does not fit.
    while (!Fits(font, texts, room, flow) && font.pointSizeF() - 0.5 >= SmallestReadablePoints())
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
    QString hidden;
    QString shown;
    if (flow == TextFlow::Wrapped) {
        shown = ElideWrapped(whole, fitted, room, hidden);
    } else {
        shown = QFontMetrics(fitted).elidedText(whole, Qt::ElideRight, room.width());
        hidden = Hidden(whole, shown);
    }
    label.setText(shown);
    label.setToolTip(whole);
    label.setAccessibleName(whole);
    if (!hidden.isEmpty())
        CopyWhole(label, hidden);
}

void CopyWhole(QLabel& label, const QString& hidden) {
    // One mender a label: a label given its text again replaces the last.
    delete label.findChild<QObject*>(WholeCopy::kName, Qt::FindDirectChildrenOnly);
    new WholeCopy(label, hidden);
}

} // namespace quorvane
