/*
 * Gives each test a fresh temporary folder that the program takes as its program folder for as
 * long as the TestFolder lives, with helpers that write and read files in it. NamedTemporaries
 * switches how files are written for its own lifetime, and addLongNameRows fills the rows of a
 * data-driven test.
 */
#include "testsupport/testfolder.h"

#include "platform/files.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTest>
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
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a fixture");
}

QByteArray TestFolder::read(const QString &name) const
{
    QFile f(file(name));
    // A missing file gives empty bytes, the same as an empty file.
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
    // The destructor switches the mode off whatever `on` was.
    testing::setUnnamedTemporariesRefused(false);
}

void addLongNameRows(std::initializer_list<int> lengths, const char *unit)
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<bool>("named");
    for (const int length : lengths) {
        // Each length gives four rows: lengths {255} with unit "bytes" gives "255 bytes, new file"
        // through "255 bytes, over a file, named temporary".
        QTest::addRow("%d %s, new file", length, unit) << length << false << false;
        QTest::addRow("%d %s, over a file", length, unit) << length << true << false;
        QTest::addRow("%d %s, new file, named temporary", length, unit) << length << false << true;
        QTest::addRow("%d %s, over a file, named temporary", length, unit) << length << true << true;
    }
}

}
