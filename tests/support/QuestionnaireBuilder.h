#pragma once

#include "core/Questionnaire.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Writes questionnaire data files from records, for tests, fuzz seeds and the sample. It is
// written from the file's field tables on its own, apart from the player's reader: a reader and
// a writer that shared one mistake would both pass.
//
// The questions written are questionnaire.Questions(1 To QuestionCount). Each question's text
// block is textBlocks[i - 1] when given, else one built from its texts; TextLength is set from
// the block unless keepTextLengths is on.
class QuestionnaireBuilder
{
public:
    Questionnaire questionnaire;
    QList<QByteArray> textBlocks;
    bool keepTextLengths = false;

    QString magic = QStringLiteral("Quorilo Editor Questionnaire");
    QString version = QStringLiteral("350");
    // The values written where the file keeps words nobody reads (items 5 and 32); non-zero so
    // that a reader that skips the wrong number of bytes is caught.
    qint16 reservedWord = 0x5A5A;

    QByteArray build() const;
    bool writeTo(const QString &path) const;

    // One stored document (our rich-text format): "QTB1", the stored values, the RTF.
    static QByteArray storedDocument(const QByteArray &rtf, std::optional<qint32> background = {});
    // The text block of a question: the question text, then one document per answer, then the
    // six further texts (empty ones when fewer are given).
    static QByteArray questionBlock(const QString &questionText, const QStringList &answers,
                                    const QStringList &furtherTexts = {});
    // A minimal RTF document holding text as plain paragraphs.
    static QByteArray rtfOf(const QString &text);

    // The encodings of single records, as the file holds them.
    static QByteArray encode(const MediaObject &object);
    static QByteArray encode(const HintRecord &hint);
    static QByteArray encode(const TimerSettings &timer);
    static QByteArray encode(const QuestionRecord &question);
    static QByteArray encode(const QuestionnaireOptions &options);
    static QByteArray encode(const ReportKindSettings &settings);
    static QByteArray encode(const PrintSettings &settings);
    static QByteArray encode(const SpareBlock208 &block);
    static QByteArray encode(const QuestionnaireHeader &header);

    // A questionnaire that uses every record: two scales with ranges, sections, user data,
    // selections, and one question of each of the six types, with hints, objects and clocks.
    static Questionnaire sampleQuestionnaire();
    // The sample's text blocks, one per question.
    static QList<QByteArray> sampleTextBlocks(const Questionnaire &questionnaire);
};
