#pragma once
// The project window's pages of orders, planned services and external costs on a fresh database:
// a customer with projects and positions, employees with rates and companies; helpers that act
// as the user does on these pages.
#include "projects/window/ProWindowSupport.h"
#include "projects/orders/HwkSchDialog.h"
#include "projects/orders/ProDlkStore.h"
#include "projects/orders/ProDlkFrame.h"
#include "projects/orders/ProHwkFrame.h"
#include "projects/orders/ProTplFrame.h"
#include "projects/orders/ProTplStore.h"
#include "projects/orders/TplNeuDialog.h"
#include "projects/window/KonAusDialog.h"
#include "support/GridSupport.h"
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

using K = TProDatDlg;

class OrdersTest : public ProWindowTest {
protected:
    // Customer 1 with project 1 (26001, open) and project 2 (26002, open) and 3 (26003, closed).
    // Project 1: positions 11 "100", 12 "200" (external costs, 'F'), 13 "300" (services, 'T',
    // rate 1 = 120.00); project 2: position 21 "100" ('F'); project 3: 31 "100" ('F').
    // Employees 1 "Meier" (rate 2 = 80.00) and 2 "Huber" (rate none). Companies 1 and 2.
    void daten()
    {
        rows->kunde(1, "Beta AG", 110);
        rows->projekt(1, 1, 26001, "Neubau");
        rows->projekt(2, 1, 26002, "Umbau");
        rows->projekt(3, 1, 26003, "Altbau", 5);
        rows->sql("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (1, 'Ingenieur', 120.00)");
        rows->sql("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (2, 'Zeichner', 80.00)");
        auto pos = [&](int id, int pro, const char* p, const char* bez, const char* dl, const zdb::Value& sts) {
            rows->sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_STSID) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {id, pro, QString(p), QString(bez), QString(dl), sts});
        };
        pos(11, 1, "100", "Material", "F", {});
        pos(12, 1, "200", "Fremdarbeit", "F", {});
        pos(13, 1, "300", "Planung", "T", 1);
        pos(14, 1, "400", "Bauleitung", "T", {});
        pos(21, 2, "100", "Material", "F", {});
        pos(31, 3, "100", "Material", "F", {});
        rows->sql("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_STSID, MAB_AKTIV) VALUES (1, 'Meier', 2, '1')");
        rows->sql("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_AKTIV) VALUES (2, 'Huber', '1')");
        rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_ORT) VALUES (1, 'Holz AG', 'Bern')");
        rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_ORT) VALUES (2, 'Stahl GmbH', 'Thun')");
        rows->sql("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME) VALUES (5, 2, 'Frau Roth')");
        rows->sql("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME) VALUES (6, 2, 'Herr Gut')");
    }

    template <class F> static F* frame(TProDatDlg* d, int seite)
    {
        auto* f = dynamic_cast<F*>(d->Frame(seite));
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Opens the window on a page node of project 1 (the node is added when the tree has none).
    TProDatDlg* openPage(int proId, int kind)
    {
        form->show();
        TProDatDlg* d = open();
        if (!d) return nullptr;
        QTreeWidgetItem* p = d->FindNode(K::KProjekt, proId);
        EXPECT_NE(p, nullptr);
        if (!p) return d;
        if (!K::FindChild(p, kind)) {
            d->SelectNode(p);
            if (kind == K::KDienstleistungen) fromPopup(d, d->PmNeueDienstleistungen);
            if (kind == K::KExterneKosten) fromPopup(d, d->PmNeueKosten);
        }
        d->SelectNode(K::FindChild(p, kind));
        return d;
    }

    static void typeMemo(QPlainTextEdit* m, const QString& text)
    {
        m->setFocus();
        m->selectAll();
        QTest::keyClick(m, Qt::Key_Delete);
        QTest::keyClicks(m, text);
    }
    static void chooseKey(QComboBox* cb, int key)
    {
        const int i = cb->findData(key);
        ASSERT_GE(i, 0) << key;
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    }
    // A row of a list clicked by the user.
    static void click(StringGrid* g, int row) { g->setCurrentCell(row, 0); }
    static int rowOf(StringGrid* g, int col, const QString& text)
    {
        for (int r = 1; r < g->rowCount(); ++r)
            if (!g->isRowHidden(r) && g->cell(col, r).trimmed() == text) return r;
        return -1;
    }
    // The new-order dialog: name and date typed, "Übernehmen".
    static std::function<int(QDialog&)> neuerAuftrag(const QString& name, const QString& datum)
    {
        return [=](QDialog& dlg) {
            auto& d = dynamic_cast<TTplNeuDlg&>(dlg);
            d.show();
            QTest::keyClicks(d.TplEd1, name);
            QTest::keyClicks(d.TplEd2, datum);
            d.BtnUebernehmen->click();
            d.hide();
            return d.result();
        };
    }
    // The company picker: the first row of the company double-clicked.
    static std::function<int(QDialog&)> lieferant(int konId)
    {
        return [=](QDialog& dlg) {
            auto& d = dynamic_cast<TKonAusDlg&>(dlg);
            d.show();
            for (int r = 1; r < d.Sg1->rowCount(); ++r)
                if (d.Sg1->cellInt(8, r) == konId) {
                    d.Sg1DblClick(r);
                    break;
                }
            d.hide();
            return d.result();
        };
    }
    QString text(const QString& sql, const std::vector<zdb::Value>& p = {}) { return rows->value(sql, p).toString(); }
};
