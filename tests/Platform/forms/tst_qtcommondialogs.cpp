/*
 * Runs the Qt dialogs and the sound player for real. A dialog call blocks in its own modal loop,
 * so each test that opens one first queues a zero-delay timer, which fires inside that loop, finds
 * the dialog as the active modal widget, notes what it shows and closes it. The notes are compared
 * once the call has returned. The other tests open nothing: they cover the conversion of filters,
 * printing without a printer, and a player with no sound to play.
 */
#include "Platform/forms/FileColumns.h"
#include "Platform/forms/QtCommonDialogs.h"
#include "Platform/forms/QtSoundPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestQtCommonDialogs : public QObject
{
    Q_OBJECT

private slots:
    void nameFilters()
    {
        const QStringList filters = QtNameFilters(ParseFileFilter(QStringLiteral(
            "Questionari (*.qrl)|*.qrl|Tutti i files (*.*)|*.*|Immagini|*.bmp;*.GIF")));
        // A lower-case pattern gains an upper-case twin, so "*.qrl" also finds STORIA.QRL where
        // file names are case-sensitive. "*.GIF" has capitals already and stays single, and "*.*"
        // becomes "*", which also matches names without a dot. The pattern written in the caption
        // is replaced, not repeated.
        QCOMPARE(filters,
                 (QStringList {QStringLiteral("Questionari (*.qrl *.QRL)"),
                               QStringLiteral("Tutti i files (*)"),
                               QStringLiteral("Immagini (*.bmp *.BMP *.GIF)")}));
    }

    void openDialogAnswersTheChosenFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("STORIA.QRL")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        FileDialogRequest request;
        request.title = QStringLiteral("Apri");
        request.initialFolder = dir.path();
        request.filters
            = ParseFileFilter(QStringLiteral("Questionari (*.qrl)|*.qrl|Tutti i files (*.*)|*.*"));
        // Filters count from 1, so 2 is "Tutti i files"; the dialog must open on it and the answer
        // must give the same number back.
        request.filterIndex = 2;
        request.fileName = QStringLiteral("STORIA.QRL");
        request.flags = FileDialogFlag::FileMustExist;

        QString shownTitle;
        QString shownFilter;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shownTitle = dialog->windowTitle();
            shownFilter = dialog->selectedNameFilter();
            // QFileDialog makes accept() protected while QDialog has it public; the call is
            // virtual, so the file dialog's own version still runs and checks the chosen name.
            static_cast<QDialog *>(dialog)->accept();
        });
        QtCommonDialogs dialogs;
        const FileDialogAnswer answer = dialogs.showFileDialog(request);
        QCOMPARE(shownTitle, QStringLiteral("Apri"));
        QCOMPARE(shownFilter, QStringLiteral("Tutti i files (*)"));
        QVERIFY(answer.accepted);
        QCOMPARE(answer.files, QStringList {dir.filePath(QStringLiteral("STORIA.QRL"))});
        QCOMPARE(answer.filterIndex, 2);
    }

    void cancelledFolderPicker()
    {
        QTimer::singleShot(0, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                qobject_cast<QDialog *>(dialog)->reject();
        });
        QtCommonDialogs dialogs;
        // The start folder does not exist, and a rejected picker answers std::nullopt rather than
        // an empty path.
        QCOMPARE(dialogs.browseForFolder(nullptr, QStringLiteral("Cartella"),
                                         QStringLiteral("/nessuna/cartella")),
                 std::nullopt);
    }

    // The prompt was written for a label above the folders and may begin with a line break;
    // the picker shows it as its title, on one line, and lists its folders as the program
    // writes sizes and dates.
    void folderPickerTitle_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");
        // A break at either end is dropped; one inside, CR LF included, becomes a single space.
        QTest::newRow("leading CR") << QStringLiteral("\rSeleziona la cartella del rapporto:")
                                    << QStringLiteral("Seleziona la cartella del rapporto:");
        QTest::newRow("CR LF inside") << QStringLiteral("Seleziona\r\nla cartella")
                                      << QStringLiteral("Seleziona la cartella");
        QTest::newRow("LF at the end")
            << QStringLiteral("Cartella:\n") << QStringLiteral("Cartella:");
    }
    void folderPickerTitle()
    {
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        QString shown;
        bool programColumns = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = dialog->windowTitle();
            // Looked up while the picker is open and kept as a bool, since the dialog cannot be
            // relied on after browseForFolder returns.
            programColumns = qobject_cast<ItalianFileColumns *>(dialog->proxyModel()) != nullptr;
            dialog->reject();
        });
        QtCommonDialogs dialogs;
        QCOMPARE(dialogs.browseForFolder(nullptr, prompt, QDir::tempPath()), std::nullopt);
        QCOMPARE(shown, title);
        QVERIFY(programColumns);
    }

    void noPrinterIsReported()
    {
        // The NoPrinter answer can only be had where the system lists no printer; elsewhere a real
        // dialog would open and wait.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed on this machine");
        QtCommonDialogs dialogs;
        PrintDialogRequest request;
        request.fromPage = 1;
        request.toPage = 5;
        QCOMPARE(dialogs.showPrintDialog(request).result, PrintDialogAnswer::Result::NoPrinter);
    }

    void soundModuleIsFoundBesideTheProgram()
    {
        // Without it the program would play no sound at all, silently.
        QtSoundPlayer player;
        QVERIFY(!player.isPlaying());
        // Loading must succeed without starting any sound.
        QVERIFY(player.loadModule());
        QVERIFY(!player.isPlaying());
    }

    void missingSoundPlaysNothing()
    {
        QtSoundPlayer player;
        player.play(QStringLiteral("/nessuna/cartella/avviso.wav"));
        QVERIFY(!player.isPlaying());
        // Stopping a player that has nothing playing is allowed and changes nothing.
        player.stop();
        QVERIFY(!player.isPlaying());
    }
};

QTEST_MAIN(TestQtCommonDialogs)
#include "tst_qtcommondialogs.moc"
