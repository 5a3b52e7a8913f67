/*
 * Checks that ShowZipError turns a compression error code into the right Italian text, shown in
 * one Information box, and sets the pointer back to Normal. Codes without a text of their own must
 * give the general message with the number in it, sign included, as -3 shows.
 */
#include "Platform/Pointer.h"
#include "core/ShowZipError.h"
#include "support/ScriptedMessageService.h"

#include <QTest>

class TestShowZipError : public QObject
{
    Q_OBJECT

private slots:
    void messages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Qt Test stores a plain literal in a row as a QString decoded from UTF-8, so it fits the
        // text column.
        QTest::newRow("105") << 105
                             << "Impossibile continuare: il disco è protetto dalla scrittura.";
        QTest::newRow("108")
            << 108
            << "Memoria insufficiente per eseguire l'operazione. Chiudere tutte le "
               "altre applicazioni e riprovare.";
        QTest::newRow("-28")
            << -28 << "Impossibile utilizzare la compilazione su più dischi per i dischi fissi.";
        QTest::newRow("-10") << -10
                             << "Impossibile continuare: il disco specificato è pieno e/o protetto "
                                "dalla scrittura.";
        QTest::newRow("other")
            << 4 << "Si è verificato un errore durante la compressione. Codice di errore: 4.";
        QTest::newRow("negative other")
            << -3 << "Si è verificato un errore durante la compressione. Codice di errore: -3.";
    }
    void messages()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        ScriptedMessages messages;
        // Set to Busy first, so that the last check can tell a reset from a pointer that never
        // changed.
        setPointer(PointerShape::Busy);
        ShowZipError(code);
        QCOMPARE(messages->texts(), QStringList(text));
        QCOMPARE(messages->shown.first().request.icon, MessageIcon::Information);
        QCOMPARE(currentPointer(), PointerShape::Normal);
    }
};

QTEST_GUILESS_MAIN(TestShowZipError)
#include "tst_showziperror.moc"
