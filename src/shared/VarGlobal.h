#pragma once
// Process-wide variables of both programs. Plain globals of the one user-interface thread;
// each has one owner that sets it, the others read it.
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <array>

constexpr int MaxMen = 60;

struct MenRec {
    QString DlgName;     // form name of the window that the navigation item opens
    QDateTime DlgDDat;   // last deactivation
    QDateTime DlgCDat;   // last saved change
    bool MenRo = false;  // the logged-in group may see the item
    bool MenRw = false;  // ... and change data in its window
};

// The rights of one group: index 1..60, read and write.
struct SegRec {
    std::array<bool, MaxMen + 1> Read{};
    std::array<bool, MaxMen + 1> Write{};
};

extern std::array<MenRec, MaxMen + 1> Men;

extern QString WpFontName;
extern int WpFontSize;
extern int AktHilfeNr;
extern int AktMenNr;
extern int AktBenId;
extern int AktSegId;
extern QString AktPwPerNr;
extern QString AktPwLogin;
extern bool AutoSichern;
extern QString VerLocal;
extern QString VerNetz;
extern double PTreeFaktor;
extern QLocale MFormat;
extern int LoginAnzahl;
extern int ClientLinks;
extern int ClientRechts;
extern int ClientOben;
extern int ClientUnten;
extern int ProTreeBreite;
extern int AktZapId;
extern int GridLook;
extern int TitelFarbe;
extern QString AktIconBez;
extern QString ProgName;
extern QString VerNr;
extern QString AktPrgDir;
extern QString AktDataDir;
extern QString AktDokuDir;
extern QString AktConfig;
extern QString PfadDB;
extern QString DBBez;
extern int DlgErgebnis;
extern QDateTime AktDatum;
extern bool FormScaled;
extern int ZefModus;
extern int ZefStartJahr;
extern int ZefEndJahr;
extern std::array<std::array<bool, 11>, 4> KleberBelegt;  // [column 1..3][row 1..10]
extern int AnzKopien;
extern int DruckSeiteNr;
extern int DruckSeitenAnz;
extern int PapierHoehe;
extern int PapierBreite;
extern int RandLinks;
extern int RandRechts;
extern int RandUnten;
extern int RandOben;
extern bool WindowsLogin;
extern bool HilfeGestartet;
extern QString ProNrVorangestellt;
extern QString ProNrNachgestellt;
extern int ProNrLaenge;
extern QString KnrNrVorangestellt;
extern QString KnrNrNachgestellt;
extern int KnrNrLaenge;

// The program's version marker (four numbers), compiled in.
QString ZeltoVersion();

// Puts every variable back to its initial value (zero, empty, false); used at start and by tests.
void ResetVarGlobal();
