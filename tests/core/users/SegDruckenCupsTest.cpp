// The users list printed through a real CUPS queue (the cups-pdf printer): the PDF the queue
// writes is found, and the paper bin and the quality chosen in the dialog reached CUPS as job
// options. scripts/test.sh sets the queue up where it can and names it in the environment.
#include "UsersSupport.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnFrame.h"
#include "core/print/PrnPrevDialog.h"
#include "core/users/PrinterSegDialog.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrinterSystem.h"
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QRadioButton>
#ifdef ZELTO_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace {

#ifdef ZELTO_HAVE_CUPS
// The attributes CUPS keeps for the newest job of the queue: name -> value(s) as text.
QHash<QString, QString> newestJobAttributes(const QByteArray& queue)
{
    QHash<QString, QString> out;
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 0, CUPS_WHICHJOBS_ALL);
    int id = 0;
    for (int i = 0; i < n; ++i) id = std::max(id, jobs[i].id);
    cupsFreeJobs(n, jobs);
    if (!id) return out;
    ipp_t* req = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[256];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* resp = cupsDoRequest(CUPS_HTTP_DEFAULT, req, "/");
    for (ipp_attribute_t* a = ippFirstAttribute(resp); a; a = ippNextAttribute(resp)) {
        if (!ippGetName(a)) continue;
        char buf[1024];
        ippAttributeString(a, buf, sizeof buf);
        out.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(buf));
    }
    ippDelete(resp);
    return out;
}

// The queue's bin keywords in its own order (what the program passes as media-source).
QStringList binKeywords(const QByteArray& queue)
{
    QStringList out;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest) return out;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* a = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source"))
            for (int i = 0; i < ippGetCount(a); ++i) out << QString::fromUtf8(ippGetString(a, i, nullptr));
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return out;
}
#endif

QStringList pdfsIn(const QString& dir)
{
    QStringList out;
    for (QDirIterator it(dir, {"*.pdf"}, QDir::Files); it.hasNext();) out << it.next();
    return out;
}

} // namespace

TEST_F(UsersTest, TheUsersListPrintsThroughARealCupsQueue)
{
#ifndef ZELTO_HAVE_CUPS
    GTEST_SKIP() << "built without CUPS";
#else
    const QByteArray queue = qgetenv("ZELTO_CUPS_PDF_QUEUE");
    const QString outDir = qEnvironmentVariable("ZELTO_CUPS_PDF_OUT");
    if (queue.isEmpty() || outDir.isEmpty())
        GTEST_SKIP() << "no CUPS queue with the PDF printer: scripts/test.sh sets one up when it runs as root "
                        "with cupsd and cups-pdf installed";
    if (!QPrinterInfo::availablePrinterNames().contains(QString::fromUtf8(queue)))
        GTEST_SKIP() << "the CUPS queue " << queue.constData() << " is not there (is cupsd running?)";
    const QStringList bins = binKeywords(queue);
    ASSERT_GE(bins.size(), 2) << "the queue offers no second paper bin";

    PrinterSystem::setBackend(nullptr);
    CreatePrintForms(nullptr);
    addGroup(2, "Alpha", {3}, {3});
    addUser(5, "Meier", "pw", 2);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    // cups-pdf names its file after the job title, so an earlier run's file is overwritten:
    // a file counts when it is new or written after this moment.
    const QStringList before = pdfsIn(outDir);
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);

    bool shown = false;
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* p = qobject_cast<TPrinterSegDlg*>(&dlg);
        if (!p) return 0;
        shown = true;
        p->show();
        TPrnAuswahl* f = p->PrnAuswahl1;
        f->CBPrn->setCurrentIndex(f->CBPrn->findText(QString::fromUtf8(queue)));
        f->CBSchacht->setCurrentIndex(1);   // the second bin
        f->RB2->click();                    // "Hoch"
        p->BtnDrucken->click();
        return p->result();
    };
    d->BtnDrucken->trigger();
    TMainForm::ExecModal = [](QDialog& dlg) { return dlg.exec(); };
    ASSERT_TRUE(shown);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();

    // The queue writes the PDF a moment later.
    QString written;
    QElapsedTimer t;
    t.start();
    while (written.isEmpty() && t.elapsed() < 30000) {
        for (const QString& f : pdfsIn(outDir))
            if ((!before.contains(f) || QFileInfo(f).lastModified() >= started) && QFileInfo(f).size() > 0) written = f;
        if (written.isEmpty()) QThread::msleep(100);
    }
    ASSERT_FALSE(written.isEmpty()) << "no PDF appeared in " << outDir.toStdString();
    QThread::msleep(300);   // let the queue finish writing
    QFile pdf(written);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));

    const QHash<QString, QString> job = newestJobAttributes(queue);
    EXPECT_EQ(job.value("media-source"), bins[1]) << job.value("media-source").toStdString();
    EXPECT_EQ(job.value("print-quality"), "high") << job.value("print-quality").toStdString();

    FreePrintForms();
    PrinterSystem::setBackend(nullptr);
#endif
}
