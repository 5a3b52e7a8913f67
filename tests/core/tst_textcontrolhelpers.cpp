/*
 * Covers the helpers that clear a text control, turn RTF into plain text, test it for visible
 * content, embed pictures and repair picture paths. The conversions work in shared scratch
 * controls, so several tests check what is left there as well as the result. Clearing depends on
 * the template clear.spl in the Reserved folder. The cases where it is missing or changes cannot
 * run beside the normal installation: two tests copy this executable to a temporary folder and
 * start it again for a single test function, which is skipped in the normal run.
 */
#include "Platform/RichTextDocument.h"
#include "core/AppFolders.h"
#include "core/TextControlHelpers.h"

#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestTextControlHelpers : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The format is passed explicitly and does not depend on the file name. A failure ends the
    // program, because the QVERIFY macros cannot be used in a function that returns a value.
    QString picture(const QString &name, const char *format = "PNG")
    {
        const QString path = m_dir.filePath(name);
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        if (!image.save(path, format))
            qFatal("cannot write the picture");
        return path;
    }

    // The path goes into the RTF unchanged, so a caller with backslashes has to double them for
    // RTF. The field result is left empty: the picture can come from the linked file alone.
    static QString linkedPicture(const QString &path)
    {
        return QStringLiteral("{\\field{\\*\\fldinst INCLUDEPICTURE \"") + path
            + QStringLiteral("\"}{\\fldrslt }}");
    }

    // Tells the normal run from the copy without a Reserved folder, and so decides which tests are
    // skipped.
    static bool templateInstalled()
    {
        return QFileInfo::exists(JoinPath(ReservedFolder(), QStringLiteral("clear.spl")));
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
    }

    void clearEmptiesEverything_data()
    {
        QTest::addColumn<bool>("fixedPitch");
        QTest::addColumn<QString>("font");
        QTest::newRow("proportional") << false << "Verdana";
        QTest::newRow("fixed pitch") << true << "Courier New";
    }
    void clearEmptiesEverything()
    {
        QFETCH(bool, fixedPitch);
        QFETCH(QString, font);
        if (!templateInstalled())
            QSKIP("the copy without the Reserved folder runs only withoutTemplateInCopy");
        ScriptedMessages messages;
        RichTextDocument control;
        // Bold text, a picture and visible control characters give the control something of each
        // kind to lose.
        QVERIFY(control.SetRTFText(QStringLiteral("{\\rtf1 {\\b grassetto}")
                                   + linkedPicture(picture(QStringLiteral("a.png")))
                                   + QStringLiteral("\\par }")));
        control.SetShowControlChars(true);
        // Makes sure the picture was really loaded; otherwise the count of 0 after clearing would
        // prove nothing.
        QCOMPARE(control.ImageCount(), 1);
        ClearTextControl(control, fixedPitch);
        QCOMPARE(control.Text(), QString());
        QCOMPARE(control.ImageCount(), 0);
        QCOMPARE(control.FontName(), font);
        QVERIFY(!control.ShowControlChars());
        QVERIFY(messages->shown.isEmpty());
    }

    void rtfToPlainText_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("plain");
        // A string that is not RTF is returned as it is.
        QTest::newRow("plain string passes") << "una risposta"
                                             << "una risposta";
        QTest::newRow("empty") << ""
                               << "";
        // The font name in the table must not appear in the text. The \par between the lines
        // becomes a line end, while the closing one adds nothing.
        QTest::newRow("rtf without control words")
            << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Prima {\\b riga}\\par Seconda\\par "
               "}"
            << "Prima riga\r\nSeconda";
        QTest::newRow("escaped characters")
            << "{\\rtf1 perch\\'e9 \\u8364? \\{x\\}\\par }" << QString::fromUtf8("perché € {x}");
        // A field contributes its result, the date, and not the instruction that produces it.
        QTest::newRow("field shows its text")
            << "{\\rtf1 Oggi {\\field{\\*\\fldinst QFIELD QOE.DATE.}{\\fldrslt 01/01/2000}}\\par }"
            << "Oggi 01/01/2000";
    }
    void rtfToPlainText()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, plain);
        QCOMPARE(RtfToPlainText(rtf), plain);
        // The text stays in the scratch control.
        QCOMPARE(MainScratchTextControl().Text(), plain);
        // The second conversion has a scratch control of its own but must give the same text.
        QCOMPARE(QuestionRtfToPlainText(rtf), plain);
        QCOMPARE(QuestionScratchTextControl().FontName().isEmpty(), false);
    }

    // Both calls use the same scratch control. The second document is empty, so any text left from
    // the first would show up in its result.
    void conversionNeverAnswersThePreviousText()
    {
        QCOMPARE(RtfToPlainText(QStringLiteral("{\\rtf1 lungo testo\\par }")),
                 QStringLiteral("lungo testo"));
        QCOMPARE(RtfToPlainText(QStringLiteral("{\\rtf1 }")), QString());
    }

    void hasVisibleText_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<bool>("visible");
        QTest::newRow("empty string") << "" << false;
        QTest::newRow("empty document") << "{\\rtf1 }" << false;
        // The single \par just closes the only paragraph, so the document counts as empty although
        // it sets a font and a size.
        QTest::newRow("one empty paragraph") << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Verdana;}}"
                                                "\\pard\\f0\\fs20\\par }"
                                             << false;
        // The first blank ends the control word \ansi; the other two are text, and blanks count as
        // visible.
        QTest::newRow("blanks count") << "{\\rtf1\\ansi   \\par }" << true;
        // Of the two \par, the last closes the document and the first remains as a line end, which
        // is enough to count.
        QTest::newRow("a line end counts") << "{\\rtf1 \\par \\par }" << true;
        QTest::newRow("text") << "{\\rtf1 Benvenuti\\par }" << true;
        QTest::newRow("plain text") << "Benvenuti" << true;
        QTest::newRow("plain blank") << " " << true;
        QTest::newRow("only control words and groups")
            << "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\cf1}"
            << false;
    }
    void hasVisibleText()
    {
        QFETCH(QString, rtf);
        QFETCH(bool, visible);
        ScriptedMessages messages;
        QCOMPARE(HasVisibleText(rtf), visible);
        // Unlike RtfToPlainText, which leaves its text in the scratch control, this check leaves
        // the control empty.
        QCOMPARE(MainScratchTextControl().Text(), QString());
        QVERIFY(messages->shown.isEmpty());
    }

    void rtfWithImagesKeepsTheSettings()
    {
        const QString rtf = QStringLiteral("{\\rtf1 uno ")
            + linkedPicture(picture(QStringLiteral("1.png"))) + QStringLiteral(" due ")
            + linkedPicture(picture(QStringLiteral("2.png"))) + QStringLiteral(" tre ")
            + linkedPicture(picture(QStringLiteral("3.png"))) + QStringLiteral("\\par }");
        RichTextDocument control;
        QVERIFY(control.SetRTFText(rtf));
        QCOMPARE(control.ImageCount(), 3);
        // The middle value differs from its neighbours, so restoring one fixed value to all the
        // pictures, or restoring them in the wrong order, would be noticed.
        const QList<int> before {0, 5, 0};
        for (int n = 1; n <= 3; ++n) {
            // Pictures are selected by a number starting at 1, while the list starts at 0, hence n
            // - 1.
            control.SetImageCurrent(n);
            control.SetImageSetting(before.at(n - 1));
        }
        const QString result = GetRtfWithImages(control);
        // Every picture travels with its data while the RTF is taken.
        QCOMPARE(result.count(QLatin1String("\\pngblip")), 3);
        // Embedding the data must not leave its mark on the control: each picture has its earlier
        // setting back after the call.
        for (int n = 1; n <= 3; ++n) {
            control.SetImageCurrent(n);
            QCOMPARE(control.ImageSetting(), before.at(n - 1));
        }
        // Loading the result into a second control shows that it is a complete document and not
        // just a string with the right marks in it.
        RichTextDocument copy;
        QVERIFY(copy.SetRTFText(result));
        QCOMPARE(copy.Text(), control.Text());
        QCOMPARE(copy.ImageCount(), 3);
    }

    // Without pictures the result equals the plain RTF character for character, and the control is
    // not altered.
    void rtfWithoutImagesIsTheRtf()
    {
        RichTextDocument control;
        QVERIFY(control.SetRTFText(QStringLiteral("{\\rtf1 {\\i corsivo}\\par }")));
        const QString before = control.RTFText();
        QCOMPARE(GetRtfWithImages(control), before);
        QCOMPARE(control.RTFText(), before);
    }

    void numberedPicturesPointAtTheirExtractedCopy()
    {
        QVERIFY(EnsureTempFolder());
        // The link below names a file with the same number in another folder and with the
        // extension in upper case. After the repair it has to point here, in the spelling used
        // here.
        const QString extracted = JoinPath(TempFolder(), QStringLiteral("0000012345.bmp"));
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(extracted, "BMP"));
        const QString other = picture(QStringLiteral("foto.png"));
        ScriptedMessages messages;
        RichTextDocument control;
        QVERIFY(
            control.SetRTFText(QStringLiteral("{\\rtf1 ")
                               + linkedPicture(QStringLiteral("C:\\\\Documenti\\\\0000012345.BMP"))
                               + linkedPicture(other) + QStringLiteral("\\par }")));
        // Forgets whatever loading the document reported, so that the last check speaks for
        // FixTextImagePaths alone.
        messages->clear();
        FixTextImagePaths(control);
        control.SetImageCurrent(1);
        QCOMPARE(control.ImageFileName(), extracted);
        control.SetImageCurrent(2);
        // The name foto.png is not a number, so this link must keep its path.
        QCOMPARE(control.ImageFileName(), other);
        QVERIFY(messages->shown.isEmpty());
        // The picture lies in the application's temporary folder and not in m_dir, so it does not
        // go away with the test object.
        QFile::remove(extracted);
    }

    void withoutTemplateInCopy()
    {
        // Run a copy of this test from a folder without "Reserved": there clear.spl is missing.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
        const QString copy = dir.filePath(QStringLiteral("bin/tst_copy"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess process;
        // Errors and results arrive in one stream, which is shown in full if a check below fails.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // QtTest takes the name of a test function as an argument and runs just that one, together
        // with initTestCase.
        process.start(copy, {QStringLiteral("withoutTemplate")});
        QVERIFY(process.waitForFinished(120000));
        const QByteArray output = process.readAll();
        QVERIFY2(process.exitCode() == 0, output.constData());
        // The exit code is the number of failures, so a skipped test gives 0 as well. The PASS
        // line proves that the function really ran in the copy.
        QVERIFY2(output.contains("PASS   : TestTextControlHelpers::withoutTemplate()"),
                 output.constData());
    }

    void withoutTemplate()
    {
        if (templateInstalled())
            QSKIP("runs in a copy of the test without the Reserved folder");
        const QString path = JoinPath(ReservedFolder(), QStringLiteral("clear.spl"));
        const QString reinstall = QStringLiteral("Impossibile trovare o caricare il file ") + path
            + QStringLiteral(". E' necessario reinstallare il programma.");
        ScriptedMessages messages;

        RichTextDocument control;
        control.SetText(QStringLiteral("testo di prima"));
        // Without the template the control is still emptied and gets its font. The missing file is
        // reported once, as a critical message.
        ClearTextControl(control, true);
        QCOMPARE(control.Text(), QString());
        QCOMPARE(control.FontName(), QStringLiteral("Courier New"));
        QCOMPARE(messages->texts(), QStringList {reinstall});
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Critical);

        messages->clear();
        // The conversion still returns the right text; the missing template costs one message and
        // not the result.
        QCOMPARE(QuestionRtfToPlainText(QStringLiteral("{\\rtf1 Valutazione\\par }")),
                 QStringLiteral("Valutazione"));
        QCOMPARE(messages->texts(), QStringList {reinstall});

        messages->clear();
        QVERIFY(!HasVisibleText(QStringLiteral("{\\rtf1 }")));
        // Two messages from one call: HasVisibleText needs the template twice.
        QCOMPARE(messages->texts(), (QStringList {reinstall, reinstall}));
    }

    void templateChangesInCopy()
    {
        // Run a copy of this test from a folder with a Reserved folder of its own, whose template
        // the copy may rewrite and remove.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder starts out empty. The child process writes clear.spl into it before the first
        // clearing.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin/Reserved")));
        const QString copy = dir.filePath(QStringLiteral("bin/tst_copy"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Starting from the current environment keeps the settings the parent runs with; the child
        // gets one more variable.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // This marks the child as the owner of its template. templateInstalled() could not serve
        // here, since the file does not exist yet when the child starts.
        environment.insert(QStringLiteral("QUORILO_TEST_OWN_TEMPLATE"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.start(copy, {QStringLiteral("templateChanges")});
        QVERIFY(process.waitForFinished(120000));
        const QByteArray output = process.readAll();
        QVERIFY2(process.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestTextControlHelpers::templateChanges()"),
                 output.constData());
    }

    void templateChanges()
    {
        // Must come before anything is written: in a normal run the path below is that of the
        // installed template, which this test would overwrite and delete.
        if (qEnvironmentVariableIsEmpty("QUORILO_TEST_OWN_TEMPLATE"))
            QSKIP("runs in a copy of the test with a Reserved folder of its own");
        const QString path = JoinPath(ReservedFolder(), QStringLiteral("clear.spl"));
        const QString reinstall = QStringLiteral("Impossibile trovare o caricare il file ") + path
            + QStringLiteral(". E' necessario reinstallare il programma.");
        ScriptedMessages messages;
        RichTextDocument control;
        // Writes a template holding `text`, with a modification time of its own, so that a
        // rewrite of the same size is another version even on a coarse clock.
        int version = 0;
        const auto writeTemplate = [&](const QString &text, qint32 background) {
            RichTextDocument source;
            source.SetText(text);
            source.SetDocumentValue(RichTextDocument::BackColorValue, background);
            QVERIFY(source.Save(path, 0, RichTextDocument::FormatStored));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The counter adds 1 second to the current time at the first write, 2 at the second
            // and so on. Two writes in the same instant therefore still lie a second apart.
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(++version),
                                     QFileDevice::FileModificationTime));
        };
        // Puts other text in first, so that the result can only come from the clearing and not
        // from the call before.
        const auto clearedText = [&] {
            control.SetText(QStringLiteral("testo di prima"));
            ClearTextControl(control, false);
            return control.Text();
        };

        writeTemplate(QStringLiteral("uno"), -1);
        QCOMPARE(clearedText(), QStringLiteral("uno"));
        // The second call finds the file unchanged and has to give the same content as the first.
        QCOMPARE(clearedText(), QStringLiteral("uno"));
        QCOMPARE(control.FontName(), QStringLiteral("Verdana"));
        QCOMPARE(control.BackColor(), -1);

        // Rewritten with the same size, then with another size and a background colour.
        writeTemplate(QStringLiteral("due"), -1);
        // "uno" and "due" are equally long, so the size cannot reveal the change; the modification
        // time has to.
        QCOMPARE(clearedText(), QStringLiteral("due"));
        writeTemplate(QStringLiteral("tre righe"), 0x00FF00);
        QCOMPARE(clearedText(), QStringLiteral("tre righe"));
        QCOMPARE(control.BackColor(), 0x00FF00);
        QVERIFY(messages->shown.isEmpty());

        // Removed: reported at every call, and the control is empty.
        QVERIFY(QFile::remove(path));
        // The text of the template read before, "tre righe", must not be used once the file is
        // gone.
        QCOMPARE(clearedText(), QString());
        QCOMPARE(clearedText(), QString());
        QCOMPARE(messages->texts(), (QStringList {reinstall, reinstall}));

        // Not a document, then unreadable: reported at every call as well.
        messages->clear();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("non un documento");
        }
        QCOMPARE(clearedText(), QString());
        QCOMPARE(clearedText(), QString());
        // Counts this one message instead of comparing the whole list, because the failed read may
        // bring other messages with it.
        QCOMPARE(messages->texts().count(reinstall), 2);
        messages->clear();
        writeTemplate(QStringLiteral("quattro"), -1);
        // A good template is picked up again right after a failed one, so the failure is not
        // remembered.
        QCOMPARE(clearedText(), QStringLiteral("quattro"));
        if (::geteuid() != 0) {
            // Root reads the file whatever its rights.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            // Changing the rights leaves the size and the modification time as they were, yet
            // "quattro" from the last successful read must not come back.
            QCOMPARE(clearedText(), QString());
            QCOMPARE(clearedText(), QString());
            QCOMPARE(messages->texts().count(reinstall), 2);
            // The owner needs both rights again, because writeTemplate opens the file for reading
            // and writing.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            // Clearing inside the branch is enough: when it is skipped, nothing has been reported
            // since the last clearing, and the final check expects an empty list either way.
            messages->clear();
        }

        // Back in place: read again, nothing reported.
        writeTemplate(QStringLiteral("cinque"), -1);
        QCOMPARE(clearedText(), QStringLiteral("cinque"));
        QVERIFY(messages->shown.isEmpty());
    }
};

// Written out to create a QGuiApplication, which gives fonts and images what they need without
// widgets. The arguments go on to qExec, so that the copies started above can select their one
// test by name, and its result becomes the exit code they are judged by.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestTextControlHelpers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textcontrolhelpers.moc"
