/*
 * Checks how media file names stored in a questionnaire become paths on the current machine. A
 * name is reduced to its last part and placed either in the working folder, in lower case, or
 * beside the questionnaire file with the case found on disk. The table tests those two rules
 * alone; the other tests run ResolveMediaPaths over whole questionnaires and check the rewritten
 * fields, the warnings for absent files and the progress shown. The files created in initTestCase
 * must exist before any of them runs.
 */
#include "core/AppFolders.h"
#include "core/MediaPaths.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A status band that keeps every value the first bar was given.
class RecordingBand final : public StatusBandTarget
{
public:
    // Other bars are ignored, so the recorded list is the progress sequence of bar 0 alone.
    void setValue(int bar, int value) override
    {
        if (bar == 0)
            values.append(value);
    }
    // Returns the latest recorded value, so code that reads the bar back sees what it last wrote,
    // or 0 before the first write.
    int value(int) const override { return values.isEmpty() ? 0 : values.last(); }
    void setCaption(int, const QString &text) override { m_caption = text; }
    QString caption(int) const override { return m_caption; }
    void setColours(int, const QColor &, const QColor &) override { }
    QColor startColour(int) const override { return {}; }
    QColor endColour(int) const override { return {}; }
    void repaint() override { }

    QList<int> values;
    QString m_caption;
};

// Opening for writing creates the file, or empties an existing one. Empty files are enough because
// these tests depend on a file's existence and never on its content.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// With relative left at 0 the name resolves into the working folder; 1 selects the questionnaire's
// own folder.
MediaObject object(qint16 kind, const QString &file, qint16 relative = 0)
{
    MediaObject o;
    o.ObjectKind = kind;
    o.FileName = file;
    o.RelativePath = relative;
    return o;
}

// Builds the complete expected warning, so the tests compare the exact text with the title in its
// place.
QString missing(const QString &title)
{
    return QStringLiteral("Il file ") + title
        + QStringLiteral(
               " necessario al corretto svolgimento del questionario non è stato trovato e "
               "pertanto non sarà possibile utilizzarlo.");
}

} // namespace

class TestMediaPaths : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Path of the questionnaire file, set in initTestCase, which Qt Test runs before the other
    // slots. Its folder is the base for names resolved beside the questionnaire.
    QString m_qrl;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
        QDir().mkpath(m_dir.filePath(QStringLiteral("Tests")));
        m_qrl = m_dir.filePath(QStringLiteral("Tests/Math.qrl"));
        QVERIFY(touch(m_qrl));
        QVERIFY(touch(m_dir.filePath(QStringLiteral("Tests/Intro.WAV"))));
        // Stored in a different case from the "MANUALE.pdf" looked up below, which must return the
        // spelling on disk.
        QVERIFY(touch(m_dir.filePath(QStringLiteral("Tests/manuale.PDF"))));
    }

    void rules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QString>(
            "result"); // relative to the working folder or the questionnaire's
        // Backslashes count as separators whatever the platform, so the author's drive and folders
        // are dropped and Intro.WAV becomes intro.wav.
        QTest::newRow("author's full path, working folder")
            << "C:\\Documenti\\Autore\\Intro.WAV" << false << "intro.wav";
        QTest::newRow("forward slashes") << "media/Sub/Foto.JPG" << false << "foto.jpg";
        QTest::newRow("beside, case kept") << "C:\\Autore\\Intro.WAV" << true << "Intro.WAV";
        QTest::newRow("beside, other case found") << "MANUALE.pdf" << true << "manuale.PDF";
        // With no file to take the spelling from, the title stays as written and a path is still
        // returned.
        QTest::newRow("beside, missing keeps the title") << "Assente.avi" << true << "Assente.avi";
        // The last part here is "..", which would lead out of the folder. The next two rows end in
        // "." and in nothing, which would name the folder itself. The three give an empty path.
        QTest::newRow("parent refused") << "..\\.." << false << "";
        QTest::newRow("dot refused") << "a/." << true << "";
        QTest::newRow("empty title refused") << "C:\\media\\" << false << "";
    }
    void rules()
    {
        QFETCH(QString, path);
        QFETCH(bool, beside);
        QFETCH(QString, result);
        const QString resolved
            = beside ? BesideQuestionnairePath(path, m_qrl) : WorkingFolderPath(path);
        // Joining an empty result to the folder would give the folder's path, so a refused name is
        // compared with an empty string directly.
        if (result.isEmpty())
            QCOMPARE(resolved, QString());
        else if (beside)
            QCOMPARE(resolved, m_dir.filePath(QStringLiteral("Tests/") + result));
        else
            QCOMPARE(resolved, QDir(TempFolder()).filePath(result));
    }

    void resolvesEveryPathInOrder()
    {
        // Premio.gif and Tic.wav are deliberately not created here, which is what produces the two
        // warnings checked below.
        QVERIFY(touch(QDir(TempFolder()).filePath(QStringLiteral("alert.wav"))));
        QVERIFY(touch(QDir(TempFolder()).filePath(QStringLiteral("mapp.png"))));
        QVERIFY(touch(QDir(TempFolder()).filePath(QStringLiteral("intro.wav"))));

        Questionnaire q;
        q.QuestionnaireTimer.AlertSound = QStringLiteral("C:\\x\\Alert.WAV");
        q.ScoreScales.reset(0, 0);
        // Bounds are inclusive: one scale, 0 to 0, with two ranges, 0 to 1.
        q.EvaluationRanges.reset(0, 0, 0, 1);
        q.EvaluationRanges(0, 0).Object = object(0, QStringLiteral("Premio.gif"));
        q.EvaluationRanges(0, 1).Object = object(6, QStringLiteral("https://www.quorilo.example/"));
        q.QuestionCount = 4;
        // Questions are numbered from 1, so four of them need an upper bound of 4, and element 0
        // stays unused.
        q.Questions.reset(0, 4);
        QuestionRecord &first = q.Questions[1];
        first.Objects.reset(0, 2);
        first.Objects[0] = object(1, QStringLiteral("C:\\Autore\\Intro.WAV"));
        first.Objects[1] = object(1, QStringLiteral("C:\\Autore\\Intro.WAV"), 1);
        // This object's name is a title and not a path, so it must come through unchanged and
        // without a warning, like the web address above and the message hint below.
        first.Objects[2] = object(2, QStringLiteral("Traccia 3"));
        first.Hints.reset(0, 2);
        first.Hints[0].Object = object(0, QStringLiteral("never.png"));
        first.Hints[1].Object = object(9, QStringLiteral("messaggio"));
        // An empty name is skipped: it stays empty, and no warning about a nameless file appears.
        first.Hints[2].Object = object(0, QString());
        QuestionRecord &image = q.Questions[2];
        image.QuestionType = QuestionType::ImageAreas;
        // The first four digits give the length of the path that follows: C:\a\Mapp.PNG has 13
        // characters, hence 0013. What comes after those characters is the area data.
        image.TypeData = QStringLiteral("0013C:\\a\\Mapp.PNG|area1;1,2,3");
        q.Questions[3].Timer.AlertSound = QStringLiteral("Tic.wav");

        RecordingBand band;
        AppStatusBar().setTarget(&band);
        ScriptedMessages messages;
        ResolveMediaPaths(m_qrl, q);
        // The status bar holds a pointer to a local object, so it is detached before the
        // comparisons, any of which may leave the function early.
        AppStatusBar().setTarget(nullptr);

        const QDir temp(TempFolder());
        QCOMPARE(q.QuestionnaireTimer.AlertSound, temp.filePath(QStringLiteral("alert.wav")));
        QCOMPARE(q.EvaluationRanges(0, 0).Object.FileName,
                 temp.filePath(QStringLiteral("premio.gif")));
        QCOMPARE(q.EvaluationRanges(0, 1).Object.FileName,
                 QStringLiteral("https://www.quorilo.example/"));
        QCOMPARE(first.Objects[0].FileName, temp.filePath(QStringLiteral("intro.wav")));
        QCOMPARE(first.Objects[1].FileName, m_dir.filePath(QStringLiteral("Tests/Intro.WAV")));
        QCOMPARE(first.Objects[2].FileName, QStringLiteral("Traccia 3"));
        QCOMPARE(first.Hints[0].Object.FileName,
                 QStringLiteral("never.png")); // element 0 is no hint
        QCOMPARE(first.Hints[1].Object.FileName, QStringLiteral("messaggio"));
        QCOMPARE(first.Hints[2].Object.FileName, QString());
        const QString picture = temp.filePath(QStringLiteral("mapp.png"));
        // The length prefix must be measured again for the new path, padded to four digits, while
        // the area data is carried over unchanged. A path of 30 characters would begin with 0030.
        QCOMPARE(image.TypeData,
                 QString::number(picture.size()).rightJustified(4, QLatin1Char('0')) + picture
                     + QStringLiteral("|area1;1,2,3"));
        QCOMPARE(q.Questions[3].Timer.AlertSound, temp.filePath(QStringLiteral("tic.wav")));

        // Two missing files, two warnings, each with its own title, in the order of the paths;
        // the title is the rewritten path's, lower-cased in the working folder.
        QCOMPARE(messages->texts(),
                 QStringList(
                     {missing(QStringLiteral("premio.gif")), missing(QStringLiteral("tic.wav"))}));
        QCOMPARE(messages->shown.first().request.icon, MessageIcon::Warning);
        QCOMPARE(messages->beeps, 2);
        // Progress advances once per question: with four of them, 1 of 4 is 25 and 4 of 4 is 100.
        QCOMPARE(band.values, QList<int>({25, 50, 75, 100}));
        QCOMPARE(band.m_caption.trimmed(), QStringLiteral("Controllo dei files in corso..."));
    }

    void shortImageDataIsTakenAsItStands()
    {
        Questionnaire q;
        q.QuestionCount = 1;
        q.Questions.reset(0, 1);
        q.Questions[1].QuestionType = QuestionType::ImageAreas;
        // The prefix announces 99 characters but just six follow. Those six are taken as the path,
        // and the prefix is then rewritten to the true length of the result. The picture does not
        // exist, so one warning is expected too.
        q.Questions[1].TypeData = QStringLiteral("0099ab.png");
        ScriptedMessages messages;
        ResolveMediaPaths(m_qrl, q);
        const QString picture = QDir(TempFolder()).filePath(QStringLiteral("ab.png"));
        QCOMPARE(q.Questions[1].TypeData,
                 QString::number(picture.size()).rightJustified(4, QLatin1Char('0')) + picture);
        QCOMPARE(messages->texts(), QStringList(missing(QStringLiteral("ab.png"))));
    }

    void rangesBeyondTheScalesAreLeftAlone()
    {
        Questionnaire q;
        q.ScoreScales.reset(0, 0);
        // Two rows of ranges stand against a single scale. Row 1 has no scale, so its file name is
        // neither rewritten nor checked, and the one warning concerns row 0.
        q.EvaluationRanges.reset(0, 1, 0, 0);
        q.EvaluationRanges(0, 0).Object = object(0, QStringLiteral("Premio.gif"));
        q.EvaluationRanges(1, 0).Object = object(0, QStringLiteral("Oltre.gif"));
        ScriptedMessages messages;
        ResolveMediaPaths(m_qrl, q);
        QCOMPARE(q.EvaluationRanges(0, 0).Object.FileName,
                 QDir(TempFolder()).filePath(QStringLiteral("premio.gif")));
        QCOMPARE(q.EvaluationRanges(1, 0).Object.FileName, QStringLiteral("Oltre.gif"));
        QCOMPARE(messages->texts(), QStringList(missing(QStringLiteral("premio.gif"))));
    }

    void refusedTitleIsWarnedByTheAuthorsName()
    {
        Questionnaire q;
        // The part after the backslash is "..", so the path is refused and the field becomes
        // empty. The warning then has no rewritten title to show and takes the last part of the
        // stored name.
        q.QuestionnaireTimer.AlertSound = QStringLiteral("suoni\\..");
        ScriptedMessages messages;
        ResolveMediaPaths(m_qrl, q);
        QCOMPARE(q.QuestionnaireTimer.AlertSound, QString());
        QCOMPARE(messages->texts(), QStringList(missing(QStringLiteral(".."))));
    }
};

QTEST_GUILESS_MAIN(TestMediaPaths)
#include "tst_mediapaths.moc"
