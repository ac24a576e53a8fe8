#include "platform/jsonfile.h"

#include "platform/clock.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tt {

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create folder %1").arg(dir);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString moveUnreadableAside(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.completeBaseName() + QStringLiteral("-illisible-")
        + clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = joinPath(info.absolutePath(), base + suffix);
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = joinPath(info.absolutePath(), base + u'-' + QString::number(n) + suffix);
    if (!QFile::rename(path, target) && !QDir().rename(path, target)) {
        qWarning("Cannot move the unreadable %s aside; it is left untouched", qUtf8Printable(path));
        return {};
    }
    qWarning("Unreadable %s kept as %s", qUtf8Printable(path), qUtf8Printable(target));
    return target;
}

namespace JsonFile {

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
    if (doc.isObject())
        return QJsonDocument(normalised(doc.object()).toObject());
    if (doc.isArray())
        return QJsonDocument(normalised(doc.array()).toArray());
    return doc;
}

namespace {

// The document of a file that exists, or Unreadable / Absent.
Outcome readDocument(const QString& path, QJsonDocument* doc)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Outcome::Absent;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return Outcome::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Outcome::Unreadable;
    QJsonParseError error{};
    *doc = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError ? Outcome::Ok : Outcome::Unreadable;
}

} // namespace

Outcome readTextObject(const QString& path, QMap<QString, QString>* out)
{
    QJsonDocument doc;
    const Outcome outcome = readDocument(path, &doc);
    if (outcome != Outcome::Ok)
        return outcome;
    if (!doc.isObject())
        return Outcome::Unreadable;
    QMap<QString, QString> texts;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return Outcome::Unreadable;
        texts.insert(text::nfc(it.key()), text::nfc(it.value().toString()));
    }
    *out = std::move(texts);
    return Outcome::Ok;
}

Outcome readTextArray(const QString& path, QStringList* out)
{
    QJsonDocument doc;
    const Outcome outcome = readDocument(path, &doc);
    if (outcome != Outcome::Ok)
        return outcome;
    if (!doc.isArray())
        return Outcome::Unreadable;
    QStringList texts;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isString())
            return Outcome::Unreadable;
        texts << text::nfc(v.toString());
    }
    *out = std::move(texts);
    return Outcome::Ok;
}

QJsonObject readObject(const QString& path, bool* ok)
{
    const QJsonDocument doc = read(path, ok);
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

bool write(const QString& path, const QJsonDocument& doc, Style style, QString* error)
{
    return writeFileAtomically(path, encode(doc, style), error);
}

bool write(const QString& path, const QJsonObject& object, Style style, QString* error)
{
    return write(path, QJsonDocument(object), style, error);
}

bool write(const QString& path, const QJsonArray& array, Style style, QString* error)
{
    return write(path, QJsonDocument(array), style, error);
}

} // namespace JsonFile
} // namespace tt
