// Never compiled: the folder the relative-include check must refuse.
#include "../../../src/app/mainwindow.h"
