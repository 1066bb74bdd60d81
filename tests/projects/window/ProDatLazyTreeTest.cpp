// The project tree is built customer by customer: at the opening only the customers; a
// customer's order folder, projects and pages when it is first expanded, selected or searched.
// What the user sees and does stays as with the whole tree built at once.
#include "ProWindowSupport.h"
#include "platform/LineFile.h"
#include "support/TreeSupport.h"
#include <QtWidgets/QTreeWidgetItemIterator>

using K = TProDatDlg;

namespace {

class ProLazyTreeTest : public ProWindowTest {
protected:
    void SetUp() override
    {
        ProWindowTest::SetUp();
        rows->kunde(1, "Alpha AG", 10);
        rows->kunde(2, "Beta AG", 11);
        rows->kunde(3, "Leer AG", 12);
        rows->projekt(1, 1, 26001, "Umbau");
        rows->projekt(2, 1, 26002, "Neubau");
        rows->projekt(3, 2, 26003, "Sanierung");
        rows->projekt(4, 2, 26004, "Abgeschlossen", 5);
        rows->dienstleistung(1, 1);
    }
    // The nodes that exist in the tree, without building any (FindNode would build).
    static int gebaut(TProDatDlg* d)
    {
        int n = 0;
        for (QTreeWidgetItemIterator it(d->TV1); *it; ++it) ++n;
        return n;
    }
    // A customer's node as the tree holds it, without building it.
    static QTreeWidgetItem* kunde(TProDatDlg* d, const QString& name)
    {
        QTreeWidgetItem* root = d->TV1->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name) return root->child(i);
        return nullptr;
    }
    // One click on the expand mark left of a node's row.
    static void klickeAufPfeil(QTreeWidget* tv, QTreeWidgetItem* n)
    {
        tv->scrollToItem(n);
        QCoreApplication::processEvents();
        const QRect r = tv->visualItemRect(n);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, QPoint(r.left() - tv->indentation() / 2, r.center().y()));
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    void schreibeZustand(const QString& zeile)
    {
        const QString datei = ProDatStore::ZustandsDatei(PfadDB, AktPwPerNr);
        QDir().mkpath(QFileInfo(datei).absolutePath());
        ASSERT_TRUE(LineFile::write(datei, {zeile}));
    }
};

} // namespace

TEST_F(ProLazyTreeTest, TheOpeningBuildsTheCustomersAndACustomersNodesFollowItsFirstExpansionOrSelection)
{
    ASSERT_TRUE(loginAdmin());
    form->show();
    TProDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    ShowForClicks(d);
    // The root and the two customers with open projects; each shows its expand mark.
    EXPECT_EQ(children(d->TV1->topLevelItem(0)), (QStringList{"Alpha AG", "Beta AG"}));
    EXPECT_EQ(gebaut(d), 3);
    QTreeWidgetItem* alpha = kunde(d, "Alpha AG");
    QTreeWidgetItem* beta = kunde(d, "Beta AG");
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(alpha->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // A click on Alpha's mark: its folder, projects and pages as before; the selection stays.
    klickeAufPfeil(d->TV1, alpha);
    EXPECT_TRUE(alpha->isExpanded());
    EXPECT_EQ(children(alpha), QStringList{"Aufträge"});
    EXPECT_EQ(children(alpha->child(0)),
              (QStringList{TDBPro::ErstelleProNr(26001) + " Umbau", TDBPro::ErstelleProNr(26002) + " Neubau"}));
    EXPECT_EQ(children(alpha->child(0)->child(0)),
              (QStringList{"Kostenstruktur", "Zahlungsplan", "Kostenübersicht", "Restkost. Dienstl."}));
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KRoot);
    EXPECT_EQ(beta->childCount(), 0);
    // Collapsed and expanded again: built once.
    klickeAufPfeil(d->TV1, alpha);
    klickeAufPfeil(d->TV1, alpha);
    EXPECT_EQ(alpha->childCount(), 1);
    EXPECT_EQ(alpha->child(0)->childCount(), 2);

    // A click on Beta selects it: its page shows, its nodes are there, "Neuer Auftrag" is for
    // customers without projects only.
    ASSERT_TRUE(ClickNode(d->TV1, beta));
    EXPECT_EQ(d->TV1->currentItem(), beta);
    EXPECT_EQ(d->EdKnrFirma->text(), "Beta AG");
    EXPECT_EQ(children(beta->child(0)), QStringList{TDBPro::ErstelleProNr(26003) + " Sanierung"});
    d->PmTreePopup();
    EXPECT_FALSE(d->PmNeuerAuftrag->isEnabled());
    EXPECT_TRUE(d->PmKundeLoeschen->isEnabled());

    // The filters build the tree anew, customer by customer again: the closed project appears
    // once Beta is shown, the customer without projects has no mark.
    d->BtnOAuftraege->trigger();
    d->BtnOKunden->trigger();
    EXPECT_EQ(children(d->TV1->topLevelItem(0)), (QStringList{"Alpha AG", "Beta AG", "Leer AG"}));
    EXPECT_EQ(gebaut(d), 4);
    EXPECT_NE(kunde(d, "Leer AG")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    beta = kunde(d, "Beta AG");
    klickeAufPfeil(d->TV1, beta);
    ASSERT_EQ(beta->childCount(), 1);
    EXPECT_EQ(children(beta->child(0)), (QStringList{TDBPro::ErstelleProNr(26003) + " Sanierung",
                                                     TDBPro::ErstelleProNr(26004) + " Abgeschlossen"}));
    // "Neuer Auftrag" on the customer without projects gives it its folder.
    QTreeWidgetItem* leer = kunde(d, "Leer AG");
    ASSERT_TRUE(ClickNode(d->TV1, leer));
    d->PmTreePopup();
    EXPECT_TRUE(d->PmNeuerAuftrag->isEnabled());
}

TEST_F(ProLazyTreeTest, SearchFindsAProjectOfACustomerNeverExpanded)
{
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* beta = kunde(d, "Beta AG");
    ASSERT_EQ(beta->childCount(), 0);
    answerDialogs({[](QDialog& dlg) {
        auto& s = dynamic_cast<TProSuchDlg&>(dlg);
        s.Ed1->setText("6003");
        s.BtnOk->click();
        return s.result();
    }});
    d->BtnSuchen->trigger();
    QTreeWidgetItem* n = d->TV1->currentItem();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(K::NodeKind(n), K::KProjekt);
    EXPECT_EQ(K::NodeData(n), 3);
    EXPECT_EQ(n->parent()->parent(), beta);
    EXPECT_EQ(d->ProId, 3);
    // Alpha was not needed and is still waiting.
    EXPECT_EQ(kunde(d, "Alpha AG")->childCount(), 0);

    // A closed project is not in the tree while the filter hides it, built or not.
    MsgBox::clearShown();
    answerDialogs({[](QDialog& dlg) {
        auto& s = dynamic_cast<TProSuchDlg&>(dlg);
        s.Ed1->setText("6004");
        s.BtnOk->click();
        return s.result();
    }});
    d->BtnSuchen->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(26, "26004")});
    EXPECT_EQ(d->TV1->currentItem(), n);
}

TEST_F(ProLazyTreeTest, TheStateFileBringsBackANodeOfACustomerNeverExpanded)
{
    ASSERT_TRUE(loginAdmin());
    using Z = ProDatStore::Zustand;
    struct Fall { Z z; int kind, data; const char* warum; };
    const Fall faelle[] = {
        {{Z::Seite, 3, K::KKostenuebersicht}, K::KKostenuebersicht, 3, "a page of Beta's project"},
        {{Z::Projekt, 2, 0}, K::KProjekt, 2, "Alpha's second project"},
        {{Z::Ordner, 2, 0}, K::KOrdner, 2, "Beta's order folder"},
        {{Z::Kunde, 1, 0}, K::KKunde, 1, "a customer"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        schreibeZustand(ProDatStore::ZustandsZeile(f.z));
        TProDatDlg* d = open();
        ASSERT_NE(d, nullptr);
        QTreeWidgetItem* n = d->TV1->currentItem();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(K::NodeKind(n), f.kind);
        EXPECT_EQ(K::NodeData(n), f.data);
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) EXPECT_TRUE(p->isExpanded());
        // Closing writes the same line again.
        ASSERT_TRUE(closeWindow(d));
        EXPECT_EQ(LineFile::read(ProDatStore::ZustandsDatei(PfadDB, AktPwPerNr)), QStringList{ProDatStore::ZustandsZeile(f.z)});
    }
    // A line that names a project the tree does not show: the root, as with no line.
    schreibeZustand(ProDatStore::ZustandsZeile({Z::Projekt, 4, 0}));
    TProDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KRoot);
}
