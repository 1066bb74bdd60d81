#pragma once
// What the part-time hour statement reads: the booked hours rows of the year cost tables whose
// whole calendar week lies in a period, for all employees, one department or one employee, with
// their project and the employee's name. Reads only: a year without cost table has no rows.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <iterator>
#include <vector>

class TDM1;

// One row as the window, the print and the tests see it.
struct StdAbrZeile {
    QDate Montag, Sonntag;
    int Kw = 0;
    QString Mitarbeiter, ProNr, Projekt, Taetigkeit;
    Decimal Stunden{0, 2};
};

// The statement's rows, kept lean: a month of the whole firm holds tens of thousands of rows on a
// few hundred names, projects and texts, so a row holds the numbers of its texts in the list's
// tables and its row (StdAbrZeile) is made when it is asked for.
class StdAbrListe {
public:
    size_t size() const { return m_zeilen.size(); }
    bool empty() const { return m_zeilen.empty(); }
    StdAbrZeile operator[](size_t i) const;
    // The hours of all rows, without making the rows.
    Decimal Summe() const;

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = StdAbrZeile;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = StdAbrZeile;
        const_iterator(const StdAbrListe* l, size_t i) : m_l(l), m_i(i) {}
        StdAbrZeile operator*() const { return (*m_l)[m_i]; }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const StdAbrListe* m_l;
        size_t m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_zeilen.size()}; }

private:
    friend class StdAbrStore;
    struct Zeile {
        QDate montag;
        qint64 stunden = 0;   // hundredths
        qint32 kw = 0;
        qint32 mitarbeiter = 0, projekt = 0, text = 0;   // numbers in the tables below
    };
    std::vector<Zeile> m_zeilen;
    QStringList m_namen, m_texte;
    QList<std::pair<QString, QString>> m_projekte;   // number, name
};

class StdAbrStore {
public:
    explicit StdAbrStore(TDM1& dm);

    // The rows of the period, week by week (ISO 8601), year table by year table: a row is taken
    // when its week's Monday is not before `von` and its Sunday not after `bis`, so that the week
    // over New Year counts when the period holds it whole. MaTyp 0 all, 1 the department with key
    // MaTypId, 2 the personnel number MaTypId.
    StdAbrListe Zeilen(const QDate& von, const QDate& bis, int MaTyp, const QString& MaTypId);

    // The statement's scope as text: "allen Mitarbeiter", "Gruppe " + name, or the employee's
    // name; empty when the department or employee is not found.
    QString BereichText(int MaTyp, const QString& MaTypId);

    // The week as the statement shows it: "29.12 - 04.01.2026".
    static QString WochenText(const QDate& montag, const QDate& sonntag);

private:
    TDM1& m_dm;
};
