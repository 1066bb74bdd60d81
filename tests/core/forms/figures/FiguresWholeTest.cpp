// Every number the program shows, seen as a user sees it on the demo firm: every window of the
// navigation bar maximised in the maximised main window, every page of its tree, the dialogs the
// bar opens and those that the tool bars and buttons of a window or page open. A field or label whose number is wider than the room it has on screen fails, named
// by window, page, field and text; a grid cell too narrow for its number must show that it is
// cut ("…"). CTest runs this once per screen (1280x800 and 1600x1000, the offscreen platform's
// screen from a configuration file).
#include "accounting/debtors/DebDatStore.h"
#include "accounting/figures/UmsDatStore.h"
#include "accounting/payroll/LonDatStore.h"
#include "core/app/NavBar.h"
#include "core/data/DmKonDb.h"
#include "core/data/DmProDb.h"
#include "support/FigureSupport.h"
#include "timerecording/absences/AbsenceSupport.h"
#include "support/DemoFirmSupport.h"
#include "timerecording/parttime/StdAbrDialog.h"
#include "accounting/accrual/AbgDatDialog.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtGui/QScreen>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeWidget>
#include <set>

namespace {

// The windows of the navigation bar. A tree window's pages are each visited up to `jeSeite` times
// (the first nodes of a kind can be empty); `zuerst`: the nodes whose text starts so come first
// (the demo's project with a payment plan, orders and costs). `bekannt`: failures of this
// window reported but not counted, for a window rebuilt elsewhere at the moment (empty: none).
// `knoepfe`: the tool bar actions and buttons (names, or the start of names) that open a dialog,
// clicked once each where the window or a visited page shows them enabled; `inDialogen`: the
// buttons so clicked in the dialogs these open (a dialog opened from a dialog).
struct Fenster {
    int nr;
    const char* name;
    int jeSeite;
    const char* zuerst;
    const char* bekannt;
    QStringList knoepfe = {};
    QStringList inDialogen = {};
};

const Fenster fenster[] = {
    {7, "Adresskartei", 0, nullptr, nullptr},
    {10, "Kunden- / Projektdaten", 6, "24001", nullptr, {"PmSchieben"}},
    {12, "Zeiterfassung", 0, nullptr, nullptr},
    {22, "Zentr. Zeiterfassung", 0, nullptr, nullptr},
    {13, "Projektkostenübersicht", 0, nullptr, nullptr},
    {41, "Leistungsbezüge bei Lieferanten", 0, nullptr, nullptr},
    {23, "Auslastungsstatistik", 0, nullptr, nullptr},
    {16, "Geschäftseckdaten", 0, nullptr, nullptr, {"BtnDrucken"}},
    {9, "Kundenumsätze", 0, nullptr, nullptr, {"MnuStatistikDrucken"}},
    {27, "Allgemeine Definitionen", 3, nullptr, nullptr},
    {6, "Mitarbeiter / Kostenstellen", 6, nullptr, nullptr, {"BtnSetzen"}, {"BtnRechner"}},
    {14, "Mitarbeiterabsenzen", 0, nullptr, nullptr},
    {19, "Prüfen der Zeiterfassung", 0, nullptr, nullptr},
    {25, "Feiertagskalender", 0, nullptr, nullptr},
    {21, "Stunden verbuchen", 0, nullptr, nullptr},
    {15, "Debitorenliste", 0, nullptr, nullptr, {"BtnFilter", "BtnStatistik", "BtnSuchen", "BtnDrucken"}},
    {40, "Stundenabrechnung Teilzeit", 0, nullptr, nullptr},
    {17, "Überzeit abrechnen", 0, nullptr, nullptr},
    {33, "Lohnbuchhaltung", 8, nullptr, nullptr, {"BtnDrucken"}},
    {29, "Zahlungen erfassen", 0, nullptr, nullptr},
    {20, "Abgrenzung Dienstleistungen", 0, nullptr, nullptr},
    {18, "Offene Abrechnungen", 0, nullptr, nullptr},
    {3, "Benutzer / Gruppen", 3, nullptr, nullptr},
    {5, "Systemeinstellungen", 0, nullptr, nullptr},
};

void ruhe()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class FiguresWholeTest : public AbsenceTest {
protected:
    void SetUp() override
    {
        AbsenceTest::SetUp();
        heute = QDate::currentDate();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        QLocale::setDefault(MFormat);
        DBPro = new TDBPro(*dm);
        DBKon = new TDBKon(*dm);
        ASSERT_TRUE(MakeDemoFirm(*db, *dm, *DBPro, heute));
        AktPwPerNr = "1001";
        AutoSichern = false;
        form->showMaximized();
        ruhe();
    }
    void TearDown() override
    {
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        delete DBPro;
        DBPro = nullptr;
        delete DBKon;
        DBKon = nullptr;
        AbsenceTest::TearDown();
    }

    // Every number shown in w and its children, as far as they are visible.
    void pruefe(QWidget* w, const QString& wo)
    {
        ruhe();
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            if (!e->isVisible() || e->width() <= 0 || !figures::isNumber(e->text())) continue;
            // A grid's cell editor is the grid's.
            if (qobject_cast<QAbstractItemView*>(e->parentWidget() ? e->parentWidget()->parentWidget() : nullptr))
                continue;
            if (const int fehlt = figures::missingPixels(e))
                melde(wo, e, e->text(), fehlt);
        }
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->wordWrap() || Qt::mightBeRichText(l->text())) continue;
            if (!figures::isNumber(l->text()) && !figures::holdsNumber(l->text())) continue;
            if (const int fehlt = figures::missingPixels(l)) melde(wo, l, l->text(), fehlt);
        }
        for (StringGrid* g : w->findChildren<StringGrid*>()) {
            if (!g->isVisible()) continue;
            pruefeGitter(g, wo);
        }
        ++gesehen;
    }

    // Clicks, once each, the enabled actions and buttons of w named in the window's list; the
    // dialogs they open are checked where they are shown (TMainForm::ExecModal).
    void klicke(QWidget* w, bool dialog = false)
    {
        if (!aktuell) return;
        for (const QString& name : dialog ? aktuell->inDialogen : aktuell->knoepfe) {
            for (QAction* a : w->findChildren<QAction*>()) {
                if (!a->objectName().startsWith(name) || !a->isEnabled()) continue;
                if (!geklickt.insert(a).second) continue;
                a->trigger();
                ruhe();
                MsgBox::clearShown();
            }
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                if (!b->objectName().startsWith(name) || !b->isVisible() || !b->isEnabled()) continue;
                if (!geklickt.insert(b).second) continue;
                QTest::mouseClick(b, Qt::LeftButton);
                ruhe();
                MsgBox::clearShown();
            }
        }
    }

    void pruefeGitter(StringGrid* g, const QString& wo)
    {
        const QRect sicht = g->viewport()->rect();
        const int rand = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        for (int r = g->fixedRows(); r < g->rowCount(); ++r) {
            if (g->isRowHidden(r)) continue;
            const int y = g->rowViewportPosition(r);
            if (y > sicht.bottom()) break;
            if (y + g->rowHeight(r) < 0) continue;
            for (int c = 0; c < g->colCount(); ++c) {
                if (g->isColumnHidden(c) || g->colWidth(c) <= 0) continue;
                const QString text = g->cell(c, r);
                if (!figures::isNumber(text)) continue;
                QFont f = g->font();
                if (QTableWidgetItem* it = g->item(r, c)) f = it->font();
                const int frei = g->colWidth(c) - 2 * rand;
                if (QFontMetrics(f).horizontalAdvance(text) <= frei) continue;
                // Cut: it must say so, with "…" and the whole value in its tool tip.
                if (g->textElideMode() == Qt::ElideNone || g->wordWrap())
                    fehler << QString("%1: grid %2 cell (%3,%4) \"%5\" cut without \"…\"")
                                  .arg(wo, g->objectName()).arg(c).arg(r).arg(text);
            }
        }
    }

    void melde(const QString& wo, QWidget* w, const QString& text, int fehlt)
    {
        QString name = w->objectName();
        for (QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
            if (!p->objectName().isEmpty()) name = "(in " + p->objectName() + ")";
        (bekannt ? bekannteFehler : fehler)
            << QString("%1: %2 \"%3\" lacks %4 px (width %5)").arg(wo, name, text).arg(fehlt).arg(w->width());
    }

    // Visits the nodes of a tree window: each page of its stack up to jeSeite times.
    void besucheBaum(QWidget* w, const Fenster& f)
    {
        auto* tv = w->findChild<QTreeWidget*>("TV1");
        auto* pc = w->findChild<QStackedWidget*>("PC1");
        if (!tv || !pc) return;
        std::map<QWidget*, int> besuche;
        std::vector<QTreeWidgetItem*> offen;
        for (int i = tv->topLevelItemCount() - 1; i >= 0; --i) offen.push_back(tv->topLevelItem(i));
        auto vorne = [&](std::vector<QTreeWidgetItem*>& v) {
            if (!f.zuerst) return;
            std::stable_partition(v.begin(), v.end(), [&](QTreeWidgetItem* n) { return !n->text(0).startsWith(f.zuerst); });
        };
        vorne(offen);
        int knoten = 0;
        while (!offen.empty() && knoten < 250) {
            QTreeWidgetItem* n = offen.back();
            offen.pop_back();
            ++knoten;
            tv->scrollToItem(n);
            const QRect r = tv->visualItemRect(n);
            QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, r.center());
            ruhe();
            QWidget* seite = pc->currentWidget();
            if (besuche[seite]++ < f.jeSeite) {
                pruefe(w, QString("%1 / %2").arg(f.name, pfad(n)));
                klicke(w);
                if (besuche[seite] == 1 || (f.zuerst && n->text(0).startsWith(f.zuerst)) ||
                    (f.zuerst && n->parent() && n->parent()->text(0).startsWith(f.zuerst)))
                    bild(QString("%1 %2").arg(f.name, pfad(n)));
            }
            n->setExpanded(true);
            ruhe();
            std::vector<QTreeWidgetItem*> kinder;
            for (int i = n->childCount() - 1; i >= 0; --i) kinder.push_back(n->child(i));
            vorne(kinder);
            offen.insert(offen.end(), kinder.begin(), kinder.end());
        }
    }

    // A picture of the main window for a look by eye, when the environment names a folder.
    void bild(const QString& name, QWidget* w = nullptr)
    {
        const QString ordner = qEnvironmentVariable("ZELTO_FIGURES_SHOTS");
        if (ordner.isEmpty()) return;
        const QSize s = QGuiApplication::primaryScreen()->size();
        const QString pfad = QString("%1/%2x%3").arg(ordner).arg(s.width()).arg(s.height());
        QDir().mkpath(pfad);
        QString datei = name;
        datei.replace(QRegularExpression("[^A-Za-z0-9äöüÄÖÜ]+"), "-");
        (w ? w : static_cast<QWidget*>(form))->grab().save(pfad + "/" + datei.right(80) + ".png");
    }

    static QString pfad(QTreeWidgetItem* n)
    {
        QStringList teile;
        for (; n; n = n->parent()) teile.prepend(n->text(0));
        return teile.join(" > ");
    }

    QDate heute;
    const Fenster* aktuell = nullptr;
    std::set<const QObject*> geklickt;
    QStringList fehler, bekannteFehler;
    bool bekannt = false;
    int gesehen = 0;
};

}  // namespace

TEST_F(FiguresWholeTest, EveryNumberOfEveryWindowAndPageIsShownWhole)
{
    const QSize schirm = QGuiApplication::primaryScreen()->size();
    SCOPED_TRACE(QString("%1x%2").arg(schirm.width()).arg(schirm.height()).toStdString());
    QElapsedTimer uhr;
    uhr.start();
    TMainForm::ExecModal = [&](QDialog& d) {
        d.show();
        ruhe();
        const QString wo = aktuell ? QString("%1 / %2").arg(aktuell->name, d.windowTitle()) : d.windowTitle();
        pruefe(&d, wo);
        bild(wo, &d);
        klicke(&d, true);
        d.hide();
        return int(QDialog::Rejected);
    };
    std::set<int> inTabelle;
    for (const Fenster& f : fenster) {
        SCOPED_TRACE(f.name);
        inTabelle.insert(f.nr);
        aktuell = &f;
        bekannt = f.bekannt != nullptr;
        NavBarItem* item = NavItem(*form, f.nr);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        const int vorher = gesehen;
        item->Click();
        ruhe();
        if (QMdiSubWindow* sub = form->Mdi()->currentSubWindow()) {
            sub->showMaximized();
            ruhe();
            pruefe(sub->widget(), f.name);
            bild(f.name);
            klicke(sub->widget());
            if (f.jeSeite > 0) besucheBaum(sub->widget(), f);
            sub->close();
            ruhe();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_GT(gesehen, vorher) << "nothing opened";
        MsgBox::clearShown();
    }
    // No window of the bar is left out of the table.
    for (NavBarItem* i : form->NB1->Items())
        if (!i->IsSeparator() && i->Tag() > 0 && i->isEnabled()) EXPECT_TRUE(inTabelle.count(i->Tag())) << i->Tag();
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
    if (!bekannteFehler.isEmpty())
        std::cout << "Known failures (windows rebuilt elsewhere):\n" << bekannteFehler.join("\n").toStdString() << "\n";
    std::cout << gesehen << " views checked in " << uhr.elapsed() << " ms\n";
}
