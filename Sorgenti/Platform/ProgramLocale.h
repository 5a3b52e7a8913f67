#pragma once

#include <QLocale>

// The player is an Italian program whatever the system's locale: the names of days and months in
// its texts, reports and lists are Italian, and so are the texts of Qt's own dialogs. Numbers
// shown to the user, and read from what the user types, follow the user's own locale.

// Italian as spoken in Italy: the locale of every day and month name the program writes.
QLocale ItalianLocale();

// The locale of the numbers the user sees and types: the system's, unless one was pinned (as
// tests pin it).
QLocale NumberLocale();
void setNumberLocale(const QLocale &locale);

// Makes Italian the default locale, for what Qt's own widgets write by it (the file types of the
// file dialogs, the calendars); the numbers keep following NumberLocale.
void UseItalianLocale();
