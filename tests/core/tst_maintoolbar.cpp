/*
 * Builds the toolbars into an empty CommandBar and compares what comes out with fixed
 * expectations. One table covers the tools of the two main bands, and further tests cover what is
 * visible at start and the status band. Every test fills its own bar, so nothing carries over
 * between them. A change to a builder's tool order, names, identifiers or tips has to be matched
 * here.
 */
#include "core/MainToolbarLayout.h"

#include "Platform/CommandBar.h"

#include <QTest>

// The stored layout of both toolbar bands: the order, names, identifiers and tool tips every
// caller relies on.
class TestMainToolbar : public QObject
{
    Q_OBJECT

private slots:
    void bandLayout_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QStringList>("layout"); // name|identifier|tool tip, in band order

        // Position in the list is what counts, not the identifier: 131 comes before 130 near the
        // end. Separators share the identifier 0, and in this band also one name, so neither field
        // picks out a single separator.
        QTest::newRow("barMain") << QStringLiteral("barMain")
                                 << QStringList {
                                        QStringLiteral("mnuOpen|1|Apre un questionario"),
                                        QStringLiteral("mnuSeparator|0|"),
                                        QStringLiteral(
                                            "mnuOptions|2|Imposta le opzioni del questionario"),
                                        QStringLiteral("mnuPrint|3|Stampa il questionario"),
                                        QStringLiteral("mnuSeparator|0|"),
                                        QStringLiteral("mnuStart|4|Inizia il questionario"),
                                        QStringLiteral("mnuSeparator|0|"),
                                        QStringLiteral("mnuHelp|5|Guida"),
                                        QStringLiteral("mnuExit|6|Esce dal programma"),
                                        QStringLiteral("mnuLabel|131|"),
                                        QStringLiteral("mnuSeparatorAnimation|130|"),
                                        QStringLiteral("mnuAnimation|132|"),
                                    };
        // mnuStart occurs in this band as 9 and in barMain as 4, so a tool name identifies a tool
        // only together with its band. The separators here have numbered names but still share the
        // identifier 0.
        QTest::newRow("barTest")
            << QStringLiteral("barTest")
            << QStringList {
                   QStringLiteral("mnuHints|7|Chiede un suggerimento"),
                   QStringLiteral("mnuComment|8|Scrive un commento"),
                   QStringLiteral("mnubarTestSeparator1|0|"),
                   QStringLiteral("mnuStart|9|Mostra la prima domanda"),
                   QStringLiteral("mnuBack|10|Mostra la domanda precedente"),
                   QStringLiteral("mnuNext|11|Mostra la domanda successiva"),
                   QStringLiteral("mnuEnd|12|Mostra l'ultima domanda"),
                   QStringLiteral("mnubarTestSeparator2|0|"),
                   QStringLiteral("mnuCheck|13|Verifica la risposta"),
                   QStringLiteral("mnuContinue|14|Continua"),
                   QStringLiteral("mnuSave|15|Salva la risposta"),
                   QStringLiteral("mnubarTestSeparator3|0|"),
                   // The key's name as Qt gives it untranslated ("Pausa" in the program).
                   QStringLiteral("mnuPause|16|Pausa (Pause)"),
                   QStringLiteral("mnuStop|17|Termina il questionario"),
                   QStringLiteral("mnuLabel|147|"),
                   QStringLiteral("mnuSeparatorAnimation|149|"),
                   QStringLiteral("mnuAnimation|148|"),
               };
    }
    void bandLayout()
    {
        QFETCH(QString, band);
        QFETCH(QStringList, layout);
        CommandBar bar;
        BuildMainToolbar(bar);
        const CommandBand *b = bar.band(band);
        // QVERIFY leaves the test function when the band is not found, so the loop below never
        // follows a null pointer.
        QVERIFY(b);
        QStringList actual;
        for (const auto &tool : b->tools()) {
            // Flattens a tool into the form used by the table, for example "mnuOpen|1|Apre un
            // questionario". A tool without a tip ends in a bare bar, as in "mnuSeparator|0|", so
            // an unexpected tip is noticed as well.
            actual.append(tool->name() + QLatin1Char('|') + QString::number(tool->id())
                          + QLatin1Char('|') + tool->toolTip());
        }
        // Comparing the complete lists catches a missing, extra or moved tool as well as a changed
        // field.
        QCOMPARE(actual, layout);
    }

    void onlyTheMainBandShowsAtStart()
    {
        CommandBar bar;
        BuildMainToolbar(bar);
        // QCOMPARE wants the same type on both sides, hence the explicit std::size_t.
        QCOMPARE(bar.bands().size(), std::size_t(2));
        QVERIFY(bar.band(QStringLiteral("barMain"))->isVisible());
        QVERIFY(!bar.band(QStringLiteral("barTest"))->isVisible());
        QCOMPARE(bar.band(QStringLiteral("barMain"))->caption(), QStringLiteral("Main toolbar"));
        QCOMPARE(bar.band(QStringLiteral("barTest"))->caption(), QStringLiteral("Test toolbar"));
        // The tools of the hidden barTest band are themselves visible, so showing that band is
        // enough to reveal them. The tool's name is passed as the message because a failure inside
        // a loop would not otherwise tell which tool it was.
        for (const auto &band : bar.bands()) {
            for (const auto &tool : band->tools())
                QVERIFY2(tool->isVisible(), qPrintable(tool->name()));
        }
    }

    void statusBand()
    {
        CommandBar bar;
        // The status band has a builder of its own, so it is tested on a bar that never received
        // the main bands.
        BuildStatusToolbar(bar);
        const CommandBand *status = bar.band(QStringLiteral("barStatus"));
        QVERIFY(status);
        QStringList names;
        for (const auto &tool : status->tools())
            names.append(tool->name());
        // The extra parentheses around the expected list are needed: the preprocessor does not
        // treat braces as grouping and would split the macro arguments at the commas.
        QCOMPARE(names,
                 (QStringList {QStringLiteral("InformationWindow"), QStringLiteral("Message"),
                               QStringLiteral("FillOcx2"), QStringLiteral("TimeSeparator"),
                               QStringLiteral("QuestionTime"), QStringLiteral("TimeSeparator2"),
                               QStringLiteral("QuestionnaireTime"), QStringLiteral("Separator"),
                               QStringLiteral("Time"), QStringLiteral("Date")}));
        QCOMPARE(status->tool(QStringLiteral("InformationWindow"))->toolTip(),
                 QStringLiteral("Finestra informazioni"));
        // Time and Date are told apart by their display kind, so a builder that swapped the two
        // would keep the names above correct and fail here.
        QCOMPARE(status->tool(QStringLiteral("Time"))->displayKind(), DisplayKind::Time);
        QCOMPARE(status->tool(QStringLiteral("Date"))->displayKind(), DisplayKind::Date);
        // Unlike the main bands, this one mixes visible and hidden tools at start: Message shows,
        // InformationWindow waits until something makes it visible.
        QVERIFY(status->tool(QStringLiteral("Message"))->isVisible());
        QVERIFY(!status->tool(QStringLiteral("InformationWindow"))->isVisible());
    }
};

QTEST_MAIN(TestMainToolbar)
#include "tst_maintoolbar.moc"
