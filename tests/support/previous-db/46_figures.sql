-- Indexes for the business figures and the revenue per customer: their sums are taken by month
-- of the invoice, plan, payment and order dates (the external costs have theirs already).
CREATE INDEX ZAPDATEN_IDATUM ON ZAPDATEN (ZAP_IDATUM);
CREATE INDEX ZAPDATEN_PDATUM ON ZAPDATEN (ZAP_PDATUM);
CREATE INDEX ZAPDATEN_ZDATUM ON ZAPDATEN (ZAP_ZDATUM);
CREATE INDEX TPLDATEN_DATUM ON TPLDATEN (TPL_DATUM);
