#include "core/data/DmMabDb.h"
#include "core/data/DM1.h"

TDBMab* DBMab = nullptr;

TDBMab::TDBMab(TDM1& d, QObject* parent) : QObject(parent), dm(d), IBQAbt(d.IB1, "IBQAbt"), IBQAAbt(d.IB1, "IBQAAbt")
{
    IBQAbt.setSelectSql("SELECT * FROM ABTDATEN ORDER BY ABT_ID");
    IBQAbt.setModifySql("UPDATE ABTDATEN SET ABT_BEZEICHNUNG = :ABT_BEZEICHNUNG, ABT_FARBE = :ABT_FARBE WHERE ABT_ID = :OLD_ABT_ID");
    IBQAbt.afterPost = [this](zdb::DataSet&) { return SaveAbt(); };
    IBQAAbt.setSelectSql("SELECT * FROM ABTDATEN WHERE ABT_ID < 11 ORDER BY ABT_ID");
    IBQAbt.open();
    IBQAAbt.open();
}

bool TDBMab::SaveAbt()
{
    if (!dm.Save(IBQAbt)) return false;
    IBQAAbt.open();
    return true;
}

QColor TDBMab::AbsenzFarbe(int abtId, const QColor& fallback) const
{
    for (int r = 0; r < IBQAbt.rowCount(); ++r)
        if (IBQAbt.value(r, "ABT_ID").toInt() == abtId && !IBQAbt.value(r, "ABT_FARBE").isNull())
            return Settings::colorFromStored(IBQAbt.value(r, "ABT_FARBE").toInt());
    return fallback;
}
