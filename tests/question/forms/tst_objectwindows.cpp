// The picture, document and embedded-object windows on real files written by the test, in a
// real main window with a running test for the ones bound to an object button.

#include "question/forms/ObjectWindow1Frm.h"
#include "question/forms/ObjectWindow5Frm.h"
#include "question/forms/ObjectWindow6Frm.h"
#include "question/forms/TwipsGeometry.h"

#include "core/Environment.h"

#include "Platform/forms/CommandBarWidget.h"
#include "Platform/forms/ImageView.h"
#include "Platform/forms/OleContainerView.h"
#include "Platform/forms/RichTextControl.h"

#include "QuestionTestRun.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Opens every object of kind 0 in a real picture window, as the launcher does for a button.
class PictureObjects final : public ObjectWindows
{
public:
    // Holds the latest window only, and turns null by itself when that window is destroyed.
    QPointer<ObjectWindow1Frm> last;

    // Caption, properties, file and button index are all in place before show(). The window gets
    // no parent and is not kept here, so it lives until it is closed.
    void ShowObjectWindow(const MediaObject &object, int, int, int buttonIndex, bool, bool) override
    {
        auto *window = new ObjectWindow1Frm;
        window->setWindowTitle(object.Caption);
        window->SetProperties(object.Properties);
        window->SetFileName(object.FileName);
        window->SetButtonIndex(buttonIndex);
        window->show();
        last = window;
    }
};

// Null when the band does not exist; otherwise the band's own answer, which click() checks before
// using it.
CommandTool *tool(ObjectWindowFrame &window, const QString &band, const QString &name)
{
    CommandBand *b = window.toolBar().band(band);
    return b ? b->tool(name) : nullptr;
}

// Triggers the action instead of sending a mouse click, so it also reaches the tools of the
// drop-down band, which has no row of its own. A failed check returns from this helper only, and
// the calling test runs on, already marked as failed.
void click(ObjectWindowFrame &window, const QString &band, const QString &name)
{
    CommandTool *t = tool(window, band, name);
    QVERIFY2(t, qPrintable(name));
    t->action()->trigger();
}

// Gives the checked names in band order. Comparing with a list of one name proves both that this
// tool is checked and that no other is. The window must have a mnuZoom band.
QStringList checkedZoomTools(ObjectWindowFrame &window)
{
    QStringList checked;
    for (const auto &t : window.toolBar().band(QStringLiteral("mnuZoom"))->tools()) {
        if (t->isChecked())
            checked << t->name();
    }
    return checked;
}

} // namespace

// Window sizes here are in twips, 15 to the pixel, while pictures are measured in pixels. A
// picture window is its picture plus 360 twips across and 1020 down. The same two margins separate
// a window from the area it shows, so most expected numbers below follow from them.
class TestObjectWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a white PNG into the temporary directory, replacing one of the same name, and returns
    // its path.
    QString picture(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::white);
        // A red mark at (10, 20), where the cut-out of the tests begins.
        if (size.width() > 10 && size.height() > 20)
            image.setPixelColor(10, 20, Qt::red);
        const QString path = m_dir.filePath(name);
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // string; qFatal stops the run instead.
        if (!image.save(path))
            qFatal("cannot write the picture");
        return path;
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(m_dir.isValid());
    }
    // Runs after each test and each data row, so windows waiting for deferred deletion are gone
    // before the next one starts.
    void cleanup() { flushDeletions(); }

    // Five ways to end a window that a button opened. The checks afterwards are the same for all
    // of them.
    void boundWindowReleasesItsButton_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Esc") << QStringLiteral("esc");
        QTest::newRow("Close tool") << QStringLiteral("tool");
        QTest::newRow("close box") << QStringLiteral("box");
        QTest::newRow("its button") << QStringLiteral("button");
        QTest::newRow("leaving the question") << QStringLiteral("leave");
    }
    void boundWindowReleasesItsButton()
    {
        QFETCH(QString, way);
        ScriptedMessages messages;
        const QString file = picture(QStringLiteral("quadro.png"), QSize(200, 100));
        QList<MediaObject> objects;
        // Three objects let the test use button 2. With a single object, a window that released
        // button 0 whatever its index would pass unnoticed.
        for (int i = 0; i < 3; ++i) {
            MediaObject object = headerObject(0, QStringLiteral("Quadro %1").arg(i));
            object.FileName = file;
            objects << object;
        }
        RunningTest test({}, objects);
        PictureObjects windows;
        AppEngineServices().objects = &windows;
        PictureButton *button = test.button(2);
        QVERIFY(button);
        button->click();
        QPointer<ObjectWindow1Frm> window = windows.last;
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->ButtonIndex(), 2);
        QCOMPARE(window->windowTitle(), QStringLiteral("Quadro 2"));
        // State 0 goes with an open window; once it has closed the button must be back at 1.
        QCOMPARE(button->state(), 0);

        // The key goes to the picture control, not to the window, so Esc must also work while a
        // child has the focus.
        if (way == u"esc")
            QTest::keyClick(window->ImageMan1, Qt::Key_Escape);
        else if (way == u"tool")
            click(*window, QStringLiteral("Main"), QStringLiteral("Close"));
        else if (way == u"box")
            window->close();
        else if (way == u"button")
            button->click();
        else
            test.window->closeObjectWindows();

        // The registry has to drop the window at once. The object itself may live until
        // flushDeletions has run, and only then is the QPointer expected to be null.
        QVERIFY(!AppWindows().isLoaded(window));
        QCOMPARE(button->state(), 1);
        QCOMPARE(button->backColour(), QColor(192, 192, 192));
        QVERIFY(messages->shown.isEmpty());
        flushDeletions();
        QVERIFY(!window);
    }

    void unboundWindowTouchesNoButton()
    {
        const QString file = picture(QStringLiteral("quadro.png"), QSize(200, 100));
        MediaObject object = headerObject(0, QStringLiteral("Quadro"));
        object.FileName = file;
        RunningTest test({}, {object});
        PictureButton *button = test.button(0);
        // Set by hand to the state of a button whose window is open. Were the closing window to
        // release button 0 by mistake, the state would turn to 1.
        button->setState(0);
        auto *window = new ObjectWindow1Frm;
        window->SetFileName(file);
        // -1 binds the window to no button.
        window->SetButtonIndex(-1);
        window->show();
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!AppWindows().isLoaded(window));
        QCOMPARE(button->state(), 0);
    }

    void pictureWindowSizesAndLaysOut()
    {
        ObjectWindow1Frm window;
        QCOMPARE(window.objectName(), QStringLiteral("ObjectWindow1Frm"));
        QVERIFY(AppWindows().isLoaded(&window));
        // A normal window, shown in the task bar, without minimise and maximise buttons.
        QCOMPARE(window.windowType(), Qt::Window);
        QVERIFY(!(window.windowFlags() & Qt::WindowMinMaxButtonsHint));
        window.SetFileName(picture(QStringLiteral("quadro.png"), QSize(200, 100)));
        // 200 x 100 pixels are 3000 x 1500 twips; with the margins 360 and 1020 that makes 3360 x
        // 2520.
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(3360, 2520));
        window.show();
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(3360, 2520));
        // The frame is 30 twips, or two pixels, larger each way than the 3000 x 1500 picture, so
        // all of it fits and nothing has to scroll.
        QCOMPARE(twipsGeometry(window.Picture2).size(), QSize(3030, 1530));
        QVERIFY(!window.ImageMan1->Scrollable());

        // The zoom tool cycles; exactly the tool of the zoom in force is checked.
        const QStringList expected = {QStringLiteral("Zoom150"), QStringLiteral("Zoom200"),
                                      QStringLiteral("Zoom50"), QStringLiteral("Zoom100")};
        // A new window starts at 100 %, so the first step of the cycle leads to 150.
        QCOMPARE(checkedZoomTools(window), QStringList {QStringLiteral("Zoom100")});
        for (const QString &name : expected) {
            click(window, QStringLiteral("Main"), QStringLiteral("Zoom"));
            QCOMPARE(checkedZoomTools(window), QStringList {name});
        }
        // The cycle ended at 100 %. Picking a zoom straight from the menu band must move the check
        // mark just as the cycle does.
        click(window, QStringLiteral("mnuZoom"), QStringLiteral("Zoom200"));
        QCOMPARE(window.ImageMan1->Zoom(), 200);
        QCOMPARE(checkedZoomTools(window), QStringList {QStringLiteral("Zoom200")});
        // At 200 % the picture needs 6000 x 3000 twips, so the frame stops at what the window
        // leaves: 3360 - 360 by 2520 - 1020. The rest is reached by scrolling.
        QCOMPARE(twipsGeometry(window.Picture2), QRect(120, 540, 3000, 1500));
        QVERIFY(window.ImageMan1->Scrollable());

        // Dragged to the right and back: the offset stops at 0; a layout goes back to the corner.
        QTest::mousePress(window.ImageMan1, Qt::LeftButton, {}, QPoint(50, 50));
        // The offset is the press point minus the pointer: 50 - 40 = 10 across and 50 - 45 = 5
        // down.
        QTest::mouseMove(window.ImageMan1, QPoint(40, 45));
        QCOMPARE(window.ImageMan1->ViewOffsetX(), 10);
        QCOMPARE(window.ImageMan1->ViewOffsetY(), 5);
        // 50 - 90 would give -40; the offset is held at 0 so the picture cannot leave its corner.
        QTest::mouseMove(window.ImageMan1, QPoint(90, 90));
        QCOMPARE(window.ImageMan1->ViewOffsetX(), 0);
        QCOMPARE(window.ImageMan1->ViewOffsetY(), 0);
        // Moves away once more, so that there is an offset other than 0 for Form_Resize to clear.
        QTest::mouseMove(window.ImageMan1, QPoint(40, 45));
        QTest::mouseRelease(window.ImageMan1, Qt::LeftButton, {}, QPoint(40, 45));
        QVERIFY(window.ImageMan1->ViewOffsetX() > 0);
        window.Form_Resize();
        QCOMPARE(window.ImageMan1->ViewOffsetX(), 0);
        QCOMPARE(window.ImageMan1->ViewOffsetY(), 0);

        // The zoom tool drops the zoom band down beside its own command.
        auto *row = window.ActiveBar21->findChild<QToolBar *>(QStringLiteral("Main"));
        QVERIFY(row);
        auto *zoomButton = qobject_cast<QToolButton *>(row->widgetForAction(
            tool(window, QStringLiteral("Main"), QStringLiteral("Zoom"))->action()));
        QVERIFY(zoomButton && zoomButton->menu());
        // With this mode the button itself still triggers the zoom cycle, and only its arrow opens
        // the list.
        QCOMPARE(zoomButton->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(zoomButton->menu()->actions().size(), 4);
        QCOMPARE(zoomButton->menu()->actions().at(2)->text(), QStringLiteral("150 %"));
        // The zoom band exists only as that menu and must not appear as a second row of tools.
        QVERIFY(!window.ActiveBar21->findChild<QToolBar *>(QStringLiteral("mnuZoom")));
    }

    void smallPictureRaisedToTheMinimum()
    {
        ObjectWindow1Frm window;
        window.SetFileName(picture(QStringLiteral("piccolo.png"), QSize(60, 40)));
        // 60 x 40 pixels would need 1260 x 1620 twips, so both sides are raised to 1700. Showing
        // the window then applies a larger minimum of 2000.
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(1700, 1700));
        window.show();
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(2000, 2000));
    }

    void cutOutShownAndSized()
    {
        ObjectWindow1Frm window;
        // Left, top, width and height of the cut-out in picture pixels, separated by tabs. They
        // are written before the file is loaded.
        window.SetProperties(QStringLiteral("10\t20\t100\t50"));
        window.SetFileName(picture(QStringLiteral("grande.png"), QSize(300, 200)));
        QCOMPARE(window.ImageMan1->Picture().size(), QSize(100, 50));
        // Pixel (0, 0) of the cut-out is (10, 20) of the file, where picture() put its red mark. A
        // cut-out starting anywhere else would show white.
        QCOMPARE(window.ImageMan1->Picture().pixelColor(0, 0), QColor(Qt::red));
        // The window follows the cut-out and not the whole picture: 100 * 15 + 360 = 1860 and 50 *
        // 15 + 1020 = 1770.
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(1860, 1770));

        // A cut-out without width is not applied: the whole picture.
        ObjectWindow1Frm whole;
        whole.SetProperties(QStringLiteral("10\t20\t0\t50"));
        whole.SetFileName(picture(QStringLiteral("grande.png"), QSize(300, 200)));
        QCOMPARE(whole.ImageMan1->Picture().size(), QSize(300, 200));
    }

    void drawnPictureRenderedAt500()
    {
        const QString path
            = writeTestFile(m_dir.filePath(QStringLiteral("disegno.svg")),
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"40\">"
                            "<rect width=\"80\" height=\"40\" fill=\"blue\"/></svg>");
        ScriptedMessages messages;
        ObjectWindow1Frm window;
        window.SetFileName(path);
        QCOMPARE(messages->shown.size(), 0);
        // The drawing is 80 x 40. Its width becomes 500 and the height keeps the ratio: 40 * 500 /
        // 80 = 250.
        QCOMPARE(window.ImageMan1->Picture().size(), QSize(500, 250));
        QCOMPARE(window.ImageMan1->Picture().pixelColor(250, 125), QColor(Qt::blue));
        // Sized from the rendered picture, not from the 80 x 40 of the file: 500 * 15 + 360 = 7860
        // and 250 * 15 + 1020 = 4770.
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(7860, 4770));
    }

    void loadFailures_data()
    {
        // The digit picks the window class to build; in loadFailures anything but 1 and 5 means
        // ObjectWindow6Frm.
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents"); // empty: no file
        QTest::addColumn<QString>("message");
        const QString missing = QStringLiteral("Impossibile trovare il file specificato.");
        QTest::newRow("picture missing")
            << QStringLiteral("1") << QStringLiteral("manca.png") << QByteArray() << missing;
        // The name promises a picture but the content is plain text. The file is found and fails
        // only on reading, hence a different message from that of a missing file.
        QTest::newRow("picture not a picture")
            << QStringLiteral("1") << QStringLiteral("testo.png") << QByteArray("solo testo")
            << QStringLiteral("Si è verificato un errore (481) durante il caricamento del file.");
        QTest::newRow("document missing")
            << QStringLiteral("5") << QStringLiteral("manca.rtf") << QByteArray() << missing;
        QTest::newRow("object missing")
            << QStringLiteral("6") << QStringLiteral("manca.ole") << QByteArray() << missing;
    }
    void loadFailures()
    {
        QFETCH(QString, windowClass);
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(name);
        // Removes what may be left under this name, so that a row without contents really has no
        // file.
        QFile::remove(path);
        if (!contents.isEmpty())
            writeTestFile(path, contents);
        ScriptedMessages messages;
        std::unique_ptr<ObjectWindowFrame> window;
        if (windowClass == u"1")
            window = std::make_unique<ObjectWindow1Frm>();
        else if (windowClass == u"5")
            window = std::make_unique<ObjectWindow5Frm>();
        else
            window = std::make_unique<ObjectWindow6Frm>();
        // Taken before the load, because a failed load must leave the size as it was.
        const QSize before(window->Width(), window->Height());
        window->SetFileName(path);
        // One failure gives exactly one message.
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.at(0).request.text, message);
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Information);
        // The window stays, empty and of its design size, for its creator to show.
        QVERIFY(AppWindows().isLoaded(window.get()));
        QCOMPARE(QSize(window->Width(), window->Height()), before);
        window->show();
        QVERIFY(window->isVisible());
    }

    void smallerWindowSpringsBackOnlyWhileShown()
    {
        ObjectWindow5Frm window;
        // A hidden window takes any size; the minimum of 1700 x 1700 is applied when it is shown.
        window.SetSize(1000, 900);
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(1000, 900));
        window.show();
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(1700, 1700));
        // Each side is judged by itself: the width 3000 stays and the height 1200 goes up to 1700.
        window.SetSize(3000, 1200);
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(3000, 1700));
        // 3000 - 360 = 2640 and 1700 - 1020 = 680, so the layout uses the corrected height and not
        // the 1200 asked for. The text control inside is 60 twips smaller each way.
        QCOMPARE(twipsGeometry(window.Picture2), QRect(120, 540, 2640, 680));
        QCOMPARE(twipsGeometry(window.TXTextControl1), QRect(0, 0, 2580, 620));
        // Hiding lifts the minimum again.
        window.hide();
        window.SetSize(1000, 900);
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(1000, 900));
    }

    void documentFont_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("font");
        // The extension in capitals must still count as plain text and get the fixed-width font.
        QTest::newRow("TXT in capitals")
            << QStringLiteral("A.TXT") << QByteArray("Ciao mondo") << QStringLiteral("Courier New");
        QTest::newRow("rtf") << QStringLiteral("a.rtf") << QByteArray("{\\rtf1 Ciao mondo\\par }")
                             << QStringLiteral("Verdana");
    }
    void documentFont()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, font);
        const QString path = writeTestFile(m_dir.filePath(name), contents);
        ScriptedMessages messages;
        ObjectWindow5Frm window;
        window.SetFileName(path);
        QVERIFY(messages->shown.isEmpty());
        RichTextDocument &document = *window.TXTextControl1->document();
        // The closing paragraph mark of the RTF row adds no line to the text, so both rows expect
        // the same string.
        QCOMPARE(document.Text(), QStringLiteral("Ciao mondo"));
        QCOMPARE(document.FontName(), font);
        QCOMPARE(window.TXTextControl1->property("Tag").toString(), path);
        // Unlike a picture window, this one has the same size for both files.
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(4650, 3795));
    }

    void documentPageSize_data()
    {
        QTest::addColumn<bool>("propertiesFirst");
        QTest::newRow("after the file") << false;
        QTest::newRow("before the file, as a hint writes it") << true;
    }
    // Page size and file may come in either order. Loading must not reset a size written earlier,
    // and setting the size must not lose text already loaded.
    void documentPageSize()
    {
        QFETCH(bool, propertiesFirst);
        const QString path = writeTestFile(m_dir.filePath(QStringLiteral("pagina.rtf")),
                                           "{\\rtf1 Testo del documento\\par }");
        ScriptedMessages messages;
        ObjectWindow5Frm window;
        // Page width and height in that order, separated by a tab.
        const QString properties = QStringLiteral("5000\t3000");
        if (propertiesFirst)
            window.SetProperties(properties);
        window.SetFileName(path);
        if (!propertiesFirst)
            window.SetProperties(properties);
        RichTextDocument &document = *window.TXTextControl1->document();
        QCOMPARE(document.Text(), QStringLiteral("Testo del documento"));
        QCOMPARE(document.PageWidth(), 5000);
        QCOMPARE(document.PageHeight(), 3000);
        QVERIFY(messages->shown.isEmpty());
    }

    void documentZoom()
    {
        ObjectWindow5Frm window;
        window.show();
        QList<int> zooms;
        // Four steps go once round the cycle, back to the 100 % it started from. No file is
        // loaded, so the zoom does not depend on a document.
        for (int i = 0; i < 4; ++i) {
            click(window, QStringLiteral("Main"), QStringLiteral("Zoom"));
            zooms << window.TXTextControl1->Zoom();
        }
        QCOMPARE(zooms, (QList<int> {150, 200, 50, 100}));
        click(window, QStringLiteral("mnuZoom"), QStringLiteral("Zoom150"));
        QCOMPARE(window.TXTextControl1->Zoom(), 150);
        QCOMPARE(checkedZoomTools(window), QStringList {QStringLiteral("Zoom150")});
    }

    void documentWithoutConverter()
    {
        const QString path = writeTestFile(m_dir.filePath(QStringLiteral("vecchio.doc")),
                                           QByteArray("\xd0\xcf\x11\xe0 non un documento", 20));
        // No converter on the search path.
        const QByteArray searchPath = qgetenv("PATH");
        // Points the search path at the temporary directory alone, so a converter installed on the
        // machine is not found.
        qputenv("PATH", QFile::encodeName(m_dir.path()));
        ScriptedMessages messages;
        ObjectWindow5Frm window;
        window.SetFileName(path);
        // Restored before the first check: a failing check returns from the test at once and would
        // leave the changed path to the tests after it.
        qputenv("PATH", searchPath);
        // The text loader's own message, and the empty template.
        QCOMPARE(messages->shown.size(), 1);
        QVERIFY2(messages->shown.at(0).request.text.startsWith(
                     QStringLiteral("Errore durante il caricamento del testo. ")),
                 qPrintable(messages->shown.at(0).request.text));
        QVERIFY(window.TXTextControl1->document()->Text().isEmpty());
    }

    void embeddedObject()
    {
        const QString path
            = writeTestFile(m_dir.filePath(QStringLiteral("foglio.ole")), "dati dell'oggetto");
        ScriptedMessages messages;
        ObjectWindow6Frm window;
        window.setWindowTitle(QStringLiteral("Foglio di calcolo"));
        QVERIFY(window.windowFlags() & Qt::Tool); // not in the task bar
        // Written before the file, as a hint does: reading the object keeps them.
        window.SetProperties(QStringLiteral("1"));
        window.SetFileName(path);
        QVERIFY(messages->shown.isEmpty());
        // A reference to the live container, so the checks after the second SetProperties see its
        // new values.
        const OleContainer &container = window.OLE1->container();
        QCOMPARE(container.ObjectData(), QByteArray("dati dell'oggetto"));
        // The property "1" reads back as setting 2 with the switch on; the empty string further
        // down gives 0 and off.
        QCOMPARE(container.PresentationSetting(), 2);
        QVERIFY(container.PresentationSwitch());
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(4095, 3195));
        window.SetProperties(QString());
        QCOMPARE(container.PresentationSetting(), 0);
        QVERIFY(!container.PresentationSwitch());
        window.show();
        // The window of 4095 x 3195 less the margins: 4095 - 360 = 3735 and 3195 - 1020 = 2175.
        QCOMPARE(twipsGeometry(window.OLE1), QRect(120, 540, 3735, 2175));
        // In place of the object the view shows the window title, the file name without its
        // directory and a notice.
        QCOMPARE(window.OLE1->shownLines(),
                 (QStringList {QStringLiteral("Foglio di calcolo"), QStringLiteral("foglio.ole"),
                               QStringLiteral("Questo oggetto non può essere visualizzato su "
                                              "questo sistema.")}));
        // The tool is a toggle: its check mark must follow the maximised state both ways.
        click(window, QStringLiteral("Main"), QStringLiteral("FullScreen"));
        QVERIFY(window.isMaximized());
        QVERIFY(tool(window, QStringLiteral("Main"), QStringLiteral("FullScreen"))->isChecked());
        click(window, QStringLiteral("Main"), QStringLiteral("FullScreen"));
        QVERIFY(!window.isMaximized());
        QVERIFY(!tool(window, QStringLiteral("Main"), QStringLiteral("FullScreen"))->isChecked());
    }

    void oversizedWindowKeptOnTheScreen()
    {
        ObjectWindow1Frm window;
        window.SetFileName(picture(QStringLiteral("enorme.png"), QSize(3000, 2400)));
        // 3000 * 15 + 360 = 45360 and 2400 * 15 + 1020 = 37020: the size is not cut down to the
        // screen.
        QCOMPARE(QSize(window.Width(), window.Height()), QSize(45360, 37020));
        const QRect screen = window.screen()->geometry();
        // Centring a window wider than the screen would give a negative offset: on 1280 pixels,
        // (19200 - 45360) / 2 = -13080. The window is held at the screen's top left corner
        // instead, so its tools stay in reach.
        QCOMPARE(window.Left(), screen.x() * 15);
        QCOMPARE(window.Top(), screen.y() * 15);
    }
};

QTEST_MAIN(TestObjectWindows)
#include "tst_objectwindows.moc"
