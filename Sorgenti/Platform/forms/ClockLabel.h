#pragma once

#include <QLabel>

// A clock label of the status band ("00:00"); it tells when its width changes so the tool that
// hosts it can follow. Its size hint holds the caption whatever digits it shows and in either
// style, so a clock fitted once does not clip as it ticks or turns bold near its end.
class ClockLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClockLabel(QWidget *parent = nullptr);

    // The alternate style marks a clock that is about to run out.
    bool alternateStyle() const { return m_alternate; }
    void setAlternateStyle(bool alternate);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void resized(int widthPixels);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_alternate = false;
};
