/*
 * Builds the form, offers free project numbers and hands the user's choice back in ProNr, Titel
 * and Datum; nothing is stored here. The constructor ends with FormCreate, which works out the
 * number band and fills two combo boxes in step, so one index fits both the visible text and the
 * hidden decimal number. The first show then runs FormActivate, which either selects the first
 * number or reports that there is none and lets Timer1 close the dialog. "Eröffnen" checks the
 * date, copies the values and ends with mrOk.
 */
#include "projects/numbering/ProNeuDialog.h"
#include "platform/DateEdit.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/Settings.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <stdexcept>

// Read for the year band in FormCreate as well as for the date button. As FormCreate runs inside
// the constructor, a replacement must be in place before the dialog is created.
std::function<QDate()> TProNeuDlg::Heute = [] { return QDate::currentDate(); };

namespace {

// A setting read as a whole number; 0 when missing or empty. Anything else is a fault of the
// settings and is reported.
qint64 bandGrenze(int nr)
{
    // Trimmed before the test, so a setting of blanks gives 0 like an empty one. A text such as
    // "12a" throws, and FormCreate turns that into a message.
    const QString t = Settings::text(nr).trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) throw std::runtime_error(("<" + t + "> ist keine gültige ganze Zahl (Einstellung " + QString::number(nr) +
                                       ").").toStdString());
    return n;
}

} // namespace

TProNeuDlg::TProNeuDlg(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle("Projekt eröffnen");
    auto* box = new QGroupBox("Allgemeine Projektdaten", this);
    auto* g = new QGridLayout(box);
    CBNR_Text = new QComboBox(box);
    CBNR_Text->setObjectName("CBNR_Text");
    CBNr_Zahl = new QComboBox(box);
    CBNr_Zahl->setObjectName("CBNr_Zahl");
    CBNr_Zahl->hide();
    Ed1 = new QLineEdit(box);
    Ed1->setObjectName("Ed1");
    Ed2 = new DateEdit(box);
    Ed2->setObjectName("Ed2");
    // "Eröffnen" names a bad date.
    Ed2->setTellsBadInput(false);
    Ed2->setAlignment(Qt::AlignRight);
    BtnDatum = new QToolButton(box);
    BtnDatum->setObjectName("BtnDatum");
    BtnDatum->setText("...");
    BtnDatum->setToolTip("Aktuelles Datum setzen");
    g->addWidget(new QLabel("Projektnummer :", box), 0, 0);
    g->addWidget(CBNR_Text, 0, 1, 1, 2);
    g->addWidget(new QLabel("Bezeichnung:", box), 1, 0);
    g->addWidget(Ed1, 1, 1, 1, 2);
    g->addWidget(new QLabel("Vertragsdatum:", box), 2, 0);
    g->addWidget(Ed2, 2, 1);
    g->addWidget(BtnDatum, 2, 2);
    Ed1->setMinimumWidth(260);

    BtnSichern = new QPushButton("Eröffnen", this);
    BtnSichern->setObjectName("BtnSichern");
    Button2 = new QPushButton("Abbrechen", this);
    Button2->setObjectName("Button2");
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(BtnSichern);
    knoepfe->addWidget(Button2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(box);
    l->addLayout(knoepfe);

    Timer1 = new QTimer(this);
    Timer1->setInterval(Clock::interval(100));

    connect(Ed1, &QLineEdit::textChanged, this, [this] { Ed2Change(); });
    // The date typed last counts as much as the name typed last.
    connect(Ed2, &QLineEdit::textChanged, this, [this] { Ed2Change(); });
    Ed1->installEventFilter(this);
    connect(BtnDatum, &QToolButton::clicked, this, [this] { BtnDatumClick(); });
    connect(BtnSichern, &QPushButton::clicked, this, [this] { BtnSichernClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(MsgBox::mrAbort); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    FormCreate();
}

void TProNeuDlg::FormCreate()
{
    TFmBldDlg::InitFormFonts(this);
    setWindowIcon(ILZeltoKlein(AktMenNr));
    CBNR_Text->clear();
    CBNr_Zahl->clear();
    try {
        // A missing row 37 counts like "1": the band follows the year. With another value the
        // limits come from settings 42 and 43.
        const bool jahresBand = !Settings::rowExists(37) || Settings::text(37).trimmed() == "1";
        bool fuellen = true;
        if (jahresBand) {
            // In 2024 yy is 24 and the band runs from 24001 to 24999; in 2005 it runs from 5001 to
            // 5999.
            const int yy = Heute().year() % 100;
            m_erste = yy * 1000 + 1;
            m_letzte = yy * 1000 + 999;
        } else {
            m_erste = bandGrenze(42);
            m_letzte = bandGrenze(43);
            // A limit of 0 stands for "not set". The list then stays empty, which FormActivate
            // reports.
            fuellen = m_erste != 0 && m_letzte != 0 && m_erste < m_letzte;
        }
        if (fuellen) {
            for (qint64 n : DBPro->FreieProNummern(m_erste, m_letzte, MaxAnzahl)) {
                CBNR_Text->addItem(TDBPro::ErstelleProNr(n));
                CBNr_Zahl->addItem(QString::number(n));
            }
        }
    } catch (const std::exception& e) {
        // The exception may come after some numbers were added, so both boxes are emptied
        // together. The zeroed limits make FormActivate close the dialog once it is shown.
        CBNR_Text->clear();
        CBNr_Zahl->clear();
        m_erste = m_letzte = 0;
        MsgBox::error(QString::fromStdString(e.what()), this);
    }
    BtnSichern->setEnabled(false);
}

void TProNeuDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event again after the dialog was hidden; the start-up check must run just
    // once.
    if (m_aktiviert) return;
    m_aktiviert = true;
    FormActivate();
}

void TProNeuDlg::FormActivate()
{
    Ed1->setFocus();
    if (m_letzte != 0 && m_erste != 0 && m_letzte >= m_erste && CBNR_Text->count() > 0) {
        CBNR_Text->setCurrentIndex(0);
        return;
    }
    DlgErgebnis = MsgBox::show(MsgBox::Kind::Error, ProMeldungText(102), MsgBox::Ok, this);
    // The show event is still being handled here, so closing is left to the timer, whose tick
    // comes from the event loop.
    Timer1->start();
}

void TProNeuDlg::Timer1Timer()
{
    // A QTimer repeats by default; stopped first, it cannot call done() a second time.
    Timer1->stop();
    done(MsgBox::mrCancel);
}

bool TProNeuDlg::eventFilter(QObject* o, QEvent* e)
{
    // The filter just watches: the event goes on to the base class, so Ed1 still receives its
    // keys.
    if (o == Ed1 && e->type() == QEvent::KeyRelease) Ed2KeyUp();
    return QDialog::eventFilter(o, e);
}

void TProNeuDlg::Ed2Change()
{
    BtnSichern->setEnabled(!Ed1->text().isEmpty() && !Ed2->text().isEmpty() && !CBNR_Text->currentText().isEmpty());
}

void TProNeuDlg::Ed2KeyUp()
{
    // Unlike Ed2Change this does not look at the number; BtnSichernClick checks the index itself.
    BtnSichern->setEnabled(!Ed1->text().isEmpty() && !Ed2->text().isEmpty());
}

void TProNeuDlg::BtnDatumClick()
{
    Ed2->setDate(Heute());
    // Called directly, as setting a date that is already there need not change the text and so may
    // send no signal.
    Ed2KeyUp();
}

void TProNeuDlg::BtnSichernClick()
{
    const int i = CBNR_Text->currentIndex();
    if (i < 0 || i >= CBNr_Zahl->count()) return;
    const QDate d = Ed2->date();
    // The button is enabled for any non-empty text, so this is where the date itself is tested. On
    // a bad one the dialog stays open with the input kept.
    if (!d.isValid()) {
        MsgBox::error(AlgMeldungText(97, Ed2->text()), this);
        return;
    }
    ProNr = CBNr_Zahl->itemText(i).toInt();
    Titel = Ed1->text();
    Datum = d;
    done(MsgBox::mrOk);
}
