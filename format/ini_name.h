#pragma once

#include <QByteArrayView>

// How the settings file's names match, for the file's reader and for names given elsewhere (a
// key on the command line): blanks and tabs around a name are not part of it, and only ASCII
// letters fold, so that a name never matches through the case rules of another alphabet.
QByteArrayView trimmedIniName(QByteArrayView name);
bool sameIniName(QByteArrayView a, QByteArrayView b); // both without their blanks
