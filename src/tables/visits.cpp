#include "tables/visits.h"

QString 病历资料库::处方(int line, int cell)
{
    Q_ASSERT(line >= 1 && line <= PrescriptionLines && cell >= 1 && cell <= CellsPerLine);
    return QStringLiteral("处方%1_%2").arg(line).arg(cell);
}
