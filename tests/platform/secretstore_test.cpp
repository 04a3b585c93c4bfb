/*
 * Checks a store of named secrets: that a value survives into a new object, can be replaced and
 * removed, and lies in a file closed to group and others. Each test works in its own temporary
 * directory.
 */
#include "platform/secretstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SecretStoreTest, KeepsSecretsByNameInAFileOnlyTheUserCanRead)
{
    QTemporaryDir directory;
    SecretStore store(directory.filePath("nested/Vexhall.secrets"));
    EXPECT_FALSE(store.find("/netconfig/proxypass").has_value());

    // The test never makes "nested", so storing has to create it. The value holds characters that
    // split or end an entry in simple key=value formats.
    ASSERT_TRUE(store.store("/netconfig/proxypass", "s3cret=;\"x"));
    // A new object on the same path can get the value only from the file.
    EXPECT_EQ(SecretStore(store.filePath()).find("/netconfig/proxypass"), "s3cret=;\"x");
    const QFile::Permissions permissions = QFile::permissions(store.filePath());
    EXPECT_TRUE(permissions.testFlag(QFile::ReadOwner));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(permissions & others);

    ASSERT_TRUE(store.store("/netconfig/proxypass", "changed"));
    EXPECT_EQ(store.find("/netconfig/proxypass"), "changed");
    store.remove("/netconfig/proxypass");
    EXPECT_FALSE(store.find("/netconfig/proxypass").has_value());
}

TEST(SecretStoreTest, LiesBesideTheSettingsFile)
{
    QTemporaryDir directory;
    const QSettings settings(directory.filePath("vexhall.example/Vexhall.ini"), QSettings::IniFormat);
    EXPECT_EQ(SecretStore::forSettings(settings).filePath(), directory.filePath("vexhall.example/Vexhall.secrets"));
}

} // namespace
