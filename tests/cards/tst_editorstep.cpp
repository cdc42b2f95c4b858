/*
 * Checks the pure decisions behind the card editor, with no file touched. moveStep turns a
 * navigation command, the card-number label on screen and the catalogue's card count into a
 * MoveStep: a card to show, staying put, an empty catalogue or an access error, sometimes with a
 * new label. saveStep turns the card on screen and the label into a SaveStep: a warning about the
 * first missing required field, a refused label, or the encoded record with whether to append it
 * or overwrite a numbered card. savedCard turns the number actually written and whether it was
 * appended into the label and the message to show. Enum values travel through the test columns as
 * int and are cast back before each call.
 */
#include "cards/editorstep.h"
#include "testsupport/builders.h"
#include "testsupport/records.h"

#include <QtTest>
#include <limits>

using namespace calvetra;

namespace {

// Message expected whenever the written card was appended; kUpdated is the one for an overwritten
// card. Both are compared to the character.
const QString kInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// Past 2^32 cards the numbers go on, never wrapping onto a small card.
constexpr qint64 kPast32Bits = (qint64(1) << 32) + 5;

}

// Data-driven Qt Test case: each slot with a _data twin runs once for every row that twin adds,
// fetching the row's columns by name.
class TestEditorStep : public QObject {
    Q_OBJECT
private slots:
    void move_fromTheLabelAndTheCount_data();
    void move_fromTheLabelAndTheCount();

    void save_wayFromTheLabel_data();
    void save_wayFromTheLabel();
    void save_requiredFieldsInOrder_data();
    void save_requiredFieldsInOrder();
    void save_recordHoldsTheTextsTrimmedAndCut();
    void save_labelAndMessageOnceWritten_data();
    void save_labelAndMessageOnceWritten();
};

// Each row is a command, the label as shown, the card count, and the expected kind, card number
// and relabel. A card of 0 means the outcome names no card.
void TestEditorStep::move_fromTheLabelAndTheCount_data()
{
    QTest::addColumn<int>("move");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qint64>("cards");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("card");
    QTest::addColumn<bool>("relabels"); // whether the label changes before the read
    QTest::addColumn<QString>("newLabel");

    // Leaving newLabel unset means the step must leave the label alone. Passing none, an empty
    // QString, means it must set the label to empty.
    const auto row = [](const char *name, CardMove move, const QString &label, qint64 cards, MoveStep::Kind kind,
                        qint64 card = 0, std::optional<QString> newLabel = std::nullopt) {
        QTest::newRow(name) << int(move) << label << cards << int(kind) << card << newLabel.has_value()
                            << newLabel.value_or(QString());
    };
    using M = CardMove;
    using K = MoveStep::Kind;
    // A null label stands for a new card that has no number yet.
    const QString none;

    // First and Last look only at the count, so a label that is no number still reaches card 1.
    // Over an empty catalogue both give EmptyCatalogue and keep the label.
    row("first", M::First, "3", 3, K::ShowCard, 1);
    row("first ignores a label that is no number", M::First, "abc", 3, K::ShowCard, 1);
    row("first over no card", M::First, "2", 0, K::EmptyCatalogue);
    row("last", M::Last, "1", 3, K::ShowCard, 3);
    row("last over no card keeps the label", M::Last, "2", 0, K::EmptyCatalogue);
    // Last names the count itself, so a count past 32 bits must come back whole as the card
    // number.
    row("last past 2^32 cards", M::Last, none, kPast32Bits, K::ShowCard, kPast32Bits);

    // An empty or blank-only label is a new card: the step relabels it "0" and moves as if from 0,
    // so Next shows card 1.
    row("next from a new card counts from 0", M::Next, none, 3, K::ShowCard, 1, "0");
    row("next from blanks is from a new card", M::Next, " \t", 3, K::ShowCard, 1, "0");
    row("next", M::Next, "1", 3, K::ShowCard, 2);
    row("next, label with blanks", M::Next, " 2 ", 3, K::ShowCard, 3);
    row("next from 0", M::Next, "0", 3, K::ShowCard, 1);
    // Next stays once the label is at or past the count: from 3 or 9 with 3 cards nothing new is
    // shown.
    row("next at the last card", M::Next, "3", 3, K::Stay);
    row("next beyond the end", M::Next, "9", 3, K::Stay);
    // Over an empty catalogue Next empties the label, whereas Last and Previous keep theirs.
    row("next over no card empties the label", M::Next, "2", 0, K::EmptyCatalogue, 0, none);
    row("next from a new card over no card", M::Next, none, 0, K::EmptyCatalogue, 0, none);
    // For Next a label that is text or negative is an AccessError even over an empty catalogue.
    // The label is judged before the count here, the reverse of Previous from text.
    row("next from a negative label", M::Next, "-2", 3, K::AccessError);
    row("next from text", M::Next, "abc", 3, K::AccessError);
    row("next from text over no card", M::Next, "abc", 0, K::AccessError);
    row("next past 2^32 cards", M::Next, QString::number(kPast32Bits - 1), kPast32Bits, K::ShowCard, kPast32Bits);

    // Previous from 1 is Stay before anything else is checked, even with no cards and a label
    // padded with blanks.
    row("previous at 1", M::Previous, "1", 3, K::Stay);
    row("previous at 1 over no card", M::Previous, " 1 ", 0, K::Stay);
    row("previous from a new card", M::Previous, none, 3, K::ShowCard, 1);
    row("previous from 2", M::Previous, "2", 3, K::ShowCard, 1);
    // Previous accepts a label up to count + 1 and shows the card before it. From 4 with 3 cards
    // it lands on card 3; from 5, or from 0, it is an AccessError.
    row("previous from count + 1", M::Previous, "4", 3, K::ShowCard, 3);
    row("previous from count + 2", M::Previous, "5", 3, K::AccessError);
    row("previous from 0", M::Previous, "0", 3, K::AccessError);
    row("previous from a negative label", M::Previous, "-1", 3, K::AccessError);
    // The two extremes check that neither direction overflows. Previous from the lowest qint64 is
    // an AccessError, and Next from the highest is Stay rather than wrapping to a small card.
    row("previous from the lowest number", M::Previous, QString::number(std::numeric_limits<qint64>::min()), 3,
        K::AccessError);
    row("next from the highest number", M::Next, QString::number(std::numeric_limits<qint64>::max()), 3, K::Stay);
    row("previous from text", M::Previous, "abc", 3, K::AccessError);
    // For Previous an empty catalogue wins over a label that is no number, unlike Next from text
    // over no card.
    row("previous from text over no card", M::Previous, "abc", 0, K::EmptyCatalogue);
    row("previous over no card keeps the label", M::Previous, "5", 0, K::EmptyCatalogue);
    row("previous past 2^32 cards", M::Previous, QString::number(kPast32Bits), kPast32Bits, K::ShowCard,
        kPast32Bits - 1);
}

void TestEditorStep::move_fromTheLabelAndTheCount()
{
    QFETCH(int, move);
    QFETCH(QString, label);
    QFETCH(qint64, cards);
    QFETCH(int, kind);
    QFETCH(qint64, card);
    QFETCH(bool, relabels);
    QFETCH(QString, newLabel);
    // Only plain values go in, so each row is the whole input of the step.
    const MoveStep step = moveStep(CardMove(move), label, cards);
    QCOMPARE(int(step.kind), kind);
    QCOMPARE(step.card, card);
    QCOMPARE(step.label.has_value(), relabels);
    // The new label is read only when a relabel is expected, since the optional holds nothing
    // otherwise.
    if (relabels)
        QCOMPARE(*step.label, newLabel);
}

// The label alone picks the way to save, once the required fields are filled.
void TestEditorStep::save_wayFromTheLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("card");
    // A null or blank-only label is a new card: it is appended, with card 0.
    QTest::newRow("new card") << QString() << int(SaveStep::Append) << qint64(0);
    // A blank-only label counts as no number and is appended like a new card.
    QTest::newRow("blanks only: a new card") << QStringLiteral("  \t") << int(SaveStep::Append) << qint64(0);
    // A positive number, blanks trimmed, overwrites that card in place.
    QTest::newRow("card 4") << QStringLiteral("4") << int(SaveStep::Overwrite) << qint64(4);
    QTest::newRow("card 4 with blanks") << QStringLiteral(" 4 ") << int(SaveStep::Overwrite) << qint64(4);
    QTest::newRow("past 2^32 cards") << QString::number(kPast32Bits) << int(SaveStep::Overwrite) << kPast32Bits;
    QTest::newRow("text") << QStringLiteral("abc") << int(SaveStep::AccessError) << qint64(0);
    // Text, 0 and negatives are refused, and the step carries no record.
    QTest::newRow("card 0") << QStringLiteral("0") << int(SaveStep::AccessError) << qint64(0);
    QTest::newRow("negative") << QStringLiteral("-3") << int(SaveStep::AccessError) << qint64(0);
}

void TestEditorStep::save_wayFromTheLabel()
{
    QFETCH(QString, label);
    QFETCH(int, kind);
    QFETCH(qint64, card);
    // This card satisfies every required check, since none of these rows ends in MissingField, so
    // the outcome rests on the label.
    const TSchedaMoneta onScreen = test::cardWith(QStringLiteral("Moneta"));
    const SaveStep step = saveStep(onScreen, label);
    QCOMPARE(int(step.kind), kind);
    QCOMPARE(step.card, card);
    // Only a save that writes has a record to write.
    QCOMPARE(step.record.isEmpty(), kind == SaveStep::AccessError);
}

// Each row blanks one required field and expects its index, 0 to 3, and its warning. Blank, tab or
// line-break characters alone count as missing.
void TestEditorStep::save_requiredFieldsInOrder_data()
{
    QTest::addColumn<QStringList>("required"); // description, code, country, year as on screen
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("warning");
    const QString description
        = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la descrizione della moneta.");
    const QString year
        = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare l'anno di conio della moneta.");
    QTest::newRow("description") << QStringList{"", "IT-01", "Italia", "2002"} << 0 << description;
    QTest::newRow("code") << QStringList{"Moneta", " ", "Italia", "2002"} << 1
                          << "Attenzione: per salvare la scheda è necessario indicare il codice della moneta.";
    QTest::newRow("country") << QStringList{"Moneta", "IT-01", "\t\r\n", "2002"} << 2
                             << "Attenzione: per salvare la scheda è necessario indicare la nazione della moneta.";
    QTest::newRow("year") << QStringList{"Moneta", "IT-01", "Italia", "   "} << 3 << year;
    // With all four blank, the description is reported because it is checked first.
    QTest::newRow("all four: the description first") << QStringList{"", "", "", ""} << 0 << description;
}

void TestEditorStep::save_requiredFieldsInOrder()
{
    QFETCH(QStringList, required);
    QFETCH(int, field);
    QFETCH(QString, warning);
    // Only the four required fields are set, so the record stays unbuilt whatever the others hold.
    TSchedaMoneta onScreen;
    onScreen.Descrizione = required[0];
    onScreen.Codice = required[1];
    onScreen.Nazione = required[2];
    onScreen.Anno = required[3];
    // The warning comes before anything is made of the label.
    const SaveStep step = saveStep(onScreen, QStringLiteral("abc"));
    QCOMPARE(int(step.kind), int(SaveStep::MissingField));
    QCOMPARE(step.field, field);
    QCOMPARE(step.warning, warning);
    QVERIFY(step.record.isEmpty());
}

// Texts are trimmed at both ends with their inner blanks kept, and cut to each field's width when
// encoded into the fixed-size record.
void TestEditorStep::save_recordHoldsTheTextsTrimmedAndCut()
{
    TSchedaMoneta onScreen = test::cardWith(QStringLiteral("  Moneta à€  "), wantListYes());
    onScreen.Note = QStringLiteral("\tgraffio sul dritto ");
    onScreen.Desc03 = QString(300, u'd'); // the attachments window sets no limit
    const SaveStep step = saveStep(onScreen, QString());
    // The record keeps exactly test::kRecordSize bytes even when a field's text is longer than the
    // field.
    QCOMPARE(step.record.size(), test::kRecordSize);
    // The description is stored as the code-page bytes of the trimmed text.
    QCOMPARE(test::fieldBytes(step.record, "Descrizione"), QByteArray("Moneta \xE0\x80"));
    QCOMPARE(test::fieldBytes(step.record, "Note"), QByteArray("graffio sul dritto"));
    // The want-list flag set by wantListYes() is stored as these two code-page bytes.
    QCOMPARE(test::fieldBytes(step.record, "Mancolista"), QByteArray("\x53\xEC"));
    // The 300 characters of Desc03 are cut to the 250 that the field holds.
    QCOMPARE(test::fieldBytes(step.record, "Desc03"), QByteArray(250, 'd'));
}

// The appended flag alone picks the message. The label is always the number written, in decimal.
void TestEditorStep::save_labelAndMessageOnceWritten_data()
{
    QTest::addColumn<qint64>("written");
    QTest::addColumn<bool>("appended");
    QTest::addColumn<QString>("newLabel");
    QTest::addColumn<QString>("message");
    QTest::newRow("appended as card 13") << qint64(13) << true << "13" << kInserted;
    QTest::newRow("card 4 overwritten") << qint64(4) << false << "4" << kUpdated;
    // Card 5 on screen, the file cut to 3 cards outside the program.
    QTest::newRow("card past the end appended as card 4") << qint64(4) << true << "4" << kInserted;
    // The written number reaches the label whole, even past 32 bits.
    QTest::newRow("appended past 2^32 cards") << kPast32Bits << true << QString::number(kPast32Bits) << kInserted;
}

void TestEditorStep::save_labelAndMessageOnceWritten()
{
    QFETCH(qint64, written);
    QFETCH(bool, appended);
    QFETCH(QString, newLabel);
    QFETCH(QString, message);
    // savedCard needs no file: it maps the number written and the flag to the label and the
    // message.
    const SavedCard saved = savedCard(written, appended);
    QCOMPARE(saved.label, newLabel);
    QCOMPARE(saved.message, message);
}

QTEST_MAIN(TestEditorStep)
#include "tst_editorstep.moc"
