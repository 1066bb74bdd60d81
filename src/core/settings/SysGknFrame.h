#pragma once
// The page "GK-Positionen" of the settings dialog: the positions of the internal project edited in
// their grid (number, name, the one vacation position), each with its mark when it is in use,
// checked as typed. The dialog saves them with its other fields in one unit, through the page's
// binding.
#include <QtWidgets/QWidget>
#include <memory>

class GridBinding;
class QIcon;
class QLineEdit;
class QMenu;
class StringGrid;
class ZelToSysStore;

class TSysGknFrm : public QWidget {
    Q_OBJECT
public:
    // gkNummer: the dialog's field of the internal project's number, shown in every row.
    TSysGknFrm(ZelToSysStore& store, bool schreibrecht, QLineEdit* gkNummer, QWidget* parent = nullptr);
    ~TSysGknFrm() override;

    StringGrid* SgGkn = nullptr;
    QMenu* PmGkn = nullptr;
    GridBinding* Bindung() const { return m_gkn.get(); }

    void SetReadOnly();
    // While the dialog loads, a new row does not show the number yet.
    void SetLaden(bool laden) { m_laden = laden; }
    void LadePositionen();
    // Shows the internal project's number in every row.
    void AdvTabSheet9Show();
    // Validates the grid and marks invalid rows red; true when all rows are valid.
    bool SgGknPruefen();
    bool Gueltig() const { return m_gueltig; }
    // After a save refused because positions to delete are in use: they come back into the
    // grid, marked so.
    void ZeigeBelegte();

    void MnuGknEinfuegenClick();
    void MnuPosLoeschenClick();
    void SgGknCheckBoxChange(int col, int row, bool checked);
    void SgGknEditCellDone(int col, int row);
    void SgGknResize();

signals:
    // The rows were checked: whether the dialog may save may have changed.
    void geprueft();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BindePositionen();
    // The in-use mark of a position row.
    void SetzePosition(int row, bool belegt);
    void SetzeBild(int row, const QIcon& bild);
    void SgGknWeiter();

    ZelToSysStore& m_store;
    QLineEdit* m_gkNummer;
    std::unique_ptr<GridBinding> m_gkn;
    bool m_schreibrecht;
    bool m_laden = true;
    bool m_gueltig = true;
};
