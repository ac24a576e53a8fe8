/*
 * Loads and stores the program's JSON files. Every store goes through writeFileAtomically, whose
 * QSaveFile never replaces the previous file when writing fails; JsonFile::write only encodes the
 * document and hands over the bytes. read, readObject and readArray turn every failure into an
 * empty result plus an ok flag and return texts in NFC. readTextObject and readTextArray go
 * through readFileBytes and readDocument, so they can tell an absent file from an unusable one.
 * moveUnreadableAside renames an unusable file so that a fresh one can be written in its place.
 */
#include "platform/jsonfile.h"

#include "platform/clock.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tt {

FileResult writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString dir = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a real creation failure stops
    // here.
    if (!QDir().mkpath(dir))
        return FileResult::failure(FileResult::Code::CannotCreateFolder, ::tr("Impossible de créer le dossier « %@ ».", dir));
    const auto echec = [&](const QString& detail) {
        return FileResult::failure(FileResult::Code::CannotWrite, ::tr("Impossible d’écrire « %@ » : %@", path, detail), detail);
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return echec(file.errorString());
    // A short write is a failure. The error text is read before cancelWriting, because
    // cancelWriting records an error of its own.
    if (file.write(bytes) != bytes.size()) {
        const QString detail = file.errorString();
        file.cancelWriting();
        return echec(detail);
    }
    // commit puts the written copy in place of the target; if commit fails, the old file is still
    // there.
    if (!file.commit())
        return echec(file.errorString());
    // A default FileResult is what callers get on success.
    return {};
}

ReadOutcome readFileBytes(const QString& path, QByteArray* out)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link is not Absent: it goes on and reads Unreadable
    // because it is not a file.
    if (!info.exists() && !info.isSymLink())
        return ReadOutcome::Absent;
    QFile file(path);
    // A folder or any other non-file at the path is Unreadable, not Absent.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return ReadOutcome::Unreadable;
    QByteArray bytes = file.readAll();
    // An error during readAll means the bytes may be partial, so they are not handed out.
    if (file.error() != QFileDevice::NoError)
        return ReadOutcome::Unreadable;
    *out = std::move(bytes);
    return ReadOutcome::Ok;
}

QString moveUnreadableAside(const QString& path)
{
    const QFileInfo info(path);
    // Only the last extension is kept apart: "a.b.json" gives the base "a.b-illisible-<stamp>" and
    // the suffix ".json".
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.completeBaseName() + QStringLiteral("-illisible-")
        + clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = joinPath(info.absolutePath(), base + suffix);
    // Counts up from -2 until no file, folder or dangling link holds the name, so nothing already
    // there is replaced.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = joinPath(info.absolutePath(), base + u'-' + QString::number(n) + suffix);
    // When QFile's rename fails, QDir's rename is tried, which can also move a folder.
    if (!QFile::rename(path, target) && !QDir().rename(path, target)) {
        qWarning("Cannot move the unreadable %s aside; it is left untouched", qUtf8Printable(path));
        return {};
    }
    qWarning("Unreadable %s kept as %s", qUtf8Printable(path), qUtf8Printable(target));
    return target;
}

namespace JsonFile {

// Recurses into arrays and objects; numbers, booleans and null come back as given.
QJsonValue normalised(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return text::nfc(value.toString());
    case QJsonValue::Array: {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(normalised(v));
        return out;
    }
    case QJsonValue::Object: {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(text::nfc(it.key()), normalised(it.value()));
        return out;
    }
    default:
        return value;
    }
}

QJsonDocument read(const QString& path, bool* ok)
{
    // ok is cleared first so that every early return reports failure.
    if (ok)
        *ok = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return {};
    if (ok)
        *ok = true;
    // Normalisation keeps the top-level shape, so an object stays an object and an array stays an
    // array.
    if (doc.isObject())
        return QJsonDocument(normalised(doc.object()).toObject());
    if (doc.isArray())
        return QJsonDocument(normalised(doc.array()).toArray());
    return doc;
}

namespace {

// The document of a file that exists, or Unreadable / Absent.
ReadOutcome readDocument(const QString& path, QJsonDocument* doc)
{
    QByteArray bytes;
    if (const ReadOutcome outcome = readFileBytes(path, &bytes); outcome != ReadOutcome::Ok)
        return outcome;
    QJsonParseError error{};
    *doc = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError ? ReadOutcome::Ok : ReadOutcome::Unreadable;
}

} // namespace

ReadOutcome readTextObject(const QString& path, QMap<QString, QString>* out)
{
    QJsonDocument doc;
    const ReadOutcome outcome = readDocument(path, &doc);
    if (outcome != ReadOutcome::Ok)
        return outcome;
    if (!doc.isObject())
        return ReadOutcome::Unreadable;
    QMap<QString, QString> texts;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return ReadOutcome::Unreadable;
        // As in normalised, keys that are equal after NFC merge, and the later value wins.
        texts.insert(text::nfc(it.key()), text::nfc(it.value().toString()));
    }
    *out = std::move(texts);
    return ReadOutcome::Ok;
}

ReadOutcome readTextArray(const QString& path, QStringList* out)
{
    QJsonDocument doc;
    const ReadOutcome outcome = readDocument(path, &doc);
    if (outcome != ReadOutcome::Ok)
        return outcome;
    if (!doc.isArray())
        return ReadOutcome::Unreadable;
    QStringList texts;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isString())
            return ReadOutcome::Unreadable;
        texts << text::nfc(v.toString());
    }
    *out = std::move(texts);
    return ReadOutcome::Ok;
}

QJsonObject readObject(const QString& path, bool* ok)
{
    const QJsonDocument doc = read(path, ok);
    // A valid file of the wrong shape still yields an empty object, with ok cleared when it is
    // given.
    if (ok && !doc.isObject())
        *ok = false;
    return doc.object();
}

QJsonArray readArray(const QString& path, bool* ok)
{
    const QJsonDocument doc = read(path, ok);
    if (ok && !doc.isArray())
        *ok = false;
    return doc.array();
}

QByteArray encode(const QJsonDocument& doc, Style style)
{
    // QJsonObject keeps its keys sorted, so both styles come out with sorted keys.
    return doc.toJson(style == Style::Pretty ? QJsonDocument::Indented : QJsonDocument::Compact);
}

FileResult write(const QString& path, const QJsonDocument& doc, Style style)
{
    return writeFileAtomically(path, encode(doc, style));
}

FileResult write(const QString& path, const QJsonObject& object, Style style)
{
    return write(path, QJsonDocument(object), style);
}

FileResult write(const QString& path, const QJsonArray& array, Style style)
{
    return write(path, QJsonDocument(array), style);
}

} // namespace JsonFile
} // namespace tt
