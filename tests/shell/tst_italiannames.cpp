// The player is an Italian program whatever the system's locale. These tests run as on a fresh
// machine set to C: the build runs every test under C.UTF-8, and the default locale and the
// numbers' locale are pinned to C, as they stand there before the program sets anything. Day
// and month names still come out Italian; numbers keep the user's own form.

#include "Platform/Cp1252.h"
#include "Platform/ProgramLocale.h"
#include "Platform/forms/FileColumns.h"
#include "Platform/forms/QtCommonDialogs.h"
#include "core/Questionnaire.h"
#include "core/StartUp.h"
#include "core/TextFieldCode.h"
#include "engine/RunState.h"
#include "reports/DelimitedReport.h"
#include "reports/ReportModel.h"
#include "reports/TextReport.h"
#include "shell/OpenDialogRules.h"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// Thursday 24 December 2026, 17:08:09.
const QDateTime thursday(QDate(2026, 12, 24), QTime(17, 8, 9));

} // namespace

class TestItalianNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale::system().language(), QLocale::C); // as ctest runs it, under C.UTF-8
        prepareTestEnvironment(QLocale::c());
    }

    void textReport()
    {
        ReportModel model;
        const QByteArray block = TextReportBlock(model, false, thursday);
        QVERIFY2(
            block.contains(toCp1252(QStringLiteral("(creato giovedì, 24/12/2026 @ 17:08:09)"))),
            block.constData());
    }

    void delimitedReport()
    {
        Questionnaire questionnaire;
        questionnaire.QuestionnairePath = QStringLiteral("/q/storia.qrl");
        RunState run;
        run.RunStart = thursday;
        run.RunEnd = thursday.addDays(1);
        ReportModel model;
        model.infoRows = BuildInfoRows(questionnaire, run, {}, {});
        const DelimitedReportLines lines = DelimitedReportOf(model, questionnaire, false, ';');
        QVERIFY2(lines.values.contains(
                     toCp1252(QStringLiteral("\"giovedì, 24 dicembre 2026 @ 17:08:09\";"
                                             "\"venerdì, 25 dicembre 2026 @ 17:08:09\""))),
                 lines.values.constData());
    }

    void recentList()
    {
        const QList<RecentFileRow> rows
            = RecentFileRows({{QStringLiteral("/q/storia.qrl"), QStringLiteral("01/02/2027")}});
        QCOMPARE(rows,
                 (QList<RecentFileRow> {{QStringLiteral("/q/storia.qrl"),
                                         QStringLiteral("lunedì, 01 febbraio 2027")}}));
    }

    void dateField()
    {
        TextFieldContext context;
        context.now = thursday;
        const TextFieldValue value
            = ComputeTextFieldValue(TextFieldCode::parse(QStringLiteral("QOE.DATE2.")), context);
        QCOMPARE(value.value, QStringLiteral("giovedì, 24 dicembre 2026"));
    }

    // The numbers beside those names stay in the user's own form.
    void numbersKeepTheUsersForm()
    {
        QCOMPARE(ReportScoreText(7.5), QStringLiteral("7.5"));
        setNumberLocale(ItalianLocale());
        QCOMPARE(ReportScoreText(7.5), QStringLiteral("7,5"));
        setNumberLocale(QLocale::c());
    }

    // The program's own file lists, and Qt's file dialogs over the same columns: the date as the
    // program writes dates, the size's unit in Italian and its number in the user's form.
    void fileColumns()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("storia.qrl")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(1536, 'x')), 1536);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(thursday, QFileDevice::FileModificationTime));
        file.close();

        ItalianFileSystemModel model;
        QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
        const QModelIndex root = model.setRootPath(folder.path());
        QVERIFY(loaded.wait(5000) || model.rowCount(root) == 1);
        const QModelIndex name = model.index(file.fileName());
        QCOMPARE(model.index(name.row(), 3, root).data().toString(),
                 QStringLiteral("24/12/2026 17:08"));
        QCOMPARE(model.index(name.row(), 1, root).data().toString(), QStringLiteral("1.50 KiB"));
        QFile small(folder.filePath(QStringLiteral("breve.qrl")));
        QVERIFY(small.open(QIODevice::WriteOnly));
        QCOMPARE(small.write("1234"), 4);
        small.close();
        QTRY_COMPARE(model.index(small.fileName()).siblingAtColumn(1).data().toString(),
                     QStringLiteral("4 byte"));

        ItalianFileColumns proxy;
        proxy.setSourceModel(&model);
        const QModelIndex shown = proxy.mapFromSource(model.index(name.row(), 3, root));
        QCOMPARE(shown.data().toString(), QStringLiteral("24/12/2026 17:08"));
    }

    // Once the program has set its locale up, Qt's own texts are Italian too: the types of the
    // file dialogs' lists and their folders, while the numbers still follow the user.
    void qtTextsOnceTheProgramStarts()
    {
        UseItalianLocale();
        QVERIFY(InstallQtTranslations());
        QCOMPARE(QMimeDatabase().mimeTypeForName(QStringLiteral("application/zip")).comment(),
                 QStringLiteral("Archivio zip"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder",
                                             "All other platforms"),
                 QStringLiteral("Cartella"));
        QCOMPARE(ReportScoreText(7.5), QStringLiteral("7.5"));
        QCOMPARE(ReportDateText(thursday), QStringLiteral("giovedì, 24 dicembre 2026 @ 17:08:09"));

        // Qt's own file dialog, as the open command shows it: its list in Italian.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("classe")));
        QFile zip(folder.filePath(QStringLiteral("esercizi.zip")));
        QVERIFY(zip.open(QIODevice::WriteOnly));
        QCOMPARE(zip.write("PK\x03\x04"), 4);
        zip.close();
        QStringList rows;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // What the dialog's list shows once it has read the folder.
            if (auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
                const QAbstractItemModel *model = list->model();
                if (QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) == 2; },
                                    5000)) {
                    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
                        QStringList cells;
                        for (int column = 0; column < 3; ++column)
                            cells << model->index(row, column, list->rootIndex()).data().toString();
                        rows << cells.join(u'|');
                    }
                }
            }
            dialog->reject();
        });
        FileDialogRequest request;
        request.title = QStringLiteral("Apri file...");
        request.initialFolder = folder.path();
        QtCommonDialogs dialogs;
        QVERIFY(!dialogs.showFileDialog(request).accepted);
        QCOMPARE(rows,
                 (QStringList {QStringLiteral("classe||Cartella"),
                               QStringLiteral("esercizi.zip|4 byte|Archivio zip")}));
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_MAIN(TestItalianNames)
#include "tst_italiannames.moc"
