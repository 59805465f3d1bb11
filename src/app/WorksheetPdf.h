#pragma once
// プリント: the worksheet drawn on two A4 pages of a PDF, the questions (each meaning, four
// boxes for the idiom, a line for its reading) and then the answers.
#include <QString>

#include "notebook/NotebookView.h"

class QPainter;

namespace mojimori {

// Writes the PDF at `path`, replacing it whole only once it is complete. False when it could
// not be written (the file as it was stays).
bool WriteWorksheetPdf(const Worksheet& sheet, const QString& path);

}  // namespace mojimori
