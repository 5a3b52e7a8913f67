#pragma once

#include "core/QuestionnaireRecords.h"

#include <QList>
#include <QString>

// The environment settings as the options dialog edits them.
struct EnvironmentChoice
{
    bool hideBackground = false;
    bool hideLogo = false;
    bool showWelcomeWindow = true;
    bool quickPrint = false;
    QString archivePath;
};

// The shared values as they stand.
EnvironmentChoice CurrentEnvironmentChoice();

// Quick printing forces every print text style onto plain text and keeps the questionnaire's
// own flags in saved (twelve values) to put them back. Switching it on when it was off saves and
// forces them; switching it off puts a saved copy back; the other two cases change nothing.
// saved holding the single element 0 means that no copy is held.
void ApplyQuickPrint(bool on, bool wasOn, PrintSettings &settings, QList<qint16> &saved);

// Makes choice the shared values (with the quick-print flags of the open questionnaire), writes
// the four stored ones to section "Environment" ("1"/"0", the path as given) and shows the
// toolbar's logo tools and background picture accordingly.
void ApplyEnvironmentChoice(const EnvironmentChoice &choice);
