// Writes inputs for the questionnaire fuzz target into the folder given: the entries of real
// questionnaires (the sample, one with users and counted openings, one with a validity period)
// in the target's framing.

#include "support/FuzzEntries.h"
#include "support/QrlBuilder.h"
#include "support/QuestionnaireBuilder.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Builds three sets of entries in a chain, users copied from open and period from users, so all
// three share the data file and the picture while qofile.ini differs. The folder is created before
// any seed is opened, since QFile does not create missing folders. Only a negative write result
// counts as failure, and the first failure skips the remaining seeds.
bool writeSeed(const QString &folder, const char *name, const FuzzEntries &entries)
{
    QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::WriteOnly) && file.write(entries.encode()) >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;

    QuestionnaireBuilder sample;
    sample.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
    sample.textBlocks = QuestionnaireBuilder::sampleTextBlocks(sample.questionnaire);
    const QByteArray dataFile = sample.build();
    // The macro takes the length from the literal, so all 14 bytes are kept; read as a plain C
    // string it would end at the first zero, after 7.
    const QByteArray picture = QByteArrayLiteral("GIF89a\x01\x00\x01\x00\x00\x00\x00;");

    FuzzEntries open;
    open.entries = {{QStringLiteral("qofile.ini"), QrlBuilder().iniBytes()},
                    {QStringLiteral("qofile.qoe"), dataFile},
                    {QStringLiteral("immagine.gif"), picture}};

    FuzzEntries users = open;
    users.okPresses = 1;
    users.user = QStringLiteral("mario");
    users.password = QStringLiteral("segreta");
    // Index 0 is qofile.ini only because it comes first in the list given to open; reordering that
    // list would overwrite another entry.
    users.entries[0].second
        = QrlBuilder()
              .addUser(
                  QrlUser(QStringLiteral("mario"), QStringLiteral("segreta"), QStringLiteral("3")))
              .addUser(QrlUser(QStringLiteral("anna"), QString(), QStringLiteral("0")))
              .function(1, QStringLiteral("2"))
              .iniBytes();

    // The okPresses, user and password values carry over from users, so the new qofile.ini defines
    // mario again with the same password.
    FuzzEntries period = users;
    period.entries[0].second
        = QrlBuilder()
              .addUser(QrlUser(QStringLiteral("mario"), QStringLiteral("segreta"), QString(),
                               QStringLiteral("01/01/2020"), QStringLiteral("08:00:00"),
                               QStringLiteral("31/12/2099"), QStringLiteral("18:00:00")))
              .iniBytes();

    const bool ok = writeSeed(folder, "open.in", open) && writeSeed(folder, "users.in", users)
        && writeSeed(folder, "period.in", period);
    return ok ? 0 : 1;
}
