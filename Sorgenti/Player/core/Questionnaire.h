#pragma once

#include "core/BoundedArray.h"
#include "core/QuestionRecord.h"
#include "core/QuestionnaireRecords.h"

#include <QObject>
#include <QString>

#include <array>

// One loaded questionnaire: everything the data file holds, plus what the open command and the
// access check keep beside it. The engine and the report writers take it by reference, so tests
// build their own; the program's open questionnaire is AppQuestionnaire().data().
struct Questionnaire
{
    // --- kept across a load of the data file (set by the open command and the access check) ---
    QString QuestionnairePath; // the open questionnaire file; empty when none
    // -4 To -1, only Accesses used: the remaining uses from the questionnaire's ini file.
    BoundedArray<ProtectionRecord> FunctionUseCounts {-4, -1};
    QString CompilationCode;

    // --- the data file, in file order ---
    qint16 QuestionCount = 0;
    ::QuestionnaireHeader QuestionnaireHeader;
    ::PageSetup PageSetup;
    std::array<qint16, 4> SpareHeaderWords {};
    qint16 CurrentPosition = 0; // the file's start position, until a begin sets it to 1
    BoundedArray<NameValuePair> CustomFields;
    BoundedArray<NameValuePair> ScoreScales; // index 0 the main score
    // (0) compare as a percentage of the maximum, (1) wait window first, (2) no evaluation
    // window, (3) all ranges on one tab
    std::array<qint16, 4> EvaluationOptions {};
    BoundedArray2D<EvaluationRange> EvaluationRanges; // (scale, range)
    BoundedArray<ProtectionRecord> FunctionProtection; // -4 To -1 after a successful load
    qint16 SpareWord1 = 0;
    ::ReportSettings ReportSettings;
    BoundedArray<UserDataField> UserDataFields;
    qint16 SpareWord2 = 0;
    BoundedArray<SpareRecord20> SpareList20;
    BoundedArray<Section> Sections;
    TimerSettings QuestionnaireTimer;
    BoundedArray2D<TimeBand> QuestionnaireTimeBands; // (scale, band)
    ::ScoringOptions ScoringOptions;
    ::QuestionnaireTexts QuestionnaireTexts;
    ::QuestionnaireOptions QuestionnaireOptions;
    BoundedArray<Selection> Selections;
    ::QuestionnaireInfo QuestionnaireInfo;
    ::SpareBlock8 SpareBlock8;
    ::SpareBlock208 SpareBlock208;
    ::PrintSettings PrintSettings;
    // 0 To QuestionCount; element 0 stays empty.
    BoundedArray<QuestionRecord> Questions {0, 0};
    std::array<qint16, 4> InterruptKeepsReport {};
    qint16 QuickPrint = 0;
    qint16 SkipFirstPageHeader = 0;
    qint16 NoHeaderRule = 0;
    qint16 VersionMarkerOption = 0;

    // The per-scale floors live in ScoringOptions; these are the same arrays.
    const BoundedArray<qint16> &ScaleFloorOn() const { return ScoringOptions.ScaleFloorOn; }
    const BoundedArray<float> &ScaleFloor() const { return ScoringOptions.ScaleFloor; }

    bool operator==(const Questionnaire &) const = default;
};

// The program's open questionnaire. Windows observe it: every replacement (a load or a close)
// is announced, so they redraw from the new data.
class QuestionnaireDocument : public QObject
{
    Q_OBJECT

public:
    explicit QuestionnaireDocument(QObject *parent = nullptr);

    const Questionnaire &data() const { return m_data; }
    // For the few writers the design names (options dialog, use counters, hints of a run,
    // quick print); call changed() after a change that windows should see.
    Questionnaire &data() { return m_data; }

    // Puts a loaded questionnaire in place of the open one.
    void replace(Questionnaire loaded);
    // Closes: every table and value goes back to its empty state.
    void clear();

signals:
    void replaced();
    void changed();

private:
    Questionnaire m_data;
};

QuestionnaireDocument &AppQuestionnaire();
