#pragma once

// A small MessagePack writer for test fixtures (the application only reads
// MessagePack). Each function gives the bytes of one value in its shortest
// standard form; compose them with tableau() and dico().

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace tt::test::mp {

QByteArray nil();
QByteArray booleen(bool v);
QByteArray entier(qint64 v);
QByteArray flottant(double v);
QByteArray texte(const QString& s);
QByteArray donnees(const QByteArray& d);
QByteArray tableau(const QList<QByteArray>& elements);
QByteArray dico(const QList<QPair<QByteArray, QByteArray>>& paires);
// A pair whose key is a text.
QPair<QByteArray, QByteArray> cle(const QString& k, const QByteArray& v);
// An array of texts.
QByteArray textes(const QStringList& s);

// Bytes from hex digits; blanks and dashes between them are ignored ("92-01", "c0 c0").
QByteArray hex(const char* chiffres);

} // namespace tt::test::mp
