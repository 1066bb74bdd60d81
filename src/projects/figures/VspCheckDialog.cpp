#include "projects/figures/VspCheckDialog.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Speicher.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/EngineCache.h"
#include "projects/figures/VspCheckStore.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QLinearGradient>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const char* const kTitel = "Projektkosten werden berechnet....";

// The panel behind the window: a gradient and the large title with its reflection below it.
class VerlaufPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x2B, 0x4E, 0x86));
        g.setColorAt(1, QColor(0x0B, 0x1A, 0x36));
        p.fillRect(e->rect(), g);

        QFont f = font();
        f.setPointSize(18);
        f.setBold(true);
        const int h = QFontMetrics(f).height();
        const QRect text(0, 18, width(), h);
        // The status line below changes with every project: then only its strip is painted
        // again, without the title.
        if (!e->rect().intersects(QRect(0, 0, width(), 2 * text.bottom() + 2))) return;
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(text, Qt::AlignCenter, kTitel);
        // The reflection: the title mirrored under itself, fading out.
        p.save();
        p.translate(0, 2 * text.bottom() + 2);
        p.scale(1, -1);
        p.setOpacity(0.25);
        p.drawText(text, Qt::AlignCenter, kTitel);
        p.restore();
    }
};

} // namespace

TVspCheckDlg::TVspCheckDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("VspCheckDlg");
    setWindowTitle("Projektkostenberechnung");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(520, 170);

    Panel1 = new VerlaufPanel(this);
    Panel1->setObjectName("Panel1");
    auto* fenster = new QVBoxLayout(this);
    fenster->setContentsMargins(0, 0, 0, 0);
    fenster->addWidget(Panel1);
    LZ = new QLabel("Aktion wird vorbereitet", Panel1);
    LZ->setObjectName("LZ");
    LZ->setAlignment(Qt::AlignCenter);
    LZ->setStyleSheet("color: white;");
    auto* innen = new QVBoxLayout(Panel1);
    innen->setContentsMargins(8, 0, 8, 14);
    innen->addStretch(1);
    innen->addWidget(LZ);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(Clock::interval(500));
    connect(Timer1, &QTimer::timeout, this, &TVspCheckDlg::Timer1Timer);

    TFmBldDlg::InitFormFonts(this);
    QFont f("Thaoma");
    f.setPointSize(12);
    LZ->setFont(f);

    if (QScreen* s = QApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    DatVor = DatenVorhanden();
}

bool TVspCheckDlg::DatenVorhanden()
{
    VspCheckStore store(DM1->IB1);
    return store.DatenVorhanden(QDate::currentDate());
}

void TVspCheckDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Without a window manager nothing may ever activate the window: being shown counts.
    QTimer::singleShot(0, this, &TVspCheckDlg::FormActivate);
}

void TVspCheckDlg::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TVspCheckDlg::FormActivate()
{
    if (m_aktiviert) return;
    m_aktiviert = true;
    // The window is painted before the work begins.
    QCoreApplication::processEvents();
    Timer1->start();
}

void TVspCheckDlg::Timer1Timer()
{
    Timer1->stop();
    try {
        ErstelleMonatswerte();
    } catch (...) {
        // The rows recorded so far stay; the window stays open until the user closes it.
        ZeltoApplication::reportError(std::current_exception());
        return;
    }
    accept();
    // Projects whose row another workstation still holds: the rest is recorded, these follow at
    // the next start.
    if (!NichtErfasst.isEmpty())
        MsgBox::warning(QString(NichtErfasst.size() == 1
                                    ? "Die Projektkosten dieses Projekts konnten noch nicht erfasst werden, weil ein "
                                      "anderer Arbeitsplatz sie gerade erfasst und noch nicht abgeschlossen hat:\n\n"
                                    : "Die Projektkosten dieser Projekte konnten noch nicht erfasst werden, weil ein "
                                      "anderer Arbeitsplatz sie gerade erfasst und noch nicht abgeschlossen hat:\n\n") +
                        NichtErfasst.join("\n") + "\n\nSie werden beim nächsten Programmstart erfasst.");
}

void TVspCheckDlg::ErstelleMonatswerte()
{
    // The run reads the cost table of every open fixed-price project (thousands in a firm) and
    // makes the missing ones. It does so on an attachment of its own that ends with it: the
    // engine keeps what it learnt of each table an attachment touched until that attachment
    // ends, and the program holds afterwards what it held before.
    {
        zdb::Database db;
        db.open(DM1->DBProf.connection());
        zdb::Transaction tr(db);
        ErstelleMonatswerte(tr);
        tr.commit();
    }
    // The embedded engine keeps the memory it took for those tables and their pages in the
    // database's own pool and page cache for as long as the database stays open in this process
    // (a server keeps them in its own process). The program's attachment, which
    // holds nothing yet before the login, is therefore made anew: the database closes in
    // between and that memory goes back to the system.
    if (zdb::isEmbeddedConnection(DM1->DBProf.connection())) {
        DM1->DBProf.reconnect();
        zdb::DataSet::reopenUnchanged(DM1->DBProf);
    }
    Speicher::gibZurueck();
    AktDatum = QDateTime::currentDateTime();
}

void TVspCheckDlg::ErstelleMonatswerte(zdb::Transaction& tr)
{
    VspCheckStore store(tr);
    // The status line names the project at work and the run pauses there half a second, so that
    // it can be read; the pauses end once they make 5 s in all (a firm of thousands of
    // fixed-price projects would otherwise wait the better part of an hour). After them the
    // projects follow each other faster than a line can be read: the line then changes up to 25
    // times a second, each change painted (painting every one of thousands would take the run
    // longer than its reading of the figures). The window's messages run after each project
    // either way.
    QElapsedTimer gezeigt;
    store.ErstelleMonatswerte(QDate::currentDate(), [this, &gezeigt](const QString& text) {
        const bool pause = GewartetMs + kPauseMs <= kPausenHoechstMs;
        if (pause || !gezeigt.isValid() || gezeigt.elapsed() >= Clock::interval(kZeileMs)) {
            LZ->setText(text);
            gezeigt.start();
        }
        if (pause) {
            Clock::wait(kPauseMs);
            GewartetMs += kPauseMs;
        }
        QCoreApplication::processEvents();
    });
    NichtErfasst = store.NichtErfasst;
}
