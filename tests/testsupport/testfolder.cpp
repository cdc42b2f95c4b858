#include "testsupport/testfolder.h"

#include "platform/files.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace calvetra::test {

TestFolder::TestFolder(const QString &pattern)
    : m_dir(pattern.isEmpty() ? QDir::tempPath() + QStringLiteral("/calvetra-XXXXXX") : QDir::tempPath() + u'/' + pattern)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    testing::setProgramFolderOverride(m_dir.path());
}

TestFolder::~TestFolder()
{
    testing::setProgramFolderOverride(QString());
}

QString TestFolder::path() const
{
    return m_dir.path() + u'/';
}

void TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a fixture");
}

QByteArray TestFolder::read(const QString &name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

NamedTemporaries::NamedTemporaries(bool on)
{
    testing::setUnnamedTemporariesRefused(on);
}

NamedTemporaries::~NamedTemporaries()
{
    testing::setUnnamedTemporariesRefused(false);
}

}
