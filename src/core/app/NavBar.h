#pragma once
// The navigation bar of the main window: groups with a large image and a caption that open and
// close on a click, each holding a list of items (small image, caption, navigation number in
// Tag) and named separators. Items are widgets named after the item (objectName).
#include <QtGui/QIcon>
#include <QtWidgets/QScrollArea>

class NavBar;

class NavBarItem : public QWidget {
    Q_OBJECT
public:
    NavBarItem(const QString& name, const QString& caption, int tag, const QIcon& image, bool separator,
               QWidget* parent = nullptr);

    QString Name() const { return objectName(); }
    const QString& Caption() const { return m_caption; }
    int Tag() const { return m_tag; }
    bool IsSeparator() const { return m_separator; }
    int Group() const { return m_group; }
    const QIcon& Image() const { return m_image; }
    void SetImage(const QIcon& image);

    // Visibility of the item itself (a closed group hides its items without changing this).
    bool Shown() const { return !isHidden(); }
    void SetShown(bool on) { setVisible(on); }

    // What a mouse click does: only an enabled item (not a separator) reports it.
    void Click();

    QSize sizeHint() const override;

signals:
    void clicked(NavBarItem* item);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    friend class NavBar;
    QString m_caption;
    int m_tag;
    QIcon m_image;
    bool m_separator;
    int m_group = -1;
    bool m_hover = false;
    bool m_pressed = false;
};

class NavBar : public QScrollArea {
    Q_OBJECT
public:
    explicit NavBar(QWidget* parent = nullptr);

    // A new group at the end; returns its index.
    int AddGroup(const QString& name, const QString& caption, const QIcon& largeImage);
    NavBarItem* AddItem(int group, const QString& name, const QString& caption, int tag, const QIcon& smallImage);
    NavBarItem* AddSeparator(int group, const QString& name);

    int GroupCount() const { return int(m_groups.size()); }
    QString GroupName(int group) const;
    QString GroupCaption(int group) const;
    QIcon GroupImage(int group) const;
    void SetGroupImage(int group, const QIcon& image);
    QList<NavBarItem*> GroupItems(int group) const;
    bool GroupExpanded(int group) const;
    void SetGroupExpanded(int group, bool on);

    // All items and separators in the bar's item order (groups in order, items in order).
    const QList<NavBarItem*>& Items() const { return m_items; }
    NavBarItem* Item(const QString& name) const;
    // The first item with this navigation number (not a separator), or none.
    NavBarItem* ItemByTag(int tag) const;

signals:
    void itemClicked(NavBarItem* item);

private:
    struct Group;
    QList<Group*> m_groups;
    QList<NavBarItem*> m_items;
    QWidget* m_content;
};
