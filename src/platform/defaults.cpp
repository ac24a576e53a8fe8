/*
 * Keeps the user defaults as one JSON object in a file, through QSettings with a custom format
 * registered once. Values convert to JSON recursively: dates become one-entry "$date" objects,
 * maps and hashes become objects whose "$"-leading keys gain another "$", and lists become arrays;
 * reading reverses each step and gives local dates. The store in force is the registry's, else a
 * machine store made at first use, fetched again on every free-function call. Each Store opens its
 * QSettings lazily and guards each access with its mutex.
 */
#include "platform/defaults.h"

#include "platform/registry.h"
#include "platform/roots.h"

#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>

#include <memory>

namespace tt::Defaults {

namespace {

// A date in the file: an object whose one entry "$date" holds the moment in UTC
// (ISO 8601 with milliseconds). No stored dictionary can be read as one: a
// dictionary key that begins with "$" is written with one more "$" in front, and
// loses it when read back.
const QString kDate = QStringLiteral("$date");

QString cleEcrite(const QString& cle)
{
    // Example: a key "$date" is written "$$date", so a map holding it can never look like a date
    // object; "price" stays as it is.
    return cle.startsWith(u'$') ? u'$' + cle : cle;
}

QString cleLue(const QString& cle)
{
    // Only the one added "$" is stripped: "$$date" reads back as "$date", "$$$x" as "$$x".
    return cle.startsWith(QStringLiteral("$$")) ? cle.mid(1) : cle;
}

QJsonValue versJson(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime date = v.toDateTime();
        if (!date.isValid())
            return QJsonValue::Null;
        // Stored in UTC so the moment survives a time-zone change; depuisJson converts it back to
        // local time.
        return QJsonObject{{kDate, date.toUTC().toString(Qt::ISODateWithMs)}};
    }
    case QMetaType::QVariantMap: {
        const QVariantMap m = v.toMap();
        QJsonObject o;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            o.insert(cleEcrite(it.key()), versJson(it.value()));
        return o;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash m = v.toHash();
        QJsonObject o;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            o.insert(cleEcrite(it.key()), versJson(it.value()));
        return o;
    }
    case QMetaType::QVariantList: {
        QJsonArray a;
        for (const QVariant& item : v.toList())
            a.append(versJson(item));
        return a;
    }
    default:
        return QJsonValue::fromVariant(v);
    }
}

QVariant depuisJson(const QJsonValue& v)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // Only an object with exactly one "$date" text entry is a date candidate; a text that does
        // not parse falls through and reads as an ordinary map.
        if (o.size() == 1 && o.contains(kDate) && o.value(kDate).isString()) {
            const QDateTime date = QDateTime::fromString(o.value(kDate).toString(), Qt::ISODateWithMs);
            if (date.isValid())
                return date.toLocalTime();
        }
        QVariantMap m;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it)
            m.insert(cleLue(it.key()), depuisJson(it.value()));
        return m;
    }
    if (v.isArray()) {
        QVariantList l;
        for (const QJsonValue& item : v.toArray())
            l << depuisJson(item);
        return l;
    }
    return v.toVariant();
}

bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    // An empty or blank file is an empty store, not an error, so a fresh file starts with no
    // defaults.
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Returning false tells QSettings the file is unreadable; invalid JSON and a top-level array
    // both do so.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject values = doc.object();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        map.insert(it.key(), depuisJson(it.value()));
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    QJsonObject values;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        values.insert(it.key(), versJson(it.value()));
    // write gives -1 on failure, which reaches QSettings as false.
    return device.write(QJsonDocument(values).toJson(QJsonDocument::Indented)) >= 0;
}

QSettings::Format jsonFormat()
{
    // The function-local static registers the format once, thread-safely, however many stores open
    // files.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

QString defaultPath()
{
    return homePath(QStringLiteral(".config/TesmoraTemplate/defaults.json"));
}

// The store in force, shared for the call: a test's store stays alive for a
// worker that reads it while the test puts the previous one back.
std::shared_ptr<Store> store()
{
    if (std::shared_ptr<Store> installed = registry().find<Store>())
        return installed;
    // This machine's store, in the home folder of the roots in force at first use.
    static const std::shared_ptr<Store> machine = std::make_shared<Store>(defaultPath());
    return machine;
}

} // namespace

Store::Store(QString path)
    : m_path(std::move(path))
{
}

Store::~Store()
{
    // Flushes pending writes only if the settings were ever opened, so an unused store creates no
    // file.
    if (m_settings)
        m_settings->sync();
}

QSettings& Store::settings() const
{
    if (!m_settings) {
        // The folder is created before QSettings first opens the file, so a fresh home path can be
        // written.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        m_settings = std::make_unique<QSettings>(m_path, jsonFormat());
    }
    return *m_settings;
}

QVariant Store::value(const QString& key, const QVariant& fallback) const
{
    // settings() creates m_settings lazily, so it too must run under the mutex.
    QMutexLocker lock(&m_mutex);
    return settings().value(key, fallback);
}

bool Store::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return settings().contains(key);
}

void Store::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    settings().setValue(key, value);
}

void Store::remove(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    settings().remove(key);
}

void Store::sync()
{
    QMutexLocker lock(&m_mutex);
    settings().sync();
}

// Each call looks the store up again, so installing or removing a store between two calls
// redirects the next one.
QVariant value(const QString& key, const QVariant& fallback) { return store()->value(key, fallback); }
bool contains(const QString& key) { return store()->contains(key); }
void setValue(const QString& key, const QVariant& value) { store()->setValue(key, value); }
void remove(const QString& key) { store()->remove(key); }
void sync() { store()->sync(); }

bool boolValue(const QString& key, bool fallback)
{
    const QVariant v = value(key);
    // Only a stored Boolean counts; a text "true" or a number yields the fallback.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return fallback;
}

QString stringValue(const QString& key, const QString& fallback)
{
    const QVariant v = value(key);
    // A number or Boolean is not turned into text; any non-text value yields the fallback.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return fallback;
}

std::optional<QDateTime> dateValue(const QString& key)
{
    const QVariant v = value(key);
    // A date read from the file already comes back in local time from depuisJson.
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
        return v.toDateTime();
    return std::nullopt;
}

QStringList stringList(const QString& key)
{
    const QVariant v = value(key);
    // JSON arrays read back as QVariantList, so a list of texts is checked item by item; one
    // non-text item empties the answer, so ["a", 2] gives an empty list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList)
        return {};
    QStringList out;
    for (const QVariant& item : v.toList()) {
        if (item.typeId() != QMetaType::QString)
            return {};
        out << item.toString();
    }
    return out;
}

QString filePath()
{
    return store()->path();
}

} // namespace tt::Defaults
