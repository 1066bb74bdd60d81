#include "helpviewer/AdoHilfe.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfPageNavigator>
#include <QtPdfWidgets/QPdfView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

THelpForm::THelpForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("HelpForm");
    setWindowTitle(QString::fromUtf8(HelpViewer::Caption));
    setFixedSize(866, 586);

    m_doc = new QPdfDocument(this);
    AcroPDF2 = new QPdfView(this);
    AcroPDF2->setObjectName("AcroPDF2");
    AcroPDF2->setDocument(m_doc);
    AcroPDF2->setPageMode(QPdfView::PageMode::MultiPage);
    AcroPDF2->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(AcroPDF2);
    // The status is written where the viewer acts (activation, a request's page, a raise), not on
    // the navigator's signal: that one also fires while the view is being torn down.
    LHinweis = new QLabel(this);
    LHinweis->setObjectName("LHinweis");
    LHinweis->setAlignment(Qt::AlignCenter);
    LHinweis->setWordWrap(true);
    LHinweis->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LHinweis->setMargin(24);
    LHinweis->hide();
    lay->addWidget(LHinweis);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { close(); });

    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    // Creation: the manual lies in the current folder; the request file in the per-user folder.
    m_aktiv = false;
    m_prgDir = QDir::currentPath();
    AktDataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(AktDataDir + "/Kastrel/Zelto ZU103");
    AktDataDir += "/Kastrel/Zelto ZU103";
}

THelpForm::~THelpForm() = default;

int THelpForm::pageCount() const { return m_manualPath.isEmpty() ? 0 : m_doc->pageCount(); }

int THelpForm::currentPage() const
{
    return m_manualPath.isEmpty() ? 0 : AcroPDF2->pageNavigator()->currentPage() + 1;
}

bool THelpForm::closePending() const { return Timer1->isActive(); }

bool THelpForm::event(QEvent* e)
{
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return r;
}

// Shown without ever being activated (no window manager), the window still says what it found.
void THelpForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_manualPath.isEmpty()) assignManual(m_prgDir + '/' + QString::fromUtf8(HelpViewer::ManualName));
}

// Every activation shows the manual of the current folder; the same manual stays as it is.
void THelpForm::FormActivate()
{
    assignManual(m_prgDir + '/' + QString::fromUtf8(HelpViewer::ManualName));
    m_aktiv = true;
    m_prgDir = QDir::currentPath();
    writeStatus();
}

void THelpForm::assignManual(const QString& path)
{
    if (path == m_manualPath && m_doc->status() == QPdfDocument::Status::Ready) return;
    const QPdfDocument::Error err = m_doc->load(path);
    if (err == QPdfDocument::Error::None) {
        m_manualPath = path;
        m_failedPath.clear();
        LHinweis->hide();
        AcroPDF2->show();
        AcroPDF2->pageNavigator()->jump(0, {}, AcroPDF2->zoomFactor());
        return;
    }
    m_manualPath.clear();
    m_doc->close();
    const QString gesucht = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    LHinweis->setText(err == QPdfDocument::Error::FileNotFound
                          ? QString("Kein Handbuch gefunden.\n\nGesucht wurde die Datei \"%1\"\nim Ordner %2")
                                .arg(QString::fromUtf8(HelpViewer::ManualName),
                                     QDir::toNativeSeparators(QFileInfo(path).absolutePath()))
                          : QString("Das Handbuch kann nicht geöffnet werden:\n%1").arg(gesucht));
    AcroPDF2->hide();
    LHinweis->show();
    if (path == m_failedPath) return;  // told once; a later activation tries again silently
    m_failedPath = path;
    QString text;
    if (err == QPdfDocument::Error::FileNotFound)
        text = QString("Das Handbuch \"%1\" wurde nicht gefunden.\nErwartet im Ordner: %2")
                   .arg(QString::fromUtf8(HelpViewer::ManualName), QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    else if (err == QPdfDocument::Error::InvalidFileFormat)
        text = QString("Das Handbuch \"%1\" kann nicht geöffnet werden: die Datei ist beschädigt oder keine PDF-Datei.")
                   .arg(QDir::toNativeSeparators(path));
    else
        text = QString("Das Handbuch \"%1\" kann nicht geöffnet werden.").arg(QDir::toNativeSeparators(path));
    // Shown after the activation has been handled, not inside it.
    QTimer::singleShot(0, this, [this, text] { MsgBox::error(text, this); });
}

void THelpForm::handleRequest()
{
    if (!m_aktiv) return;  // the manual is assigned at the first activation only
    // Any failure drops the request silently; the file stays as it was until it has been read.
    QFile f(AktDataDir + '/' + QString::fromLatin1(HelpViewer::RequestName));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) return;
    f.close();
    int nr = 1;  // an empty file asks for page 1
    if (!data.isEmpty()) {
        QByteArray line = data.left(data.indexOf('\n') < 0 ? data.size() : data.indexOf('\n'));
        bool ok = false;
        nr = line.trimmed().toInt(&ok, 10);
        if (!ok) return;
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.close();
    if (nr == 0)
        Timer1->start(Clock::interval(1000));
    else
        showPage(nr);
}

void THelpForm::showPage(int nr)
{
    if (m_manualPath.isEmpty() || nr < 1 || nr > m_doc->pageCount()) return;
    AcroPDF2->pageNavigator()->jump(nr - 1, {}, AcroPDF2->zoomFactor());
    writeStatus();
}

void THelpForm::bringToFront()
{
    ++m_raised;
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    writeStatus();
}

void THelpForm::writeStatus() const
{
    const QString path = qEnvironmentVariable(HelpViewer::StatusEnv);
    if (path.isEmpty()) return;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QString("Aktiv=%1\nSeite=%2\nHervorgeholt=%3\n").arg(int(m_aktiv)).arg(currentPage()).arg(m_raised).toUtf8());
    f.commit();
}
