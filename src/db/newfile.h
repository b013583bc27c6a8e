#pragma once

#include <QString>

// A new file that appears under its final name only when it is whole. It is written under a temporary name
// of its own in the folder of the final name, synced, and then given that name, never over a file that
// exists. A process killed on the way leaves only the temporary name, which RemoveTemporaryLeftovers clears.
class NewFile
{
public:
    // Creates the empty temporary file in `folder`; Error() says why when it could not be made.
    explicit NewFile(const QString &folder);
    // The temporary name goes unless Publish gave the file its final name.
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    bool IsCreated() const { return m_fd >= 0; }
    // Where to write it meanwhile.
    QString TemporaryPath() const { return m_path; }
    QString Error() const { return m_error; }

    enum class Publish {
        Done,   // the file now has the final name
        Taken,  // a file of that name exists (it is kept); try another
        Failed, // the reason is in *error
    };
    // Syncs the written file and gives it the name `path` in the same folder, then syncs the folder.
    Publish PublishAs(const QString &path, QString *error);

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
    bool m_published = false;
};

// True for the names NewFile writes under, and the engine's files beside them.
bool IsTemporaryFileName(const QString &fileName);
// Removes what a killed writer left under a temporary name in `folder`. A file still being written (by
// another program) is left alone.
void RemoveTemporaryLeftovers(const QString &folder);
