#pragma once

#include <QColor>
#include <QWidget>

// A progress bar with a caption drawn over it, left-aligned, whose fill runs from a start colour
// to an end colour. The value is a percentage; values outside 0 to 100 are kept as given and
// drawn clamped.
class CaptionProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit CaptionProgressBar(QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor startColour() const { return m_start; }
    QColor endColour() const { return m_end; }
    void setColours(const QColor &start, const QColor &end);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 0;
    QString m_caption;
    QColor m_start;
    QColor m_end;
};
