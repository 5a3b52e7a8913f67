/*
 * Defines the destructor of ReportMail out of line, as defaulted.
 */
#include "ReportMail.h"

ReportMail::~ReportMail() = default;
