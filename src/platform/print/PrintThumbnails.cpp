/*
 * Shows the preview's pages as a column of small pictures, drawn when the view asks for them and
 * cached by page number. The preview's changed signal drives both the model, which resets or drops
 * its cache, and the view, which then marks the current page. A click goes the other way and
 * selects the page in the preview.
 */
#include "platform/print/PrintThumbnails.h"
#include "platform/print/PrintPreview.h"
#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace {
constexpr int kThumbWidth = 110;
}

class ThumbnailModel : public QAbstractListModel {
public:
    explicit ThumbnailModel(PrintPreview* pp, QObject* parent) : QAbstractListModel(parent), m_pp(pp)
    {
        // A new document passes through zero pages when the old one is cleared, so it causes a
        // reset even if it ends with the same page count.
        connect(pp, &PrintPreview::changed, this, [this] {
            if (m_pages != m_pp->totalPages() || m_pp->totalPages() == 0) {
                beginResetModel();
                m_cache.clear();
                // rowCount answers from this copy, which changes only inside a reset, so the view
                // never meets a row count it was not told about.
                m_pages = m_pp->totalPages();
                endResetModel();
            } else if (!m_pp->isDrawing()) {
                m_cache.clear();   // pages edited (footers): draw again when seen
                if (m_pages > 0) emit dataChanged(index(0), index(m_pages - 1));
            }
        });
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_pages; }
    QVariant data(const QModelIndex& idx, int role) const override
    {
        if (!idx.isValid()) return {};
        const int page = idx.row() + 1;
        if (role == Qt::DisplayRole) return QString::number(page);
        if (role == Qt::SizeHintRole) return QSize(kThumbWidth + 8, thumbHeight() + 24);
        if (role != Qt::DecorationRole) return {};
        auto it = m_cache.constFind(page);
        if (it != m_cache.constEnd()) return *it;
        QPixmap pm(kThumbWidth, thumbHeight());
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Pixels per unit: 110 / 2100 = 0.052 in portrait.
        m_pp->renderPage(p, page, double(kThumbWidth) / m_pp->paperWidth());
        p.setPen(Qt::gray);
        p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
        p.end();
        m_cache.insert(page, pm);
        return pm;
    }
    int rendered() const { return int(m_cache.size()); }
private:
    // Multiplied before dividing, as these are integers: 110 * 2970 / 2100 gives 155, in landscape
    // 77.
    int thumbHeight() const { return kThumbWidth * m_pp->paperHeight() / m_pp->paperWidth(); }
    PrintPreview* m_pp;
    int m_pages = 0;
    mutable QHash<int, QPixmap> m_cache;
};

PrintThumbnails::PrintThumbnails(PrintPreview* preview, QWidget* parent)
    : QListView(parent), m_preview(preview), m_model(new ThumbnailModel(preview, this))
{
    setObjectName("ThumbnailPreview1");
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setIconSize(QSize(kThumbWidth, kThumbWidth * 2));
    setSpacing(4);
    setMinimumWidth(137);
    // Reacts to clicks, not to changes of the current index, so the setCurrentIndex below does not
    // call back into the preview.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { m_preview->setCurrentPage(i.row() + 1); });
    // The model connected to the same signal in its constructor, and slots run in the order of
    // connection, so its row count is already up to date here.
    connect(preview, &PrintPreview::changed, this, [this] {
        const int c = m_preview->currentPage();
        if (c >= 1 && c <= m_model->rowCount({})) setCurrentIndex(m_model->index(c - 1));
    });
}

int PrintThumbnails::renderedCount() const { return m_model->rendered(); }
