#pragma once
// The private and the bank page of the employee window: fields of the employee row, bound by the
// window's employee binding.
#include <QtWidgets/QScrollArea>

class DateEdit;
class QComboBox;
class QLineEdit;
class RecordBinding;

class TMabPrivFrm : public QScrollArea {
    Q_OBJECT
public:
    explicit TMabPrivFrm(QWidget* parent = nullptr);

    QComboBox *CbAnr = nullptr, *CbZvs = nullptr;
    QLineEdit *EdBeruf = nullptr, *EdStrasse = nullptr, *EdPlz = nullptr, *EdOrt = nullptr, *EdPrivTel = nullptr;
    DateEdit* EdGebDatum = nullptr;
    QLineEdit *EdNatel = nullptr, *EdAhv = nullptr, *EdKk = nullptr, *EdNation = nullptr;
    QLineEdit *EdKtRef = nullptr, *EdBewill = nullptr;

    void BindeFelder(RecordBinding& mab);
};

class TMabBankFrm : public QScrollArea {
    Q_OBJECT
public:
    explicit TMabBankFrm(QWidget* parent = nullptr);

    QLineEdit *EdBank = nullptr, *EdBankStr = nullptr, *EdBankOrt = nullptr, *EdBankKonto = nullptr, *EdBankIban = nullptr;

    void BindeFelder(RecordBinding& mab);
};
