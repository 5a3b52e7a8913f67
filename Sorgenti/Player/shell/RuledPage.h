#pragma once

#include <QList>
#include <QWidget>

// A page of a dialog's tab control that draws the two-line rules after its group headings: the
// shadow colour above, white one line below.
class RuledPage final : public QWidget
{
public:
    using QWidget::QWidget;

    struct Rule
    {
        int top = 0; // twips, in the tab control's frame
        int left = 0;
        int right = 0;
        const QWidget *heading = nullptr; // the rule starts after it when its text runs further
    };
    // The page's own frame lies below the tab row, inside the tab control's border: rules and
    // controls are given in the tab control's twips and placed here with that offset.
    void addRule(int top, int left, int right, const QWidget *heading = nullptr)
    {
        m_rules.append({top, left, right, heading});
    }
    // Places a child at a rectangle given in the tab control's twips.
    static void place(QWidget *control, int left, int top, int width, int height);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Rule> m_rules;
};
