#pragma once
// One running copy per user: the first copy listens on a per-user local socket named after the
// guard; a second copy connects, asks the first to restore and raise its window, and ends.
#include <QtCore/QObject>
#include <QtCore/QString>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;
    // True: this is the first copy and now listens. False: another copy runs and was asked
    // to come to the front.
    bool tryBecomePrimary();
    // Stops guarding: a copy started from now on runs. For a program that is ending, whose
    // event loop would never answer a second copy's call.
    void release();
    // The socket name used for this guard (per user).
    static QString socketName(const QString& name);
signals:
    void activationRequested();
private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};
