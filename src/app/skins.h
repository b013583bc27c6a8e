#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The built-in skins and the skin engine the program carries.

constexpr int BuiltInSkinCount = 33;
// The engine's file, written beside the program.
inline const QString SkinEngineFileName = QStringLiteral("SkinH_EL.dll");

// The built-in skins, numbered 1 to 33 in the order in which they are stored.
const QList<QByteArray> &BuiltInSkins();
// Skin `number` (1 to 33) of the built-in skins; an empty block for any other number.
QByteArray BuiltInSkin(int number);

// The engine's path beside the program.
QString SkinEngineFilePath();
// Writes the carried engine to its path when no file of that name is there; an existing file is left as it
// is, whatever it holds. (The file's hidden attribute has no counterpart here: the name is fixed.)
void EnsureSkinEngineFile();
// Attaches skin `number` through the engine (an empty skin for a number outside 1 to 33). The engine is
// loaded and bound on first use, and only when its file holds exactly the carried engine: no other code is
// ever loaded. False when no engine could be called.
bool ApplySkin(int number);
// True once the engine has been loaded in this process.
bool SkinEngineLoaded();
