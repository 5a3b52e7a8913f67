#pragma once

#include "engine/services/EngineServices.h"
#include "engine/services/QuestionDisplay.h"
#include "engine/services/QuestionHeaderView.h"
#include "engine/services/QuestionWindow.h"
#include "engine/services/TestTimers.h"

#include "core/QuestionRecord.h"
#include "engine/RunState.h"
#include "question/ImageLoader.h"

#include <QCursor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class CoverGuard;
class DrawingBox;
class InformationWindowService;
class PictureButton;
class PictureScroller;
class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMainWindow;
class QMenu;
class QMouseEvent;
class QMdiSubWindow;
class QScrollArea;
class QScrollBar;
class QTimer;
class RichTextControl;
class StatusTools;

// The window in which a test runs: a maximised child of the main window's workspace whose menus
// stand in the main menu bar while it lives. It carries the cover over the question, the header
// strips with the object buttons, the two test clocks and the scratch text controls; the engine
// drives it through the interfaces it installs into AppEngineServices() while it is loaded.
class QuestionFrm final : public QWidget,
                          public TestTimers,
                          public QuestionHeaderView,
                          public QuestionDisplay,
                          public QuestionWindow
{
    Q_OBJECT

public:
    // How a menu item gives its command: the shell installs its dispatcher, since this window
    // lies below it. Without one the items do nothing.
    using CommandHandler = void (*)(int commandId, const QString &param1, bool param2);
    static void setCommandHandler(CommandHandler handler);

    // The loaded question window, or nullptr.
    static QuestionFrm *instance();

    // Creates and loads the window into the main window's workspace, maximised and shown. A
    // window already loaded is given back as it is.
    static QuestionFrm *Load();

    ~QuestionFrm() override;

    // A menu item of this window by its name ("mnuQ_Hint"), or nullptr.
    QAction *menuItem(const QString &name) const;
    QList<QMenu *> menus() const { return m_menus; }

    // Counts the questions shown: a handler that opened a modal box compares it when the box
    // returns, to know whether its question is still the one on the screen.
    int shownQuestionSerial() const { return m_shownSerial; }

    // The close confirmation: whether the program may close while the test runs. An explicit
    // unload by the program's own code needs none. Yes with a report that survives the
    // interruption ends the test normally (the lost reports are not created); in any case Yes
    // marks the program as quitting.
    bool QueryUnload();
    bool isUnloaded() const { return m_unloaded; }

    // The status tool "InformationWindow" was clicked: the parked information window opens
    // again.
    void reopenInformationWindow();

    // Every marker of Image3, placed or not, with its size in twips.
    QList<MarkerPosition> markerPositions() const;

    // The cover's label takes a caption and is centred on the cover again.
    void setCoverCaption(const QString &caption);

    // QuestionWindow. The toggles are the click handlers of the answer boxes, which a restored
    // answer replays; an index without its box does nothing.
    AnswerSnapshot answerSnapshot() const override;
    void ToggleChoiceBox(int index) override;
    void ToggleTrueMark(int index) override;
    void ToggleFalseMark(int index) override;
    void setOpenAnswerText(const QString &text) override;
    void setListChoice(int item, int entry) override;
    void setClozeFieldText(int field, const QString &text) override;
    // Puts marker `marker` at left, top (twips from the picture's top-left corner) and shows or
    // hides it; a number without a marker does nothing.
    void placeMarker(int marker, double left, double top, bool visible) override;
    // Draws a caption centred into the true (box 0) or false (box 1) mark of statement `item`
    // and gives the box its tool tip.
    void drawTrueFalseCaption(int item, int box, const QString &caption,
                              const QString &toolTip) override;

    // TestTimers: 0 is Timer3 (the questionnaire clock), 1 Timer4 (the question's).
    void setTimerEnabled(int clock, bool enabled) override;
    bool timerEnabled(int clock) const override;

    // QuestionHeaderView
    int scaleWidth() const override;
    int stripTop(int strip) const override;
    int stripHeight(int strip) const override;
    bool stripVisible(int strip) const override;
    void moveStrip(int strip, int left, int top, int width) override;
    void setStripVisible(int strip, bool visible) override;
    void drawTitleBand(int strip, const QString &title) override;
    void drawStripLine(int strip, const HeaderLine &line) override;
    void drawWindowLine(const HeaderLine &line) override;
    int buttonWidth() const override;
    void placeObjectButton(int index, const HeaderButton &button) override;
    void removeObjectButtons() override;

    // QuestionDisplay
    bool coverVisible() const override;
    void setCoverVisible(bool visible) override;
    bool coverLabelVisible() const override;
    void setCoverLabelVisible(bool visible) override;
    void setMenusEnabled(bool enabled) override;
    // Also QuestionWindow's: the same keyboard focus for the engine's answer check.
    void focusAnswerBox() override;
    void focusAfterPause() override;
    void ShowQuestion(int position) override;
    void closeObjectWindows() override;
    void hideInformationWindow() override;
    void unloadQuestionWindow() override;

    // Controls other parts read or write.
    QFrame *Picture4 = nullptr; // the cover
    QLabel *Label1 = nullptr; // on the cover
    std::array<DrawingBox *, 2> Picture2 {};
    QList<PictureButton *> CSCmdBtn1; // element 0 always exists
    std::array<QPixmap, 9> Image1; // pressed pictures by object kind
    std::array<QPixmap, 9> Image2; // released pictures by object kind
    QLabel *Image4 = nullptr; // the question's object icon; Tag the object's index
    std::array<QWidget *, 2> Picture1 {}; // the answer area and the panel it clips
    QScrollBar *VScroll1 = nullptr;
    // The answer controls of the question shown (list questions), by display position; the
    // marks hold "0" (clear) or "1" (marked) in their dynamic property Tag, the answer texts
    // their background colour as loaded (0x00BBGGRR in decimal, negative for none).
    QList<QLabel *> Picture3;
    QList<QLabel *> Picture4a;
    QList<QLabel *> Picture4b;
    QList<QComboBox *> Combo1;
    QList<RichTextControl *> TXTextControl2;
    // The thumbnails of a choice question's answers, in the order of its objects; each holds
    // its object's index in Tag.
    QList<QLabel *> Image5;
    PictureScroller *cpvPicScroll1 = nullptr;
    // The picture of an image question: the viewport on the answer panel, the picture it
    // scrolls, and on the picture the markers by number (element 0 always exists; an image
    // question has one per marker it allows, each hidden until placed).
    QScrollArea *VSViewPort1 = nullptr;
    QLabel *Picture5 = nullptr;
    QList<QLabel *> Image3;
    ImageLoader ImageMan1; // reads the pictures of the question layout
    RichTextControl *TXTextControl1 = nullptr; // the question text
    RichTextControl *TXTextControl3 = nullptr; // the typed answer of an open question
    RichTextControl *TXTextControl5 = nullptr; // scratch control of the HTML report writers
    RichTextControl *TXTextControl6 = nullptr; // scratch control of text-block conversion
    QTimer *Timer3 = nullptr;
    QTimer *Timer4 = nullptr;
    bool MarkerDoubleClicked = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QuestionFrm();

    void buildControls();
    void buildMenus();
    void installMenus();
    void restoreMenus();
    void refreshFileMenu();
    void refreshQuestionnaireMenu();
    void applyOptions();
    void installServices();
    void restoreServices();
    void centreLabel();
    void onObjectButton(int index);
    void onObjectWindowUnloaded(QObject *window);
    void showButtonLook(PictureButton *button);
    void showObjectIcon();
    void onTick(int clock);
    void Unload();
    // The question text box of the question shown; the frames of the window's own controls.
    void layoutUpperBand(const QuestionRecord &question, int questionIndex);
    // The answer controls of the list questions, and the answer area laid out below the text.
    void buildAnswerControls(const QuestionRecord &question, int position);
    void layoutAnswerArea(const QuestionRecord &question, const QList<int> &order);
    // Sizes the answer area to the window and sets its scroll bar up for what the area holds
    // as laid out: the layout places the answers once per shown question, this runs again at
    // every resize. atLayout: the bar starts at the top.
    void fitAnswerArea(bool atLayout);
    // The picture and the markers of an image question on the answer area's inner size; false
    // when a marker picture failed, which ends the layout.
    // The thumbnails over the answer texts they stand for; a text under one is hidden.
    void layoutThumbnails(const QuestionRecord &question, const QList<int> &order);
    bool layoutImageArea(const QuestionRecord &question, QSize areaInner, int barWidth);
    // The pointer or marker picture a marker text names: a built-in marker, or a file found
    // beside the questionnaire. False after the failure's warning.
    bool markerPicture(const QString &spec, QPixmap &picture);
    // The warning after a failed picture of the layout (none for a picture not named).
    void reportImageLoadFailure(const QString &path);

    // Answer input (QuestionFrmAnswers.cpp): the handlers of the answer controls of the question
    // shown, wired once its controls are built and its texts loaded.
    void wireAnswerControls();
    bool answerControlEvent(QObject *watched, QEvent *event);
    void answerHover(QWidget *control, int index, QPoint at, bool trueFalseBox);
    void setMarkPicture(QLabel *box, bool marked);
    // The answer text's background: a colour value (0x00BBGGRR), negative for its usual one.
    void setAnswerTextBack(int index, qint32 colour);
    void answerTextClicked(int index);
    void answerFieldClicked(int index, int field);
    void questionFieldClicked(int field);
    void typedKeyPress(int *code);
    void listChoiceChanged(int item);
    void releaseAnswerCapture();
    // Answers without a mouse (QuestionFrmKeyboard.cpp): the window's holders kept out of the
    // Tab chain once; each question's controls made reachable, then put in the Tab order of
    // their reading order; Space on a mark as its click, the focus shown and scrolled into
    // view; the picture's keyboard pointer, which places and removes markers.
    void setUpKeyboard();
    void wireKeyboard();
    void setAnswerTabOrder(const QuestionRecord &question);
    void takeKeyboard(const QuestionRecord &question);
    void updateFocusRings();
    bool keyboardEvent(QObject *watched, QEvent *event);
    void answerFocused(QWidget *control);
    void showKeyboardPointer(bool shown);
    bool pictureKey(QKeyEvent *key);
    QPointer<QWidget> m_focusRing;
    QPointer<QWidget> m_textFocusRing; // around the question text, or the picture in its place
    QPointer<QWidget> m_firstTabStop; // the question's first control in its Tab order
    QMetaObject::Connection m_focusWatch; // the rings follow the application's focus
    QPointer<QWidget> m_keyboardPointer;
    QPoint m_keyPoint {-1, -1}; // the keyboard pointer, in pixels of the picture
    // The picture and the markers of an image question (QuestionFrmMarkers.cpp); positions in
    // twips from the picture's top-left corner.
    bool markerEvent(QObject *watched, QEvent *event);
    void pictureReleased(const QMouseEvent *event);
    void pointerOverPicture(QPointF at);
    QCursor m_pictureCursor; // the question's own pointer, while a marker is dragged
    // The image question's picture as last shown, by the key of the decoded picture it came from,
    // so that showing the same picture again does not convert it again.
    qint64 m_areaPictureKey = 0;
    QPixmap m_areaPixmap;
    bool m_draggingMarker = false;
    QPointer<QWidget> m_capture; // the answer control that holds the mouse capture
    CoverGuard *m_coverGuard = nullptr; // owned by this window
    // The control that had the keyboard when the pause laid the cover over it.
    QPointer<QWidget> m_focusBeforeCover;
    int m_fieldBeforeCover = 0; // and the question text's field it was on

    QHash<QString, QAction *> m_items;
    QList<QMenu *> m_menus;
    QList<QAction *> m_hiddenMainMenus;
    QPointer<QMainWindow> m_main;
    QPointer<QMdiSubWindow> m_frame;
    QImage m_surface; // the window's own drawing, kept across repaints until the next layout
    std::unique_ptr<InformationWindowService> m_information;
    std::unique_ptr<StatusTools> m_statusTools;
    EngineServices m_previous;
    QList<QRect> m_windowBevels; // twips, drawn over the window's surface
    QList<QWidget *> m_answerControls; // owned, deleted with the next question
    int m_shownSerial = 0;
    bool m_unloaded = false;
    // The bottom of the last thing the answer panel holds (twips from the panel's top), as the
    // layout placed it; negative before a question's answers are laid out.
    int m_answerBottom = -1;
    bool m_inQueryUnload = false;
};
