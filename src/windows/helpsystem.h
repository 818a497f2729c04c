#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QHelpEngine;
class QTemporaryDir;
class QTranslator;
class HelpWindow;

// The program's help: a Qt help file shown in one help window of our own.
// Nothing is set up until help is first asked for; then the help engine gets
// its collection file in a temporary folder that goes away with this object,
// so the program leaves nothing behind.
class HelpSystem : public QObject
{
    Q_OBJECT

public:
    explicit HelpSystem(const QString &qchFile, QObject *parent = nullptr);
    ~HelpSystem() override;

    // Opens the help window at a topic file ("KI_4_Messwerte.htm"); the empty
    // name opens the start page.
    void showTopic(const QString &topic);
    // Opens the help window at the page whose keyword carries this id.
    void showContext(int contextId);
    // Closes every help window this object opened.
    void closeAll();

    // The help window, nullptr before help was first asked for.
    QWidget *window() const;
    // The page the help window shows.
    QUrl currentUrl() const;
    // The collection file inside the temporary folder; empty before first use.
    QString collectionFile() const;
    // The help engine, nullptr before first use or when the file is unreadable.
    QHelpEngine *engine() const { return m_engine.get(); }

    static QString startPage();

private:
    bool ensureEngine();
    void ensureWindow();
    QUrl urlForTopic(const QString &topic) const;
    void present(const QUrl &url);

    QString m_qchFile;
    std::unique_ptr<QTemporaryDir> m_tempDir; // outlives the engine below
    std::unique_ptr<QHelpEngine> m_engine;
    bool m_engineTried = false;
    QString m_engineError;
    QString m_namespace;
    QString m_virtualFolder;
    QHash<QString, QUrl> m_files; // lower-case file name -> page
    QPointer<HelpWindow> m_window;
    std::unique_ptr<QTranslator> m_translator;
};
