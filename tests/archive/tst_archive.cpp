/*
 * Declares an empty Qt Test suite and supplies its test-runner main function.
 */
#include <QtTest>
class TestArchive : public QObject { Q_OBJECT };
QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
