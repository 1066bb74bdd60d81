/*
 * Types into a page of bound widgets and checks what RecordBinding then stores, shows and reports,
 * against a real table T_BIND. Values travel from the table through the DataSet into the fields on
 * loadByKey or load, and back through the saver, DM1->Save, on save. A second path, other and
 * stored, works in transactions of its own and plays another workstation, so conflicts and stored
 * results are seen from outside the dataset. Tests load a record first, then edit, then save or
 * cancel; messages pile up in MsgBox until clearShown.
 */
#include "platform/RecordBinding.h"
#include "core/data/DM1.h"
#include "core/messages/MessAlgText.h"
#include "platform/DateEdit.h"
#include "platform/ValueKind.h"
#include "platform/MsgBox.h"
#include "support/DateSupport.h"
#include "support/AppFixture.h"
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

using zdb::Value;

namespace {

const QStringList kColumns{"ID", "NAME", "INFO", "STATUS", "ART", "AKTIV", "FLAG", "DATUM", "DATUM2", "BETRAG", "TAGE"};

// An edit page of its own on a table of its own, bound as the program's pages are.
class RecordBindingTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::clearShown();
        db->executeImmediate("CREATE TABLE T_BIND (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
                             "INFO BLOB SUB_TYPE TEXT, STATUS INTEGER, ART VARCHAR(20), AKTIV CHAR(1), FLAG SMALLINT, "
                             "DATUM DATE, DATUM2 DATE, BETRAG NUMERIC(12,2), TAGE INTEGER)");
        other("INSERT INTO T_BIND VALUES (1, 'Alpha', 'Zeile 1', 2, 'Pauschal', 'T', 1, '2026-03-01', NULL, 1234.50, 30)");
        other("INSERT INTO T_BIND VALUES (2, 'Beta', NULL, 1, 'Regie', 'F', 0, NULL, '2026-01-31', NULL, NULL)");

        ds = std::make_unique<zdb::DataSet>(dm->IB1, "T_BIND");
        ds->setSelectSql("SELECT * FROM T_BIND ORDER BY ID");
        ds->setUpdateTable("T_BIND", "ID", kColumns);
        ds->open();

        page = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(page.get());
        // Each pointer is assigned while the list is built; addWidget then makes page the parent,
        // so page deletes the widgets and the pointers are stale after page.reset().
        for (QWidget* w : std::initializer_list<QWidget*>{name = new QLineEdit, info = new QPlainTextEdit,
                 status = new QComboBox, art = new QComboBox, aktiv = new QCheckBox("aktiv"), flag = new QCheckBox("Flag"),
                 datum = new QLineEdit, datum2 = new DateEdit, betrag = new QLineEdit, tage = new QLineEdit})
            l->addWidget(w);
        // The second argument is the key stored in STATUS, the first the text shown: a stored 2
        // shows as Offen, and one step down stores 5, not 3.
        status->addItem("Neu", 1);
        status->addItem("Offen", 2);
        status->addItem("Geschlossen", 5);
        art->addItems({"Pauschal", "Regie", "Nach Aufwand"});

        rb.setDataSet(ds.get());
        rb.setSaver([](zdb::DataSet& d) { return DM1->Save(d); });
        rb.bindText(name, "NAME", 40);
        rb.bindMemo(info, "INFO");
        rb.bindKeyCombo(status, "STATUS");
        rb.bindTextCombo(art, "ART");
        rb.bindCheck(aktiv, "AKTIV", "T", "F");
        rb.bindCheck(flag, "FLAG", 1, 0);
        rb.bindDate(datum, "DATUM");
        rb.bindDate(datum2, "DATUM2");
        rb.bindDecimal(betrag, "BETRAG", 2);
        rb.bindInteger(tage, "TAGE");
        // Keyboard focus needs an active window; steps that leave a field by setFocus or ask for
        // focusWidget depend on it.
        page->show();
        page->activateWindow();
        (void)QTest::qWaitForWindowActive(page.get(), 2000);
    }
    // The page goes first and the dataset next, while the connection from Dm1Test it was built on
    // still exists. rb is a plain member and outlives both until the fixture itself is destroyed.
    void TearDown() override
    {
        page.reset();
        ds.reset();
        Dm1Test::TearDown();
    }

    // A statement of another workstation, committed at once.
    void other(const QString& sql, const std::vector<Value>& params = {})
    {
        // A transaction of its own, apart from the dataset's: once committed, the change is in the
        // table while the dataset still holds the row as it had read it.
        zdb::Transaction tr(*db);
        zdb::execute(tr, sql, params);
        tr.commit();
    }
    // A column as stored, read by another workstation.
    Value stored(int id, const QString& column)
    {
        // A new transaction per call sees what is committed by now, not what the dataset holds.
        // The column name is put into the SQL text because a parameter can stand only for a value.
        // Without a matching row the result is null.
        zdb::Transaction tr(*db);
        return zdb::selectValue(tr, "SELECT " + column + " FROM T_BIND WHERE ID = ?", {id});
    }
    // Replaces the text of an edit by typing, as a user does.
    static void retype(QLineEdit* e, const QString& text)
    {
        // Taking the focus ends the entry in the field left before. The old text is deleted by a
        // key of its own, since an empty text makes keyClicks type nothing and would leave it
        // standing. The new entry stays open until Return, a change of focus or a save.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // Types into every kind of field of the record shown.
    void typeAll()
    {
        retype(name, "Omega AG");
        info->setFocus();
        QTest::keyClick(info, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(info, Qt::Key_Return);
        QTest::keyClicks(info, "Zeile 2");
        status->setFocus();
        QTest::keyClick(status, Qt::Key_Down);              // Offen -> Geschlossen
        art->setFocus();
        QTest::keyClick(art, Qt::Key_Up);                   // Pauschal stays first: then down twice
        QTest::keyClick(art, Qt::Key_Down);
        QTest::keyClick(art, Qt::Key_Down);                 // Nach Aufwand
        aktiv->setFocus();
        QTest::keyClick(aktiv, Qt::Key_Space);              // T -> F
        QTest::keyClick(flag, Qt::Key_Space);               // 1 -> 0
        retype(datum, "15.4.26");                           // two-digit year: 2026
        datum2->setFocus();
        datum2->setDate(QDate(2026, 5, 1));                 // picked from the calendar
        retype(betrag, "2500,75");
        retype(tage, "45");
        QTest::keyClick(tage, Qt::Key_Return);
    }

    std::unique_ptr<zdb::DataSet> ds;
    RecordBinding rb;
    std::unique_ptr<QWidget> page;
    QLineEdit *name, *datum, *betrag, *tage;
    QPlainTextEdit* info;
    QComboBox *status, *art;
    QCheckBox *aktiv, *flag;
    DateEdit* datum2;
};

TEST_F(RecordBindingTest, TypedValuesAreSavedExactlyToTheRecordShownAndNowhereElse)
{
    ASSERT_TRUE(rb.loadByKey(1));
    EXPECT_EQ(betrag->text(), "1234.50");
    EXPECT_EQ(datum->text(), "01.03.2026");
    EXPECT_TRUE(aktiv->isChecked());
    EXPECT_EQ(status->currentText(), "Offen");
    // The spy is made after the load, so it counts only what typing and saving emit: one signal
    // when the first of ten fields changes, one when the save makes the record unmodified again.
    QSignalSpy modified(&rb, &RecordBinding::modifiedChanged);
    // The dataset still has Beta for row 2 from its own read; if the save wrote more than the row
    // shown, the check of row 2 below would find the old name.
    other("UPDATE T_BIND SET NAME = 'Beta neu' WHERE ID = 2");   // another row, another workstation

    typeAll();
    ASSERT_EQ(modified.size(), 1);
    EXPECT_TRUE(modified[0][0].toBool());
    EXPECT_EQ(betrag->text(), "2500.75");                        // shown in its own format once typed
    QStringList changed;
    for (const RecordBinding::Change& c : rb.changes()) changed << c.column;
    EXPECT_EQ(changed, (QStringList{"NAME", "INFO", "STATUS", "ART", "AKTIV", "FLAG", "DATUM", "DATUM2", "BETRAG", "TAGE"}));
    EXPECT_EQ(rb.changes().at(0).oldValue.toString(), "Alpha");

    ASSERT_TRUE(rb.save());
    EXPECT_FALSE(rb.isModified());
    ASSERT_EQ(modified.size(), 2);
    EXPECT_FALSE(modified[1][0].toBool());
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(stored(1, "NAME").toString(), "Omega AG");
    EXPECT_EQ(stored(1, "INFO").toString(), "Zeile 1\nZeile 2");
    EXPECT_EQ(stored(1, "STATUS").toInt(), 5);
    EXPECT_EQ(stored(1, "ART").toString(), "Nach Aufwand");
    EXPECT_EQ(stored(1, "AKTIV").toString(), "F");
    EXPECT_EQ(stored(1, "FLAG").toInt(), 0);
    EXPECT_EQ(stored(1, "DATUM").toDate(), QDate(2026, 4, 15));
    EXPECT_EQ(stored(1, "DATUM2").toDate(), QDate(2026, 5, 1));
    EXPECT_EQ(stored(1, "BETRAG").toDecimal().units(), 250075);
    EXPECT_EQ(stored(1, "TAGE").toInt(), 45);
    EXPECT_EQ(stored(2, "NAME").toString(), "Beta neu");
    EXPECT_EQ(stored(2, "ART").toString(), "Regie");

    // Emptied fields store no value; an empty date edit is no date.
    retype(betrag, "");
    retype(datum, "");
    datum2->setFocus();
    datum2->selectAll();
    QTest::keyClick(datum2, Qt::Key_Delete);
    EXPECT_TRUE(rb.value("DATUM2").isNull());
    ASSERT_TRUE(rb.save());
    EXPECT_TRUE(stored(1, "BETRAG").isNull());
    EXPECT_TRUE(stored(1, "DATUM").isNull());
    EXPECT_TRUE(stored(1, "DATUM2").isNull());
}

// The dataset still holds TAGE 30 and the old INFO when it saves. Both columns keep the other
// workstation's values because the save touches only the columns that were typed into; writing the
// whole row back would undo the 60.
TEST_F(RecordBindingTest, AChangeOfAnotherColumnMeanwhileSurvivesBesideTheTypedOne)
{
    ASSERT_TRUE(rb.loadByKey(1));
    retype(name, "Alpha AG");
    other("UPDATE T_BIND SET TAGE = 60, INFO = 'von drüben' WHERE ID = 1");
    ASSERT_TRUE(rb.save());
    EXPECT_EQ(stored(1, "TAGE").toInt(), 60);
    EXPECT_EQ(stored(1, "NAME").toString(), "Alpha AG");
    EXPECT_EQ(stored(1, "INFO").toString(), "von drüben");
}

// The save compares NAME with the value it was read as: Alpha was read, Alpha GmbH is stored, so
// the save is refused and the message shown. The refusal also brings the fields not typed into up
// to date, here TAGE from 30 to 60. From then on the new stored row is the one compared with,
// which is why the same save passes the second time.
TEST_F(RecordBindingTest, TheSameColumnChangedMeanwhileGivesX3AndKeepsTheTypedValues)
{
    ASSERT_TRUE(rb.loadByKey(1));
    retype(name, "Alpha AG");
    retype(betrag, "99.95");
    other("UPDATE T_BIND SET NAME = 'Alpha GmbH', TAGE = 60 WHERE ID = 1");
    EXPECT_FALSE(rb.save());
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(stored(1, "NAME").toString(), "Alpha GmbH");
    EXPECT_EQ(name->text(), "Alpha AG");
    EXPECT_EQ(betrag->text(), "99.95");
    EXPECT_EQ(tage->text(), "60");                              // the other columns show the row as it now is
    EXPECT_TRUE(rb.isModified());
    // A second save writes the typed values knowingly, beside the other workstation's change.
    ASSERT_TRUE(rb.save());
    EXPECT_EQ(stored(1, "NAME").toString(), "Alpha AG");
    EXPECT_EQ(stored(1, "BETRAG").toDecimal().units(), 9995);
    EXPECT_EQ(stored(1, "TAGE").toInt(), 60);
}

TEST_F(RecordBindingTest, ARowHeldByAnotherWorkstationGivesX3AndTheTypedValuesStay)
{
    ASSERT_TRUE(rb.loadByKey(1));
    retype(name, "Alpha AG");
    QTest::keyClick(aktiv, Qt::Key_Space);
    // The update stays uncommitted, so the row is locked for others. It touches TAGE, which is not
    // among the typed columns: the conflict comes from the row being held, not from a changed
    // value.
    zdb::Transaction holder(*db);                               // another workstation editing the row
    zdb::execute(holder, "UPDATE T_BIND SET TAGE = 61 WHERE ID = 1");

    EXPECT_FALSE(rb.save());
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(name->text(), "Alpha AG");
    EXPECT_FALSE(aktiv->isChecked());
    EXPECT_TRUE(rb.isModified());
    holder.rollback();
    EXPECT_EQ(stored(1, "NAME").toString(), "Alpha");

    // The workstation gave the row up: the same edits are saved now.
    MsgBox::clearShown();
    ASSERT_TRUE(rb.save());
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(stored(1, "NAME").toString(), "Alpha AG");
    EXPECT_EQ(stored(1, "AKTIV").toString(), "F");
    EXPECT_EQ(stored(1, "TAGE").toInt(), 30);
    EXPECT_FALSE(rb.isModified());
}

TEST_F(RecordBindingTest, ARowDeletedMeanwhileIsNotSavedAndThenShowsAsGone)
{
    ASSERT_TRUE(rb.loadByKey(1));
    retype(name, "Alpha AG");
    other("DELETE FROM T_BIND WHERE ID = 1");
    EXPECT_FALSE(rb.save());
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    {
        // Row 1 no longer exists, so the search goes by the typed name: it would also find the
        // text if the save had inserted a new row or hit another one.
        zdb::Transaction tr(*db);
        EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM T_BIND WHERE NAME = 'Alpha AG'").toInt(), 0);
    }
    EXPECT_EQ(stored(2, "NAME").toString(), "Beta");

    // The dataset dropped the vanished row; giving up the edit shows the record as gone and
    // nothing can be typed.
    rb.cancel();
    EXPECT_FALSE(rb.hasRecord());
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_FALSE(rb.isModified());
    EXPECT_FALSE(ds->hasPendingUpdates());
    EXPECT_FALSE(rb.loadByKey(1));
    EXPECT_TRUE(rb.loadByKey(2));
    EXPECT_EQ(name->text(), "Beta");
}

TEST_F(RecordBindingTest, CancelPutsTheStoredValuesBack)
{
    ASSERT_TRUE(rb.loadByKey(1));
    typeAll();
    ASSERT_TRUE(rb.isModified());
    rb.cancel();
    EXPECT_FALSE(rb.isModified());
    EXPECT_EQ(name->text(), "Alpha");
    EXPECT_EQ(info->toPlainText(), "Zeile 1");
    EXPECT_EQ(status->currentText(), "Offen");
    EXPECT_EQ(art->currentText(), "Pauschal");
    EXPECT_TRUE(aktiv->isChecked());
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(datum->text(), "01.03.2026");
    EXPECT_EQ(betrag->text(), "1234.50");
    EXPECT_EQ(tage->text(), "30");
    EXPECT_TRUE(rb.changes().isEmpty());
    // Nothing of the cancelled edit is left for a later save.
    other("UPDATE T_BIND SET TAGE = 60 WHERE ID = 1");
    // With no changes left, save succeeds and TAGE stays at 60; a leftover 45 from typeAll would
    // have replaced it.
    ASSERT_TRUE(rb.save());
    EXPECT_FALSE(ds->hasPendingUpdates());
    EXPECT_EQ(stored(1, "NAME").toString(), "Alpha");
    EXPECT_EQ(stored(1, "TAGE").toInt(), 60);

    // After a failed save, cancel reads the record as it is now stored.
    retype(name, "Alpha AG");
    // The held row makes the save fail; committing before the cancel makes 62 the stored value
    // that cancel then has to show. The typed name is dropped, so Alpha comes back.
    zdb::Transaction holder(*db);
    zdb::execute(holder, "UPDATE T_BIND SET TAGE = 62 WHERE ID = 1");
    EXPECT_FALSE(rb.save());
    holder.commit();
    rb.cancel();
    EXPECT_EQ(name->text(), "Alpha");
    EXPECT_EQ(tage->text(), "62");
    EXPECT_FALSE(rb.isModified());
    EXPECT_FALSE(ds->hasPendingUpdates());
}

// In the X3 case the save meets a changed NAME it has not seen. Here refresh fetches the row first
// and reload takes Alpha GmbH as the old value while Alpha AG stays in the field, so the save
// finds no conflict and overwrites it. The binding reads from the dataset, so refresh has to come
// before reload.
TEST_F(RecordBindingTest, AReloadShowsTheStoredRowAndKeepsWhatWasTyped)
{
    ASSERT_TRUE(rb.loadByKey(1));
    retype(name, "Alpha AG");
    other("UPDATE T_BIND SET TAGE = 60, NAME = 'Alpha GmbH' WHERE ID = 1");
    ds->refresh();
    rb.reload();
    EXPECT_EQ(name->text(), "Alpha AG");
    EXPECT_EQ(tage->text(), "60");
    ASSERT_EQ(rb.changes().size(), 1);
    EXPECT_EQ(rb.changes().at(0).oldValue.toString(), "Alpha GmbH");
    ASSERT_TRUE(rb.save());
    EXPECT_EQ(stored(1, "NAME").toString(), "Alpha AG");
    EXPECT_EQ(stored(1, "TAGE").toInt(), 60);
}

// Each bad entry is met twice: when it ends with Return and again when save is tried. Both give
// the same message, and the text stays in the field. In 1.234 the point is the decimal sign, so it
// has three places and is not a thousand and more; 99999999999 is beyond 2147483647, the largest
// 32-bit integer.
TEST_F(RecordBindingTest, BadDatesAndNumbersAreRefusedWhereTheyAreTyped)
{
    ASSERT_TRUE(rb.loadByKey(1));
    struct Fall { QLineEdit* edit; const char* typed; const char* message; };
    const Fall faelle[] = {
        {datum, "31.02.2026", "(Meldung X-97) <31.02.2026> ist kein gültiges Datumsformat !"},   // no such day
        {datum, "1.13.26", "(Meldung X-97) <1.13.26> ist kein gültiges Datumsformat !"},         // no such month
        {datum2, "heute", "(Meldung X-97) <heute> ist kein gültiges Datumsformat !"},            // told by the binding alone
        {betrag, "12,3x", "'12,3x' ist kein gültiger Gleitkommawert."},
        {betrag, "1.234", "'1.234' hat mehr als 2 Nachkommastellen."},      // would be rounded away unseen
        {tage, "4.5", "'4.5' ist kein gültiger Integerwert."},
        {tage, "99999999999", "'99999999999' ist kein gültiger Integerwert."}, // beyond an INTEGER column
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typed);
        MsgBox::clearShown();
        retype(f.edit, f.typed);
        QTest::keyClick(f.edit, Qt::Key_Return);                // the entry ends here
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{QString::fromUtf8(f.message)});
        EXPECT_EQ(f.edit->text(), QString::fromUtf8(f.typed));   // left as typed, to be mended
        // Saving is refused with the same message, and nothing is written.
        MsgBox::clearShown();
        EXPECT_FALSE(rb.save());
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{QString::fromUtf8(f.message)});
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f.edit);
        // Puts the stored value back, so that the next case does not meet this one's bad entry in
        // its own save.
        rb.cancel();
    }
    EXPECT_EQ(stored(1, "DATUM").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(stored(1, "BETRAG").toDecimal().units(), 123450);
    EXPECT_EQ(stored(1, "TAGE").toInt(), 30);
}

// Index -1 means that no list entry fits the stored 7. Showing an empty box must not count as
// choosing nothing: the save of NAME leaves 7 and Alt in place, and NULL columns stay NULL instead
// of becoming empty text.
TEST_F(RecordBindingTest, AKeyTheListDoesNotOfferIsKeptAndReadOnlyFieldsTakeNoInput)
{
    other("UPDATE T_BIND SET STATUS = 7, ART = 'Alt' WHERE ID = 2");   // no longer in the lists
    ASSERT_TRUE(rb.loadByKey(2));
    EXPECT_EQ(status->currentIndex(), -1);
    EXPECT_TRUE(info->toPlainText().isEmpty());
    EXPECT_TRUE(datum->text().isEmpty());
    EXPECT_FALSE(aktiv->isChecked());
    retype(name, "Beta AG");
    ASSERT_TRUE(rb.save());
    EXPECT_EQ(stored(2, "STATUS").toInt(), 7);
    EXPECT_EQ(stored(2, "ART").toString(), "Alt");
    EXPECT_TRUE(stored(2, "INFO").isNull());
    EXPECT_TRUE(stored(2, "DATUM").isNull());
    EXPECT_EQ(stored(2, "AKTIV").toString(), "F");

    rb.setReadOnly(true);
    QSignalSpy modified(&rb, &RecordBinding::modifiedChanged);
    QTest::keyClicks(name, "xyz");
    QTest::keyClicks(info, "xyz");
    QTest::keyClick(aktiv, Qt::Key_Space);
    QTest::keyClick(status, Qt::Key_Down);
    EXPECT_EQ(name->text(), "Beta AG");
    EXPECT_TRUE(info->toPlainText().isEmpty());
    EXPECT_FALSE(aktiv->isChecked());
    EXPECT_FALSE(status->isEnabled());
    EXPECT_FALSE(rb.isModified());
    EXPECT_TRUE(modified.isEmpty());
    rb.setReadOnly(false);
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_TRUE(status->isEnabled());
}

TEST_F(RecordBindingTest, ANewRowIsSavedWithWhatWasTyped)
{
    ds->append();
    // No field is bound to ID, so the key is put into the dataset itself, before load takes the
    // appended row as the record shown. A new row counts as modified with nothing typed, since it
    // still has to be written.
    ds->setField("ID", 3);
    rb.load();
    EXPECT_TRUE(rb.isModified());
    retype(name, "Gamma");
    retype(betrag, "0.05");
    ASSERT_TRUE(rb.save());
    EXPECT_EQ(stored(3, "NAME").toString(), "Gamma");
    EXPECT_EQ(stored(3, "BETRAG").toDecimal().units(), 5);
    EXPECT_EQ(rb.key().toInt(), 3);

    // A new row given up leaves nothing behind.
    ds->append();
    ds->setField("ID", 4);
    rb.load();
    retype(name, "Delta");
    rb.cancel();
    EXPECT_FALSE(rb.isModified());
    // Saves the dataset past the binding: an appended row 4 that cancel had left pending would be
    // written now.
    ASSERT_TRUE(DM1->Save(*ds));
    EXPECT_TRUE(stored(4, "NAME").isNull());
}

} // namespace

// Each case types over what is stored at that moment: an accepted date is saved and becomes the
// stored one for the next case, a refused one is dropped by cancel. The value read, the ok flag
// and the number of messages are checked together, and a refused entry must also block the save.
TEST_F(RecordBindingTest, EveryFormOfADateReadsInABoundDateFieldAsTheDateKindReadsIt)
{
    ASSERT_TRUE(rb.loadByKey(1));
    for (const DateCase& c : DateCases()) {
        SCOPED_TRACE(c.typed);
        MsgBox::clearShown();
        // Typed over the stored date, the whole of it selected.
        datum2->setFocus();
        datum2->selectAll();
        QTest::keyClicks(datum2, c.typed);
        // keyClicks types nothing for an empty text, so the selected date has to be deleted by
        // key.
        if (QString(c.typed).isEmpty()) QTest::keyClick(datum2, Qt::Key_Delete);
        QTest::keyClick(datum2, Qt::Key_Return);
        QApplication::processEvents();
        bool ok = false;
        EXPECT_EQ(rb.field("DATUM2")->read(&ok).toDate(), c.date);
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(MsgBox::shownTexts().size(), c.accepted ? 0 : 1);   // told once, by the binding
        if (!c.accepted) {
            EXPECT_FALSE(rb.save());
        } else {
            ASSERT_TRUE(rb.save());
            EXPECT_EQ(stored(1, "DATUM2").toDate(), c.date);
        }
        rb.cancel();
    }
}

// A row written before its kind refused such values (an older version's negative amount): the
// field shows it, showing is no change, a save of other fields writes them and leaves it as it
// is; typed over, it is checked as any typed value.
TEST_F(RecordBindingTest, AStoredValueTheKindRefusesIsShownAndIsNoChangeUntilTypedOver)
{
    other("UPDATE T_BIND SET BETRAG = -5 WHERE ID = 1");
    RecordBinding eigen;
    QLineEdit nameEdit, betragEdit;
    eigen.setDataSet(ds.get());
    eigen.setSaver([](zdb::DataSet& d) { return DM1->Save(d); });
    eigen.bindText(&nameEdit, "NAME", 40);
    eigen.bindKind(&betragEdit, "BETRAG", ValueKind::amountNotNegative(2, 12));
    ASSERT_TRUE(eigen.loadByKey(1));
    EXPECT_EQ(Decimal::parse(betragEdit.text()).toString(), "-5.00");
    EXPECT_FALSE(eigen.isModified()) << "showing is no change";
    nameEdit.setText("Alpha neu");
    MsgBox::clearShown();
    // Only NAME has changed, so -5.00 does not block the save and stays as -500 units.
    EXPECT_TRUE(eigen.save());
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(stored(1, "NAME").toString(), "Alpha neu");
    EXPECT_EQ(stored(1, "BETRAG").toDecimal().units(), -500);

    betragEdit.setText("-6");
    // -6 is refused though the stored -5 is just as negative: it was typed, so it is checked. The
    // 7 that follows passes and is stored as 700 units.
    EXPECT_FALSE(eigen.save()) << "typed over, refused as typed";
    EXPECT_EQ(stored(1, "BETRAG").toDecimal().units(), -500);
    betragEdit.setText("7");
    EXPECT_TRUE(eigen.save());
    EXPECT_EQ(stored(1, "BETRAG").toDecimal().units(), 700);
}
