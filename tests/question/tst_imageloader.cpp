/*
 * Checks how an ImageLoader answers a file name: with a decoded picture and error number 0, or
 * with a null picture and the number of the failure. The slots share one temporary folder, where
 * initTestCase saves the 200 x 100 picture that loadsAPicture and failures read. Each loader is
 * local to its slot, so no picture carries over from one slot to another. The message texts built
 * from a failure are compared whole.
 */
#include "question/ImageLoader.h"

#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestImageLoader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The file is closed when f goes out of scope, so its bytes are written before the path is
    // used. An open failure ends the run through qFatal, since QVERIFY returns without a value and
    // cannot stand in this function.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the fixture");
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_dir.filePath(QStringLiteral("quadro.png"))));
    }

    void loadsAPicture()
    {
        ImageLoader loader;
        QVERIFY(loader.setFileName(m_dir.filePath(QStringLiteral("quadro.png"))));
        QCOMPARE(loader.pixelSize(), QSize(200, 100));
        QCOMPARE(loader.errorNumber(), 0);
        // The empty name empties it, with the failure that passes silently.
        QVERIFY(!loader.setFileName(QString()));
        QVERIFY(loader.picture().isNull());
        QCOMPARE(loader.errorNumber(), ImageLoader::NoFileNamed);
    }

    void aChangedFileIsReadAgain()
    {
        // A picture is decoded once, but a file replaced on disk, or gone, is never answered
        // with the picture it held before.
        const QString path = m_dir.filePath(QStringLiteral("cambia.png"));
        QImage first(30, 20, QImage::Format_RGB32);
        first.fill(Qt::blue);
        QVERIFY(first.save(path, "PNG"));
        ImageLoader loader;
        QVERIFY(loader.setFileName(path));
        // Emptied in between, the loader must get the size checked below from the next call and
        // cannot keep it from the first.
        QVERIFY(!loader.setFileName(QString()));
        QVERIFY(loader.setFileName(path));
        QCOMPARE(loader.pixelSize(), QSize(30, 20));

        QImage second(40, 25, QImage::Format_RGB32);
        second.fill(Qt::green);
        QVERIFY(second.save(path, "PNG"));
        QFile file(path);
        // Two saves can fall within the resolution of the file time, so the second is moved 60
        // seconds ahead to differ for certain. setFileTime needs the file open, and ReadWrite does
        // not truncate it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(loader.setFileName(path));
        QCOMPARE(loader.pixelSize(), QSize(40, 25));
        QCOMPARE(loader.picture().pixelColor(0, 0), QColor(Qt::green));

        QVERIFY(QFile::remove(path));
        QVERIFY(!loader.setFileName(path));
        QCOMPARE(loader.errorNumber(), ImageLoader::FileNotFound);
        QVERIFY(loader.picture().isNull());
    }

    // A name with no file behind it gives 53, a folder included; a file that exists but does not
    // decode gives 481.
    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("number");
        QTest::newRow("missing") << QStringLiteral("manca.png") << 53;
        QTest::newRow("a folder") << QStringLiteral(".") << 53;
        QTest::newRow("not a picture") << QStringLiteral("testo.png") << 481;
        QTest::newRow("cut short") << QStringLiteral("rotta.png") << 481;
    }
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(int, number);
        file(QStringLiteral("testo.png"), "solo testo");
        QFile whole(m_dir.filePath(QStringLiteral("quadro.png")));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        // The first 40 bytes hold the PNG signature and the header with the size (8 + 25 = 33
        // bytes) but not the pixels.
        file(QStringLiteral("rotta.png"), whole.read(40));

        ImageLoader loader;
        QVERIFY(loader.setFileName(m_dir.filePath(QStringLiteral("quadro.png"))));
        QVERIFY(!loader.setFileName(m_dir.filePath(path)));
        QCOMPARE(loader.errorNumber(), number);
        QVERIFY(!loader.errorDescription().isEmpty());
        QVERIFY(loader.picture().isNull()); // never the previous picture
    }

    // The descriptions come without a final full stop; the message adds it.
    void messages()
    {
        QCOMPARE(ImageLoadFailureMessage(QStringLiteral("/t/a.png"), 53,
                                         QStringLiteral("Impossibile trovare il file")),
                 QStringLiteral("Si è verificato un errore durante il caricamento dell'immagine "
                                "/t/a.png (53). Impossibile trovare il file."));
        QCOMPARE(MarkerIconFailureMessage(QStringLiteral("Impossibile trovare il file")),
                 QStringLiteral("Si è verificato un errore durante il caricamento dell'icona da "
                                "utilizzare come segnaposto. Impossibile trovare il file."));
    }
};

QTEST_GUILESS_MAIN(TestImageLoader)
#include "tst_imageloader.moc"
