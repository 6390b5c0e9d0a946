#include "ui/common/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace quorvane {
namespace {

constexpr const char* kNumberBox = "quorvaneNumberBox";
constexpr const char* kDialog = "quorvaneDialog";

// What a label says: a name set for it, or else the text it shows, less the
// zero-width break hints that only steer the wrapping.
QString LabelName(const QLabel* label) {
    if (!label->accessibleName().isEmpty())
        return label->accessibleName();
    QString text = label->text();
    text.remove(QChar(0x200B));
    return text;
}

class AnnouncerInterface final : public QAccessibleWidget {
public:
    explicit AnnouncerInterface(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const Announcer*>(object())->Message();
        return {};
    }
};

// A label named by what it shows. Qt's own label falls back on the caption of
// the frame around an empty label.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return LabelName(static_cast<const QLabel*>(object()));
        return QAccessibleWidget::text(t);
    }
};

QList<const QLabel*> DialogLabels(const QWidget* window) {
    QList<const QLabel*> labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && !label->text().isEmpty())
            labels << label;
    return labels;
}

// Its description is the texts of its labels, one a line, unless one is set.
class DialogInterface final : public QAccessibleWidget {
public:
    explicit DialogInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            QStringList texts;
            for (const QLabel* label : DialogLabels(widget()))
                texts << LabelName(label);
            return texts.join(QLatin1Char('\n'));
        }
        return QAccessibleWidget::text(t);
    }
};

// A label of a marked dialog says what it shows, and that it labels the
// dialog. On opening a dialog Orca reads the labels in it that have no
// relation and three words or more, and the description only where there are
// none such: so every label is related, and the description speaks for all.
class DialogLabelInterface final : public LabelInterface {
public:
    using LabelInterface::LabelInterface;

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            if (QAccessibleInterface* dialog =
                    QAccessible::queryAccessibleInterface(widget()->window()))
                found.append({dialog, QAccessible::Labelled});
        return found;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new AnnouncerInterface(announcer);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->isWindow() && widget->property(kDialog).toBool())
        return new DialogInterface(widget);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->property(kNumberBox).toBool())
            return new LabelInterface(label);
        if (label->window() != label && label->window()->property(kDialog).toBool())
            return new DialogLabelInterface(label);
    }
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(Factory);
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::Announce(const QString& message) {
    m_message = message;
    // The widget stays hidden: only the accessibility bus hears of it.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void MarkNumberBox(QLabel* box) {
    box->setProperty(kNumberBox, true);
}

void MarkDialog(QWidget* window) {
    window->setProperty(kDialog, true);
}

} // namespace quorvane
