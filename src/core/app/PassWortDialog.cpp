/*
 * Builds the login window in code, checks name and password against the users dataset, and leaves
 * the result in AktBenId, AktSegId and AktPwPerNr. The constructor creates the widgets and then
 * calls FormCreate, which opens the dataset and fills in the last typed name. Text changes run
 * through UpdateButtons, whose enabled state decides whether a click or Enter gets through to
 * BtnUebernehmenClick. That handler either logs in or, in change mode, stores a new password hash;
 * both ways find the row with FindeBenutzer and copy it with UebernehmeBenutzer. Accepting and
 * rejecting both pass through done, where FormClose saves the name and closes the dataset.
 */
#include "core/app/PassWortDialog.h"
#include "platform/LineFile.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/messages/MessBenText.h"
#include "platform/MsgBox.h"
#include "platform/PasswordHash.h"
#include "shared/VarGlobal.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {
constexpr int kWidth = 496;
constexpr int kTitleHeight = 80;
constexpr int kLabelX = 24;
constexpr int kEditX = 190;
constexpr int kEditW = 276;
constexpr int kEditH = 24;
constexpr int kRow0 = 100;
constexpr int kRowStep = 36;
constexpr int kButtonW = 140;
constexpr int kButtonH = 28;
constexpr int kButtonBottom = 14;   // distance of the buttons from the bottom edge

// The title panel: highlight colour shading to sky blue, icon and program name.
class TitlePanel : public QWidget {
public:
    explicit TitlePanel(QWidget* parent) : QWidget(parent) { setObjectName("PnTitel"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().topRight());
        g.setColorAt(0, palette().color(QPalette::Highlight));
        g.setColorAt(1, QColor(166, 202, 240));
        p.fillRect(rect(), g);
        const QIcon icon = QApplication::windowIcon();
        // The icon is centred in height: with a panel of 80 it starts at (80 - 48) / 2 = 16. It
        // ends at x = 64, left of the program name, which starts at 80.
        if (!icon.isNull()) icon.paint(&p, QRect(16, (height() - 48) / 2, 48, 48));
    }
};



// An encoded Argon2 string begins with its variant, so this prefix covers argon2i, argon2d and
// argon2id alike. FindeBenutzer compares a value without it as readable text.
bool isHash(const QString& stored) { return stored.startsWith("$argon2"); }
}

TPassWortDlg::TPassWortDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("PassWortDlg");
    setWindowTitle(" Anmelden .....");
    // Customizing the hints down to the title leaves out the close button, so the dialog is left
    // by its buttons or by Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_title = new TitlePanel(this);
    m_title->setGeometry(0, 0, kWidth, kTitleHeight);
    auto* name = new QLabel(ProgName.isEmpty() ? QStringLiteral("Zelto Professional ZI102") : ProgName, m_title);
    name->setObjectName("LProgName");
    name->setGeometry(80, 0, kWidth - 90, kTitleHeight);
    name->setStyleSheet("color: white; background: transparent;");

    // Builds one line of the form and returns its label and field. The row number gives the
    // height: row 3 lies at 100 + 3 * 36 = 208. The event filter lets Enter work from each field,
    // and the textChanged connection keeps the buttons in step with the input.
    auto addRow = [this](int row, const QString& caption, const char* objName) {
        auto* l = new QLabel(caption, this);
        l->setGeometry(kLabelX, kRow0 + row * kRowStep, kEditX - kLabelX - 6, kEditH);
        auto* e = new QLineEdit(this);
        e->setObjectName(objName);
        e->setGeometry(kEditX, kRow0 + row * kRowStep, kEditW, kEditH);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, &TPassWortDlg::UpdateButtons);
        return std::pair{l, e};
    };
    QLabel* lLogin;
    std::tie(lLogin, EdLogin) = addRow(0, "Benutzername:", "EdLogin");
    std::tie(LKennwort, EdPasswort) = addRow(1, "Kennwort:", "EdPasswort");
    std::tie(LNeu, EdPasswortneu) = addRow(2, "Neues Kennwort:", "EdPasswortneu");
    std::tie(LBestaetigen, EdBestaetigen) = addRow(3, "Kennwort bestätigen:", "EdBestaetigen");
    lLogin->setObjectName("LLogin");
    LKennwort->setObjectName("LKennwort");
    LNeu->setObjectName("LNeu");
    LBestaetigen->setObjectName("LBestaetigen");
    LNeu->hide();
    EdPasswortneu->hide();
    LBestaetigen->hide();
    EdBestaetigen->hide();
    EdLogin->setMaxLength(60);
    for (QLineEdit* e : {EdPasswort, EdPasswortneu, EdBestaetigen}) e->setEchoMode(QLineEdit::Password);

    auto addButton = [this](const QString& caption, const char* objName) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(objName);
        // Buttons in a QDialog are autoDefault unless told otherwise, and Enter could then press
        // one of them. Here Enter belongs to eventFilter alone.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    BtnUebernehmen = addButton("&Uebernehmen", "BtnUebernehmen");
    BtnKennwort = addButton("&Kennwort ändern", "BtnKennwort");
    BtnAbbrechen = addButton("&Abbrechen", "BtnAbbrechen");
    BtnUebernehmen->setEnabled(false);
    BtnKennwort->setEnabled(false);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TPassWortDlg::BtnUebernehmenClick);
    connect(BtnKennwort, &QPushButton::clicked, this, &TPassWortDlg::BtnKennwortClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TPassWortDlg::BtnAbbrechenClick);

    // Must stay last: filling in the saved name fires textChanged, and UpdateButtons then uses the
    // buttons created above.
    FormCreate();
}

// Covers a dialog destroyed without done having run. The fields are child widgets and still exist
// here, so FormClose can read the name.
TPassWortDlg::~TPassWortDlg() { FormClose(); }

void TPassWortDlg::FormCreate()
{
    TFmBldDlg::InitFormFonts(this);
    QLabel* name = findChild<QLabel*>("LProgName");
    QFont big = name->font();
    big.setPointSize(25);
    name->setFont(big);

    SetCompactHeight();
    if (QScreen* s = screen()) {
        const QRect g = s->availableGeometry();
        // Centres the window across the free screen area but puts its middle at 40 % of the
        // height. On a free area of 1920 x 1040 from the origin, the 496 x 248 window goes to x =
        // 960 - 248 = 712 and y = 416 - 124 = 292.
        move(g.x() + qRound(g.width() / 2.0 - width() / 2.0), g.y() + qRound(g.height() * 0.4 - height() / 2.0));
    }

    // BtnUebernehmenClick recognises a failed login by AktBenId still being -1, so it has to be
    // reset before the first attempt.
    AktBenId = -1;
    AktSegId = -1;
    // Without the data module m_ben stays null; the dialog still opens, and FindeBenutzer then
    // finds nobody.
    if (DM1) {
        m_ben = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQABen");
        DM1->SetUpUsersDataSet(*m_ben);
        m_ben->open();
    }

    bool ok = false;
    const QStringList lines = LineFile::read(LoginSavFile(), &ok);
    // A file that cannot be read, as at the first start, is created empty; the name field then
    // stays empty and gets the focus.
    if (!ok) LineFile::write(LoginSavFile(), {});
    else if (!lines.isEmpty()) EdLogin->setText(lines.first());
    UpdateButtons();
}

// Sizes the window to the rows in use and sets the buttons below them. The gap between rows is 136
// - 124 = 12, so the height is 160 + 28 + 60 = 248 for login and 232 + 28 + 60 = 320 in change
// mode. Depends on m_changeMode, so it has to run again after that changes.
void TPassWortDlg::SetCompactHeight()
{
    const int gap = EdPasswort->y() - (EdLogin->y() + EdLogin->height());
    const int bottomEdit = m_changeMode ? EdBestaetigen->y() + EdBestaetigen->height()
                                        : EdPasswort->y() + EdPasswort->height();
    const int h = bottomEdit + kButtonH + 5 * gap;
    setFixedSize(kWidth, h);
    const int y = h - kButtonH - kButtonBottom;
    // Shares the leftover width between the two gaps: (496 - 48 - 420) / 2 = 14, which puts the
    // buttons at x = 24, 178 and 332.
    const int space = (kWidth - 2 * kLabelX - 3 * kButtonW) / 2;
    BtnUebernehmen->setGeometry(kLabelX, y, kButtonW, kButtonH);
    BtnKennwort->setGeometry(kLabelX + kButtonW + space, y, kButtonW, kButtonH);
    BtnAbbrechen->setGeometry(kWidth - kLabelX - kButtonW, y, kButtonW, kButtonH);
}

QString TPassWortDlg::LoginSavFile() { return AktDataDir + "/Login.Sav"; }

bool TPassWortDlg::NameErlaubt(const QString& login)
{
    return login.compare(QStringLiteral("Sysadmin"), Qt::CaseInsensitive) != 0;
}

void TPassWortDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TPassWortDlg::FormActivate()
{
    for (QLineEdit* e : {EdPasswort, EdPasswortneu, EdBestaetigen}) e->setEchoMode(QLineEdit::Password);
    if (!EdLogin->text().isEmpty()) EdPasswort->setFocus();
    else EdLogin->setFocus();
}

// The reserved name blocks only the way into change mode; an ordinary login under it stays
// possible. In change mode all four fields must be filled, while whether the two new passwords
// agree is tested later, in BtnUebernehmenClick.
void TPassWortDlg::UpdateButtons()
{
    const bool loginAndPw = !EdLogin->text().isEmpty() && !EdPasswort->text().isEmpty();
    if (!m_changeMode) {
        BtnUebernehmen->setEnabled(loginAndPw);
        BtnKennwort->setEnabled(loginAndPw && NameErlaubt(EdLogin->text()));
    } else {
        BtnUebernehmen->setEnabled(loginAndPw && !EdPasswortneu->text().isEmpty() && !EdBestaetigen->text().isEmpty());
    }
}

bool TPassWortDlg::eventFilter(QObject* o, QEvent* e)
{
    // Enter acts when pressed: the release of an Enter that closed an error box lands in the
    // field again and must not run "Übernehmen" once more.
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(o)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The enabled state is the gate for the call below, so it is refreshed from the fields
            // first.
            UpdateButtons();
            if (BtnUebernehmen->isEnabled()) BtnUebernehmenClick();
            // Enter is swallowed even when the button is disabled, so it does not reach the field
            // or the dialog.
            return true;
        }
    }
    if (e->type() == QEvent::KeyRelease && qobject_cast<QLineEdit*>(o)) UpdateButtons();
    return QDialog::eventFilter(o, e);
}

void TPassWortDlg::BtnKennwortClick()
{
    // There is no way back to plain login within the same dialog. The flag must be set before
    // SetCompactHeight, which reads it to make room for the two new rows.
    m_changeMode = true;
    LKennwort->setText("Altes Kennwort:");
    LNeu->show();
    EdPasswortneu->show();
    LBestaetigen->show();
    EdBestaetigen->show();
    BtnKennwort->hide();
    // Showing the empty new fields fires no textChanged, so the button is switched off by hand
    // until they are filled.
    BtnUebernehmen->setEnabled(false);
    SetCompactHeight();
    EdPasswortneu->setFocus();
}

void TPassWortDlg::BtnAbbrechenClick() { reject(); }

int TPassWortDlg::FindeBenutzer(const QString& login, const QString& password)
{
    if (!m_ben || login.isEmpty() || password.isEmpty()) return -1;
    zdb::DataSet& ben = *m_ben;
    if (!ben.isOpen()) ben.open();
    // The search goes on after a row whose password does not match, so with several rows of the
    // same name the first matching password wins. Rows without a stored password are passed over
    // and cannot be logged in to.
    for (int r = 0; r < ben.rowCount(); ++r) {
        if (ben.value(r, "BEN_NAME").toString().compare(login, Qt::CaseInsensitive) != 0) continue;
        const QString stored = ben.value(r, "BEN_PASSWORT").toString();
        if (stored.isEmpty()) continue;
        if (isHash(stored)) {
            if (PasswordHash::verify(stored, password)) return r;
            continue;
        }
        // A readable password from an earlier installation: it is replaced by its hash at the
        // first login that matches it.
        if (PasswordHash::equalsConstantTime(stored, password)) {
            ben.setRecNo(r);
            ben.setField("BEN_PASSWORT", PasswordHash::hash(password));
            // If the hash cannot be stored, reopening drops the edit and the attempt counts as not
            // found.
            if (!ben.post()) {
                ben.open();
                return -1;
            }
            return r;
        }
    }
    return -1;
}

// Expects a row number of 0 or more from FindeBenutzer, which also guarantees that m_ben exists.
void TPassWortDlg::UebernehmeBenutzer(int row)
{
    zdb::DataSet& ben = *m_ben;
    AktBenId = int(ben.value(row, "BEN_ID").toInt());
    AktSegId = int(ben.value(row, "BEN_SEGID").toInt(-1));
    AktPwPerNr = ben.value(row, "BEN_PERNR").toString().trimmed();
}

void TPassWortDlg::BtnUebernehmenClick()
{
    // Also reached from eventFilter and open to outside callers, so the button state is checked
    // again here.
    if (!BtnUebernehmen->isEnabled()) return;
    BtnUebernehmen->setFocus();
    const QString login = EdLogin->text();

    if (m_changeMode) {
        // The old password is checked first, so the new ones are compared only for a user who was
        // found. This branch ends before the database password is considered.
        const int row = FindeBenutzer(login, EdPasswort->text());
        if (row < 0) {
            MsgBox::error(BenMeldungText(13), this);
            EdPasswort->setFocus();
            return;
        }
        if (EdPasswortneu->text() != EdBestaetigen->text()) {
            MsgBox::error(BenMeldungText(14), this);
            EdBestaetigen->setFocus();
            return;
        }
        zdb::DataSet& ben = *m_ben;
        ben.setRecNo(row);
        ben.setField("BEN_PASSWORT", PasswordHash::hash(EdPasswortneu->text()));
        if (!ben.post()) {
            // X-3 was shown; the stored password stays as it was and the edit is dropped.
            ben.open();
            EdPasswortneu->setFocus();
            return;
        }
        UebernehmeBenutzer(row);
        MsgBox::info(BenMeldungText(15), this);
        accept();
        return;
    }

    // The database password of the installation logs in as the administrator, whatever the name.
    const QString dbPassword = qEnvironmentVariable("ISC_PASSWORD");
    // An unset variable reads as empty and switches this path off. No user row is read here, so
    // the ids are fixed and the personnel value is cleared.
    if (!dbPassword.isEmpty() && PasswordHash::equalsConstantTime(EdPasswort->text(), dbPassword)) {
        AktBenId = 1;
        AktSegId = 1;
        AktPwPerNr.clear();
    } else {
        const int row = FindeBenutzer(login, EdPasswort->text());
        if (row >= 0) UebernehmeBenutzer(row);
    }
    if (AktBenId == -1) {
        MsgBox::error(BenMeldungText(10), this);
        // Clearing fires textChanged, which disables the button until a password is typed again;
        // the name stays.
        EdPasswort->clear();
        EdPasswort->setFocus();
        return;
    }
    accept();
}

void TPassWortDlg::FormClose()
{
    // done and the destructor both come here; the flag makes the second call do nothing.
    if (m_closed) return;
    m_closed = true;
    LineFile::write(LoginSavFile(), {EdLogin->text()});   // a failure to write is ignored
    if (m_ben) m_ben->close();
}

// accept and reject both end in done, so the name is also saved after a cancel.
void TPassWortDlg::done(int r)
{
    FormClose();
    QDialog::done(r);
}
