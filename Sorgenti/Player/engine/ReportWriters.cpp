/*
 * Defines the destructor of ReportWriters out of line, as defaulted.
 */
#include "ReportWriters.h"

ReportWriters::~ReportWriters() = default;
