/*
 * Builds a questionnaire in memory with one question per type, and the text blocks that go with
 * it. A single Sequence is handed by reference to the helpers, so the order of the calls decides
 * the values: adding, dropping or moving a draw renumbers what is drawn after it. The question
 * helper fills what the types have in common, then sampleQuestionnaire sets objects, hints and
 * special strings on top. sampleTextBlocks draws nothing and needs only the question and answer
 * counts, so the questions must be filled first.
 */
#include "QuestionnaireBuilder.h"

// The builder's sample questionnaire. Every field gets a value of its own from one running
// sequence, so a reader that puts a value into the wrong field, or reads one field too many or
// too few, is caught by comparing records.

namespace {

// One counter stands behind all the value types: a draw takes the next number and shapes it to the
// type asked for. Drawing i16, i32 and f32 from a new sequence gives 1, 70002 and 3.25.
class Sequence
{
public:
    qint16 i16() { return qint16(m_n++); }
    // The offset lifts the value above 65535, so a reader that takes only 16 bits gets another
    // number: 70001 cut to its low 16 bits is 4465.
    qint32 i32() { return 70000 + m_n++; }
    // A quarter is exact in binary, so at these sizes the value can be written as a float, read
    // back and compared for equality.
    float f32() { return float(m_n++) + 0.25f; }
    // Numbers divisible by 3 give false and the others true: 1, 2, 3, 4 become true, true, false,
    // true. A flag uses up a number like any other draw.
    bool flag() { return (m_n++ % 3) != 0; }
    // Keeps the low 8 bits, so bytes repeat after 256 numbers: 255 stays 255, 256 becomes 0.
    quint8 byte() { return quint8(m_n++ & 0xFF); }
    QString text(const char *base)
    {
        // The number makes texts with the same base differ: "Campo" drawn at 41 gives "Campo 41".
        // The base is read as UTF-8 because some of them hold accented letters.
        return QString::fromUtf8(base) + QLatin1Char(' ') + QString::number(m_n++);
    }
    // The array helpers draw in index order, one number per element, so two swapped elements are
    // noticed.
    template<std::size_t N> std::array<qint16, N> i16s()
    {
        std::array<qint16, N> a {};
        for (auto &v : a)
            v = i16();
        return a;
    }
    template<std::size_t N> std::array<qint32, N> i32s()
    {
        std::array<qint32, N> a {};
        for (auto &v : a)
            v = i32();
        return a;
    }
    template<std::size_t N> std::array<quint8, N> bytes()
    {
        std::array<quint8, N> a {};
        for (auto &v : a)
            v = byte();
        return a;
    }
    template<std::size_t N> std::array<QString, N> texts(const char *base)
    {
        std::array<QString, N> a;
        for (auto &v : a)
            v = text(base);
        return a;
    }
    template<std::size_t N> std::array<bool, N> flags()
    {
        std::array<bool, N> a {};
        for (auto &v : a)
            v = flag();
        return a;
    }

private:
    int m_n = 1;
};

// Kind and file come from the caller, the rest is drawn. A file name made with s.text in the call
// takes its number before the caption does, as arguments are evaluated before the body runs.
MediaObject media(Sequence &s, qint16 kind, const QString &file)
{
    MediaObject o;
    o.ObjectKind = kind;
    o.Caption = s.text("Oggetto");
    // Kept within 0 to 7: number 21 gives 5.
    o.Placement = qint16(s.i16() % 8);
    o.FileName = file;
    o.Properties = s.text("proprietà");
    // True is stored as -1, not 1.
    o.RelativePath = s.flag() ? -1 : 0;
    return o;
}

// Used for the clock of each question and for that of the whole questionnaire, which thus get
// different numbers in the same fields.
TimerSettings timer(Sequence &s)
{
    TimerSettings t;
    t.UnitIsSeconds = s.i16();
    t.Limit = s.i16();
    t.AlertSound = s.text("avviso.wav");
    t.AlertEvery = s.i16();
    t.TimeOutMode = s.i16();
    t.Visible = s.i16();
    t.DisplayMode = s.i16();
    t.CountDown = s.i16();
    t.BarColor1 = s.i32();
    t.BarColor2 = s.i32();
    return t;
}

// The three floats are consecutive draws: starting at 7, the band runs from 7.25 to 8.25 and gives
// 9.25 points.
TimeBand band(Sequence &s)
{
    TimeBand b;
    b.FromTime = s.f32();
    b.ToTime = s.f32();
    b.Points = s.f32();
    b.ResultFilter = s.i16();
    b.BandCount = s.i16();
    return b;
}

HintRecord hint(Sequence &s)
{
    HintRecord h;
    h.Title = s.text("Suggerimento");
    h.WarningText = s.text("Attenzione: costa punti");
    h.ConfirmWarning = s.i16();
    // Both bounds are inclusive, so 0 To 2 makes three costs.
    h.Cost.reset(0, 2);
    // Negated so that the sign has to be kept too: a draw of 12.25 is stored as -12.25.
    for (float &c : h.Cost)
        c = -s.f32();
    h.Object = media(s, 9, s.text("messaggio"));
    return h;
}

// Leaves Objects and Hints alone; the caller sets them afterwards. The value of scales has to
// match the questionnaire's ScoreScales, because the point and time arrays take their bounds from
// it.
QuestionRecord question(Sequence &s, QuestionType type, qint16 answers, qint16 scales)
{
    QuestionRecord q;
    q.Reserved1 = s.i16();
    q.ShuffleAnswers = s.i16();
    q.ShowPoints = s.i16();
    q.ShowScoreGained = s.flag();
    q.CaptionsOnButtons = s.i16();
    q.ShowAreaNames = s.i16();
    q.ShowCoordinates = s.i16();
    q.AnyPointAccepted = s.i16();
    q.FirstTargetIsNone = s.i16();
    q.Reserved10 = s.i16();
    q.HighlightSelected = s.i16();
    q.AnswerScrollBars = s.flag();
    q.AnswerBorders = s.flag();
    q.ValidateInput = s.i16();
    q.QuestionType = type;
    q.AnswerCount = answers;
    q.TargetCount = s.i16();
    q.MaxAnswers = s.i16();
    q.MinAnswers = s.i16();
    // The remainder limits the mode to 0, 1 or 2.
    q.CheckMode = qint16(s.i16() % 3);
    q.InputKind = s.i16();
    q.AnswerLines = s.i16();
    q.PrintValue23 = s.i16();
    q.ColumnsMinusOne = s.i16();
    q.PrintValue25 = s.i16();
    q.OtherAnswerIndex = s.i16();
    q.TextHeight = s.i16();
    q.RowHeight = s.i16();
    // Stays a valid index into the sample's Sections, which run 0 To 2.
    q.SectionIndex = qint16(s.i16() % 3);
    q.HighlightColor = s.i32();
    q.Reserved32 = s.bytes<8>();
    q.AnswerKey = s.text("chiave");
    q.TypeData = s.text("dati");
    q.TextFile = s.text("test.qst");
    q.ReservedText36 = s.text("riservato");
    // The tab inside the caption has to come back unchanged.
    q.Caption = s.text("Domanda") + QLatin1Char('\t') + s.text("parte");
    q.MarkerCursor = s.text("cursore");
    q.MarkerIcon = s.text("icona");
    q.InitialText = s.text("testo iniziale");
    q.ClozeChoiceMask = s.text("maschera");
    q.ObjectPrompt.PromptMode = s.i16();
    q.ObjectPrompt.PromptText = s.text("Vuoi aprire gli oggetti?");
    q.ObjectPrompt.NoHeaderObjects = s.i16();
    q.ObjectPrompt.ShowObjectIcon = s.i16();
    q.ObjectPrompt.SuppressObjects = s.i16();
    q.Timer = timer(s);
    q.Options = s.flags<4>();
    // Chosen so that reading the three interleaved arrays one after the other gives other values.
    q.ShowResultText = {true, true, false};
    q.ShowCorrectAnswer = {false, false, true};
    q.MatchOptions = {true, false, false};
    // A braced list is evaluated from left to right, so the three limits rise in a fixed order.
    q.InputLimits = {s.f32(), s.f32(), s.f32()};
    q.IconSpecs = s.texts<4>("icona");
    q.ChoiceLabels = s.texts<4>("etichetta");
    q.ReservedArray48.reset(0, 2);
    for (qint16 &v : q.ReservedArray48)
        v = s.i16();
    // A lower bound of -1, next to the 0 To 2 of the array above, shows up a reader that takes
    // each array to start at 0.
    q.ReservedArray49.reset(-1, -1);
    q.ReservedArray49[-1] = s.i16();
    // Rows are results and columns are scales: three scales make 3 x 3 = 9 draws.
    q.ResultPoints.reset(0, 2, 0, scales - 1);
    for (float &v : q.ResultPoints)
        v = s.f32();
    // One row per answer: four answers give rows 0 To 3. The qMax keeps one row for a question
    // without answers, where the upper bound would otherwise be -1.
    q.AnswerPoints.reset(0, qMax<int>(answers, 1) - 1, 0, scales - 1);
    for (float &v : q.AnswerPoints)
        v = s.f32();
    // The scale bound comes first here, unlike in the point arrays: three scales with two bands
    // each make six elements.
    q.TimeBands.reset(0, scales - 1, 0, 1);
    for (TimeBand &b : q.TimeBands)
        b = band(s);
    return q;
}

} // namespace

// Counts and bounds that other records rely on, such as scales and QuestionCount, are set by hand
// and must agree with each other; fields that stand alone may take whatever the sequence gives.
Questionnaire QuestionnaireBuilder::sampleQuestionnaire()
{
    Sequence s;
    Questionnaire q;
    const qint16 scales = 3;

    QuestionnaireHeader &h = q.QuestionnaireHeader;
    h.Info = s.texts<16>("informazione");
    // Overwrites one text after all sixteen are drawn, so the numbering of what follows doesn't
    // move.
    h.Info[11] = QStringLiteral("Autrice di prova");
    h.Properties.reset(1, 2);
    h.Properties[1] = {QStringLiteral("Titolo"), QStringLiteral("Questionario di prova")};
    // Letters outside ASCII reveal a wrong text encoding, which plain ASCII would hide.
    h.Properties[2] = {QStringLiteral("Argomento"), QStringLiteral("Perché è così")};
    // A single element at index 5: a lower bound other than 0 or 1 must be kept as well.
    h.SpareList12.reset(5, 5);
    h.SpareList12[5] = {s.text("a"), s.text("b"), s.i16()};

    q.PageSetup.Reserved1 = s.i16();
    q.PageSetup.Reserved2 = s.bytes<24>();
    q.PageSetup.PageValues = s.i32s<3>();
    q.PageSetup.FooterDistance = s.i32();
    q.PageSetup.Reserved3 = s.bytes<4>();
    q.PageSetup.HeaderFooterTexts = s.texts<4>("intestazione");
    q.PageSetup.HeaderFooterAlign = {0, 1, 2, 1};
    q.SpareHeaderWords = s.i16s<4>();
    q.CurrentPosition = s.i16();

    q.CustomFields.reset(1, 2);
    q.CustomFields[1] = {QStringLiteral("Classe"), QStringLiteral("3ª B")};
    q.CustomFields[2] = {QStringLiteral("Docente"), s.text("docente")};
    q.ScoreScales.reset(0, scales - 1);
    q.ScoreScales[0] = {QStringLiteral("Punteggio"), s.text("x")};
    q.ScoreScales[1] = {QStringLiteral("Grammatica"), s.text("x")};
    q.ScoreScales[2] = {QStringLiteral("Lessico"), s.text("x")};
    q.EvaluationOptions = s.i16s<4>();

    q.EvaluationRanges.reset(0, scales - 1, 0, 1);
    for (int scale = 0; scale < scales; ++scale) {
        for (int range = 0; range <= 1; ++range) {
            EvaluationRange &r = q.EvaluationRanges(scale, range);
            // Two ranges that don't overlap, the same on each scale: 0 to 49.5 and 50 to 99.5.
            r.MinScore = range * 50.0f;
            r.MaxScore = range * 50.0f + 49.5f;
            r.Name = range == 0 ? QStringLiteral("Insufficiente") : QStringLiteral("Buono");
            r.Text = QStringLiteral("Hai ottenuto <SCORE> punti. ") + s.text("valutazione");
            // Range 0 carries the real number of ranges, 2. In range 1 the field is just a drawn
            // number and must not be used as a count.
            r.RangeCount = range == 0 ? 2 : s.i16();
            r.ReservedTexts = s.texts<4>("r");
            r.ReservedBytes = s.bytes<4>();
            r.Object = media(s, qint16(range * 4), s.text("esito.bmp"));
        }
    }

    // Both bounds are negative, which a reader that takes bounds as unsigned would get wrong.
    q.FunctionProtection.reset(-4, -1);
    for (int k = -4; k <= -1; ++k) {
        ProtectionRecord &p = q.FunctionProtection[k];
        p.UserName = s.text("utente");
        p.Password = s.text("parola");
        p.Accesses = s.i16();
        p.StartDate = QStringLiteral("01/09/2026");
        p.StartTime = QStringLiteral("08:00:00");
        p.EndDate = QStringLiteral("30/06/2027");
        p.EndTime = QStringLiteral("18:30:00");
    }
    q.SpareWord1 = s.i16();

    ReportSettings &rs = q.ReportSettings;
    rs.ReportWindowMode = s.i16();
    rs.PrintAtEnd = s.i16();
    rs.ReportKindEnabled = s.i16s<4>();
    rs.ReservedTexts = s.texts<2>("r");
    rs.AnswerFilter = 15;
    rs.PrintFilter = 6;
    rs.ReportPanelsAllowed = s.i16s<3>();
    rs.PrintCopies = s.i16();
    rs.PrintOrientation = s.i16();
    for (ReportKindSettings &k : rs.KindSettings) {
        k.FixedPath = s.text("rapporto");
        k.AllowSkip = s.flag();
        k.FolderEditable = s.flag();
        k.NameEditable = s.flag();
        k.DefaultFolder = s.text("C:\\Rapporti");
        k.DefaultFileName = s.text(".Nome.");
        k.ReservedText1 = s.text("r");
        k.UniqueFileName = s.i16();
        k.SendByMail = s.i16();
        k.Mail = s.texts<3>("posta");
        k.Separator = s.byte();
        k.ReservedText2 = s.text("r");
    }

    q.UserDataFields.reset(1, 3);
    for (int i = 1; i <= 3; ++i) {
        UserDataField &f = q.UserDataFields[i];
        f.Name = s.text("Campo");
        f.ReservedText = s.text("r");
        // Gives the types 2, 4 and 6.
        f.FieldType = qint16(i * 2);
        f.Required = s.flag();
        f.MaxLength = s.i16();
        f.MinValue = s.f32();
        f.MaxValue = s.f32();
        f.MaskOrItems = s.text("uno;due;tre");
        f.DefaultValue = s.text("predefinito");
        f.LimitsOn = s.flag();
    }
    q.SpareWord2 = s.i16();
    q.SpareList20.reset(0, 0);
    q.SpareList20[0] = {s.text("a"), s.bytes<6>(), s.text("b"), s.text("c")};
    q.Sections.reset(0, 2);
    for (Section &sec : q.Sections)
        sec = {s.text("Sezione"), s.text("r"), s.text("Introduzione")};
    q.QuestionnaireTimer = timer(s);
    // One band per scale here, against two per scale in the questions.
    q.QuestionnaireTimeBands.reset(0, scales - 1, 0, 0);
    for (TimeBand &b : q.QuestionnaireTimeBands)
        b = band(s);

    q.ScoringOptions.ScoreDecimals = 2;
    q.ScoringOptions.ReservedBytes = s.bytes<14>();
    q.ScoringOptions.ScaleFloorOn.reset(0, scales - 1);
    for (qint16 &v : q.ScoringOptions.ScaleFloorOn)
        v = s.flag() ? -1 : 0;
    q.ScoringOptions.ScaleFloor.reset(0, scales - 1);
    // Negated, so the floors lie below zero.
    for (float &v : q.ScoringOptions.ScaleFloor)
        v = -s.f32();

    q.QuestionnaireTexts.Messages = s.texts<6>("Messaggio");
    q.QuestionnaireTexts.TypeInstructions = s.texts<6>("Istruzioni");

    QuestionnaireOptions &o = q.QuestionnaireOptions;
    // Three different negative limits, so that mixing them up is noticed.
    o.MaxErrors = -1;
    o.MaxHints = -2;
    o.QuestionsToPresent = -3;
    o.CheckingMode = 1;
    o.RandomOrder = s.i16();
    o.ProgressItems = s.i16s<8>();
    o.ShowNavigationButtons = s.i16();
    o.ProgressInStatusBar = s.i16();
    o.OptionsAllowed = s.i16();
    o.PrintAllowed = s.i16();
    o.Reserved = s.i16();
    o.InterruptAllowed = s.i16();
    o.LockSystem = s.i16();
    o.AutoBegin = s.i16();
    o.Passwords = {QStringLiteral("uscita"), QStringLiteral("chiusura"), s.text("r")};

    q.Selections.reset(1, 2);
    for (Selection &sel : q.Selections) {
        sel.Name = s.text("Selezione");
        sel.ReservedTexts = s.texts<2>("r");
        // Numbers parted by tabs, all within the six questions of the sample.
        sel.Sequence = QStringLiteral("1\t3\t5");
        sel.Description = s.text("Descrizione");
        sel.Hidden = s.i16();
    }

    QuestionnaireInfo &info = q.QuestionnaireInfo;
    info.ReservedTexts1 = s.texts<4>("r");
    info.Reserved1 = s.i16();
    info.ReservedTexts2 = s.texts<2>("r");
    info.InfoText = QStringLiteral("{\\rtf1 Informazioni sul questionario\\par }");
    info.Reserved2 = s.i16();
    info.ReservedText3 = s.text("r");
    info.ReservedBytes = s.bytes<4>();
    q.SpareBlock8.Texts = s.texts<2>("r");
    q.SpareBlock208.Bytes = s.bytes<78>();
    q.SpareBlock208.Texts = s.texts<30>("r");

    PrintSettings &p = q.PrintSettings;
    for (TextStyle &st : p.TextStyles) {
        st.Font.Name = s.text("Arial");
        st.Font.Size = s.f32();
        st.Font.StyleFlags = s.i16s<4>();
        st.TextColor = s.i32();
        // 32-bit and 16-bit values alternate, so a wrong width in one place shifts the values
        // after it. The braces keep the draws in field order.
        st.FrameSettings = {s.i32(), s.i16(), s.i32(), s.i16(), s.i32()};
        st.KeepOwnFormat = s.flags<4>();
        st.PlainText = s.i16();
    }
    for (CaptionEntry &c : p.BlockCaptions)
        c = {s.text("Blocco"), s.i16()};
    p.BlockFrameStyle = s.i16();
    p.AnswerLabelOption = s.i16();
    p.QuestionNumberStyle = s.i16();
    p.AnswerLabelStyle = s.i16();
    p.PrintTitle = s.i16();
    p.PrintEvaluation = s.i16();
    p.PictureValues = s.i32s<3>();
    p.MaxPictureSize = s.i32s<2>();
    p.PictureValue4 = s.i32();
    p.ScalePercent = {100, 75};
    p.PictureFirst = s.i32();
    p.PictureBorderColor = s.i32();
    p.PictureValue5 = s.i16();
    p.ReservedTexts = s.texts<2>("r");
    p.Reserved = s.i16();
    p.KeepQuestionTogether = s.i16();
    p.ShuffleAllAnswers = s.i16();
    p.PrintValue = s.i16();

    // One question of each type.
    const QuestionType types[]
        = {QuestionType::MultipleChoice, QuestionType::OpenAnswer, QuestionType::TrueFalse,
           QuestionType::Matching,       QuestionType::Cloze,      QuestionType::ImageAreas};
    // Runs parallel to types: question 4 uses index 3 in both, so Matching gets 3 answers. Both
    // need an entry for each question up to QuestionCount.
    const qint16 answerCounts[] = {4, 1, 3, 3, 2, 2};
    q.QuestionCount = 6;
    q.Questions.reset(0, q.QuestionCount);
    // Assigns whole records, so the changes to single questions below must come after this loop.
    // Element 0 is not filled.
    for (int i = 1; i <= q.QuestionCount; ++i)
        q.Questions[i] = question(s, types[i - 1], answerCounts[i - 1], scales);

    // Objects and hints at their edges: two hints (element 0 unused), no hint (0 To 0), a
    // single object at 0 To 0, several objects.
    QuestionRecord &choice = q.Questions[1];
    choice.Objects.reset(0, 0);
    choice.Objects[0] = media(s, 0, QStringLiteral("figura.bmp"));
    choice.Hints.reset(0, 2);
    choice.Hints[1] = hint(s);
    choice.Hints[2] = hint(s);
    // Drops the costs just drawn, so a hint with an empty cost array follows one with three costs.
    choice.Hints[2].Cost.clear();
    // Replaces the drawn key by one character for each of the question's four answers.
    choice.AnswerKey = QStringLiteral("1010");
    q.Questions[2].Objects.reset(0, 2);
    q.Questions[2].Objects[0] = media(s, 1, QStringLiteral("suono.wav"));
    q.Questions[2].Objects[1] = media(s, 3, QStringLiteral("filmato.avi"));
    q.Questions[2].Objects[2] = media(s, 6, QStringLiteral("https://www.quorilo.example/"));
    q.Questions[2].Hints.reset(0, 0);
    q.Questions[6].TypeData = QStringLiteral("0012mappa-01.bmpArea1;10,10;20,20");
    // Questions 3 to 6 get one hint each, at index 1; questions 1 and 2 have their own bounds
    // above.
    for (int i = 3; i <= q.QuestionCount; ++i) {
        q.Questions[i].Objects.reset(0, 0);
        q.Questions[i].Hints.reset(0, 1);
        q.Questions[i].Hints[1] = hint(s);
    }

    // Drawn after the hints, so these fields hold the highest numbers of the sample.
    q.InterruptKeepsReport = s.i16s<4>();
    q.QuickPrint = s.i16();
    q.SkipFirstPageHeader = s.i16();
    q.NoHeaderRule = s.i16();
    q.VersionMarkerOption = s.i16();
    return q;
}

// Question i lands at index i - 1, with as many answers as its AnswerCount: four for question 1,
// one for question 2.
QList<QByteArray> QuestionnaireBuilder::sampleTextBlocks(const Questionnaire &questionnaire)
{
    QList<QByteArray> blocks;
    for (int i = 1; i <= questionnaire.QuestionCount; ++i) {
        QStringList answers;
        for (int a = 1; a <= questionnaire.Questions[i].AnswerCount; ++a)
            answers.append(QStringLiteral("Risposta %1 della domanda %2").arg(a).arg(i));
        // Five of the six further texts are given, so questionBlock has to supply the last one as
        // empty.
        blocks.append(questionBlock(
            QStringLiteral("Testo della domanda %1: perché?").arg(i), answers,
            {QStringLiteral("Prima di rispondere"), QStringLiteral("Esatto!"),
             QStringLiteral("Nulla"), QStringLiteral("Sbagliato"), QStringLiteral("Sempre")}));
    }
    return blocks;
}
