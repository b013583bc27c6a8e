#pragma once

// The plain indexes of the delivered schema (CREATE INDEX statements), written into the build from
// resources/schema.sql; the list ends with a null. A file of an earlier build gets those it lacks.
extern const char *const SchemaIndexStatements[];
