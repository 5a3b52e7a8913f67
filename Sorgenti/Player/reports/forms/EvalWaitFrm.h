#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// The evaluation wait window: a bar that grows every second and closes the window at the
// eleventh tick. It offers no way to close it sooner.
class EvalWaitFrm : public QDialog
{
    Q_OBJECT

public:
    explicit EvalWaitFrm(QWidget *parent = nullptr);
    ~EvalWaitFrm() override;

    // One tick of the timer: the counter, the bar, and the close at the eleventh.
    void Timer1_Timer();
    int tickCount() const { return m_ticks; }

    // The window's controls, named as in the design.
    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Picture1 = nullptr; // the bar, 4215 twips wide
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    int m_ticks = 0;
    bool m_closing = false;
};
