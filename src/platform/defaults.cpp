#include "platform/defaults.h"

#include "platform/registry.h"
#include "platform/roots.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>

#include <memory>

namespace tt::Defaults {

namespace {

bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QVariantMap values = doc.object().toVariantMap();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        map.insert(it.key(), it.value());
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    QVariantMap values;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        values.insert(it.key(), it.value());
    return device.write(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Indented)) >= 0;
}

QSettings::Format jsonFormat()
{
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
    if (m_settings)
        m_settings->sync();
}

QSettings& Store::settings() const
{
    if (!m_settings) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        m_settings = std::make_unique<QSettings>(m_path, jsonFormat());
    }
    return *m_settings;
}

QVariant Store::value(const QString& key, const QVariant& fallback) const
{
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

QVariant value(const QString& key, const QVariant& fallback) { return store()->value(key, fallback); }
bool contains(const QString& key) { return store()->contains(key); }
void setValue(const QString& key, const QVariant& value) { store()->setValue(key, value); }
void remove(const QString& key) { store()->remove(key); }
void sync() { store()->sync(); }

bool boolValue(const QString& key, bool fallback)
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return fallback;
}

QString stringValue(const QString& key, const QString& fallback)
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return fallback;
}

QStringList stringList(const QString& key)
{
    const QVariant v = value(key);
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
