#pragma once

#include <QString>

// Turns the statement forms the windows write (Jet's) into SQLite's, outside quoted literals only:
//   a&b            -> (ifnull(a,'')||ifnull(b,''))   NULL-safe, as Jet's & is
//   #2014-03-07#   -> '2014-03-07'
//   delete * from  -> delete from
QString TranslateJetSql(const QString &sql);

// A number spliced bare into a statement. A text that is not a number yields a marker that makes
// RecordSet::Open refuse the statement, so nothing but a number ever reaches the SQL this way.
QString SqlNumber(const QString &text);
// True when the statement carries a refused number.
bool HasRefusedNumber(const QString &sql);
// A table or field name as the engine reads it, whatever characters it holds.
QString QuoteSqlIdentifier(const QString &name);
