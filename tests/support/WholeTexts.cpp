/*
 * Measures the widgets of a laid-out window and reports those whose text is cut off or that stand
 * too near the edge. Both checks walk all descendants, pass over hidden ones and return readable
 * lines built by nameOf(), so an empty list means nothing was found.
 */
#include "WholeTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>

namespace {

QString nameOf(const QWidget *control, const QString &text)
{
    const QString name = control->objectName().isEmpty()
        ? QString::fromLatin1(control->metaObject()->className())
        : control->objectName();
    return name + QStringLiteral(" \"") + text + QLatin1Char('"');
}

} // namespace

QStringList CutOffTexts(const QWidget *window)
{
    QStringList cut;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        // Asks whether the control would show if the window did, so the window itself may still be
        // hidden.
        if (!control->isVisibleTo(window))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(control)) {
            if (label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            // A wrapped label runs out of height at its present width, a single-line one out of
            // width.
            const bool fits = label->wordWrap()
                ? label->heightForWidth(label->width()) <= label->height()
                : label->sizeHint().width() <= label->width();
            if (!fits)
                cut << nameOf(label, label->text());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
            if (button->text().isEmpty())
                continue;
            // A push or tool button needs its text and a little room either side; a check box
            // or an option also its mark.
            const bool marked = qobject_cast<const QCheckBox *>(button)
                || qobject_cast<const QRadioButton *>(button);
            const QString shown = QString(button->text()).remove(u'&');
            // The 6 is 3 pixels either side: a text 40 wide needs a button of 46.
            const int needed = marked ? button->sizeHint().width()
                                      : QFontMetrics(button->font()).horizontalAdvance(shown) + 6;
            if (needed > button->width())
                cut << nameOf(button, button->text());
        } else if (const auto *combo = qobject_cast<const QComboBox *>(control)) {
            // Every entry may come to stand in the box.
            QComboBox probe;
            probe.setFont(combo->font());
            probe.setEditable(combo->isEditable());
            for (int i = 0; i < combo->count(); ++i)
                probe.addItem(combo->itemText(i));
            probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // The report names the current entry, though another may be the one too wide.
            if (probe.sizeHint().width() > combo->width())
                cut << nameOf(combo, combo->currentText());
        }
    }
    return cut;
}

QStringList ButtonsAtTheEdge(const QWidget *window, int margin)
{
    QStringList near;
    const QRect inner = window->rect();
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // The search also reaches buttons in child dialogs, whose places do not belong to this
        // window.
        if (!button->isVisibleTo(window) || button->window() != window)
            continue;
        const QRect place(button->mapTo(window, QPoint(0, 0)), button->size());
        // QRect::right() is left + width - 1, so both sides count alike: in a window 100 wide, a
        // button at 5 with width 90 gives 5 and 99 - 94 = 5. A button beyond the edge gives a
        // negative distance.
        const int distance = std::min({place.left() - inner.left(), inner.right() - place.right(),
                                       place.top() - inner.top(), inner.bottom() - place.bottom()});
        if (distance < margin)
            near << nameOf(button, button->text())
                    + QStringLiteral(" %1 px from the edge").arg(distance);
    }
    return near;
}
