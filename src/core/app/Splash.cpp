#include "core/app/Splash.h"
#include "platform/LineFile.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <utility>

TSplash::TSplash(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::SplashScreen)
{
    setObjectName("Splash");
    setFixedSize(540, 368);
    setCursor(Qt::WaitCursor);
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    setWindowIcon(QApplication::windowIcon());
    FormCreate();
}

QString TSplash::PfadDatei(const QString& currentDir, const QString& config)
{
    return currentDir + "/User/" + config;
}

void TSplash::LesePfadDatei(const QString& path, QString* dbBez, QString* pfadDb)
{
    dbBez->clear();
    pfadDb->clear();
    // Both lines are paths, and no path is longer than a few thousand bytes: a longer line is read
    // as its start and end only (enough for the message), however large the file is.
    constexpr qsizetype kMaxZeile = 16 * 1024;
    const QStringList lines = LineFile::readFirst(path, 2, kMaxZeile);
    if (lines.size() >= 1) *dbBez = lines[0];
    if (lines.size() >= 2) {
        *pfadDb = lines[1];
        if (pfadDb->startsWith(' ')) pfadDb->clear();
    }
}

void TSplash::FormCreate()
{
    DBBez.clear();
    PfadDB.clear();
    LesePfadDatei(PfadDatei(QDir::currentPath(), AktConfig), &DBBez, &PfadDB);
    if (DBBez.isEmpty()) {
        MsgBox::plain("Keine gültiger Datenbankpfad in Datei /USER/" + AktConfig + "!\r"
                      "Die Programmbearbeitung wird abgebrochen!");
        return;
    }
    // The test connection runs beside the splash's showing and its first wait: connecting to a
    // firm's database is the engine reading thousands of tables' descriptions, a fifth of a
    // second. PruefungAbwarten takes its result.
    m_pruefung = std::thread([this] {
        try {
            Datenbank.open(DBBez);
            m_erreicht = true;
            // Reachable is not enough: the tables the start reads first must be there and readable.
            zdb::Transaction tr(Datenbank);
            zdb::selectValue(tr, "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM SYSDATEN) "
                                 "OR EXISTS (SELECT 1 FROM BENDATEN) OR EXISTS (SELECT 1 FROM SEGDATEN)");
            tr.commit();
        } catch (...) {
            m_fehler = std::current_exception();
        }
    });
}

TSplash::~TSplash()
{
    if (m_pruefung.joinable()) m_pruefung.join();
}

void TSplash::PruefungAbwarten()
{
    if (!m_pruefung.joinable()) return;
    m_pruefung.join();
    try {
        if (m_fehler) std::rethrow_exception(std::exchange(m_fehler, nullptr));
        DBOk = true;
    } catch (const zdb::Error& e) {
        try { Datenbank.close(); } catch (const zdb::Error&) {}
        DBOk = false;
        // The splash is on screen by now: the message is its own, above it.
        if (m_erreicht && e.isUnknownTable()) {
            DlgErgebnis = MsgBox::error("Die Datenbank <" + DBBez + "> ist keine Datenbank dieses Systems: "
                                        "ihr fehlen die Tabellen des Programms.", this);
        } else if (m_erreicht && e.isNoPermission()) {
            const QString konto = qEnvironmentVariable("ISC_USER");
            DlgErgebnis = MsgBox::error("Keine Berechtigung: das Konto" + (konto.isEmpty() ? QString() : " <" + konto + ">")
                                        + " darf die Tabellen der Datenbank <" + DBBez + "> nicht lesen.", this);
        } else {
            DlgErgebnis = MsgBox::error(AlgMeldungText(12, MsgBox::shorten(DBBez)), this);
        }
    }
}

void TSplash::SetTitel(const QString& text)
{
    m_titel = text;
    m_history << text;
    update();
    QCoreApplication::processEvents();
}

void TSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x80, 0x80, 0x80));
    g.setColorAt(1, QColor(0xFF, 0xFB, 0xF0));
    p.fillRect(rect(), g);
    auto shadowed = [&](const QString& text, const QFont& f, QPoint at, int offset) {
        p.setFont(f);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawText(at + QPoint(offset, offset), text);
        p.setPen(QColor(0x50, 0x50, 0x50));
        p.drawText(at, text);
    };
    QFont big("Calibri");
    big.setPixelSize(37);
    big.setBold(true);
    shadowed("Projektmanagement", big, QPoint(150, 110), 3);
    QFont mid("Calibri");
    mid.setPixelSize(32);
    mid.setBold(true);
    shadowed(ProgName, mid, QPoint(150, 160), 3);
    QFont small("Calibri");
    small.setPixelSize(16);
    windowIcon().paint(&p, QRect(12, height() - 44, 32, 32));
    shadowed(m_titel, small, QPoint(52, height() - 22), 2);
}
