#include "platform/defaults.h"

#include "platform/roots.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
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

QRecursiveMutex g_mutex;
std::unique_ptr<QSettings> g_settings;
QString g_path;

QString defaultPath()
{
    return homePath(QStringLiteral(".config/TesmoraTemplate/defaults.json"));
}

QSettings& settings()
{
    if (!g_settings) {
        if (g_path.isEmpty())
            g_path = defaultPath();
        QDir().mkpath(QFileInfo(g_path).absolutePath());
        g_settings = std::make_unique<QSettings>(g_path, jsonFormat());
    }
    return *g_settings;
}

} // namespace

QVariant value(const QString& key, const QVariant& fallback)
{
    QMutexLocker lock(&g_mutex);
    return settings().value(key, fallback);
}

bool contains(const QString& key)
{
    QMutexLocker lock(&g_mutex);
    return settings().contains(key);
}

void setValue(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&g_mutex);
    settings().setValue(key, value);
}

void remove(const QString& key)
{
    QMutexLocker lock(&g_mutex);
    settings().remove(key);
}

void sync()
{
    QMutexLocker lock(&g_mutex);
    settings().sync();
}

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
    QMutexLocker lock(&g_mutex);
    return g_path.isEmpty() ? defaultPath() : g_path;
}

void useFile(const QString& path)
{
    QMutexLocker lock(&g_mutex);
    if (g_settings)
        g_settings->sync();
    g_settings.reset();
    g_path = path;
}

} // namespace tt::Defaults
