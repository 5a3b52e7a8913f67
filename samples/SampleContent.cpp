// The sample questionnaire esempio.qrl: one question of each of the six types, a hint, two
// scales with evaluation ranges, a clock, a picture and a sound, all made here.

#include "SampleContent.h"

#include "support/QrlBuilder.h"
#include "support/WaveFiles.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cmath>

namespace {

QByteArray mapPicture()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(235, 244, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 80, 40), 2));
    p.setBrush(QColor(170, 215, 150));
    p.drawRect(20, 20, 280, 75); // the northern area
    p.setBrush(QColor(235, 210, 140));
    p.drawRect(20, 105, 280, 75); // the southern area
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
    p.drawText(QRect(20, 20, 280, 75), Qt::AlignCenter, QStringLiteral("Nord"));
    p.drawText(QRect(20, 105, 280, 75), Qt::AlignCenter, QStringLiteral("Sud"));
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Half a second of an A (440 Hz), 16-bit mono at 22050 Hz, fading out.
QByteArray chime()
{
    const int rate = 22050;
    const int samples = rate / 2;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double envelope = 1.0 - double(i) / samples;
        const auto v = qint16(std::lround(12000.0 * envelope * std::sin(2 * M_PI * 440.0 * t)));
        qToLittleEndian(v, pcm.data() + 2 * i);
    }
    return monoWave(pcm, rate);
}

QString digits4(int n)
{
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

// Picture path, size, the areas' names and their polygons, as image questions keep them.
QString imageTypeData(const QString &picture)
{
    const QStringList names {QStringLiteral("Nord"), QStringLiteral("Sud")};
    const QList<QList<QPoint>> areas {{{20, 20}, {300, 20}, {300, 95}, {20, 95}},
                                      {{20, 105}, {300, 105}, {300, 180}, {20, 180}}};
    QString data = digits4(int(picture.size())) + picture + digits4(320) + digits4(200)
        + digits4(int(names.size()) - 1);
    for (const QString &name : names)
        data += digits4(int(name.size())) + name;
    for (const auto &points : areas) {
        data += digits4(int(points.size()));
        for (const QPoint &pt : points)
            data += digits4(pt.x()) + digits4(pt.y());
    }
    return data;
}

QuestionRecord question(QuestionType type, qint16 answers, const QString &caption,
                        const QString &key)
{
    QuestionRecord q;
    q.QuestionType = type;
    q.AnswerCount = answers;
    q.AnswerKey = key;
    q.Caption = caption;
    q.MinAnswers = 1;
    q.MaxAnswers = 1;
    q.RowHeight = 420; // twips: one line of answer text and its mark
    q.CheckMode = 0;
    q.Options = {false, true, true, true};
    q.ShowResultText = {true, true, true};
    q.ShowCorrectAnswer = {false, true, true};
    q.ResultPoints.reset(0, 2, 0, 1);
    q.ResultPoints(0, 0) = 1; // a right answer: one point on the main score
    q.ResultPoints(0, 1) = 1; // and one on "Cultura generale"
    q.AnswerPoints.reset(0, qMax<int>(answers, 1) - 1, 0, 1);
    q.Objects.reset(0, 0); // element 0 with no file: no object
    q.Hints.reset(0, 0);
    q.TimeBands.reset(0, 1, 0, 0);
    q.ReservedArray48.reset(0, -1);
    q.ReservedArray49.reset(0, -1);
    return q;
}

QByteArray clozeRtf()
{
    // Two gaps as text fields: the first with a list of choices, the second typed.
    const QByteArray gap1 = "{\\field{\\*\\fldinst QFIELD CLZ__01__}{\\fldrslt __01__}}";
    const QByteArray gap2 = "{\\field{\\*\\fldinst QFIELD CLZ__02__}{\\fldrslt __02__}}";
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
           "Completa la frase: il fiume pi\\'f9 lungo d'Italia \\'e8 il "
        + gap1 + " e nasce dal Monviso, in " + gap2 + ".\\par }";
}

QByteArray block(const QByteArray &questionRtf, const QStringList &answers,
                 const QStringList &further = {})
{
    QByteArray out = QuestionnaireBuilder::storedDocument(questionRtf);
    for (const QString &a : answers)
        out += QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(a));
    for (int j = 0; j < 6; ++j)
        out += QuestionnaireBuilder::storedDocument(
            QuestionnaireBuilder::rtfOf(j < further.size() ? further.at(j) : QString()));
    return out;
}

QStringList feedback()
{
    return {QString(), QStringLiteral("Risposta esatta!"), QStringLiteral("Nessuna risposta."),
            QStringLiteral("La risposta non è corretta.")};
}

} // namespace

QuestionnaireBuilder sampleQuestionnaire()
{
    QuestionnaireBuilder b;
    Questionnaire &q = b.questionnaire;

    q.QuestionnaireHeader.Info[11] = QStringLiteral("Redazione Quorilo");
    q.QuestionnaireHeader.Properties.reset(1, 2);
    q.QuestionnaireHeader.Properties[1]
        = {QStringLiteral("Titolo"), QStringLiteral("Esempio: l'Italia in sei domande")};
    q.QuestionnaireHeader.Properties[2]
        = {QStringLiteral("Argomento"), QStringLiteral("Geografia e cultura generale")};
    q.PageSetup.HeaderFooterAlign = {0, 1, 2, 1};

    q.ScoreScales.reset(0, 1);
    q.ScoreScales[0] = {QStringLiteral("Punteggio"), QString()};
    q.ScoreScales[1] = {QStringLiteral("Cultura generale"), QString()};
    q.EvaluationRanges.reset(0, 1, 0, 1);
    for (int scale = 0; scale <= 1; ++scale) {
        EvaluationRange &low = q.EvaluationRanges(scale, 0);
        low.MinScore = -100;
        low.MaxScore = 3;
        low.Name = QStringLiteral("Da ripassare");
        low.Text = QStringLiteral("Hai ottenuto <SCORE> punti: conviene ripassare un po'.");
        low.RangeCount = 2;
        EvaluationRange &high = q.EvaluationRanges(scale, 1);
        high.MinScore = 3.5f;
        high.MaxScore = 100;
        high.Name = QStringLiteral("Ottimo");
        high.Text = QStringLiteral("Complimenti: <SCORE> punti!");
    }

    q.FunctionProtection.reset(-4, -1);
    for (int k = -4; k <= -1; ++k)
        q.FunctionProtection[k].Accesses = -1;

    q.QuestionnaireTimer.UnitIsSeconds = 0;
    q.QuestionnaireTimer.Limit = 10; // ten minutes for the whole test
    q.QuestionnaireTimer.Visible = -1;
    q.QuestionnaireTimer.DisplayMode = 2;
    q.QuestionnaireTimer.CountDown = -1;
    q.QuestionnaireTimer.BarColor1 = 0x00FF00;
    q.QuestionnaireTimer.BarColor2 = 0x0000FF;
    q.QuestionnaireTimeBands.reset(0, 1, 0, 0);

    q.ScoringOptions.ScoreDecimals = 1;
    q.ScoringOptions.ScaleFloorOn.reset(0, 1);
    q.ScoringOptions.ScaleFloor.reset(0, 1);

    q.QuestionnaireTexts.Messages
        = {QStringLiteral("Esatto!"),
           QStringLiteral("Sbagliato."),
           QStringLiteral("Nessuna risposta."),
           QStringLiteral("Questo è il questionario di esempio: una domanda per ciascuno dei "
                          "sei tipi, con un suggerimento, un orologio e due scale di punteggio."),
           QStringLiteral("Benvenuto: sei domande per mettere alla prova ciò che sai dell'Italia."),
           QStringLiteral("Grazie per aver svolto il questionario.")};

    // Who the respondent is, asked by the start wizard.
    q.UserDataFields.reset(1, 2);
    UserDataField &name = q.UserDataFields[1];
    name.Name = QStringLiteral("Nome e cognome");
    name.FieldType = 2; // text
    name.Required = true;
    name.MaxLength = 60;
    UserDataField &group = q.UserDataFields[2];
    group.Name = QStringLiteral("Classe");
    group.FieldType = 7; // a list
    group.MaskOrItems = QStringLiteral("3A;3B;3C");
    group.DefaultValue = QStringLiteral("3A");

    // The text report of each respondent, and the delimited and HTML reports a whole class
    // shares: beside the questionnaire by default, where the respondent may name another place
    // or leave one out.
    for (ReportKind kind : {ReportKind::Text, ReportKind::DelimitedText, ReportKind::Html}) {
        const auto k = std::size_t(kind);
        q.ReportSettings.ReportKindEnabled[k] = 1;
        ReportKindSettings &settings = q.ReportSettings.KindSettings[k];
        settings.AllowSkip = true;
        settings.FolderEditable = true;
        settings.NameEditable = true;
    }
    // Both text kinds end in ".txt": the shared one gets a name of its own.
    ReportKindSettings &shared
        = q.ReportSettings.KindSettings[std::size_t(ReportKind::DelimitedText)];
    shared.Separator = ';';
    shared.DefaultFileName = QStringLiteral("esempio_classe.txt");

    QuestionnaireOptions &o = q.QuestionnaireOptions;
    o.MaxErrors = -1;
    o.MaxHints = -1;
    o.QuestionsToPresent = -1;
    o.CheckingMode = 0;
    o.ProgressItems = {-1, -1, -1, -1, -1, -1, 0, 0};
    o.ShowNavigationButtons = -1;
    o.ProgressInStatusBar = -1;
    o.OptionsAllowed = -1;
    o.PrintAllowed = -1;
    o.InterruptAllowed = -1;

    // Printed texts black on white (a background colour of 0 is black).
    for (TextStyle &style : q.PrintSettings.TextStyles) {
        style.Font.Name = QStringLiteral("Times New Roman");
        style.Font.Size = 12;
        style.FrameSettings.Value1 = 0xFFFFFF;
    }
    q.PrintSettings.ScalePercent = {100, 100};
    // Pictures printed, attached ones (low half) and the picture question's (high half); left
    // at 0, a printed copy shows only an empty box where the map belongs.
    q.PrintSettings.PictureValues[0] = 0x00010001;

    q.QuestionCount = 6;
    q.Questions.reset(0, 6);

    // 1. Choice, with a hint.
    QuestionRecord &choice = q.Questions[1] = question(
        QuestionType::MultipleChoice, 4, QStringLiteral("La capitale"), QStringLiteral("0100"));
    choice.ShuffleAnswers = -1;
    choice.Hints.reset(0, 1);
    HintRecord &hint = choice.Hints[1];
    hint.Title = QStringLiteral("Un aiuto");
    hint.WarningText = QStringLiteral("Il suggerimento costa mezzo punto. Vuoi vederlo?");
    hint.ConfirmWarning = -1;
    hint.Cost.reset(0, 1);
    hint.Cost[0] = -0.5f;
    hint.Object.ObjectKind = 9;
    hint.Object.Caption = QStringLiteral("Suggerimento");
    hint.Object.FileName = QStringLiteral("È attraversata dal Tevere.");
    b.textBlocks.append(
        block(QuestionnaireBuilder::rtfOf(QStringLiteral("Qual è la capitale d'Italia?")),
              {QStringLiteral("Milano"), QStringLiteral("Roma"), QStringLiteral("Napoli"),
               QStringLiteral("Torino")},
              feedback()));

    // 2. Open answer, with the sound.
    QuestionRecord &open = q.Questions[2]
        = question(QuestionType::OpenAnswer, 2, QStringLiteral("Il vulcano"), QString());
    open.AnswerLines = 1;
    open.Objects[0].ObjectKind = 1;
    open.Objects[0].Caption = QStringLiteral("Ascolta");
    open.Objects[0].Placement = 5;
    open.Objects[0].FileName = QStringLiteral("campanello.wav");
    b.textBlocks.append(block(QuestionnaireBuilder::rtfOf(QStringLiteral(
                                  "Come si chiama il vulcano attivo che sovrasta Catania?")),
                              {QStringLiteral("Etna"), QStringLiteral("Mongibello")}, feedback()));

    // 3. True or false, per statement.
    QuestionRecord &marks = q.Questions[3] = question(
        QuestionType::TrueFalse, 3, QStringLiteral("Vero o falso"), QStringLiteral("122"));
    marks.ChoiceLabels = {QStringLiteral("Vero"), QStringLiteral("V"), QStringLiteral("Falso"),
                          QStringLiteral("F")};
    b.textBlocks.append(block(
        QuestionnaireBuilder::rtfOf(QStringLiteral("Indica se le affermazioni sono vere o false.")),
        {QStringLiteral("Il Po è il fiume più lungo d'Italia."),
         QStringLiteral("La Sardegna è più grande della Sicilia."),
         QStringLiteral("Il Monte Bianco si trova in Toscana.")},
        feedback()));

    // 4. Matching: each city with its country.
    QuestionRecord &matching = q.Questions[4] = question(
        QuestionType::Matching, 3, QStringLiteral("Le capitali"), QStringLiteral("020304"));
    matching.TargetCount = 4;
    matching.FirstTargetIsNone = -1;
    matching.TypeData = QStringLiteral("(nessuno)\tFrancia\tSpagna\tGermania");
    b.textBlocks.append(
        block(QuestionnaireBuilder::rtfOf(QStringLiteral("Associa ogni città al suo paese.")),
              {QStringLiteral("Parigi"), QStringLiteral("Madrid"), QStringLiteral("Berlino")},
              feedback()));

    // 5. Cloze: a list of choices, then a typed gap.
    QuestionRecord &cloze = q.Questions[5]
        = question(QuestionType::Cloze, 2, QStringLiteral("Il fiume"), QStringLiteral("0200"));
    cloze.ClozeChoiceMask = QStringLiteral("10");
    b.textBlocks.append(block(
        clozeRtf(), {QStringLiteral("Tevere\nPo\nArno"), QStringLiteral("Piemonte")}, feedback()));

    // 6. Markers on the picture: the north.
    QuestionRecord &image = q.Questions[6]
        = question(QuestionType::ImageAreas, 2, QStringLiteral("La mappa"), QStringLiteral("10"));
    image.TypeData = imageTypeData(QStringLiteral("mappa.png"));
    image.Timer.Limit = 60; // a clock of its own: one minute
    image.Timer.Visible = -1;
    image.Timer.CountDown = -1;
    b.textBlocks.append(block(QuestionnaireBuilder::rtfOf(QStringLiteral(
                                  "Metti il segnaposto sulla parte settentrionale della mappa.")),
                              {QStringLiteral("Nord"), QStringLiteral("Sud")}, feedback()));
    return b;
}

bool writeSampleQuestionnaire(const QString &path, const QuestionnaireBuilder &content,
                              const QList<SampleFile> &files)
{
    QrlBuilder qrl;
    qrl.compilationCode(QStringLiteral("ESEMPIO-0001"))
        .addUser({})
        .dataFile(content.build())
        .addFile(QStringLiteral("mappa.png"), mapPicture())
        .addFile(QStringLiteral("campanello.wav"), chime());
    for (const auto &[name, bytes] : files)
        qrl.addFile(name, bytes);
    return qrl.write(path);
}
