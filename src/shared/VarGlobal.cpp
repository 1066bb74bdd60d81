/*
 * Defines the storage of the process-wide variables with their initial values and puts them all
 * back on request. The compiled-in version marker and the function that cuts the version out of it
 * stand here too. A new variable has to be entered in three places: the extern declaration, the
 * definition and ResetVarGlobal.
 */
#include "shared/VarGlobal.h"

// One element more than MaxMen, so that the item numbers 1 to 60 index it directly.
std::array<MenRec, MaxMen + 1> Men;
QString WpFontName;
int WpFontSize = 0;
int AktHilfeNr = 0;
int AktMenNr = 0;
int AktBenId = 0;
int AktSegId = 0;
QString AktPwPerNr;
QString AktPwLogin;
bool AutoSichern = false;
QString VerLocal;
QString VerNetz;
double PTreeFaktor = 0.0;
QLocale MFormat;
int LoginAnzahl = 0;
int ClientLinks = 0;
int ClientRechts = 0;
int ClientOben = 0;
int ClientUnten = 0;
int ProTreeBreite = 0;
int AktZapId = 0;
int GridLook = 0;
int TitelFarbe = 0;
QString AktIconBez;
QString ProgName;
QString VerNr;
QString AktPrgDir;
QString AktDataDir;
QString AktDokuDir;
QString AktConfig;
QString PfadDB;
QString DBBez;
int DlgErgebnis = 0;
QDateTime AktDatum;
bool FormScaled = false;
int ZefModus = 0;
int ZefStartJahr = 0;
int ZefEndJahr = 0;
std::array<std::array<bool, 11>, 4> KleberBelegt{};
int AnzKopien = 0;
int DruckSeiteNr = 0;
int DruckSeitenAnz = 0;
int PapierHoehe = 0;
int PapierBreite = 0;
int RandLinks = 0;
int RandRechts = 0;
int RandUnten = 0;
int RandOben = 0;
bool WindowsLogin = false;
bool HilfeGestartet = false;
QString ProNrVorangestellt;
QString ProNrNachgestellt;
int ProNrLaenge = 0;
QString KnrNrVorangestellt;
QString KnrNrNachgestellt;
int KnrNrLaenge = 0;

// The marker stands in the program's bytes so that the update check can read it from a file.
static const char kVersionMarker[] = "ZELTO-VERSION:" ZELTO_VERSION ";";

QString ZeltoVersion()
{
    const char* p = kVersionMarker;
    return QString::fromLatin1(p + 14, int(sizeof(kVersionMarker)) - 16);
}

void ResetVarGlobal()
{
    Men = {};
    WpFontName.clear(); WpFontSize = 0; AktHilfeNr = 0; AktMenNr = 0; AktBenId = 0; AktSegId = 0;
    AktPwPerNr.clear(); AktPwLogin.clear(); AutoSichern = false; VerLocal.clear(); VerNetz.clear();
    // QLocale() is the default locale at the time of the call, so a default changed since the
    // start is picked up here.
    PTreeFaktor = 0.0; MFormat = QLocale(); LoginAnzahl = 0;
    ClientLinks = ClientRechts = ClientOben = ClientUnten = 0;
    ProTreeBreite = 0; AktZapId = 0; GridLook = 0; TitelFarbe = 0; AktIconBez.clear(); ProgName.clear();
    VerNr.clear(); AktPrgDir.clear(); AktDataDir.clear(); AktDokuDir.clear(); AktConfig.clear();
    PfadDB.clear(); DBBez.clear(); DlgErgebnis = 0; AktDatum = QDateTime(); FormScaled = false;
    ZefModus = 0; ZefStartJahr = 0; ZefEndJahr = 0; KleberBelegt = {}; AnzKopien = 0;
    DruckSeiteNr = 0; DruckSeitenAnz = 0; PapierHoehe = 0; PapierBreite = 0;
    RandLinks = RandRechts = RandUnten = RandOben = 0; WindowsLogin = false; HilfeGestartet = false;
    ProNrVorangestellt.clear(); ProNrNachgestellt.clear(); ProNrLaenge = 0;
    KnrNrVorangestellt.clear(); KnrNrNachgestellt.clear(); KnrNrLaenge = 0;
}
