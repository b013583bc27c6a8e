#pragma once

// The plain indexes of the delivered schema (CREATE INDEX statements), written into the build from
// resources/schema.sql; the list ends with a null. A file of an earlier build gets those it lacks.
extern const char *const SchemaIndexStatements[];
// The names of the schema's tables, from the same file; the list ends with a null.
extern const char *const SchemaTableNames[];
