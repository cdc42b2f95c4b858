#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

namespace calvetra::test {

// A fresh program folder for one test, pointed at for the test's lifetime.
class TestFolder {
public:
    // The folder name may be given as a QTemporaryDir pattern (blanks and all).
    explicit TestFolder(const QString &pattern = QString());
    ~TestFolder();

    QString path() const; // with a trailing "/"
    QString file(const QString &name) const { return path() + name; }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// While it lives, files are written as on a file system without unnamed
// temporary files (when `on`): through a temporary with a name.
class NamedTemporaries {
public:
    explicit NamedTemporaries(bool on);
    ~NamedTemporaries();
    NamedTemporaries(const NamedTemporaries &) = delete;
    NamedTemporaries &operator=(const NamedTemporaries &) = delete;
};

// The rows of a data-driven test of a write under long names: the columns
// "length" (of the name, counted in `unit`), "replacing" (a file of that
// name is there already) and "named" (see NamedTemporaries), every length
// with each of the four ways.
void addLongNameRows(std::initializer_list<int> lengths, const char *unit);

}
