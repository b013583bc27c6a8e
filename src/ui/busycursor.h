#pragma once

// While the database layer waits for another program to release the file, the application shows the busy
// cursor; it goes when the operation is over.
void InstallBusyCursor();
