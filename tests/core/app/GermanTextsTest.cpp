// Under a C or POSIX locale the program speaks German with Swiss formats: Qt's own dialogs and
// buttons through Qt's translations, CHF and ’ in amounts. The test starts this test program
// again under LC_ALL=C, where both are set up as the program's start sets them up.
#include "core/app/ZeltoApp.h"
#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

const char* const kKind = "ZELTO_TEST_UNTER_C";

// What the program shows, seen from inside the process started under C.
void pruefeImKind()
{
    const QLocale l;
    EXPECT_EQ(l.currencySymbol(), "CHF");
    EXPECT_EQ(l.toString(1234567), QString::fromUtf8("1’234’567"));
    EXPECT_EQ(l.toString(QDate(2026, 3, 5), "dd.MM.yyyy"), "05.03.2026");
    EXPECT_TRUE(l.dateFormat(QLocale::ShortFormat).startsWith("dd.MM.")) << l.dateFormat(QLocale::ShortFormat).toStdString();
    EXPECT_EQ("Aktuelle Daten in [" + l.currencySymbol() + "]", "Aktuelle Daten in [CHF]");

    QDialogButtonBox knoepfe(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(knoepfe.button(QDialogButtonBox::Save)->text().remove('&'), "Speichern");
    EXPECT_EQ(knoepfe.button(QDialogButtonBox::Cancel)->text().remove('&'), "Abbrechen");

    // The file dialog of the exports and of "als PDF Drucken".
    QFileDialog datei(nullptr, "Exportieren");
    datei.setOption(QFileDialog::DontUseNativeDialog);
    datei.setAcceptMode(QFileDialog::AcceptSave);
    auto text = [&](const char* name) {
        auto* l = datei.findChild<QLabel*>(name);
        return l ? l->text().remove('&') : QString("<fehlt>");
    };
    EXPECT_EQ(text("lookInLabel"), "Suchen in:");
    EXPECT_EQ(text("fileNameLabel"), "Dateiname:");
}

} // namespace

TEST(GermanTextsTest, UnderACLocaleTheProgramShowsCHFAndGermanDialogs)
{
    if (qEnvironmentVariableIsSet(kKind)) {
        ZeltoApplication::UseGermanTexts(qApp);
        pruefeImKind();
        return;
    }
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({"--gtest_filter=GermanTextsTest.UnderACLocaleTheProgramShowsCHFAndGermanDialogs"});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LANG", "LANGUAGE", "LC_MESSAGES", "LC_NUMERIC", "LC_MONETARY", "LC_TIME"}) env.remove(v);
    env.insert("LC_ALL", "C");
    env.insert(kKind, "1");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
