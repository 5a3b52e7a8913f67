#pragma once

#include <QWidget>

#include <array>

class HyperTextView;
class QLabel;

// The one window of the suite introduction: a title band, a decorative picture, a menu of six
// labels with icons beside the three programs, and a page view that covers the menu while a page
// is shown. Two states: the menu, and a page (the page view and its close link "Ritorna"
// visible). Geometry in twips, placed at the nearest pixel.
class MainFrm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMenuCount = 6;
    static constexpr int kExitIndex = 5;

    explicit MainFrm(QWidget *parent = nullptr);

    // Shows page index (0..4) with the caption of its menu label in the title band; an index
    // outside 0..4 shows an empty page.
    void ShowIntroPage(int index);
    // Back to the menu.
    void ClosePage();
    bool pageShown() const;

    QLabel *Label2 = nullptr;
    QLabel *Picture1 = nullptr;
    std::array<QLabel *, kMenuCount> Label1 {};
    // Only the icons of the three programs (2 to 4) exist.
    std::array<QLabel *, kMenuCount> Image1 {};
    HyperTextView *csHyperText1 = nullptr;
    HyperTextView *csHyperText2 = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Label1_Click(int index);
    void Label1_MouseMove(int index);
    void ResetMenuLabels();
    void csHyperText1_Jump(const QString &key);
    // Answers whether the key was taken.
    bool Form_KeyPress(int keyAscii);
    void Unload();

    bool m_centred = false;
};
