#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

// The last place of the information window (twips), kept for the rest of the program's run once
// the window was first unloaded; 0 until then.
inline qint32 InfoWindowLeft = 0;
inline qint32 InfoWindowTop = 0;

// The respondent confirmed leaving the program during a test: the information window then
// closes without parking itself on the status band.
inline bool Quitting = false;

// Where a freshly loaded information window goes, in twips: its remembered place when either
// coordinate is not 0; else its right edge 120 twips left of the animation tool (whose left
// edge in twips is given, or missing when it could not be read: left 4875), top 120.
QPoint InformationWindowLoadPosition(qint32 savedLeft, qint32 savedTop,
                                     std::optional<double> animationToolLeft, int windowWidth);

// The largest size the information window takes: the height is cut to 2340 twips first, then
// the width to 3360.
QSize CapInformationWindowSize(QSize twips);

// The title of a page of the information window: "Informazioni" (0), "Punteggio domanda" (1).
QString InformationPageTitle(int page);
