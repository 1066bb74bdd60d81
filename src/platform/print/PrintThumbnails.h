#pragma once
// Small images of all pages of a PrintPreview, drawn only when they come into view.
// A click shows that page in the preview.
#include <QtWidgets/QListView>

class PrintPreview;
class ThumbnailModel;

class PrintThumbnails : public QListView {
    Q_OBJECT
public:
    explicit PrintThumbnails(PrintPreview* preview, QWidget* parent = nullptr);
    // Pages drawn so far (tests: the images are made lazily).
    int renderedCount() const;
private:
    PrintPreview* m_preview;
    ThumbnailModel* m_model;
};
