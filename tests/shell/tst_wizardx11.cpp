// The start wizard on a real X11 display: a private Xvfb server with a window manager
// (openbox), both started by the test. Every page is shown framed; with QUORILO_SCREENSHOTS
// naming a folder, a picture of each page and of the open calendar is kept there.

#include "Platform/Units.h"
#include "Platform/forms/TypedGrid.h"
#include "engine/ReportOutputs.h"
#include "shell/WizardBeginTestFrm.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t g_server = -1;
pid_t g_manager = -1;
QString g_noDisplay; // why no server could be started

int startServer()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    g_server = ::fork();
    if (g_server == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (g_server < 0) {
        ::close(fds[0]);
        return -1;
    }
    std::string number;
    pollfd wait {fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

// The window manager on the display in DISPLAY.
bool startManager()
{
    g_manager = ::fork();
    if (g_manager == 0) {
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    return g_manager > 0;
}

void stop(pid_t process)
{
    if (process > 0) {
        ::kill(process, SIGTERM);
        ::waitpid(process, nullptr, 0);
    }
}

void keep(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORILO_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        picture.save(QDir(folder).filePath(name));
}

QImage screenAt(const QRect &area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Waits until the window manager has framed the window.
bool framed(QWidget *window)
{
    return QTest::qWaitFor([window] { return window->frameGeometry().height() > window->height(); },
                           20000);
}

const QString startMessage = QStringLiteral(
    "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Benvenuto} al questionario di prova.\\par "
    "Prima di iniziare compila i tuoi dati e scegli le opzioni.\\par }");

UserDataField field(const QString &name, qint16 type, const QString &defaultValue = {})
{
    UserDataField f;
    f.Name = name;
    f.FieldType = type;
    f.DefaultValue = defaultValue;
    f.MaxLength = 30;
    return f;
}

// Every field type, every option, every report kind.
Questionnaire fixture()
{
    Questionnaire q;
    q.QuestionnairePath = QStringLiteral("/home/prova/Questionari/Prova.qrl");
    q.QuestionCount = 30;
    q.QuestionnaireTexts.Messages[StartMessageIndex] = startMessage;
    q.UserDataFields.reset(1, 9);
    q.UserDataFields[1] = field(QStringLiteral("Cognome"), 2);
    q.UserDataFields[2] = field(QStringLiteral("Età"), 0, QStringLiteral("42"));
    q.UserDataFields[3] = field(QStringLiteral("Altezza"), 1, QStringLiteral("1.75"));
    q.UserDataFields[4] = field(QStringLiteral("Note"), 3);
    q.UserDataFields[5] = field(QStringLiteral("Codice"), 4);
    q.UserDataFields[5].MaskOrItems = QStringLiteral("##-??");
    q.UserDataFields[6] = field(QStringLiteral("Nato il"), 5, QStringLiteral("05/03/2001"));
    q.UserDataFields[7] = field(QStringLiteral("Ora"), 6, QStringLiteral("09:30:00"));
    q.UserDataFields[8] = field(QStringLiteral("Classe"), 7, QStringLiteral("b"));
    q.UserDataFields[8].MaskOrItems = QStringLiteral("a;b;c");
    q.UserDataFields[9] = field(QStringLiteral("Altro:"), 9, QStringLiteral("libero"));
    q.QuestionnaireOptions.QuestionsToPresent = -2;
    q.QuestionnaireOptions.MaxErrors = -2;
    q.QuestionnaireOptions.MaxHints = -2;
    for (int kind = 0; kind < ReportKindCount; ++kind) {
        q.ReportSettings.ReportKindEnabled[std::size_t(kind)] = 1;
        ReportKindSettings &settings = q.ReportSettings.KindSettings[std::size_t(kind)];
        settings.AllowSkip = true;
        settings.FolderEditable = kind != 1;
        settings.NameEditable = true;
    }
    return q;
}

} // namespace

class TestWizardX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!g_noDisplay.isEmpty())
            QSKIP(qPrintable(g_noDisplay));
        prepareTestEnvironment();
        setTwipsPerPixel(0);
        bool managed = false;
        for (int attempt = 0; attempt < 50 && !managed; ++attempt) {
            QWidget probe;
            probe.resize(100, 100);
            probe.show();
            managed = QTest::qWaitFor(
                [&probe] { return probe.frameGeometry().height() > probe.height(); }, 300);
        }
        QVERIFY2(managed, "openbox manages no window");
    }

    // Every page in turn, framed by the window manager, and the calendar of the date cell.
    void everyPage()
    {
        ScriptedMessages messages;
        const Questionnaire questionnaire = fixture();
        ReportOutputList reports;
        BuildReportOutputList(questionnaire, reports);
        QPointer<WizardBeginTestFrm> wizard = new WizardBeginTestFrm(questionnaire, reports);
        StartWizardPages pages;
        pages.ShowMessage = pages.ShowUserData = pages.ShowOptions = true;
        pages.ShowReportDefault = pages.ShowReportText = pages.ShowReportTabText = true;
        pages.ShowReportHtml = true;
        wizard->setPages(pages);
        wizard->show();
        QVERIFY(framed(wizard));
        QVERIFY(QTest::qWaitForWindowActive(wizard, 20000));
        const QStringList names {
            QStringLiteral("0-message.png"),     QStringLiteral("1-data.png"),
            QStringLiteral("2-options.png"),     QStringLiteral("3-report.png"),
            QStringLiteral("4-report-text.png"), QStringLiteral("5-report-delimited.png"),
            QStringLiteral("6-report-html.png"), QStringLiteral("7-ready.png")};
        for (int page = 0; page < 8; ++page) {
            QCOMPARE(wizard->CurrentPage(), page);
            settle();
            // The page is inside the window: nothing of it is cut off by the frame.
            QVERIFY(wizard->fpTabProADO1->geometry().bottom() < wizard->Command1->y());
            QVERIFY(wizard->Command1->geometry().right() < wizard->width());
            keep(screenAt(wizard->frameGeometry()), names.at(page));
            if (page == 1) {
                // The calendar of the date cell, open over the grid.
                TypedGrid *grid = wizard->fpSpread1;
                grid->setCurrentCell(5, 1);
                grid->editItem(grid->item(5, 1));
                auto *date = qobject_cast<GridDateEditor *>(grid->openEditor());
                QVERIFY(date);
                QTimer::singleShot(300, [wizard] {
                    auto *popup = QApplication::activePopupWidget()
                        ? qobject_cast<GridCalendarPopup *>(QApplication::activePopupWidget())
                        : nullptr;
                    QWidget *shown
                        = popup ? static_cast<QWidget *>(popup) : QApplication::activeModalWidget();
                    if (shown) {
                        const QRect both = wizard->frameGeometry().united(shown->frameGeometry());
                        keep(screenAt(both), QStringLiteral("1-calendar.png"));
                        shown->close();
                    }
                });
                date->openCalendar();
                grid->commitOpenEditor();
                QCOMPARE(grid->cellText(5, 1), QStringLiteral("05/03/2001"));
                grid->setFocus();
            }
            if (page < 7)
                QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        }
        QVERIFY(messages->shown.isEmpty());
        delete wizard;
    }
};

int main(int argc, char **argv)
{
    const int display = startServer();
    if (display < 0) {
        g_noDisplay = QStringLiteral("Xvfb could not be started");
    } else {
        qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty() || !startManager())
            g_noDisplay = QStringLiteral("openbox is not installed");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestWizardX11 test;
        result = QTest::qExec(&test, argc, argv);
    }
    stop(g_manager);
    stop(g_server);
    return result;
}

#include "tst_wizardx11.moc"
