#pragma once

#include <QByteArrayView>

// The skin engine library exactly as built, carried inside the program as one data block.
QByteArrayView SkinEngineBinary();
