/*
 * Holds the out-of-line definition of the defaulted ReportErrorDialog destructor.
 */
#include "ReportErrorDialog.h"

ReportErrorDialog::~ReportErrorDialog() = default;
