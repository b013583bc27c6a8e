#pragma once

// What the engine does on one connection, counted through its trace: the statements it runs
// (SQLITE_TRACE_STMT) or the rows it steps (SQLITE_TRACE_ROW).

#include <sqlcipher/sqlite3.h>

class EngineTrace
{
public:
    EngineTrace(sqlite3 *db, unsigned what) : m_db(db)
    {
        sqlite3_trace_v2(
            db, what,
            [](unsigned, void *count, void *, void *) {
                ++*static_cast<int *>(count);
                return 0;
            },
            &m_count);
    }
    ~EngineTrace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    EngineTrace(const EngineTrace &) = delete;
    EngineTrace &operator=(const EngineTrace &) = delete;

    int Count() const { return m_count; }

private:
    sqlite3 *m_db;
    int m_count = 0;
};
