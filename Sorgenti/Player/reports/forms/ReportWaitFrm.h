#pragma once

#include <QDialog>

class QLabel;

// The modeless notice "Creazione del rapporto in corso..." while the report files are written.
class ReportWaitFrm : public QDialog
{
    Q_OBJECT

public:
    explicit ReportWaitFrm(QWidget *parent = nullptr);
    ~ReportWaitFrm() override;

    QLabel *Picture1 = nullptr;
    QLabel *Label1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
