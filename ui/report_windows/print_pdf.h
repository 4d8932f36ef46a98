// `tamsel --print-pdf OUT.pdf FILE`: the printed schedule of FILE written to a PDF by the
// same painter as the window's, without a window. Exit status as tamsel-cli's: 0 done,
// 1 the calculation or the export failed (the message on stderr), 2 bad usage or a file
// that cannot be read.
#pragma once

#include <QStringList>

// Whether the arguments ask for --print-pdf.
bool wantsPrintPdf(const QStringList& arguments);
// Runs it; `arguments` without the program name.
int runPrintPdf(const QStringList& arguments);
