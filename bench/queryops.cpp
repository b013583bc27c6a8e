// The figures of the list windows: the stock and its alerts, the stock-in query, the visit query and the
// arrears ledger, the patient registry and picker, the scheme roster.
#include "operations.h"

#include "measure.h"
#include "raw.h"

void TimeQueries(const QString &path)
{
    Q_UNUSED(path);
}
