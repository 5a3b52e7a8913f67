#pragma once

#include <QColor>
#include <QString>

#include <array>

// The two progress bars of the main window's status band, as the status-band object sees them:
// a value (0 to 100, handed on unchanged when outside), a caption drawn over the bar and the two
// colours its fill spans. The main window installs its real band; until then (and in tests) the
// values are kept in memory.
class StatusBandTarget
{
public:
    virtual ~StatusBandTarget();

    virtual void setValue(int bar, int value) = 0;
    virtual int value(int bar) const = 0;
    virtual void setCaption(int bar, const QString &caption) = 0;
    virtual QString caption(int bar) const = 0;
    virtual void setColours(int bar, const QColor &start, const QColor &end) = 0;
    virtual QColor startColour(int bar) const = 0;
    virtual QColor endColour(int bar) const = 0;
    // Makes a change visible while a long operation keeps the event loop busy.
    virtual void repaint() = 0;
};

// The in-memory band.
class StatusBandModel final : public StatusBandTarget
{
public:
    StatusBandModel();

    void setValue(int bar, int value) override;
    int value(int bar) const override;
    void setCaption(int bar, const QString &caption) override;
    QString caption(int bar) const override;
    void setColours(int bar, const QColor &start, const QColor &end) override;
    QColor startColour(int bar) const override;
    QColor endColour(int bar) const override;
    void repaint() override { ++repaints; }

    int repaints = 0;

private:
    struct Bar
    {
        int value = 0;
        QString caption;
        QColor start;
        QColor end;
    };
    std::array<Bar, 2> m_bars;
};

// The one object through which every part of the player writes the status band. Bar 0 carries
// the message as its caption; bar 1 is fill only.
class StatusBar
{
public:
    // Write-only: the second bar's value, rounded halves to even.
    void FillPercent2(double percent);
    // Write-only: the first bar's value, rounded halves to even, then the band is repainted.
    void FillPercent(double percent);
    void Message(const QString &message);
    QString Message() const;
    void Reset2();
    void Reset();

    // The band written to: the installed one, else the in-memory band.
    StatusBandTarget &target() const;
    // The main window installs its band while it lives; nullptr goes back to the in-memory one.
    void setTarget(StatusBandTarget *target);

    static QString defaultMessage();
    static QColor defaultStartColour();
    static QColor defaultEndColour();

private:
    StatusBandTarget *m_target = nullptr;
};

StatusBar &AppStatusBar();
